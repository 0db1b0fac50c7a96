# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

set(OV_IMPORTEXPORT_CLASSES OvBookmarkImporter OvBookmarkExporter)
set(OV_IMPORTEXPORT_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkimporter.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkexporter.h)
# The readers alone depend on nothing of the library, for the fuzz targets.
set(OV_IMPORTEXPORT_READER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovimportexport_p.h
    ${CMAKE_CURRENT_LIST_DIR}/ovimportbuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovnetscapehtmlreader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbrowserjsonreader.cpp)
set(OV_IMPORTEXPORT_SOURCES
    ${OV_IMPORTEXPORT_READER_SOURCES}
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkimporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkexporter.cpp)
