cmake_minimum_required(VERSION 3.25)
# The bot plays the first level twice with one seed and one device clock:
# both runs leave the same save, reminders, analytics and trace, byte for
# byte (scripts/check-portability compares the same run across machines).
# -DMAKEOVER=...
include(${CMAKE_CURRENT_LIST_DIR}/WorkDir.cmake)
set(files GameData.gd notifications.json analytics.jsonl attribution.jsonl trace.jsonl)
foreach(run a b)
  file(MAKE_DIRECTORY "${WORK}/${run}")
  file(WRITE "${WORK}/${run}/services.json" [[{"clock": {"start": "2026-03-09T10:00:00Z", "timeZone": "UTC"}}]])
  execute_process(COMMAND ${EMULATOR} "${MAKEOVER}" --headless --autoplay --level 0 --seed 7 --offline
                          --data-dir "${WORK}/${run}" --trace "${WORK}/${run}/trace.jsonl"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "1 of 1 level\\(s\\) won")
    e2e_fail("run ${run} exited with ${rc} or did not win:\n${out}${err}")
  endif()
endforeach()
foreach(f IN LISTS files)
  file(SHA256 "${WORK}/a/${f}" a)
  file(SHA256 "${WORK}/b/${f}" b)
  if(NOT a STREQUAL b)
    e2e_fail("${f} differs between two runs with one seed")
  endif()
endforeach()
e2e_done()
