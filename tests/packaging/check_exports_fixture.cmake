# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

# cmake -DHEADER=... -DLIBRARY=... -P check_exports_fixture.cmake
#
# The export check on a library that exports its private parts on purpose:
# every leak is reported, and nothing the header offers.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/exports.cmake)

ov_private_exports(found HEADERS ${HEADER} LIBRARIES ${LIBRARY})

# What leaks, and why it must be reported.
set(leaks
    "OvExportsFixture::Private::tidy\\(\\).*\\(private class OvExportsFixture::Private\\)"
    "OvExportsFixtureDataPrivate::clear\\(\\).*\\(private class OvExportsFixtureDataPrivate\\)"
    "std::.*OvExportsFixtureDataPrivate.*\\(private class OvExportsFixtureDataPrivate\\)"
    "OvExportsFixtureDetail::helper\\(\\).*\\(OvExportsFixtureDetail is not defined"
    "^[^:]*: ovExportsFixtureHelper\\(\\).*\\(not declared")
set(errors)
foreach(leak IN LISTS leaks)
    set(matching ${found})
    list(FILTER matching INCLUDE REGEX "${leak}")
    if(NOT matching)
        list(APPEND errors "not reported: ${leak}")
    endif()
endforeach()
foreach(entry IN LISTS found)
    set(expected FALSE)
    foreach(leak IN LISTS leaks)
        if(entry MATCHES "${leak}")
            set(expected TRUE)
        endif()
    endforeach()
    if(NOT expected)
        list(APPEND errors "reported, though public: ${entry}")
    endif()
endforeach()

# The public symbols must be there, or the second half above proves nothing.
execute_process(COMMAND nm -D --defined-only --demangle ${LIBRARY} OUTPUT_VARIABLE listing)
foreach(public "OvExportsFixture::staticMetaObject" "OvExportsFixture::changed\\(\\)" "vtable for OvExportsFixture"
               "OvExportsFixture::Options::reset\\(\\)" "OvExportsFixtureNames::count\\(\\)" " ovExportsFixtureVersion\\(\\)")
    if(NOT listing MATCHES "${public}")
        list(APPEND errors "the fixture does not export ${public}")
    endif()
endforeach()

if(errors)
    list(JOIN errors "\n  " errors)
    list(JOIN found "\n  " found)
    message(FATAL_ERROR "${errors}\nreported:\n  ${found}")
endif()
