# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

set(OV_INTEGRATION_CLASSES
    OvBookmarkOwner
    OvBookmarkActionInterface
    OvBookmarkAction
    OvEditBookmarks
    OvBookmarkSettings)
set(OV_INTEGRATION_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkowner.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkactioninterface.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkaction.h
    ${CMAKE_CURRENT_LIST_DIR}/oveditbookmarks.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarksettings.h)
set(OV_INTEGRATION_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkowner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkactioninterface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkaction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkaction_p.h
    ${CMAKE_CURRENT_LIST_DIR}/oveditbookmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarksettings.cpp)
