cmake_minimum_required(VERSION 3.25)
# The bot plays every level of the game's content in turn, headless, and wins
# each. Its trace holds no warning or error beyond those the game writes in
# normal play: a fresh data folder's missing save, refused transitions of
# overlapping tool routines, scheduled reminders and the simulated ad
# networks' failed loads.
# -DMAKEOVER=... [-DEMULATOR=...] -DLEVELS=folder of the game's levels -DSEED=the bot's seed
include(${CMAKE_CURRENT_LIST_DIR}/WorkDir.cmake)

file(GLOB levels "${LEVELS}/Level_*.level.json")
list(LENGTH levels count)
if(count EQUAL 0)
  e2e_fail("no levels in ${LEVELS}")
endif()
math(EXPR last "${count} - 1")
execute_process(COMMAND ${EMULATOR} "${MAKEOVER}" --headless --autoplay --levels 0-${last} --seed ${SEED} --data-dir "${WORK}/data"
                        --trace "${WORK}/trace.jsonl"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
if(NOT rc EQUAL 0 OR NOT out MATCHES "autoplay: ${count} of ${count} level\\(s\\) won")
  e2e_fail("the bot did not win every level (exit ${rc}):\n${out}")
endif()
# Brackets and semicolons would cut CMake's lists: the tags are read as <TAG>.
file(READ "${WORK}/trace.jsonl" trace)
string(REPLACE ";" "," trace "${trace}")
string(REPLACE "[" "<" trace "${trace}")
string(REPLACE "]" ">" trace "${trace}")
string(REPLACE "\n" ";" lines "${trace}")
set(problems)
foreach(line IN LISTS lines)
  if(line MATCHES "\"type\":\"log\",\"level\":\"(warn|error)\"")
    list(APPEND problems "${line}")
  endif()
endforeach()
set(expected
    "<LoadData> Error GameData NOT found"
    "<STATE> ERROR: (IDLE|FINAL) to IDLE"
    "<Notify> (SendWithExplicitID|UpdateScheduled) "
    "<(MAX|IRON)> (Inter|Reward)OnLoadFailed ")
foreach(line IN LISTS problems)
  set(known FALSE)
  foreach(pattern IN LISTS expected)
    if(line MATCHES "\"msg\":\"${pattern}")
      set(known TRUE)
    endif()
  endforeach()
  if(NOT known)
    e2e_fail("the trace has a warning: ${line}")
  endif()
endforeach()
e2e_done()
