# Runs a command and checks its exit code: -DEXPECT=N -DCMD="a;b;c", and with
# -DOUTPUT=REGEX that its output (stdout and stderr together) matches.
# A bounded wait: a value the game took for a huge count must fail, not hang.
execute_process(COMMAND ${CMD} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
if(NOT rc EQUAL EXPECT)
  message(FATAL_ERROR "${CMD} exited with ${rc}, expected ${EXPECT}\n${out}")
endif()
if(DEFINED OUTPUT AND NOT out MATCHES "${OUTPUT}")
  message(FATAL_ERROR "${CMD}: output does not match \"${OUTPUT}\":\n${out}")
endif()
