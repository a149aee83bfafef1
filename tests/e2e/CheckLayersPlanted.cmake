cmake_minimum_required(VERSION 3.25)
# The layering check catches what it is there for: a copy of the real tree
# passes, and the same copy with one planted fault fails naming it — an
# upward include, an include of another module's internals, a folder outside
# the module order, an upward link.
# -DSOURCE=the source tree -DLINKS=the build's links file
include(${CMAKE_CURRENT_LIST_DIR}/WorkDir.cmake)
set(check "${SOURCE}/cmake/CheckLayers.cmake")
set(tree "${WORK}/tree")
file(COPY "${SOURCE}/src" "${SOURCE}/app" DESTINATION "${tree}")
file(COPY "${LINKS}" DESTINATION "${WORK}")
get_filename_component(links_name "${LINKS}" NAME)
set(links "${WORK}/${links_name}")

function(run_check expect_fail pattern what)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${tree} -DLINKS=${links} -P "${check}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " all "${out}${err}")
  if(expect_fail AND rc EQUAL 0)
    e2e_fail("${what}: the check passed:\n${all}")
  elseif(NOT expect_fail AND NOT rc EQUAL 0)
    e2e_fail("${what}: the check failed:\n${all}")
  endif()
  if(NOT all MATCHES "${pattern}")
    e2e_fail("${what}: the check did not say ${pattern}:\n${all}")
  endif()
endfunction()

run_check(FALSE "follow the module order" "the real tree")

# file to plant | its text | what the check must say
set(cases
  "src/engine/Planted.h|#include \"core/EventDispatcher.h\"|src/engine/Planted.h: #include \"core/EventDispatcher.h\": engine comes before core and may not use it"
  "src/engine/text/Planted.cpp|  #  include \"engine/render/Renderer.h\" // upward|src/engine/text/Planted.cpp: #include \"engine/render/Renderer.h\": engine/text comes before engine/render"
  "src/tools/Planted.cpp|#include \"engine/ui/detail/CanvasWalk.h\"|src/tools/Planted.cpp: #include \"engine/ui/detail/CanvasWalk.h\": src/engine/ui/detail/CanvasWalk.h is internal to engine/ui"
  "src/engine/grid/Planted.h|#pragma once|src/engine/grid: this folder is in no module")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 text)
  list(GET parts 2 says)
  file(WRITE "${tree}/${file}" "${text}\n")
  string(REGEX REPLACE "([][.*+?()^$\\\\])" "\\\\\\1" pattern "${says}")
  run_check(TRUE "${pattern}" "${file}")
  file(REMOVE "${tree}/${file}")
endforeach()

file(APPEND "${links}" "makeover_engine_core|src/engine|makeover_core=src/core\n")
run_check(TRUE "makeover_engine_core links makeover_core: engine comes before core" "an upward link")
e2e_done()
