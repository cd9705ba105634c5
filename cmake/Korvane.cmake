# Build helpers shared by every target.
#
# A library is one folder: korvane_library(NAME DIR [DIRS dir...] [EXCLUDE subdir...]
# [DEPS targets...] [PRIVATE_DEPS targets...]) takes every .cpp below DIR (minus
# the excluded sub-folders, which are libraries of their own) and below each
# further folder of DIRS (for a floor that spans sibling folders, such as the
# client's transport, messages and sessions), and exposes lib/ as the include
# root, so code includes "core/NameAtom.h", "udp/UdpManager.h" and so on.
# scripts/check-layers reads these calls to keep includes pointing down.

set(KORVANE_PCH_HEADERS
    <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
    <map> <memory> <optional> <set> <string> <string_view> <unordered_map> <utility>
    <vector>)
set(KORVANE_TEST_PCH_HEADERS <gtest/gtest.h> ${KORVANE_PCH_HEADERS} <filesystem> <fstream>)

# One precompiled header for every library and one for every test binary,
# each built once and reused: per target they cost about as much as a unity
# batch each, and the tree has some forty targets.  Every target is compiled
# with the same flags, which is what reuse needs.
option(KORVANE_SHARED_PCH "Share one precompiled header among libraries and one among tests" ON)
set(KORVANE_PCH_STUB ${CMAKE_BINARY_DIR}/korvane_pch_stub.cpp)
file(WRITE ${KORVANE_PCH_STUB} "// The shared precompiled headers are built with this empty source.\n")

function(korvane_pch_donor name)
  if(NOT TARGET ${name})
    add_library(${name} OBJECT ${KORVANE_PCH_STUB})
    target_precompile_headers(${name} PRIVATE ${ARGN})
  endif()
endfunction()

# korvane_use_pch(TARGET DONOR HEADERS...): the donor's header where sharing is
# on, else one of the target's own.
function(korvane_use_pch target donor)
  if(KORVANE_SHARED_PCH)
    korvane_pch_donor(${donor} ${ARGN})
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# Sources per unity batch.  Larger batches parse the shared headers fewer
# times, which is most of a batch's compile: 24 instead of 12 saves about a
# fifth of the test sources' compile time, and a batch still takes about a
# minute at most.  A file-local name shares its batch with some twenty other
# files, and a new file shifts the batches: keep such names in FILE_LOCAL
# (platform/FileLocal.h) or specific to their file.
set(KORVANE_UNITY_BATCH 24 CACHE STRING "Source files per unity batch")

function(korvane_target_defaults target)
  if(KORVANE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KORVANE_UNITY_BATCH})
  endif()
endfunction()

# Libraries compiled with -O1 in a Debug build (the sanitized test build):
# the tests spend most of their time in them, and unoptimised they run two
# to three times slower (the UI's markup loading and property tables are
# about half of every HUD, front-end and terminal test), while -O1 adds only
# about a third to their own compile.  Sanitizer reports still name file and
# line; a debugger session in one of them configures with an empty list.
set(KORVANE_OPTIMIZED_LIBS ui CACHE STRING "Libraries compiled with -O1 in a Debug build")

