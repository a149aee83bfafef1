# Included by every end-to-end script: a uniquely named folder of the test's
# own (mktemp), with the data folder and the temporary folder pointed into
# it, so two runs on one machine never meet. Removed when the script ends
# well (e2e_done); kept, and named, when it fails (e2e_fail).
unset(ENV{MAKEOVER_CONTENT_DIR})
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(_e2e_base "$ENV{TMPDIR}")
else()
  set(_e2e_base "/tmp")
endif()
execute_process(COMMAND mktemp -d "${_e2e_base}/makeover-e2e-XXXXXX"
                OUTPUT_VARIABLE WORK OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _e2e_rc)
if(NOT _e2e_rc EQUAL 0 OR NOT IS_DIRECTORY "${WORK}")
  message(FATAL_ERROR "cannot make a temporary folder under ${_e2e_base}")
endif()
set(ENV{TMPDIR} "${WORK}")
set(ENV{XDG_DATA_HOME} "${WORK}/xdg")

macro(e2e_fail)
  message(FATAL_ERROR ${ARGN} "\n(files kept in ${WORK})")
endmacro()
macro(e2e_done)
  file(REMOVE_RECURSE "${WORK}")
endmacro()

# Checks a headless run's log and screenshot: the content it read came from
# under `root`, nothing failed to open, and the picture is a 540x960 PNG with
# more than one colour in it.
function(e2e_check_run log shot root)
  file(READ "${log}" text)
  string(FIND "${text}" "[Game] content from ${root}" at)
  if(at EQUAL -1)
    e2e_fail("the run did not read its content from ${root}:\n${text}")
  endif()
  foreach(bad "cannot open" "missing" "empty scene")
    string(FIND "${text}" "${bad}" at)
    if(NOT at EQUAL -1)
      e2e_fail("the run logged \"${bad}\":\n${text}")
    endif()
  endforeach()
  file(READ "${shot}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 magic)
  string(SUBSTRING "${header}" 32 16 size)
  if(NOT magic STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "0000021c000003c0")
    e2e_fail("${shot} is not a 540x960 PNG (header ${header})")
  endif()
  # A one-colour frame compresses to a few kilobytes; the showcase is far more.
  file(SIZE "${shot}" bytes)
  if(bytes LESS 20000)
    e2e_fail("${shot} is only ${bytes} bytes: the scene looks empty")
  endif()
endfunction()
