# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

set(OV_STORAGE_CLASSES)
set(OV_STORAGE_HEADERS)
# The file replacement alone is also a static library, for its own test.
set(OV_REPLACINGFILE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovreplacingfile_p.h
    ${CMAKE_CURRENT_LIST_DIR}/ovreplacingfile.cpp)
set(OV_STORAGE_SOURCES
    ${OV_REPLACINGFILE_SOURCES}
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkstorage_p.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkstorage.cpp)
