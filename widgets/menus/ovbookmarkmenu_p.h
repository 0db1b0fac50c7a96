// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKMENU_P_H
#define OVBOOKMARKMENU_P_H

#include "ovbookmark.h"

#include <QString>

class OvBookmarkManager;
class OvBookmarkMenu;
class OvBookmarkOwner;
class QAction;
class QMenu;

class OvBookmarkMenuPrivate
{
public:
    OvBookmarkMenuPrivate(bool root, OvBookmarkManager *manager, OvBookmarkOwner *owner, QMenu *parentMenu,
                          const QString &parentAddress)
        : isRoot(root)
        , manager(manager)
        , owner(owner)
        , parentMenu(parentMenu)
        , parentAddress(parentAddress)
    {
    }

    // The four kept commands are children of the menu object, so a rebuild
    // of the QMenu never deletes them.
    QAction *newBookmarkFolderAction = nullptr;
    QAction *addBookmarkAction = nullptr;
    QAction *bookmarksToFolderAction = nullptr;
    QAction *editBookmarksAction = nullptr;
    // Set on the "More Bookmarks" submenu made by a full menu.
    QAction *moreAction = nullptr;
    // The folder's entries before this one are shown by the menus before it.
    int firstEntry = 0;
    // The entry at firstEntry when the page before was made; checked before use.
    OvBookmark firstBookmark;
    // The address of the entry being filled in, empty otherwise.
    QString fillingAddress;
    // The menu of the rest behind moreAction.
    OvBookmarkMenu *restMenu = nullptr;
    // Both kept from the last fill until the next one needs them.
    QAction *spareMore = nullptr;
    OvBookmarkMenu *spareRest = nullptr;
    bool browserMode = false;
    bool isRoot;
    bool dirty = true;
    OvBookmarkManager *const manager;
    OvBookmarkOwner *const owner;
    QMenu *const parentMenu;
    const QString parentAddress;
};

#endif
