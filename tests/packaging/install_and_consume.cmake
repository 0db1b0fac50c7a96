# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

# cmake -DBUILD_DIR=... -DCONSUMER_SOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX_COMPILER=...
#       -DPKG_CONFIG=... [-DCONSUMER_FLAGS=...] -DINSTALL_DEMO=ON|OFF -DAPIDOCS=1|0
#       -P install_and_consume.cmake
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}")
    endif()
endfunction()

# run_output(<var> <command>...): runs it and keeps its standard output.
function(run_output var)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}${err}")
    endif()
    set(${var} "${out}" PARENT_SCOPE)
endfunction()

# With doxygen there, the API documentation is installed once it is built.
if(APIDOCS)
    run(${CMAKE_COMMAND} --build ${BUILD_DIR} --target apidocs)
endif()
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(file share/doc/ovbookmarks/LGPL-2.1-or-later.txt share/applications/oveditbookmarks.desktop
             share/icons/hicolor/scalable/apps/oveditbookmarks.svg)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "${file} is not installed")
    endif()
endforeach()
if(APIDOCS AND NOT EXISTS ${prefix}/share/doc/ovbookmarks/html/index.html)
    message(FATAL_ERROR "the API documentation is built but not installed in share/doc/ovbookmarks/html")
endif()

# The contract: versioned shared libraries with a SONAME, headers in their own
# folders with CamelCase forwarding headers, and a CMake package.
foreach(lib OvBookmarks OvBookmarksWidgets)
    file(GLOB so ${prefix}/lib*/lib${lib}.so.*.*.*)
    if(NOT so)
        message(FATAL_ERROR "lib${lib}.so.X.Y.Z is not installed")
    endif()
    execute_process(COMMAND objdump -p ${so} OUTPUT_VARIABLE dump)
    if(NOT dump MATCHES "SONAME +lib${lib}\\.so\\.[0-9]+\n")
        message(FATAL_ERROR "lib${lib} has no versioned SONAME:\n${dump}")
    endif()
endforeach()
foreach(header OvBookmarks/OvBookmark OvBookmarks/OvBookmarkGroup OvBookmarks/OvBookmarkGroupTraverser
               OvBookmarks/OvBookmarkModel OvBookmarks/ovbookmarkmodel.h
               OvBookmarks/ovbookmark.h OvBookmarks/ovbookmarks_export.h
               OvBookmarksWidgets/ovbookmarkswidgets_export.h OvBookmarksWidgets/OvBookmarkActionMenu
               OvWidgetsAddons/OvActionMenu OvWidgetsAddons/ovwidgetsaddons_export.h)
    if(NOT EXISTS ${prefix}/include/${header})
        message(FATAL_ERROR "include/${header} is not installed")
    endif()
endforeach()

# The product's programs always; the demo only when asked for.
foreach(program ovbookmarks-tree oveditbookmarks)
    if(NOT EXISTS ${prefix}/bin/${program})
        message(FATAL_ERROR "bin/${program} is not installed")
    endif()
endforeach()
if(INSTALL_DEMO AND NOT EXISTS ${prefix}/bin/ovbookmarks-demo)
    message(FATAL_ERROR "bin/ovbookmarks-demo is not installed, though OV_INSTALL_DEMO is on")
elseif(NOT INSTALL_DEMO AND EXISTS ${prefix}/bin/ovbookmarks-demo)
    message(FATAL_ERROR "bin/ovbookmarks-demo is installed, though OV_INSTALL_DEMO is off")
endif()

# Installed under any prefix, each program and library finds its catalog from
# where it lies, and Qt's own texts come in the same language: the program's
# message, the core library's reason, and Qt's help line.
file(WRITE ${WORK_DIR}/plain.txt "not bookmarks\n")
set(german ${CMAKE_COMMAND} -E env --unset=LANGUAGE --unset=LC_ALL --unset=LC_MESSAGES LANG=de_DE.UTF-8
    XDG_DATA_DIRS=${WORK_DIR}/nowhere XDG_DATA_HOME=${WORK_DIR}/nowhere QT_QPA_PLATFORM=offscreen)
execute_process(COMMAND ${german} ${prefix}/bin/ovbookmarks --file ${WORK_DIR}/c.xml import ${WORK_DIR}/plain.txt
    OUTPUT_VARIABLE out ERROR_VARIABLE out)
execute_process(COMMAND ${german} ${prefix}/bin/oveditbookmarks --help OUTPUT_VARIABLE help ERROR_VARIABLE help)
string(APPEND out "\n${help}")
foreach(text "kann nicht importiert werden" "keine Lesezeichendatei" "Eine Lesezeichensammlung ordnen"
             "Zeigt Hilfe zu den Kommandozeilenoptionen an")
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "installed programs in German lack \"${text}\":\n${out}")
    endif()
endforeach()

# A sanitized build's libraries need the consumer built the same way.
list(JOIN CONSUMER_FLAGS " " flags)
run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE_DIR} -B ${WORK_DIR}/consumer -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    "-DCMAKE_CXX_FLAGS=${flags}" "-DCMAKE_EXE_LINKER_FLAGS=${flags}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run(${WORK_DIR}/consumer/consumer)

# The same program built as a Makefile would, from what pkg-config says. The
# paths it gives lead into this prefix, not the configured one.
file(GLOB pc_dir LIST_DIRECTORIES true ${prefix}/lib*/pkgconfig)
foreach(lib OvBookmarks OvBookmarksWidgets)
    if(NOT EXISTS ${pc_dir}/${lib}.pc)
        message(FATAL_ERROR "${lib}.pc is not installed in lib/pkgconfig")
    endif()
endforeach()
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
run_output(version ${PKG_CONFIG} --modversion OvBookmarksWidgets)
foreach(variable libdir includedir)
    run_output(dir ${PKG_CONFIG} --variable=${variable} OvBookmarks)
    file(REAL_PATH "${dir}" dir)
    file(REAL_PATH "${prefix}" real_prefix)
    string(FIND "${dir}/" "${real_prefix}/" at)
    if(NOT at EQUAL 0)
        message(FATAL_ERROR "OvBookmarks.pc names ${variable} ${dir}, outside the prefix ${real_prefix}")
    endif()
endforeach()
run_output(libdir ${PKG_CONFIG} --variable=libdir OvBookmarks)
run_output(flags ${PKG_CONFIG} --cflags --libs OvBookmarksWidgets)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CXX_COMPILER} -std=c++17 -fPIC ${CONSUMER_FLAGS} "-DOV_EXPECTED_VERSION=\"${version}\""
    ${CONSUMER_SOURCE_DIR}/main.cpp ${flags} -Wl,-rpath,${libdir} -o ${WORK_DIR}/pkg-config-consumer)
run(${WORK_DIR}/pkg-config-consumer)
