// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkactionmenu.h"

#include "ovbookmarkaction.h"
#include "ovbookmarkswidgets_titles_p.h"
#include "ovfaviconstore.h"

#include <QIcon>

// Builds a folder's menu entry, either from the folder's own icon, title and description or from a
// given text, and hands the folder to OvBookmarkActionInterface in both cases.
OvBookmarkActionMenu::OvBookmarkActionMenu(const OvBookmark &bm, QObject *parent)
    : OvActionMenu(OvFaviconStore::defaultStore()->iconFor(bm), OvBookmarkAction::escapedTitle(ovFolderTitle(bm)),
                   parent)
    , OvBookmarkActionInterface(bm)
{
    setToolTip(bm.description());
    // Set explicitly, since Qt would otherwise derive the icon text by stripping ampersands.
    setIconText(text());
}

OvBookmarkActionMenu::OvBookmarkActionMenu(const OvBookmark &bm, const QString &text, QObject *parent)
    : OvActionMenu(text, parent)
    , OvBookmarkActionInterface(bm)
{
}

OvBookmarkActionMenu::~OvBookmarkActionMenu() = default;
