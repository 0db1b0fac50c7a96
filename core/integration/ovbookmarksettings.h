// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKSETTINGS_H
#define OVBOOKMARKSETTINGS_H

#include "ovbookmarks_export.h"

#include <QtGlobal>

/// The user's preferences for the bookmark menus, from the group "Bookmarks"
/// of the configuration file "ovbookmarkrc". One instance per process, read on
/// first use; use it from the GUI thread only.
class OVBOOKMARKS_EXPORT OvBookmarkSettings
{
public:
    /// Whether adding a bookmark asks through the dialog instead of adding at once.
    bool advancedAddBookmarkDialog = false;
    /// Whether a right-click in a bookmark menu offers the context menu.
    bool contextMenuActions = true;

    /// The instance, created and filled from the file on the first call.
    static OvBookmarkSettings *self();
    /// Reads the file again into the instance (creating it when needed).
    static void readSettings();

private:
    OvBookmarkSettings() = default;
    Q_DISABLE_COPY(OvBookmarkSettings)

    static OvBookmarkSettings *s_self;
};

#endif
