// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKMENU_H
#define OVBOOKMARKMENU_H

#include "ovbookmarkswidgets_export.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class OvBookmark;
class OvBookmarkManager;
class OvBookmarkMenuPrivate;
class OvBookmarkOwner;
class QAction;
class QMenu;
class QPoint;

/// Fills a QMenu that the application owns with the entries of one bookmark
/// folder, plus the bookmark commands.
///
/// The menu is rebuilt lazily: it is dirty after construction and after every
/// change notification for exactly its own folder, and rebuilds itself the next
/// time its QMenu is about to be shown. Folder entries get submenus driven by
/// child menus of their own. Only the root menu listens to the manager; it
/// hands each notification down its tree of child menus.
///
/// A menu costs what the user can see, not the folder's size: it shows at
/// most maximumEntries() entries, and the rest behind a "More Bookmarks"
/// submenu that is in turn a lazy menu of the same folder starting where this
/// one stops, and so on. The page is as many entries as fit on the screen's
/// height (so no menu splits into columns) and never more than 60: building
/// one entry costs about 20 microseconds, so a page costs about a millisecond
/// however large the folder is (bench/bench_ovbookmarkwidgets).
///
/// The manager, the owner (which may be null) and the QMenu are not owned and
/// must outlive this object.
class OVBOOKMARKSWIDGETS_EXPORT OvBookmarkMenu : public QObject
{
    Q_OBJECT
public:
    /// The root menu: shows the manager's root folder and carries its commands
    /// from the start.
    OvBookmarkMenu(OvBookmarkManager *manager, OvBookmarkOwner *owner, QMenu *parentMenu);
    /// A menu for the folder at @p parentAddress. It does not listen to the
    /// manager; a parent menu forwards notifications to the submenus it made.
    OvBookmarkMenu(OvBookmarkManager *manager, OvBookmarkOwner *owner, QMenu *parentMenu, const QString &parentAddress);
    ~OvBookmarkMenu() override;

    /// Rebuilds now if the menu is dirty, as if its QMenu were about to be shown.
    void ensureUpToDate();

    bool isRoot() const;
    bool isDirty() const;
    QString parentAddress() const;
    OvBookmarkManager *manager() const;
    OvBookmarkOwner *owner() const;
    QMenu *parentMenu() const;

    /// The command actions; each is null until the menu first offered it.
    QAction *addBookmarkAction() const;
    QAction *bookmarkTabsAsFolderAction() const;
    QAction *newBookmarkFolderAction() const;
    QAction *editBookmarksAction() const;

    /// Makes the menu show the folder's entries from position @p index on
    /// and no commands, as the "More Bookmarks" submenus do. Marks it dirty.
    void setFirstEntry(int index);
    /// The position in the folder of the first entry shown; 0 by default.
    int firstEntry() const;
    /// The most entries the menu shows before the "More Bookmarks" entry:
    /// what fits on the menu's screen next to the commands, at most 60.
    int maximumEntries() const;
    /// The "More Bookmarks" entry; null until a fill needed one.
    QAction *moreBookmarksAction() const;

    /// Passed to the bookmark editor by the edit command; not inherited by submenus.
    void setBrowserMode(bool browserMode);
    bool browserMode() const;

    /// Removes every entry, deleting the child menus and the entry actions.
    virtual void clear();
    /// Puts the entries and the commands into the parent menu.
    virtual void refill();
    /// The entry for @p bm: a folder entry with a new child menu, a separator
    /// or a bookmark action. The action is owned by this menu.
    virtual QAction *actionForBookmark(const OvBookmark &bm);
    /// A new context menu for @p action, owned by the caller; null when the
    /// action stands for no bookmark or folder.
    virtual QMenu *contextMenu(QAction *action);

public Q_SLOTS:
    /// Marks dirty the menu that shows the folder at @p groupAddress, if one exists.
    void slotBookmarksChanged(const QString &groupAddress);

protected Q_SLOTS:
    void slotAboutToShow();
    void slotAddBookmarksList();
    void slotAddBookmark();
    void slotNewFolder();
    void slotOpenFolderInTabs();

protected:
    /// Adds one entry per child of the menu's folder, up to maximumEntries(),
    /// then the "More Bookmarks" entry when there are more.
    void fillBookmarks();
    /// Adds the commands the owner, the settings and the authorisation allow.
    void addActions();

    void addAddBookmark();
    void addAddBookmarksList();
    void addNewFolder();
    void addEditBookmarks();
    void addOpenInTabs();

    void slotEditBookmarks();

    QList<OvBookmarkMenu *> childMenus;
    QList<QAction *> ownedActions;

private Q_SLOTS:
    void slotCustomContextMenu(const QPoint &pos);

private:
    Q_DISABLE_COPY(OvBookmarkMenu)
    std::unique_ptr<OvBookmarkMenuPrivate> const d;
};

#endif
