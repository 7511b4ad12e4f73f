# Fails when a core source includes a header of a higher layer, or anything outside the
# core (host/, platform/, tools/, ...), or a system header that is not on the short list
# of those without I/O or platform services.
#
#   cmake -DCORE_DIR=<repo>/core -DLAYERS="state;pieces;render;rules;game" -P check_layers.cmake
#
# A core include is read as written and never resolved: it must be exactly "LAYER/NAME.h",
# one layer folder and one file name. So "state/../rules/scoring.h", an absolute path, a
# backslash or a deeper path fail as such, whatever file they would reach.
set(allowed_system_headers array cstddef cstdint climits limits type_traits utility)

if(NOT IS_DIRECTORY "${CORE_DIR}" OR NOT LAYERS)
    message(FATAL_ERROR "check_layers.cmake needs -DCORE_DIR=<an existing folder> and -DLAYERS=<its layers>")
endif()

set(problems "")
set(checked 0)
file(GLOB_RECURSE files RELATIVE ${CORE_DIR} ${CORE_DIR}/*.h ${CORE_DIR}/*.cpp)
list(SORT files)
foreach(name IN LISTS files)
    math(EXPR checked "${checked} + 1")
    # A source's layer is its folder; a source outside the layer folders has none.
    set(rank -1)
    set(layer "")
    if(name MATCHES "^([^/]+)/[^/]+$")
        set(layer ${CMAKE_MATCH_1})
        list(FIND LAYERS "${layer}" rank)
    endif()
    if(rank EQUAL -1)
        list(APPEND problems "${name} is not in a layer folder (${LAYERS})")
        continue()
    endif()
    file(STRINGS ${CORE_DIR}/${name} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
            set(target ${CMAKE_MATCH_1})
            if(target MATCHES "\\.\\.")
                list(APPEND problems "${name} includes \"${target}\": a path with .. may leave its layer")
            elseif(target MATCHES "^/" OR target MATCHES "^[A-Za-z]:" OR target MATCHES "\\\\")
                list(APPEND problems "${name} includes \"${target}\": an absolute path or a backslash")
            elseif(NOT target MATCHES "^([^/]+)/[A-Za-z0-9_]+\\.h$")
                list(APPEND problems "${name} includes \"${target}\", which is not written LAYER/NAME.h")
            else()
                set(top ${CMAKE_MATCH_1})
                list(FIND LAYERS "${top}" target_rank)
                if(target_rank EQUAL -1 OR NOT EXISTS ${CORE_DIR}/${target})
                    list(APPEND problems "${name} includes \"${target}\", which is not a core header")
                elseif(target_rank GREATER rank)
                    list(APPEND problems "${name} (layer ${layer}) includes \"${target}\" of the higher layer ${top}")
                endif()
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
            list(FIND allowed_system_headers "${CMAKE_MATCH_1}" known)
            if(known EQUAL -1)
                list(APPEND problems "${name} includes <${CMAKE_MATCH_1}>, which the core may not use")
            endif()
        else()
            list(APPEND problems "${name}: an include this check cannot read: ${line}")
        endif()
    endforeach()
endforeach()

if(checked EQUAL 0)
    list(APPEND problems "no source found under ${CORE_DIR}")
endif()
if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "The core's layers are broken:\n  ${text}\n"
        "Each layer of core/ may include only its own headers and those of the layers below it "
        "(${LAYERS}, lowest first), each written LAYER/NAME.h; see ARCHITECTURE.md.")
endif()
message(STATUS "core layers: ${checked} files, every include points down")
