cmake_minimum_required(VERSION 3.25)
# The bot plays a test level (as the first stage, from a content root of the
# test's own searched first) to its win, and the trace holds what it must.
# -DMAKEOVER=... -DLEVEL=test level file -DCONTENT=the game's content roots
# -DSEED=the bot's seed -DWANT=;-list of texts the trace must hold
include(${CMAKE_CURRENT_LIST_DIR}/WorkDir.cmake)

file(READ "${LEVEL}" level)
string(REGEX REPLACE "^{\n \"name\": \"[^\"]*\"" "{\n \"name\": \"Level_1\"" level "${level}")
file(WRITE "${WORK}/content/levels/Level_1.level.json" "${level}")
file(WRITE "${WORK}/content/content-root.txt" "The autoplay test's own level.\n")
set(ENV{MAKEOVER_CONTENT_DIR} "${WORK}/content:${CONTENT}")

execute_process(COMMAND ${EMULATOR} "${MAKEOVER}" --headless --autoplay --level 0 --seed ${SEED} --data-dir "${WORK}/data"
                        --trace "${WORK}/trace.jsonl"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  e2e_fail("the bot did not win (exit ${rc}):\n${out}${err}")
endif()
if(NOT out MATCHES "autoplay: stage 0 Level_1: [0-9]+ steps, [0-9.]+ simulated s, won")
  e2e_fail("no won line:\n${out}")
endif()
file(READ "${WORK}/trace.jsonl" trace)
foreach(want IN LISTS WANT)
  string(FIND "${trace}" "${want}" at)
  if(at LESS 0)
    e2e_fail("the trace lacks ${want}")
  endif()
endforeach()
e2e_done()
