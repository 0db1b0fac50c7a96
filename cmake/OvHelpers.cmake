include(GenerateExportHeader)
include(GNUInstallDirs)

# ov_add_library(<target> EXPORT_NAME <name> INCLUDE_DIR <dir> [PUBLIC_LIBS ...] [PRIVATE_LIBS ...]
#                [CLASSES ...] [HEADERS ...] SOURCES ...)
#
# Builds a versioned shared library, writes its export header and one CamelCase
# forwarding header per class in CLASSES (<OvFoo> includes "ovfoo.h"), and installs
# both together with HEADERS into include/<dir>/.
function(ov_add_library target)
    cmake_parse_arguments(arg "" "EXPORT_NAME;INCLUDE_DIR" "PUBLIC_LIBS;PRIVATE_LIBS;CLASSES;HEADERS;SOURCES" ${ARGN})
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
    generate_export_header(${target}
        BASE_NAME ${upper_target}
        EXPORT_FILE_NAME ${gen_dir}/${lower_target}_export.h)

    set(forwarding)
    foreach(class IN LISTS arg_CLASSES)
        string(TOLOWER ${class} header)
        set(file ${gen_dir}/${class})
        set(content "#include \"${header}.h\"\n")
        if(EXISTS ${file})
            file(READ ${file} old)
        endif()
        if(NOT old STREQUAL content)
            file(WRITE ${file} ${content})
        endif()
        list(APPEND forwarding ${file})
    endforeach()

    set(source_dirs)
    foreach(header IN LISTS arg_HEADERS)
        get_filename_component(dir ${header} DIRECTORY)
        if(NOT IS_ABSOLUTE "${dir}")
            set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
        endif()
        list(APPEND source_dirs ${dir})
    endforeach()
    list(REMOVE_DUPLICATES source_dirs)
    foreach(dir IN LISTS source_dirs)
        target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${dir}>)
    endforeach()
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${gen_dir}>
        $<BUILD_INTERFACE:${CMAKE_BINARY_DIR}/include>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/${arg_INCLUDE_DIR}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC_LIBS} PRIVATE ${arg_PRIVATE_LIBS})

    install(TARGETS ${target} EXPORT OvBookmarksTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # For the API documentation.
    set_property(TARGET ${target} PROPERTY OV_PUBLIC_HEADERS ${arg_HEADERS})
    install(FILES ${arg_HEADERS} ${forwarding} ${gen_dir}/${lower_target}_export.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${arg_INCLUDE_DIR})
endfunction()
