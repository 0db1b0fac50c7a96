// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKACTIONMENU_H
#define OVBOOKMARKACTIONMENU_H

#include "ovbookmarkswidgets_export.h"

#include "ovbookmarkactioninterface.h"

#include <OvActionMenu>

/// The menu entry of a bookmark folder: an action with a submenu that also
/// carries the folder, so a context menu can find it like a bookmark's.
class OVBOOKMARKSWIDGETS_EXPORT OvBookmarkActionMenu : public OvActionMenu, public OvBookmarkActionInterface
{
    Q_OBJECT
public:
    /// Shows the folder's title (ampersands kept literal; "(Untitled folder)"
    /// when it has none), its icon and, as tool tip, its description.
    OvBookmarkActionMenu(const OvBookmark &bm, QObject *parent);
    /// Shows @p text as it is; nothing else is taken from the folder.
    OvBookmarkActionMenu(const OvBookmark &bm, const QString &text, QObject *parent);
    ~OvBookmarkActionMenu() override;

private:
    Q_DISABLE_COPY(OvBookmarkActionMenu)
};

#endif
