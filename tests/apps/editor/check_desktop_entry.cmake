# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

# cmake -DDESKTOP_FILE=... -DICON_FILE=... -DPROGRAM=<file name> -DTRANSLATIONS=<.ts file>
#       [-DVALIDATOR=<desktop-file-validate>] -P check_desktop_entry.cmake
#
# The editor's menu entry starts the installed program with the shipped icon,
# its German texts are the program's own, and desktop-file-validate (when it
# is installed) finds neither an error nor a warning in it.
file(READ ${DESKTOP_FILE} entry)

function(entry_value var key)
    string(REGEX MATCH "\n${key}=([^\n]*)" line "\n${entry}")
    if(NOT line)
        message(FATAL_ERROR "${DESKTOP_FILE} has no ${key}")
    endif()
    set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# The translation of <source> in the program's catalog.
function(catalog_text var source)
    file(READ ${TRANSLATIONS} catalog)
    string(REGEX MATCH "<source>${source}</source>[ \t\r\n]*<comment>[^<]*</comment>[ \t\r\n]*<translation>([^<]*)</translation>"
        found "${catalog}")
    if(NOT found)
        message(FATAL_ERROR "${TRANSLATIONS} has no translation of \"${source}\"")
    endif()
    set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

entry_value(exec Exec)
if(NOT exec MATCHES "^${PROGRAM}( |$)")
    message(FATAL_ERROR "Exec=${exec} does not start ${PROGRAM}")
endif()
entry_value(icon Icon)
get_filename_component(icon_name ${ICON_FILE} NAME_WE)
if(NOT icon STREQUAL icon_name)
    message(FATAL_ERROR "Icon=${icon}, but the icon installed is ${icon_name}")
endif()
file(READ ${ICON_FILE} svg LIMIT 4096)
if(NOT svg MATCHES "<svg[^>]* viewBox=\"0 0 ([0-9]+) ([0-9]+)\"" OR NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
    message(FATAL_ERROR "${ICON_FILE} is no square SVG picture")
endif()

# The same words as the window's title and the program's --help.
foreach(pair "Name;Bookmark Editor" "Comment;Organise a bookmark collection.")
    list(GET pair 0 key)
    list(GET pair 1 source)
    string(REGEX REPLACE "\\.$" "" plain "${source}")
    entry_value(english ${key})
    entry_value(german "${key}\\[de\\]")
    catalog_text(translation "${source}")
    string(REGEX REPLACE "\\.$" "" translation "${translation}")
    if(NOT english STREQUAL plain OR NOT german STREQUAL translation)
        message(FATAL_ERROR "${key}=${english}, ${key}[de]=${german}; the program says \"${plain}\", \"${translation}\"")
    endif()
endforeach()

if(NOT VALIDATOR)
    message("desktop-file-validate is not installed (Debian: desktop-file-utils), so the entry was not validated")
    return()
endif()
execute_process(COMMAND ${VALIDATOR} ${DESKTOP_FILE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "(error|warning):")
    message(FATAL_ERROR "desktop-file-validate (${rc}):\n${out}")
endif()
