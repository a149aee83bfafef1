cmake_minimum_required(VERSION 3.25)
# The sound check stage played twice with one data folder: the scripted
# finger leaves every switch the other way round, so the second run starts
# from the first run's switches (kept in the preferences). With music off at
# start, turning it on starts the track. No warning either time.
# -DMAKEOVER=…
include(${CMAKE_CURRENT_LIST_DIR}/WorkDir.cmake)
set(runs
  "switches: music on, sound on, vibration on.*music playing.*pattern \"success\".*done: music off, sound off, vibration off"
  "switches: music off, sound off, vibration off.*tapped Music: music on.*music playing.*done: music on, sound on, vibration on")
set(n 0)
foreach(expected IN LISTS runs)
  math(EXPR n "${n} + 1")
  execute_process(COMMAND ${EMULATOR} "${MAKEOVER}" --headless --seconds 12 --scene scenes/SoundCheck.scene.json
                          --data-dir "${WORK}/data" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  set(all "${out}${err}")
  if(NOT rc EQUAL 0)
    e2e_fail("run ${n} exited with ${rc}:\n${all}")
  endif()
  if(NOT all MATCHES "${expected}")
    e2e_fail("run ${n} does not match ${expected}:\n${all}")
  endif()
  if(all MATCHES "\nW |\nE ")
    e2e_fail("run ${n} logged a warning or an error:\n${all}")
  endif()
endforeach()
e2e_done()
