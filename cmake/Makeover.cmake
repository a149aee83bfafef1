# Shared compile settings and helpers for the project's libraries and tests.
add_library(makeover_options INTERFACE)
target_compile_options(makeover_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
# No fused multiply-add unless written: GCC and clang (the Android NDK's
# compiler) fuse a*b+c wherever the CPU can (ARM64 always, x86-64 never
# without -mfma). One rounding instead of two moves sprite edges by a pixel
# and can move a threshold, so a phone would not play as the desktop.
target_compile_options(makeover_options INTERFACE -ffp-contract=off)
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

# A library exports only its own folder: its headers are linked into a
# folder of the build tree of its own (build/include/NAME/engine/ui/…, so
# they are still included as "engine/ui/Image.h"), with its internal
# subfolders (detail/) but not the folders of other libraries below it. Code
# sees the headers of exactly the libraries it links, as the layering check
# (cmake/CheckLayers.cmake) expects. A new header shows up at the next build.
function(makeover_export_folder name)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${CMAKE_BINARY_DIR}/include/${name}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}/${rel}")
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(entry IN LISTS entries)
    get_filename_component(leaf "${entry}" NAME)
    if(IS_DIRECTORY "${entry}")
      if(EXISTS "${entry}/CMakeLists.txt")
        continue()  # another library's folder
      endif()
    elseif(NOT leaf MATCHES "\\.h$")
      continue()
    endif()
    file(RELATIVE_PATH target "${root}/${rel}" "${entry}")  # relative: a tree moved whole keeps its links
    file(CREATE_LINK "${target}" "${root}/${rel}/${leaf}" SYMBOLIC)
  endforeach()
  target_include_directories(${name} PUBLIC "${root}")
endfunction()

# makeover_library(NAME SOURCES... [DEPS ...]): one static library per folder.
function(makeover_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  makeover_export_folder(${name})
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
