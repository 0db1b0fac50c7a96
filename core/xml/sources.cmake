# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

set(OV_XML_CLASSES)
set(OV_XML_HEADERS)
set(OV_XML_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovxmlio_p.h
    ${CMAKE_CURRENT_LIST_DIR}/ovxmlreader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovxmlscanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovxmlwriter.cpp)
