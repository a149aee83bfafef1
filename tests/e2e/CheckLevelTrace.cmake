cmake_minimum_required(VERSION 3.25)
# Starts a level from the command line headless with a trace, and checks the
# trace tells the level's start: its first step set up, the splash closed,
# the first intro entered, every line one JSON object with its time and frame.
# -DMAKEOVER=... -DLEVEL=stage index -DKIND=the first step's kind
include(${CMAKE_CURRENT_LIST_DIR}/WorkDir.cmake)
execute_process(COMMAND ${EMULATOR} "${MAKEOVER}" --headless --level ${LEVEL} --seconds 5 --data-dir "${WORK}/data"
                        --trace "${WORK}/trace.jsonl"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  e2e_fail("makeover exited with ${rc}:\n${out}${err}")
endif()
file(STRINGS "${WORK}/trace.jsonl" lines)
list(LENGTH lines count)
if(count LESS 4)
  e2e_fail("the trace has ${count} line(s)")
endif()
foreach(line IN LISTS lines)
  string(JSON t ERROR_VARIABLE bad GET "${line}" t)
  string(JSON frame ERROR_VARIABLE bad2 GET "${line}" frame)
  if(bad OR bad2)
    e2e_fail("not a trace line: ${line}")
  endif()
endforeach()
file(READ "${WORK}/trace.jsonl" trace)
foreach(want "\"type\":\"step\",\"index\":0,\"kind\":\"${KIND}\""
             "\"type\":\"event\",\"name\":\"HideSplash\",\"arg\":true"
             "\"type\":\"state\",\"from\":\"NONE\",\"to\":\"INTRO\",\"step\":0"
             "\"type\":\"state\",\"from\":\"INTRO\",\"to\":\"IDLE\",\"step\":0")
  string(FIND "${trace}" "${want}" at)
  if(at LESS 0)
    e2e_fail("the trace lacks ${want}:\n${trace}")
  endif()
endforeach()
e2e_done()
