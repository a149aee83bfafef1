cmake_minimum_required(VERSION 3.25)
# The game's own scene picks its language at start: the system's (LANG) on
# the first open of a data folder, stored; the stored one on later opens,
# whatever LANG says then. A language the game is not made in is English.
# -DMAKEOVER=...
include(${CMAKE_CURRENT_LIST_DIR}/WorkDir.cmake)

function(open_game data lang want)
  set(ENV{LANG} "${lang}")
  unset(ENV{LC_ALL})
  unset(ENV{LC_MESSAGES})
  execute_process(COMMAND ${EMULATOR} "${MAKEOVER}" --headless --frames 2 --data-dir "${WORK}/${data}" --trace "${WORK}/trace.jsonl"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0)
    e2e_fail("LANG=${lang} exited with ${rc}:\n${out}${err}")
  endif()
  file(READ "${WORK}/trace.jsonl" trace)
  string(FIND "${trace}" "\"type\":\"language\",${want}" at)
  if(at LESS 0)
    e2e_fail("LANG=${lang} in ${data}: the trace lacks the language line ${want}:\n${trace}")
  endif()
endfunction()

open_game(a fr_FR.UTF-8 "\"name\":\"French\",\"source\":\"system\"")
file(READ "${WORK}/a/prefs.json" prefs)
if(NOT prefs MATCHES "\"CurrentLanguage\"[^}]*\"French\"")
  e2e_fail("the first open did not store French:\n${prefs}")
endif()
open_game(a de_DE.UTF-8 "\"name\":\"French\",\"source\":\"stored\"")
open_game(b pt_BR.UTF-8 "\"name\":\"English\",\"source\":\"system\"")
e2e_done()
