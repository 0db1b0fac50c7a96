// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarks_debug_p.h"

Q_LOGGING_CATEGORY(OVBOOKMARKS_LOG, "ovf.bookmarks", QtInfoMsg)
