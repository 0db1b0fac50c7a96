# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

set(OV_ICONS_CLASSES OvFaviconStore)
set(OV_ICONS_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/ovfaviconstore.h)
set(OV_ICONS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovfaviconstore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbuiltinicons.qrc)
