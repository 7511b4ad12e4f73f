# Fails when the core's libraries define a writable global other than the one instance of
# GameRecords: a record outside it would be missed by every snapshot, reset and restore (the
# viewer's seeking would silently show another game), and the game would stop being one value.
#
#   cmake -DNM=nm "-DLIBRARIES=libzirk_state.a;..." -P check_records.cmake
#
# Writable means .bss and .data and their thread-local kin, whatever the global's kind: at
# namespace scope, file-static, a static member or a function's static all land there.
set(aggregate "zirk::Records")

if(NOT NM OR NOT LIBRARIES)
    message(FATAL_ERROR "check_records.cmake needs -DNM=<nm> and -DLIBRARIES=<static libraries>")
endif()
set(problems "")
set(aggregate_found FALSE)
foreach(library IN LISTS LIBRARIES)
    execute_process(COMMAND ${NM} -C --defined-only -f sysv ${library}
        OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${NM} could not read ${library}")
    endif()
    string(REPLACE "\n" ";" lines "${symbols}")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "\\|[ ]*OBJECT[ ]*\\|")
            continue()
        endif()
        string(REPLACE "|" ";" fields "${line}")
        list(GET fields 0 name)
        list(GET fields 6 section)
        string(STRIP "${name}" name)
        string(STRIP "${section}" section)
        # A sanitizer's own markers beside each global are no records of the game.
        if(name MATCHES "^__(odr_asan|asan|ubsan|sancov)")
            continue()
        endif()
        # Constants with pointers sit in .data.rel.ro: read-only once the program is loaded.
        if(section MATCHES "^\\.data\\.rel\\.ro" OR NOT section MATCHES "^\\.(bss|data|tbss|tdata)(\\.|$)")
            continue()
        endif()
        if(name STREQUAL aggregate)
            set(aggregate_found TRUE)
        else()
            get_filename_component(file "${library}" NAME)
            list(APPEND problems "${name} (${section}, ${file}) is a writable global outside GameRecords")
        endif()
    endforeach()
endforeach()
if(problems)
    string(REPLACE ";" "\n  " text "${problems}")
    message(FATAL_ERROR "The core's records are not one value:\n  ${text}\n"
        "Every mutable record of the core is a member of GameRecords (core/state/game_records.h); "
        "see ARCHITECTURE.md, The global records.")
endif()
if(NOT aggregate_found)
    message(FATAL_ERROR "${aggregate} not found in ${LIBRARIES}: the check reads nothing")
endif()
message(STATUS "the core's only writable global is ${aggregate}")
