# Crash tests: tessary-cli killed in the middle of saves, and damaged archives run through it.
# CI runs the short counts below; a full run sets the cache variables, e.g.
#   cmake -DTESSARY_CRASH_KILLS=300 -DTESSARY_CRASH_MUTATIONS=1000 build && ctest -L crash
# or calls the scripts directly (each prints its figures).
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND OR NOT TARGET tessary-cli)
    message(STATUS "Crash tests left out: they need Python 3 and tessary-cli")
    return()
endif()

set(TESSARY_CRASH_KILLS 50 CACHE STRING "SIGKILLs of the kill test, both kinds together")
# A damaged table size can keep the archive library busy for 15 to 25 s, so CI takes few.
set(TESSARY_CRASH_MUTATIONS 60 CACHE STRING "Damaged archives run through tessary-cli")
set(TESSARY_CRASH_DIR ${CMAKE_CURRENT_LIST_DIR})

add_test(NAME crash.kill_during_save
    COMMAND ${Python3_EXECUTABLE} ${TESSARY_CRASH_DIR}/kill_test.py
        --cli $<TARGET_FILE:tessary-cli> --maps ${TESSARY_TEST_MAPS_DIR}
        --kills ${TESSARY_CRASH_KILLS})
add_test(NAME crash.mutated_archives
    COMMAND ${Python3_EXECUTABLE} ${TESSARY_CRASH_DIR}/mutated_archives_test.py
        --cli $<TARGET_FILE:tessary-cli> --maps ${TESSARY_TEST_MAPS_DIR}
        --count ${TESSARY_CRASH_MUTATIONS})
set_tests_properties(crash.kill_during_save crash.mutated_archives PROPERTIES
    LABELS crash SKIP_RETURN_CODE 77 TIMEOUT 1800)
# The kill test spends most of its time waiting for the moment to kill; started first, its
# waiting overlaps the other tests instead of ending a run alone.
set_tests_properties(crash.kill_during_save PROPERTIES COST 50)
