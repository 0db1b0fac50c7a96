# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

set(OV_BROWSER_CLASSES OvBookmarkToolBar OvBookmarkStarAction)
set(OV_BROWSER_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarktoolbar.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkstaraction.h)
set(OV_BROWSER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarktoolbar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarktoolbar_p.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkstaraction.cpp)
