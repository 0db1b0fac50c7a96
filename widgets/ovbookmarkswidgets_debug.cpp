// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkswidgets_debug_p.h"

Q_LOGGING_CATEGORY(OVBOOKMARKSWIDGETS_LOG, "ovf.bookmarks.widgets", QtInfoMsg)
