# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

set(OV_EDITING_CLASSES OvBookmarkDialog OvBookmarkContextMenu)
set(OV_EDITING_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkdialog.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkcontextmenu.h)
set(OV_EDITING_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkdialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkdialog_p.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkcontextmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkcontextmenu_p.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarktreeitem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarktreeitem_p.h)
