# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

set(OV_MENUS_CLASSES OvBookmarkMenu OvBookmarkActionMenu)
set(OV_MENUS_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkmenu.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkactionmenu.h)
set(OV_MENUS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkmenu_p.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkactionmenu.cpp)
