# Runs the game headless with a screenshot and checks the PNG's size.
# -DMAKEOVER=... -DOUT=... -DDATA=...
execute_process(COMMAND "${MAKEOVER}" --headless --seconds 2 --screenshot "${OUT}" --data-dir "${DATA}"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "makeover exited with ${rc}")
endif()
file(READ "${OUT}" header LIMIT 24 HEX)
string(SUBSTRING "${header}" 0 16 magic)
string(SUBSTRING "${header}" 32 8 width)
string(SUBSTRING "${header}" 40 8 height)
if(NOT magic STREQUAL "89504e470d0a1a0a" OR NOT width STREQUAL "0000021c" OR NOT height STREQUAL "000003c0")
  message(FATAL_ERROR "${OUT} is not a 540x960 PNG (header ${header})")
endif()
