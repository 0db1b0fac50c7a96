// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKTOOLBAR_P_H
#define OVBOOKMARKTOOLBAR_P_H

#include "ovbookmark.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class OvBookmarkActionMenu;
class OvBookmarkManager;
class OvBookmarkMenu;
class OvBookmarkOwner;
class OvBookmarkToolBar;
class QAction;
class QMimeData;

class OvBookmarkToolBarPrivate
{
public:
    explicit OvBookmarkToolBarPrivate(OvBookmarkToolBar *qq);

    void clear();
    void rebuild();
    void scheduleRebuild();
    void addEntry(QAction *action);
    QAction *bookmarkAction(const OvBookmark &bookmark);
    OvBookmarkActionMenu *folderAction(const OvBookmark &folder);
    /// Where an entry dropped at @p pos goes: the folder position it takes.
    int dropPosition(const QPoint &pos) const;
    bool acceptsDrop(const QMimeData *data) const;
    /// The toolbar folder's entry at @p position, or null.
    OvBookmark entryAt(int position) const;

    OvBookmarkToolBar *const q;
    OvBookmarkManager *manager = nullptr;
    OvBookmarkOwner *owner = nullptr;
    QString toolbarAddress;
    QList<QAction *> entries;
    QAction *moreAction = nullptr;
    // The menus of the folder buttons and of "More Bookmarks"; they do not
    // listen to the manager, the bar hands changes down to them.
    std::vector<std::unique_ptr<OvBookmarkMenu>> menus;
    bool rebuildPending = false;
    bool showingCache = false;
    // A press on a button that may become a drag.
    QPointer<QWidget> pressedButton;
    QAction *pressedAction = nullptr;
    QPoint pressPos;
};

#endif
