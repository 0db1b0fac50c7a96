# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

# ov_private_exports(<out-var> HEADERS <file>... LIBRARIES <file>... [TOLERATED <name>...])
#
# Lists the dynamic symbols of LIBRARIES that an outside program could reach
# without the installed HEADERS offering them, one "<symbol>  (<reason>)" entry
# each. Allowed are symbols whose every enclosing class or namespace is defined
# (not only forward-declared) in HEADERS and is not named ...Private, free
# functions and variables whose name the headers mention, and the linker's own
# markers. The meta-object code moc writes belongs to its class, so it passes.
# Weak symbols of scopes that are not ours pass too: they are copies of other
# libraries' header code that the compiler had to keep visible (templates of
# namespace std, which libstdc++ marks visible; type data UBSan needs), and
# every binary holds the same. No symbol may name a ...Private class or a
# file-local one anywhere, not even in its arguments. Sanitizer bookkeeping
# for an exported variable passes; the variable itself is checked.
# TOLERATED names scopes allowed anyway.

# Names that HEADERS define as class, struct, union or namespace.
function(_ov_declared_scopes out_var headers)
    set(ws "[ \t\r\n]")
    set(names)
    foreach(header IN LISTS headers)
        file(READ ${header} text)
        string(REGEX MATCHALL
            "(class|struct|union|namespace)${ws}+([A-Z][A-Z0-9_]*${ws}+)?[A-Za-z_][A-Za-z0-9_]*${ws}*(final${ws}*)?({|:[^:])"
            definitions "${text}")
        foreach(definition IN LISTS definitions)
            string(REGEX REPLACE
                "^(class|struct|union|namespace)${ws}+([A-Z][A-Z0-9_]*${ws}+)?([A-Za-z_][A-Za-z0-9_]*).*$" "\\3"
                name "${definition}")
            list(APPEND names ${name})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES names)
    set(${out_var} ${names} PARENT_SCOPE)
endfunction()

# Splits a demangled symbol into the scopes that enclose it (out_scopes) and
# its own unqualified name, empty for type data such as vtables (out_name).
function(_ov_symbol_parts symbol out_scopes out_name)
    set(entity "${symbol}")
    set(is_type FALSE)
    if(entity MATCHES "^(typeinfo name for|typeinfo for|vtable for|VTT for|construction vtable for) (.*)$")
        set(entity "${CMAKE_MATCH_2}")
        string(REGEX REPLACE "-in-.*$" "" entity "${entity}")
        set(is_type TRUE)
    elseif(entity MATCHES "^(non-virtual thunk to|virtual thunk to|covariant return thunk to|guard variable for|TLS init function for|TLS wrapper function for) (.*)$")
        set(entity "${CMAKE_MATCH_2}")
    endif()
    # Operators and anonymous namespaces hold the characters the steps below cut at.
    string(REGEX REPLACE "operator(<<=|>>=|<=>|<<|>>|<=|>=|->\\*|->|<|>|\\(\\)|\\[\\])" "operator@" entity "${entity}")
    string(REPLACE "(anonymous namespace)" "@anonymous" entity "${entity}")
    set(previous)
    while(NOT entity STREQUAL previous)
        set(previous "${entity}")
        string(REGEX REPLACE "<[^<>]*>" "" entity "${entity}")
    endwhile()
    string(REGEX REPLACE "\\(.*$" "" entity "${entity}")
    string(REGEX REPLACE "operator .*$" "operator@" entity "${entity}")
    # A function template's return type comes first.
    string(REGEX REPLACE "^.* " "" entity "${entity}")
    string(REPLACE "::" ";" parts "${entity}")
    set(name)
    if(NOT is_type)
        list(POP_BACK parts name)
    endif()
    set(${out_scopes} ${parts} PARENT_SCOPE)
    set(${out_name} "${name}" PARENT_SCOPE)
endfunction()

function(ov_private_exports out_var)
    cmake_parse_arguments(arg "" "" "HEADERS;LIBRARIES;TOLERATED" ${ARGN})
    _ov_declared_scopes(allowed "${arg_HEADERS}")
    list(APPEND allowed ${arg_TOLERATED})
    set(header_text)
    foreach(header IN LISTS arg_HEADERS)
        file(READ ${header} text)
        string(APPEND header_text "${text}\n")
    endforeach()

    set(found)
    foreach(library IN LISTS arg_LIBRARIES)
        execute_process(COMMAND nm -D --defined-only --demangle ${library}
            RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE error)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "nm failed on ${library}: ${error}")
        endif()
        string(REPLACE ";" "\\;" listing "${listing}")
        string(REPLACE "\n" ";" lines "${listing}")
        foreach(line IN LISTS lines)
            if(NOT line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) (.+)$")
                continue()
            endif()
            set(type "${CMAKE_MATCH_1}")
            set(symbol "${CMAKE_MATCH_2}")
            if(symbol MATCHES "^(_edata|_end|__bss_start|_init|_fini)$|^__odr_asan[._]")
                continue()
            endif()
            _ov_symbol_parts("${symbol}" scopes name)
            set(reason)
            if(symbol MATCHES "\\(anonymous namespace\\)")
                set(reason "file-local")
            elseif(symbol MATCHES "(Ov[A-Za-z0-9_]*Private|[A-Za-z0-9_]+::Private)([^A-Za-z0-9_]|$)"
                   AND NOT CMAKE_MATCH_1 IN_LIST arg_TOLERATED)
                set(reason "private class ${CMAKE_MATCH_1}")
            elseif(scopes)
                foreach(scope IN LISTS scopes)
                    if(NOT scope IN_LIST allowed AND (scope MATCHES "^Ov" OR NOT type MATCHES "^[WVu]$"))
                        set(reason "${scope} is not defined in the installed headers")
                        break()
                    endif()
                endforeach()
            elseif(NOT name STREQUAL "operator@")
                # A free function or variable must at least be named in the headers.
                string(FIND "${header_text}" "${name}" at)
                if(at EQUAL -1)
                    set(reason "not declared in the installed headers")
                endif()
            endif()
            if(reason)
                get_filename_component(file ${library} NAME)
                list(APPEND found "${file}: ${symbol}  (${reason})")
            endif()
        endforeach()
    endforeach()
    set(${out_var} ${found} PARENT_SCOPE)
endfunction()
