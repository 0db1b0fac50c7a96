# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

include(GenerateExportHeader)
include(GNUInstallDirs)

# ov_write_if_changed(<file> <content>): leaves the file alone when it already
# says the same, so generated headers do not trigger rebuilds.
function(ov_write_if_changed file content)
    set(old)
    if(EXISTS ${file})
        file(READ ${file} old)
    endif()
    if(NOT old STREQUAL content)
        file(WRITE ${file} "${content}")
    endif()
endfunction()

# ov_add_library(<target> EXPORT_NAME <name> INCLUDE_DIR <dir> [NO_INSTALL_HEADERS]
#                [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [PRIVATE_INCLUDE_DIRS ...] [CLASSES ...]
#                [HEADERS ...] [GENERATED_HEADERS ...] SOURCES ...)
#
# Builds a versioned shared library, writes its export header and one CamelCase
# forwarding header per class in CLASSES (<OvFoo> includes "ovfoo.h"), and installs
# both together with HEADERS and GENERATED_HEADERS (files the caller wrote into
# <build dir>/include/<dir>/) into include/<dir>/. With NO_INSTALL_HEADERS only
# the library is installed: its API is for this tree, not for applications.
#
# In the build tree, include/<dir>/ holds the same files as the installed folder
# (HEADERS as stubs that include the source file) and is the only include folder
# users of the library get, so nothing outside the library reaches a private
# header by accident. The library itself is compiled with the folders of all its
# files and PRIVATE_INCLUDE_DIRS.
#
# Tests and in-tree tools that need more than the public API link the internal
# target <target>Internal (alias Ov::<name>Internal): the library plus its private
# include folders and libraries. It is never installed or exported.
function(ov_add_library target)
    cmake_parse_arguments(arg "NO_INSTALL_HEADERS" "EXPORT_NAME;INCLUDE_DIR"
        "PUBLIC_LIBS;PRIVATE_LIBS;PRIVATE_INCLUDE_DIRS;CLASSES;HEADERS;GENERATED_HEADERS;SOURCES" ${ARGN})
    add_library(${target} SHARED ${arg_SOURCES} ${arg_HEADERS})
    add_library(Ov::${arg_EXPORT_NAME} ALIAS ${target})
    set_target_properties(${target} PROPERTIES
        EXPORT_NAME ${arg_EXPORT_NAME}
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)

    set(gen_dir ${CMAKE_BINARY_DIR}/include/${arg_INCLUDE_DIR})
    string(TOLOWER ${target} lower_target)
    string(TOUPPER ${target} upper_target)
    set(export_header ${gen_dir}/${lower_target}_export.h)
    generate_export_header(${target}
        BASE_NAME ${upper_target}
        EXPORT_FILE_NAME ${export_header})

    set(generated ${export_header})
    set(forwarding)
    foreach(class IN LISTS arg_CLASSES)
        string(TOLOWER ${class} header)
        ov_write_if_changed(${gen_dir}/${class} "#include \"${header}.h\"\n")
        list(APPEND forwarding ${gen_dir}/${class})
    endforeach()
    list(APPEND forwarding ${arg_GENERATED_HEADERS})
    list(APPEND generated ${forwarding})

    set(public_headers)
    foreach(header IN LISTS arg_HEADERS)
        get_filename_component(header ${header} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        get_filename_component(name ${header} NAME)
        ov_write_if_changed(${gen_dir}/${name} "#include \"${header}\"\n")
        list(APPEND generated ${gen_dir}/${name})
        list(APPEND public_headers ${header})
    endforeach()

    # A header dropped from HEADERS must not stay reachable through an old stub.
    file(GLOB existing LIST_DIRECTORIES false ${gen_dir}/*)
    foreach(file IN LISTS existing)
        if(NOT file IN_LIST generated)
            file(REMOVE ${file})
        endif()
    endforeach()

    set(source_dirs)
    foreach(file IN LISTS arg_HEADERS arg_SOURCES)
        get_filename_component(dir ${file} DIRECTORY)
        get_filename_component(dir "${dir}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND source_dirs ${dir})
    endforeach()
    foreach(dir IN LISTS arg_PRIVATE_INCLUDE_DIRS)
        get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND source_dirs ${dir})
    endforeach()
    list(REMOVE_DUPLICATES source_dirs)
    target_include_directories(${target} PRIVATE ${source_dirs})
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${gen_dir}>
        $<BUILD_INTERFACE:${CMAKE_BINARY_DIR}/include>)
    if(NOT arg_NO_INSTALL_HEADERS)
        target_include_directories(${target} PUBLIC
            $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/${arg_INCLUDE_DIR}>
            $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    endif()
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC_LIBS} PRIVATE ${arg_PRIVATE_LIBS})

    add_library(${target}Internal INTERFACE)
    add_library(Ov::${arg_EXPORT_NAME}Internal ALIAS ${target}Internal)
    target_include_directories(${target}Internal INTERFACE ${source_dirs})
    target_link_libraries(${target}Internal INTERFACE ${target} ${arg_PRIVATE_LIBS})

    install(TARGETS ${target} EXPORT OvBookmarksTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(arg_NO_INSTALL_HEADERS)
        # For the packaging test, which holds their exports to no header.
        set_property(GLOBAL APPEND PROPERTY OV_LIBRARIES_WITHOUT_HEADERS ${target})
        return()
    endif()
    # For the API documentation.
    set_property(TARGET ${target} PROPERTY OV_PUBLIC_HEADERS ${arg_HEADERS} ${arg_GENERATED_HEADERS})
    install(FILES ${public_headers} ${forwarding} ${export_header}
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${arg_INCLUDE_DIR})
endfunction()
