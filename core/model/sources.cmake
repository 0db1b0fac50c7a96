# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

set(OV_MODEL_CLASSES OvBookmark OvBookmarkGroup OvBookmarkGroupTraverser OvBookmarkModel)
set(OV_MODEL_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmark.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkgroup.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkgrouptraverser.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkmodel.h
    ${CMAKE_CURRENT_LIST_DIR}/ovxbelconstants.h)
set(OV_MODEL_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmark.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkaddress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkindex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkindex_p.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkmime.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovdetachednodes_p.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkgroup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkgrouptraverser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkmodel.cpp)
