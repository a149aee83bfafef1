# Runs a command and checks its exit code: -DEXPECT=N -DCMD="a;b;c"
execute_process(COMMAND ${CMD} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL EXPECT)
  message(FATAL_ERROR "${CMD} exited with ${rc}, expected ${EXPECT}")
endif()
