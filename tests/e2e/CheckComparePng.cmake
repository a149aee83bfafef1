cmake_minimum_required(VERSION 3.25)
# scripts/compare-png, which check-portability trusts to tell the ARM64
# showcase from the x86-64 one: a picture matches itself, not the showcase a
# few seconds later, not a picture of another size, and a file that is no
# PNG is an error of its own.
# -DMAKEOVER=... -DCOMPARE=scripts/compare-png -DPYTHON=python3
include(${CMAKE_CURRENT_LIST_DIR}/WorkDir.cmake)
foreach(shot "early|2|540x960" "late|6|540x960" "wide|2|600x960")
  string(REPLACE "|" ";" shot "${shot}")
  list(GET shot 0 name)
  list(GET shot 1 seconds)
  list(GET shot 2 size)
  execute_process(COMMAND ${EMULATOR} "${MAKEOVER}" --headless --scene scenes/Showcase.scene.json --seconds ${seconds}
                          --size ${size} --offline --data-dir "${WORK}/${name}" --screenshot "${WORK}/${name}.png"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    e2e_fail("the ${name} screenshot: makeover exited with ${rc}:\n${out}${err}")
  endif()
endforeach()
file(WRITE "${WORK}/not.png" "not a picture")
# Each case: first|second|exit code|text of the answer.
foreach(case "early|early|0|0 of 518400 pixels differ.*same picture"
             "early|late|1|DIFFERENT"
             "early|wide|1|is 540x960x.*is 600x960x"
             "early|not|2|not a PNG file")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 a)
  list(GET case 1 b)
  list(GET case 2 want_rc)
  list(GET case 3 want)
  execute_process(COMMAND "${PYTHON}" "${COMPARE}" "${WORK}/${a}.png" "${WORK}/${b}.png"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL want_rc OR NOT out MATCHES "${want}")
    e2e_fail("compare-png ${a} ${b}: exit ${rc}, expected ${want_rc} and ${want}:\n${out}${err}")
  endif()
endforeach()
e2e_done()
