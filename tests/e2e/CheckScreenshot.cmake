cmake_minimum_required(VERSION 3.25)
# Runs the game headless with a screenshot and checks that it showed its
# content. -DMAKEOVER=…
include(${CMAKE_CURRENT_LIST_DIR}/WorkDir.cmake)
execute_process(COMMAND ${EMULATOR} "${MAKEOVER}" --headless --seconds 2 --screenshot "${WORK}/out.png" --data-dir "${WORK}/data"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  e2e_fail("makeover exited with ${rc}")
endif()
e2e_check_run("${WORK}/data/makeover.log" "${WORK}/out.png" "")
e2e_done()
