cmake_minimum_required(VERSION 3.25)
# Opens a half-played (or fully played) first level from a crafted save and
# reads the trace: the saved steps are set up again with no sound while they
# are replayed, nothing is saved twice, and play goes on where it should.
# The first stage plays the test level LEVEL (steps FOUNDATION 5,
# MAKEUP_REMOVAL 28, LIPSTICK 9, FADE_SCENE 36, FACEPAINTING 16), from a
# content root of the test's own searched before the game's.
# -DMAKEOVER=... -DLEVEL=test level file -DCONTENT=the game's content roots
# -DSAVED=index:kind value,... -DNEXT=index of the first unfinished step, or
# "win" -DWANT=;-list of texts the trace must hold
include(${CMAKE_CURRENT_LIST_DIR}/WorkDir.cmake)

file(READ "${LEVEL}" level)
string(REGEX REPLACE "^{\n \"name\": \"[^\"]*\"" "{\n \"name\": \"Level_1\"" level "${level}")
file(WRITE "${WORK}/content/levels/Level_1.level.json" "${level}")
file(WRITE "${WORK}/content/content-root.txt" "The resume test's own level.\n")
set(ENV{MAKEOVER_CONTENT_DIR} "${WORK}/content:${CONTENT}")

function(run)
  execute_process(COMMAND ${EMULATOR} "${MAKEOVER}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0)
    e2e_fail("makeover ${ARGN} exited with ${rc}:\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# A first run writes a save of the shipped catalogue; its first stage gets the crafted steps.
run(--headless --frames 2 --level 0 --data-dir "${WORK}/data")
run(save dump "${WORK}/data/GameData.gd")
set(steps "")
string(REPLACE "," ";" entries "${SAVED}")
foreach(e IN LISTS entries)
  string(REPLACE ":" ";" e "${e}")
  list(GET e 0 index)
  list(GET e 1 kind)
  list(APPEND steps "{\"index\": ${index}, \"step\": ${kind}}")
endforeach()
list(LENGTH entries m)
list(JOIN steps ", " steps)
string(JSON save SET "${out}" stages 0 saveStep "[${steps}]")
file(WRITE "${WORK}/save.json" "${save}")
run(save write "${WORK}/save.json" "${WORK}/data/GameData.gd")

# The game opens on its home screen; --level goes straight into the stage.
run(--headless --seconds 4 --level 0 --data-dir "${WORK}/data" --trace "${WORK}/trace.jsonl")
file(READ "${WORK}/trace.jsonl" trace)
foreach(want IN LISTS WANT)
  string(FIND "${trace}" "${want}" at)
  if(at LESS 0)
    e2e_fail("the trace lacks ${want}:\n${trace}")
  endif()
endforeach()

# The replay: from the first step set up to the set-up of the first unfinished step (or the win).
string(FIND "${trace}" "\"type\":\"step\"" from)
if(NEXT STREQUAL "win")
  # The replay is over once the win sequence changes the background; its jingle belongs to the win.
  string(FIND "${trace}" "\"name\":\"ChangeBGWin\"" to)
else()
  string(FIND "${trace}" "\"type\":\"step\",\"index\":${NEXT}," to)
endif()
if(from LESS 0 OR to LESS from)
  e2e_fail("the trace does not show the replay up to ${NEXT}:\n${trace}")
endif()
math(EXPR length "${to} - ${from}")
string(SUBSTRING "${trace}" ${from} ${length} replay)
foreach(bad "\"type\":\"sound\"" "\"type\":\"save\"")
  string(FIND "${replay}" "${bad}" at)
  if(at GREATER_EQUAL 0)
    e2e_fail("the replay has a ${bad} line:\n${replay}")
  endif()
endforeach()
if(NEXT STREQUAL "win")
  # HideSplash still moves the won level's state to INTRO, but nothing is set up or played any more.
  string(SUBSTRING "${trace}" ${to} -1 after)
  foreach(bad "\"type\":\"step\"" "\"to\":\"IDLE\"")
    string(FIND "${after}" "${bad}" at)
    if(at GREATER_EQUAL 0)
      e2e_fail("a step went on after the win of a level with every step saved:\n${trace}")
    endif()
  endforeach()
else()
  string(FIND "${trace}" "\"type\":\"state\",\"from\":\"INTRO\",\"to\":\"IDLE\",\"step\":${NEXT}}" idle)
  if(idle LESS to)
    e2e_fail("step ${NEXT} did not reach IDLE after the replay:\n${trace}")
  endif()
endif()

# Unless the level was won (which clears them), the save still holds exactly the crafted steps.
if(NEXT STREQUAL "win")
  e2e_done()
  return()
endif()
run(save dump "${WORK}/data/GameData.gd")
string(JSON kept GET "${out}" stages 0 saveStep)
string(JSON n LENGTH "${kept}")
if(NOT n EQUAL m)
  e2e_fail("the save holds ${n} steps after the run, ${m} before:\n${kept}")
endif()
e2e_done()
