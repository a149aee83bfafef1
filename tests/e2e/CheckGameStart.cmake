cmake_minimum_required(VERSION 3.25)
# Opens the game twice with one data folder and reads the traces: the first
# open's splash lasts 5 s and considers an app-open advert from 4 s, a later
# open's 4 s and 3 s; home comes up about a second after the data.
# -DMAKEOVER=...
include(${CMAKE_CURRENT_LIST_DIR}/WorkDir.cmake)

function(open_game n want_first want_hidden_frame)
  execute_process(COMMAND ${EMULATOR} "${MAKEOVER}" --headless --seconds 6 --data-dir "${WORK}/data" --trace "${WORK}/t${n}.jsonl"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0)
    e2e_fail("run ${n} exited with ${rc}:\n${out}${err}")
  endif()
  file(READ "${WORK}/t${n}.jsonl" trace)
  foreach(want IN ITEMS "${want_first}" "\"frame\":${want_hidden_frame},\"type\":\"panel\",\"name\":\"UISplash\",\"kind\":\"Splash\",\"state\":\"hidden\""
                        "\"name\":\"Home\",\"kind\":\"Screen\",\"state\":\"shown\"")
    string(FIND "${trace}" "${want}" at)
    if(at LESS 0)
      e2e_fail("run ${n}: the trace lacks ${want}:\n${trace}")
    endif()
  endforeach()
endfunction()

# No app-open advert fills, so nothing cuts a splash short.
file(WRITE "${WORK}/data/services.json" [[{"ads": {"appOpen": {"fillRate": 0}}}]])
# Frame 1 is the data load; the bar ends 5 s (300 frames) or 4 s (240 frames) later.
open_game(1 "\"type\":\"splash\",\"firstOpen\":true,\"seconds\":5,\"appOpenFrom\":4" 301)
open_game(2 "\"type\":\"splash\",\"firstOpen\":false,\"seconds\":4,\"appOpenFrom\":3" 241)
e2e_done()
