# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

# Translation catalogs: every library and program carries its own copy of the
# catalog loader (ovcatalogloader.cpp) and its own catalog, built from the
# translation sources translations/<language>/<catalog>.ts.
#
# Re-extract the texts into the translation sources after changing them in the
# code:   cmake --build <build dir> --target update_translations

# Languages with a translation source for every catalog.
set(OV_CATALOG_LANGUAGES de)
set(OV_CATALOG_LOADER ${CMAKE_CURRENT_LIST_DIR}/ovcatalogloader.cpp)
set(OV_TRANSLATIONS_DIR ${PROJECT_SOURCE_DIR}/translations)
# Catalogs are built into the same layout as installed, so that programs run
# from the build tree find them through XDG_DATA_DIRS.
set(OV_CATALOG_BUILD_DATADIR ${PROJECT_BINARY_DIR}/share)

# ov_compile_catalog_loader(<target> <catalog> [INSTALL_DATADIR <dir>] [TEST_LOCALE <function>])
#
# Compiles a copy of the loader for <catalog> into <target>. INSTALL_DATADIR
# is the last place searched (the installation's share directory by default).
# TEST_LOCALE names a function `QLocale f()` that stands in for the system
# locale; only tests use it.
function(ov_compile_catalog_loader target catalog)
    cmake_parse_arguments(arg "" "INSTALL_DATADIR;TEST_LOCALE" "" ${ARGN})
    set(relative_datadir)
    if(NOT arg_INSTALL_DATADIR)
        set(arg_INSTALL_DATADIR ${CMAKE_INSTALL_FULL_DATADIR})
        # Installed under another prefix than the configured one (cmake
        # --install --prefix), the catalogs are found from the binary itself.
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            set(binary_dir ${CMAKE_INSTALL_FULL_BINDIR})
        else()
            set(binary_dir ${CMAKE_INSTALL_FULL_LIBDIR})
        endif()
        file(RELATIVE_PATH relative_datadir ${binary_dir} ${CMAKE_INSTALL_FULL_DATADIR})
    endif()
    set(content "// Generated: the catalog loader of ${target}.\n")
    string(APPEND content "#define OV_CATALOG_NAME \"${catalog}\"\n")
    string(APPEND content "#define OV_CATALOG_INSTALL_DATADIR \"${arg_INSTALL_DATADIR}\"\n")
    if(relative_datadir)
        string(APPEND content "#define OV_CATALOG_RELATIVE_DATADIR \"${relative_datadir}\"\n")
        string(APPEND content "#define OV_CATALOG_BUILD_DATADIR \"${OV_CATALOG_BUILD_DATADIR}\"\n")
        if(type STREQUAL "EXECUTABLE")
            string(APPEND content "#define OV_CATALOG_IN_PROGRAM 1\n")
        endif()
    endif()
    if(arg_TEST_LOCALE)
        string(APPEND content "#define OV_CATALOG_TEST_LOCALE ${arg_TEST_LOCALE}\n")
    endif()
    string(APPEND content "#include \"${OV_CATALOG_LOADER}\"\n")
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_catalogloader.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${content}")
    target_sources(${target} PRIVATE ${file})
endfunction()

# ov_add_catalog(<target> <catalog> [NO_INSTALL] [SOURCES ...])
#
# Gives the library or program <target> its catalog <catalog>: the loader, the targets
# <target>_lupdate (extract the texts of <target>'s sources into the
# translation sources, also run by update_translations) and <target>_lrelease
# (build the .qm files, a dependency of <target>), and their installation to
# share/locale/<language>/LC_MESSAGES/<catalog>.qm (not with NO_INSTALL). SOURCES names the files
# whose texts the catalog holds when they are not <target>'s own, such as a
# program's and the static library it is built from.
function(ov_add_catalog target catalog)
    cmake_parse_arguments(arg "NO_INSTALL" "" "SOURCES" ${ARGN})
    ov_compile_catalog_loader(${target} ${catalog})
    set(lupdate_sources)
    if(arg_SOURCES)
        set(lupdate_sources SOURCES ${arg_SOURCES})
        set_property(TARGET ${target} PROPERTY OV_CATALOG_SOURCES ${arg_SOURCES})
    endif()

    set(ts_files)
    foreach(language IN LISTS OV_CATALOG_LANGUAGES)
        set(ts ${OV_TRANSLATIONS_DIR}/${language}/${catalog}.ts)
        set_source_files_properties(${ts} PROPERTIES
            OUTPUT_LOCATION ${OV_CATALOG_BUILD_DATADIR}/locale/${language}/LC_MESSAGES)
        list(APPEND ts_files ${ts})
    endforeach()
    # No locations: the sources then change only when the texts do.
    qt_add_lupdate(${target} TS_FILES ${ts_files} ${lupdate_sources} OPTIONS -locations none -no-obsolete -silent)
    qt_add_lrelease(${target} TS_FILES ${ts_files} OPTIONS -silent QM_FILES_OUTPUT_VARIABLE qm_files)
    foreach(qm IN LISTS qm_files)
        get_filename_component(dir ${qm} DIRECTORY)
        file(RELATIVE_PATH dir ${OV_CATALOG_BUILD_DATADIR} ${dir})
        if(NOT arg_NO_INSTALL)
            install(FILES ${qm} DESTINATION ${CMAKE_INSTALL_DATADIR}/${dir})
        endif()
    endforeach()

    # Once the directory has added all of <target>'s sources.
    cmake_language(EVAL CODE
        "cmake_language(DEFER CALL _ov_write_catalog_list [[${target}]] [[${catalog}]] [[${CMAKE_CURRENT_SOURCE_DIR}]])")
    set_property(GLOBAL APPEND PROPERTY OV_CATALOGS ${catalog})
    set_property(TARGET ${target} PROPERTY OV_CATALOG ${catalog})
endfunction()

# Writes the files and include paths lupdate reads for <catalog>, for the test
# that finds texts missing from the translation sources.
function(_ov_write_catalog_list target catalog source_dir)
    get_target_property(sources ${target} OV_CATALOG_SOURCES)
    if(NOT sources)
        get_target_property(sources ${target} SOURCES)
    endif()
    set(files)
    foreach(file IN LISTS sources)
        get_filename_component(file ${file} ABSOLUTE BASE_DIR ${source_dir})
        if(NOT file MATCHES "_autogen/")
            list(APPEND files ${file})
        endif()
    endforeach()
    list(JOIN files "\n" files)
    set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/catalogs/${catalog}.lst
        CONTENT "${files}\n-I$<JOIN:${includes},\n-I>\n")
endfunction()

# ov_load_catalogs_from_build_tree(<program> <target>...)
#
# Lets <program>, run from the build tree, load the catalogs of the given
# targets (its own among them) from there, through ovLoadBuildTreeCatalogs()
# of ovbuildtreecatalogs.h; installed, each loader finds its own.
function(ov_load_catalogs_from_build_tree program)
    set(catalogs)
    foreach(target IN LISTS ARGN)
        get_target_property(catalog ${target} OV_CATALOG)
        list(APPEND catalogs ${catalog})
    endforeach()
    list(JOIN catalogs "," catalogs)
    target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR}/common/catalogs)
    target_compile_definitions(${program} PRIVATE
        OV_PROGRAM_BUILD_DIR="$<TARGET_FILE_DIR:${program}>"
        OV_CATALOG_BUILD_DATADIR="${OV_CATALOG_BUILD_DATADIR}"
        OV_BUILD_TREE_CATALOGS="${catalogs}")
endfunction()
