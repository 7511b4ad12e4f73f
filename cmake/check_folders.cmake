# Fails when a source above the core includes a header of a folder above its own, of a peer
# folder of its own rank, or (a backend) of another backend; or an include this check cannot
# place. The core's own layers are checked finer by check_layers.cmake; here the core is one
# folder, the lowest.
#
#   cmake -DROOT=<repo> "-DCORE_LAYERS=state;pieces;render;rules;game" -P check_folders.cmake
#
# Includes are read as written, never resolved: each must be "FOLDER/.../NAME.h" from the
# repository root (a core header from core/: "state/player_state.h"), with no "..", no
# absolute path and no backslash, and name a file that exists. tests/ (but tests/support/)
# may include anything and is not read.

# The folders, lowest first; folders on one line are peers of one rank, which never include
# each other. "platform" is the files directly in platform/ (game_command_line.h).
set(ranks
    "core"
    "host"
    "script"
    "results"
    "viewer"
    "platform/headless"
    "platform/store"
    "platform/board"
    "platform"
    "platform/terminal|platform/windows|platform/web"
    "tests/support"
    "tools|bench")
set(backends platform/headless platform/terminal platform/windows platform/web)

if(NOT IS_DIRECTORY "${ROOT}" OR NOT CORE_LAYERS)
    message(FATAL_ERROR "check_folders.cmake needs -DROOT=<an existing folder> and -DCORE_LAYERS=<the core's layers>")
endif()

set(folders "")
set(folder_ranks "")
set(rank 0)
foreach(line IN LISTS ranks)
    string(REPLACE "|" ";" peers "${line}")
    foreach(folder IN LISTS peers)
        list(APPEND folders ${folder})
        list(APPEND folder_ranks ${rank})
    endforeach()
    math(EXPR rank "${rank} + 1")
endforeach()

# The folder of the table a path (a file's, from ROOT) belongs to, or "" for none.
function(folder_of path out)
    set(best "")
    string(LENGTH "" best_length)
    foreach(folder IN LISTS folders)
        string(LENGTH "${folder}/" length)
        string(SUBSTRING "${path}" 0 ${length} head)
        if(NOT head STREQUAL "${folder}/" OR length LESS_EQUAL best_length)
            continue()
        endif()
        string(SUBSTRING "${path}" ${length} -1 rest)
        if(folder STREQUAL "platform" AND rest MATCHES "/")
            continue()
        endif()
        set(best ${folder})
        set(best_length ${length})
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(rank_of folder out)
    list(FIND folders "${folder}" at)
    list(GET folder_ranks ${at} value)
    set(${out} ${value} PARENT_SCOPE)
endfunction()

set(problems "")
set(checked 0)
set(files "")
foreach(top core host script results viewer platform tools bench tests/support)
    if(IS_DIRECTORY ${ROOT}/${top})
        file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${top}/*.h ${ROOT}/${top}/*.cpp)
        list(APPEND files ${found})
    endif()
endforeach()
list(REMOVE_DUPLICATES files)
list(SORT files)
foreach(name IN LISTS files)
    math(EXPR checked "${checked} + 1")
    folder_of("${name}" folder)
    if(folder STREQUAL "")
        list(APPEND problems "${name} is in no folder of the table")
        continue()
    endif()
    rank_of(${folder} rank)
    file(STRINGS ${ROOT}/${name} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "#[ \t]*include[ \t]*<")
            continue()  # system headers: the core's check keeps its own list
        endif()
        if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
            list(APPEND problems "${name}: an include this check cannot read: ${line}")
            continue()
        endif()
        set(target ${CMAKE_MATCH_1})
        if(target MATCHES "\\.\\.")
            list(APPEND problems "${name} includes \"${target}\": a path with .. may leave its folder")
            continue()
        elseif(target MATCHES "^/" OR target MATCHES "^[A-Za-z]:" OR target MATCHES "\\\\")
            list(APPEND problems "${name} includes \"${target}\": an absolute path or a backslash")
            continue()
        endif()
        string(REGEX REPLACE "/.*" "" top "${target}")
        list(FIND CORE_LAYERS "${top}" core_layer)
        if(NOT core_layer EQUAL -1 AND target MATCHES "/")
            set(target_folder core)
            set(target_file ${ROOT}/core/${target})
        else()
            folder_of("${target}" target_folder)
            set(target_file ${ROOT}/${target})
        endif()
        if(target_folder STREQUAL "" OR NOT EXISTS ${target_file})
            list(APPEND problems "${name} includes \"${target}\", which is no header of a folder of the table, written from the root")
            continue()
        endif()
        if(target_folder STREQUAL folder)
            continue()
        endif()
        rank_of(${target_folder} target_rank)
        list(FIND backends ${folder} from_backend)
        list(FIND backends ${target_folder} to_backend)
        if(target_rank GREATER rank)
            list(APPEND problems "${name} (${folder}) includes \"${target}\" of the higher folder ${target_folder}")
        elseif(target_rank EQUAL rank)
            list(APPEND problems "${name} (${folder}) includes \"${target}\" of its peer ${target_folder}")
        elseif(NOT from_backend EQUAL -1 AND NOT to_backend EQUAL -1)
            list(APPEND problems "${name} (the backend ${folder}) includes \"${target}\" of another backend, ${target_folder}")
        endif()
    endforeach()
endforeach()

if(checked EQUAL 0)
    list(APPEND problems "no source found under ${ROOT}")
endif()
if(problems)
    list(JOIN problems "\n  " text)
    string(REPLACE ";" ", " order "${ranks}")
    string(REPLACE "|" " and " order "${order}")
    message(FATAL_ERROR "An include points up or across:\n  ${text}\n"
        "Each folder includes only its own headers and those of the folders below it "
        "(${order}, lowest first), and no backend another's; see ARCHITECTURE.md.")
endif()
message(STATUS "folders: ${checked} files, every include points down")
