cmake_minimum_required(VERSION 3.25)
# `makeover preview`: a level with none, some and all of its steps done, each
# through the resume replay (its refused INTRO request is the replay's mark),
# each a different picture; an unknown stage or a name that is not a level's
# fails the job, a missing --screenshot is bad usage.
# -DMAKEOVER=...
include(${CMAKE_CURRENT_LIST_DIR}/WorkDir.cmake)

function(preview expect_rc out)
  execute_process(COMMAND ${EMULATOR} "${MAKEOVER}" preview ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e
                  TIMEOUT 120)
  if(NOT rc EQUAL expect_rc)
    e2e_fail("preview ${ARGN} exited with ${rc}, not ${expect_rc}:\n${o}${e}")
  endif()
  set(${out} "${o}${e}" PARENT_SCOPE)
endfunction()

# Level_10: seven records, six steps: the special step third, a main/sub group of two after it.
preview(0 before Level_10 --step 0 --screenshot "${WORK}/before.png" --data-dir "${WORK}/d")
preview(0 some Level_10 --step 4 --screenshot "${WORK}/some.png" --data-dir "${WORK}/d")
preview(0 done Level_10 --screenshot "${WORK}/done.png" --data-dir "${WORK}/d")
foreach(text IN ITEMS "${some}" "${done}")
  if(NOT text MATCHES "INTRO to INTRO")
    e2e_fail("the preview did not replay saved steps:\n${text}")
  endif()
endforeach()
if(before MATCHES "INTRO to INTRO")
  e2e_fail("the preview with no steps done replayed some:\n${before}")
endif()
if(NOT done MATCHES "with 6 of 6 steps done")
  e2e_fail("the main/sub group was not counted as the one variant played:\n${done}")
endif()
set(sums "")
foreach(shot before some done)
  if(NOT EXISTS "${WORK}/${shot}.png")
    e2e_fail("no ${shot}.png")
  endif()
  file(SHA1 "${WORK}/${shot}.png" sum)
  if(sum IN_LIST sums)
    e2e_fail("${shot}.png is the same picture as an earlier one")
  endif()
  list(APPEND sums ${sum})
endforeach()

# Two previews of one data folder at once each work in a folder of their own
# and leave nothing in the temporary folder.
file(MAKE_DIRECTORY "${WORK}/tmp")
set(ENV{TMPDIR} "${WORK}/tmp")
# (through sh: execute_process would pipe one into the other)
execute_process(COMMAND sh -c "\"$@\" preview Level_10 --step 2 --screenshot a.png --data-dir d >a.log 2>&1 & p=$!
                               \"$@\" preview Level_10 --step 5 --screenshot b.png --data-dir d >b.log 2>&1; b=$?
                               wait $p; echo \"$?;$b\"" sh ${EMULATOR} "${MAKEOVER}"
                WORKING_DIRECTORY "${WORK}" OUTPUT_VARIABLE rcs OUTPUT_STRIP_TRAILING_WHITESPACE TIMEOUT 120)
if(NOT rcs STREQUAL "0;0")
  file(READ "${WORK}/a.log" a)
  file(READ "${WORK}/b.log" b)
  e2e_fail("two previews at once exited with ${rcs}:\n${a}\n${b}")
endif()
file(SHA1 "${WORK}/a.png" a)
file(SHA1 "${WORK}/b.png" b)
if(a STREQUAL b)
  e2e_fail("two previews at once rendered one picture")
endif()
file(GLOB left "${WORK}/tmp/*")
if(left)
  e2e_fail("the previews left work folders behind: ${left}")
endif()
unset(ENV{TMPDIR})

preview(1 unknown Level_999 --screenshot "${WORK}/x.png" --data-dir "${WORK}/d")
preview(1 outside ../Level_1 --screenshot "${WORK}/x.png" --data-dir "${WORK}/d")
preview(2 usage Level_1 --data-dir "${WORK}/d")
e2e_done()
