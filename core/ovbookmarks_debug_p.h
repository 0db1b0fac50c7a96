// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKS_DEBUG_P_H
#define OVBOOKMARKS_DEBUG_P_H

#include <QLoggingCategory>

/// The core library's logging category, "ovf.bookmarks"; debug output is off by default.
Q_DECLARE_LOGGING_CATEGORY(OVBOOKMARKS_LOG)

#endif
