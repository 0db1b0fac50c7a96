# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

set(OV_SNAPSHOT_CLASSES OvBookmarkSnapshot)
set(OV_SNAPSHOT_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarksnapshot.h)
set(OV_SNAPSHOT_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarksnapshot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarksnapshot_p.h)
