# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

set(OV_MANAGER_CLASSES OvBookmarkManager)
set(OV_MANAGER_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkmanager.h)
set(OV_MANAGER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkmanager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkmanager_p.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkmap_p.h)
