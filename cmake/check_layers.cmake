# Fails when a core source includes a header of a higher layer, or anything outside the
# core (host/, platform/, tools/, ...), or a system header that is not on the short list
# of those without I/O or platform services.
#
#   cmake -DCORE_DIR=<repo>/core -DLAYERS="state;pieces;render;rules;game" -P check_layers.cmake
set(allowed_system_headers array cstddef cstdint climits limits type_traits utility)

set(problems "")
list(LENGTH LAYERS layer_count)
set(rank 0)
foreach(layer IN LISTS LAYERS)
    file(GLOB files ${CORE_DIR}/${layer}/*.h ${CORE_DIR}/${layer}/*.cpp)
    foreach(file IN LISTS files)
        file(RELATIVE_PATH name ${CORE_DIR} ${file})
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
                set(target ${CMAKE_MATCH_1})
                string(REGEX MATCH "^[^/]*" top ${target})
                list(FIND LAYERS "${top}" target_rank)
                if(target_rank EQUAL -1 OR NOT EXISTS ${CORE_DIR}/${target})
                    list(APPEND problems "${name} includes \"${target}\", which is not a core header")
                elseif(target_rank GREATER rank)
                    list(APPEND problems "${name} (layer ${layer}) includes \"${target}\" of the higher layer ${top}")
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
    math(EXPR rank "${rank} + 1")
endforeach()

if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "The core's layers are broken:\n  ${text}\n"
        "Each layer of core/ may include only its own headers and those of the layers below it "
        "(${LAYERS}, lowest first); see ARCHITECTURE.md.")
endif()
message(STATUS "core layers: every include points down")
