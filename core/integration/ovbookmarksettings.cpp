// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarksettings.h"

#include <OvConfig>
#include <OvConfigGroup>

OvBookmarkSettings *OvBookmarkSettings::s_self = nullptr;

OvBookmarkSettings *OvBookmarkSettings::self()
{
    if (!s_self) {
        s_self = new OvBookmarkSettings;
        readSettings();
    }
    return s_self;
}

void OvBookmarkSettings::readSettings()
{
    if (!s_self) {
        self();
        return;
    }
    // A missing file or group reads as empty, so the defaults apply.
    OvConfig config(QStringLiteral("ovbookmarkrc"), OvConfig::CascadeConfig, QStandardPaths::GenericConfigLocation);
    const OvConfigGroup group(&config, QStringLiteral("Bookmarks"));
    s_self->advancedAddBookmarkDialog = group.readEntry("AdvancedAddBookmarkDialog", false);
    s_self->contextMenuActions = group.readEntry("ContextMenuActions", true);
}
