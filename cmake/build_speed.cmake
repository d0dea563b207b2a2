# How the build is kept quick; included before any target is made.
#
# A compiler cache outside the checkout: ccache, when it is installed (scripts/install-deps.sh
# installs it), unless a launcher was given on the command line or RUMMY_CCACHE is OFF. The
# cache is shared by every checkout and build tree on the machine: CI's clone and each
# worktree hit what another compiled, as long as ccache's base_dir covers the checkout (CI
# sets CCACHE_BASEDIR to its clone; a developer's ccache.conf may name a folder above the
# worktrees). Debug info names the sources relative to the checkout so that one cached object
# serves every checkout (gdb started in the checkout finds them).
option(RUMMY_CCACHE "Compile through ccache when it is installed" ON)
if(RUMMY_CCACHE)
  find_program(RUMMY_CCACHE_PROGRAM ccache)
  if(RUMMY_CCACHE_PROGRAM)
    foreach(lang C CXX)
      if(NOT CMAKE_${lang}_COMPILER_LAUNCHER)
        set(CMAKE_${lang}_COMPILER_LAUNCHER ${RUMMY_CCACHE_PROGRAM})
      endif()
    endforeach()
  endif()
endif()
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)
endif()

# Precompiled headers (rummy_precompile() below) and the compiler cache: ccache caches a
# compile that reads a .gch only with this sloppiness (the header's macros and __TIME__ are
# inside the .gch, where it cannot see them, and the .gch is always newer than ccache likes).
# The .gch itself is cached too, so a fresh build tree gets the same bytes back and every
# source that reads it hits.
option(RUMMY_PCH "Precompile the headers most sources include" ON)
if(EMSCRIPTEN OR RUMMY_FUZZ)
  set(RUMMY_PCH OFF)
endif()
if(RUMMY_PCH)
  foreach(lang C CXX)
    get_filename_component(launcher "${CMAKE_${lang}_COMPILER_LAUNCHER}" NAME)
    if(launcher STREQUAL "ccache")
      set(CMAKE_${lang}_COMPILER_LAUNCHER env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CMAKE_${lang}_COMPILER_LAUNCHER})
    endif()
  endforeach()
endif()

# The release build: line tables (-g1) are what a crash report, perf and the tests' failures
# need (file and line of each frame), and compile in about three quarters of the time of full
# debug info. The debug preset is the one for a debugger.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# The sanitizer build: -O1 makes the game's instrumented code quick enough for the suite and
# keeps the reports exact; line tables (-g1) are all a report needs, as in the release build.
if(RUMMY_SANITIZE)
  add_compile_options(-O1 -g1)
endif()

# The tests compile in batches of a few files of one folder (a unity build): each batch parses
# and instantiates gtest, the standard library and the game's headers once instead of once a
# file, which takes the tests' compile time to between a half and a third. rummy_test_batches()
# is called on the test target with its sources.
option(RUMMY_UNITY_TESTS "Compile the tests in batches (unity build)" ON)
set(RUMMY_TEST_BATCH_SIZE 8 CACHE STRING "Test files at most in one batch")
function(rummy_test_batches target root)
  # The tests' own code is glue around the game's (which keeps -O2): in the release build it
  # compiles at -O1 with line tables, which halves its compile time; failures still name file
  # and line. A debugger session on a test wants the debug preset.
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O1;-g1>")
  # Under the sanitizers the game's code runs at -O1, the tests' own at -O0: optimising the
  # instrumented batches would cost more build time than it saves in the suite.
  if(RUMMY_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(NOT RUMMY_UNITY_TESTS)
    return()
  endif()
  set(folders "")
  foreach(src ${ARGN})
    file(RELATIVE_PATH rel ${root} ${src})
    get_filename_component(folder ${rel} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" folder)
    list(APPEND folders ${folder})
    list(APPEND files_${folder} ${src})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder ${folders})
    # A folder of n files in ceil(n / size) batches of near-equal size.
    list(LENGTH files_${folder} n)
    math(EXPR batches "(${n} + ${RUMMY_TEST_BATCH_SIZE} - 1) / ${RUMMY_TEST_BATCH_SIZE}")
    set(i 0)
    foreach(src ${files_${folder}})
      math(EXPR b "${i} * ${batches} / ${n}")
      set_source_files_properties(${src} TARGET_DIRECTORY ${target}
        PROPERTIES UNITY_GROUP "${folder}_${b}")
      math(EXPR i "${i} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A fixture in a file's anonymous namespace is fine; batched, GCC takes the file for a header.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# The standard headers most of the game's sources include, parsed once for a target instead of
# once a source (a fifth to a quarter of a typical source's compile time). The layers share
# the first layer's .gch; a target with other flags (the tests, the tools) makes its own and
# may add its own heavy headers (gtest, the JSON library). Sources still include what they use:
# a build with -DRUMMY_PCH=OFF must compile.
set(RUMMY_PCH_HEADERS
  <algorithm> <array> <charconv> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <deque>
  <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <span> <sstream>
  <string> <string_view> <system_error> <utility> <vector>)
function(rummy_precompile target)
  if(NOT RUMMY_PCH)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 pch "" "REUSE_FROM" "")
  if(pch_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${pch_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${RUMMY_PCH_HEADERS} ${pch_UNPARSED_ARGUMENTS})
  endif()
endfunction()
