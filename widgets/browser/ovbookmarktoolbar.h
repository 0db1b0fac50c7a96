// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKTOOLBAR_H
#define OVBOOKMARKTOOLBAR_H

#include "ovbookmarkswidgets_export.h"

#include <QList>
#include <QString>
#include <QToolBar>

#include <memory>

class OvBookmarkManager;
class OvBookmarkOwner;
class OvBookmarkToolBarPrivate;
class QMimeData;

/// A bookmarks toolbar: shows the collection's toolbar folder
/// (OvBookmarkManager::toolbar()) as a row of buttons.
///
/// Each bookmark is a button with its icon, its title squeezed to a button's
/// width and its location as tool tip; each folder a drop-down button whose
/// menu is a lazy OvBookmarkMenu of that folder; each separator a separator.
/// Buttons open bookmarks through the owner and offer the bookmark context
/// menu on a right click. Entries can be reordered by dragging them inside the
/// bar, and a dropped link (a URL list, or bookmarks in the libraries' own
/// format) becomes a new bookmark where it is dropped. What does not fit goes
/// behind QToolBar's overflow button; a folder with more entries than any
/// screen could show gets a "More Bookmarks" drop-down for the rest.
///
/// It is a QToolBar, not a widget for the application's own toolbar, so that
/// it brings the overflow button, orientation and docking of QMainWindow
/// toolbars with it; add it with QMainWindow::addToolBar().
///
/// The bar follows the manager: a change of the toolbar folder (or of a folder
/// around it) rebuilds the buttons once, after the signal's sender has
/// returned; a change of a subfolder only marks that drop-down's menu dirty;
/// other changes cost nothing.
///
/// To show the bar before the whole collection is loaded, call
/// showCachedEntries() with the collection's path before creating the
/// manager, then setManager() once it exists.
class OVBOOKMARKSWIDGETS_EXPORT OvBookmarkToolBar : public QToolBar
{
    Q_OBJECT
public:
    /// An empty bar; give it a manager with setManager().
    explicit OvBookmarkToolBar(QWidget *parent = nullptr);
    /// A bar showing @p manager's toolbar folder, opening bookmarks through
    /// @p owner (may be null: bookmarks then open with the desktop's handler).
    /// Neither is owned; both must outlive the bar.
    OvBookmarkToolBar(OvBookmarkManager *manager, OvBookmarkOwner *owner, QWidget *parent = nullptr);
    ~OvBookmarkToolBar() override;

    /// Sets the owner that opens the bookmarks; not owned.
    void setOwner(OvBookmarkOwner *owner);
    OvBookmarkOwner *owner() const;

    /// Shows @p manager's toolbar folder from now on and rebuilds at once.
    /// Not owned; must outlive the bar.
    void setManager(OvBookmarkManager *manager);
    OvBookmarkManager *manager() const;

    /// Shows the toolbar folder kept in the side file of @p bookmarksFile
    /// (written by OvBookmarkManager::saveAs()) without loading the collection.
    /// Only a side file at least as new as the collection is used, and only
    /// when no manager is set. Returns whether the bar shows it. Until
    /// setManager(), the bookmark buttons work and the folder buttons are
    /// disabled.
    bool showCachedEntries(const QString &bookmarksFile);
    /// Whether the buttons come from the side file, not from a manager.
    bool isShowingCache() const;

    /// One action per entry shown, in the folder's order; separators included,
    /// the "More Bookmarks" entry not.
    QList<QAction *> entryActions() const;
    /// The "More Bookmarks" drop-down; null when every entry has a button.
    QAction *moreBookmarksAction() const;
    /// The most buttons the bar makes: as many of the narrowest buttons as
    /// fit across its screen, at most 200.
    int maximumButtons() const;

    /// The data a drag of @p entry carries: its bookmark in the libraries'
    /// format and as a URL, and its place in this bar. Owned by the caller;
    /// null for an action that is not an entry.
    QMimeData *mimeDataForEntry(QAction *entry) const;

Q_SIGNALS:
    /// The bar has made its buttons anew.
    void entriesRebuilt();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void slotBookmarksChanged(const QString &groupAddress);

private:
    Q_DISABLE_COPY(OvBookmarkToolBar)
    friend class OvBookmarkToolBarPrivate;
    std::unique_ptr<OvBookmarkToolBarPrivate> const d;
};

#endif
