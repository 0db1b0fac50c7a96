# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

set(OV_LINKS_CLASSES OvLinkChecker)
set(OV_LINKS_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/ovlinkchecker.h)
set(OV_LINKS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovlinkchecker.cpp)
