cmake_minimum_required(VERSION 3.25)
# A build moved to another folder still finds its content: the binary, the
# build folder's generated content and the source tree's content are copied
# into a fresh tree of the same shape elsewhere, and the copy runs the
# showcase from there. Then an install into a fresh prefix runs from its
# share/makeover/content.
# -DMAKEOVER=… -DBUILD=the build folder -DSOURCE=the source tree
include(${CMAKE_CURRENT_LIST_DIR}/WorkDir.cmake)
file(RELATIVE_PATH exe_rel "${SOURCE}" "${MAKEOVER}")
file(RELATIVE_PATH build_rel "${SOURCE}" "${BUILD}")
if(exe_rel MATCHES "^\\.\\./" OR build_rel MATCHES "^\\.\\./")
  message(STATUS "the build folder is outside the source tree; copying it beside a copy of the content")
  set(exe_rel "build/app/makeover")
  set(build_rel "build")
endif()
set(tree "${WORK}/moved")
file(COPY "${SOURCE}/content" DESTINATION "${tree}")
file(COPY "${BUILD}/content" DESTINATION "${tree}/${build_rel}")
get_filename_component(exe_dir "${tree}/${exe_rel}" DIRECTORY)
file(COPY "${MAKEOVER}" DESTINATION "${exe_dir}")
execute_process(COMMAND ${EMULATOR} "${tree}/${exe_rel}" --headless --seconds 2 --screenshot "${WORK}/moved.png"
                        --data-dir "${WORK}/moved-data" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  e2e_fail("the moved binary exited with ${rc}:\n${out}${err}")
endif()
e2e_check_run("${WORK}/moved-data/makeover.log" "${WORK}/moved.png" "${tree}/${build_rel}/content, ${tree}/content")

# What `cmake --install BUILD --prefix P` runs, minus the manifest it writes
# into the build folder (two runs at once must not share a file).
file(READ "${BUILD}/cmake_install.cmake" script)
string(FIND "${script}" "if(CMAKE_INSTALL_COMPONENT)\n  set(CMAKE_INSTALL_MANIFEST" manifest)
if(NOT manifest EQUAL -1)
  string(SUBSTRING "${script}" 0 ${manifest} script)
endif()
file(WRITE "${WORK}/install.cmake" "${script}")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DCMAKE_INSTALL_PREFIX=${WORK}/prefix" -P "${WORK}/install.cmake"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${WORK}/prefix/bin/makeover")
  e2e_fail("install into ${WORK}/prefix failed (${rc}): ${err}")
endif()
foreach(f share/makeover/content/content-root.txt share/makeover/content/fonts/DejaVuSans.ttf
          share/makeover/content/fonts/DejaVuSans.LICENSE share/makeover/content/scenes/Showcase.scene.json)
  if(NOT EXISTS "${WORK}/prefix/${f}")
    e2e_fail("the install has no ${f}")
  endif()
endforeach()
execute_process(COMMAND ${EMULATOR} "${WORK}/prefix/bin/makeover" --headless --seconds 2 --screenshot "${WORK}/installed.png"
                        --data-dir "${WORK}/installed-data" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  e2e_fail("the installed binary exited with ${rc}:\n${out}${err}")
endif()
e2e_check_run("${WORK}/installed-data/makeover.log" "${WORK}/installed.png" "${WORK}/prefix/share/makeover/content")
e2e_done()
