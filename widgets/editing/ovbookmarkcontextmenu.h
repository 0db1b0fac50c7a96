// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKCONTEXTMENU_H
#define OVBOOKMARKCONTEXTMENU_H

#include "ovbookmarkswidgets_export.h"

#include "ovbookmark.h"

#include <QMenu>

#include <memory>

class OvBookmarkManager;
class OvBookmarkOwner;
class OvBookmarkContextMenuPrivate;

/// The right-click menu of one bookmark or folder entry. It fills itself each
/// time it is about to be shown; every command works directly on the
/// manager's document and announces the change through
/// OvBookmarkManager::emitChanged().
class OVBOOKMARKSWIDGETS_EXPORT OvBookmarkContextMenu : public QMenu
{
    Q_OBJECT
public:
    /// A menu for @p bookmark of @p manager's document. @p owner may be null;
    /// neither it nor the manager is owned.
    OvBookmarkContextMenu(const OvBookmark &bookmark, OvBookmarkManager *manager, OvBookmarkOwner *owner,
                          QWidget *parent = nullptr);
    ~OvBookmarkContextMenu() override;

    using QWidget::addActions;
    /// Appends the action set for the entry: folder or bookmark commands.
    virtual void addActions();
    /// The pieces addActions() is made of; each appends its entries.
    void addOpenFolderInTabs();
    void addBookmark();
    void addFolderActions();
    void addProperties();
    void addBookmarkActions();

    OvBookmark bookmark() const;
    OvBookmarkManager *manager() const;
    OvBookmarkOwner *owner() const;

    /// Whether "Open Folder in Bookmark Editor" starts the editor in browser mode.
    void setBrowserMode(bool browserMode);
    bool browserMode() const;

public Q_SLOTS:
    void slotEditAt();
    void slotProperties();
    void slotInsert();
    void slotRemove();
    void slotCopyLocation();
    void slotOpenFolderInTabs();

private Q_SLOTS:
    void slotAboutToShow();

private:
    std::unique_ptr<OvBookmarkContextMenuPrivate> const d;
};

#endif
