// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKSWIDGETS_DEBUG_P_H
#define OVBOOKMARKSWIDGETS_DEBUG_P_H

#include <QLoggingCategory>

/// The widgets library's logging category, "ovf.bookmarks.widgets"; debug output is off by default.
Q_DECLARE_LOGGING_CATEGORY(OVBOOKMARKSWIDGETS_LOG)

#endif
