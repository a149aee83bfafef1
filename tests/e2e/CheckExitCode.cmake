cmake_minimum_required(VERSION 3.25)
# Runs a command and checks its exit code: -DEXPECT=N -DCMD="a;b;c", and with
# -DOUTPUT=REGEX that its output (stdout and stderr together) matches. The
# same as Run.cmake (a folder of its own, @WORK@), kept under this name.
if(DEFINED OUTPUT)
  set(MATCH "${OUTPUT}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)
