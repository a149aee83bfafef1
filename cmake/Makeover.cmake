# Shared compile settings and helpers for the project's libraries and tests.
add_library(makeover_options INTERFACE)
target_compile_options(makeover_options INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 reports false -Wrestrict hits inside std::string at -O3.
target_compile_options(makeover_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
if(MAKEOVER_WERROR)
  target_compile_options(makeover_options INTERFACE -Werror)
endif()
if(MAKEOVER_SANITIZE)
  target_compile_options(makeover_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(makeover_options INTERFACE -fsanitize=address,undefined)
endif()
if(MAKEOVER_FUZZ)
  target_compile_options(makeover_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# makeover_library(NAME SOURCES... [DEPS ...]): one static library per folder.
function(makeover_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC makeover_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# makeover_test(NAME [USES_SHARED_FIXTURES] SOURCES... DEPS ...): one
# GoogleTest executable with the common test main (tests/TestMain.cpp), its
# cases registered one by one with CTest. Nothing about where the tree lives
# is compiled in: CTest hands the source folder over in MAKEOVER_SOURCE_DIR.
# A binary that reads ../shared/fixtures gets the one test that fails when
# that folder is missing.
function(makeover_test name)
  cmake_parse_arguments(ARG "USES_SHARED_FIXTURES" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_USES_SHARED_FIXTURES)
    list(APPEND ARG_SOURCES "${CMAKE_SOURCE_DIR}/tests/SharedFixturesTest.cpp")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE makeover_options ${ARG_DEPS} makeover_test_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ENVIRONMENT "MAKEOVER_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