function(korvane_library name dir)
  cmake_parse_arguments(K "" "" "DIRS;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  foreach(ex IN LISTS K_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  foreach(more IN LISTS K_DIRS)
    file(GLOB_RECURSE more_srcs CONFIGURE_DEPENDS ${more}/*.cpp ${more}/*.c)
    list(APPEND srcs ${more_srcs})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/lib)
    target_link_libraries(${name} PUBLIC ${K_DEPS} PRIVATE ${K_PRIVATE_DEPS})
    if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND name IN_LIST KORVANE_OPTIMIZED_LIBS)
      # The shared precompiled header is built unoptimised, which an -O1
      # compile cannot use.
      target_compile_options(${name} PRIVATE -O1)
    else()
      korvane_use_pch(${name} korvane_lib_pch ${KORVANE_PCH_HEADERS})
    endif()
    korvane_target_defaults(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/lib)
    target_link_libraries(${name} INTERFACE ${K_DEPS})
  endif()
endfunction()

# Adds every direct sub-folder of DIR that has a CMakeLists.txt.
function(korvane_add_subdirs dir)
  file(GLOB children LIST_DIRECTORIES true ${dir}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# The shared folder beside the source tree (test vectors and the like).
set(KORVANE_SHARED_DIR "${CMAKE_SOURCE_DIR}/../shared" CACHE PATH
    "Folder of the shared test vectors (testdata/), beside the source tree")

# One test binary per library:
#   korvane_tests(LIB DIR [DIRS dir...] [EXCLUDE subdir...] [DEPS targets...] [SHARDS n])
#
# CTest runs each binary as SHARDS in-process shards (GoogleTest's own
# sharding: every n-th test of the binary goes to one shard), named
# LIB_tests.shardI and labelled LIB, so `ctest -R udp_tests` or `ctest -L udp`
# still selects a binary.  One launch per shard instead of one per test: a
# sanitized binary costs about a second to start and to leak-check at exit,
# far more than a typical test body.  Without SHARDS the count follows the
# number of test sources (KORVANE_TEST_FILES_PER_SHARD per shard).  Each
# shard writes its GoogleTest report to gtest-results/ in the build folder,
# where scripts/test counts the tests that ran.
set(KORVANE_TEST_FILES_PER_SHARD 10 CACHE STRING "Test sources per ctest shard when a binary sets no count")

function(korvane_tests lib dir)
  cmake_parse_arguments(K "" "SHARDS" "DIRS;EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(ex IN LISTS K_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  foreach(more IN LISTS K_DIRS)
    file(GLOB_RECURSE more_srcs CONFIGURE_DEPENDS ${more}/*.cpp)
    list(APPEND srcs ${more_srcs})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  set(exe ${lib}_tests)
  add_executable(${exe} ${srcs})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
  target_link_libraries(${exe} PRIVATE ${lib} ${K_DEPS} ZLIB::ZLIB GTest::gmock
                                       GTest::gtest_main)
  target_link_options(${exe} PRIVATE ${KORVANE_TEST_LINK_OPTIONS})
  # Shared test vectors are found from the configured tree, so a test binary
  # run on its own from any folder finds them.
  target_compile_definitions(${exe} PRIVATE KORVANE_TESTDATA_DIR="${KORVANE_SHARED_DIR}/testdata")
  if(KORVANE_SHARED_PCH AND NOT TARGET korvane_test_pch)
    korvane_pch_donor(korvane_test_pch ${KORVANE_TEST_PCH_HEADERS})
    target_link_libraries(korvane_test_pch PRIVATE GTest::gtest)
    target_compile_definitions(korvane_test_pch PRIVATE KORVANE_TESTDATA_DIR="${KORVANE_SHARED_DIR}/testdata")
    if(KORVANE_SANITIZE)
      target_compile_options(korvane_test_pch PRIVATE -fno-sanitize=undefined)
    endif()
  endif()
  korvane_use_pch(${exe} korvane_test_pch ${KORVANE_TEST_PCH_HEADERS})
  korvane_target_defaults(${exe})
  # The undefined-behaviour checks guard the libraries and tools; a test's own
  # source gets the address checks alone, which saves about a third of its
  # compile (the test sources are most of a cold build).
  if(KORVANE_SANITIZE)
    target_compile_options(${exe} PRIVATE -fno-sanitize=undefined)
  endif()

  set(shards ${K_SHARDS})
  if(NOT shards)
    list(LENGTH srcs files)
    math(EXPR shards "(${files} + ${KORVANE_TEST_FILES_PER_SHARD} - 1) / ${KORVANE_TEST_FILES_PER_SHARD}")
  endif()
  set(results ${CMAKE_BINARY_DIR}/gtest-results)
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    set(name ${exe}.shard${i})
    add_test(NAME ${name} COMMAND ${exe})
    set_tests_properties(${name} PROPERTIES
      LABELS ${lib}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i};GTEST_OUTPUT=json:${results}/${name}.json")
  endforeach()
endfunction()
