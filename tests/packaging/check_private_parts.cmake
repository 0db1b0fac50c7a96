# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

# cmake -DBUILD_DIR=... -DWORK_DIR=... [-DTOLERATED=<scope>...] [-DWITHOUT_HEADERS=<library>...]
#       -P check_private_parts.cmake
#
# Installs the project into a scratch prefix and checks that an outside
# program cannot reach its private parts: no private header is installed, and
# the installed libraries export nothing the installed headers do not offer.
# WITHOUT_HEADERS names libraries installed for the others' sake only: none
# of their headers may be installed, and their exports are for the others.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/exports.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install failed:\n${out}")
endif()

file(GLOB_RECURSE headers LIST_DIRECTORIES false ${prefix}/include/*)
file(GLOB_RECURSE libraries LIST_DIRECTORIES false ${prefix}/lib*/*.so)
if(NOT headers OR NOT libraries)
    message(FATAL_ERROR "nothing installed under ${prefix}")
endif()

set(private_headers ${headers})
list(FILTER private_headers INCLUDE REGEX "_p(\\.h)?$")
if(private_headers)
    list(JOIN private_headers "\n  " private_headers)
    message(FATAL_ERROR "private headers are installed:\n  ${private_headers}")
endif()

foreach(library IN LISTS WITHOUT_HEADERS)
    if(EXISTS ${prefix}/include/${library})
        message(FATAL_ERROR "the headers of ${library}, used only inside the libraries, are installed")
    endif()
    list(FILTER libraries EXCLUDE REGEX "/lib${library}\\.so$")
endforeach()

ov_private_exports(leaks HEADERS ${headers} LIBRARIES ${libraries} TOLERATED ${TOLERATED})
if(leaks)
    list(LENGTH leaks count)
    list(JOIN leaks "\n  " leaks)
    message(FATAL_ERROR "${count} exported symbols are not part of the installed API:\n  ${leaks}")
endif()
