# Build helpers shared by every target.
#
# A library is one folder: korvane_library(NAME DIR [EXCLUDE subdir...] [DEPS targets...])
# takes every .cpp below DIR (minus the excluded sub-folders, which are libraries
# of their own) and exposes lib/ as the include root, so code includes
# "core/NameAtom.h", "udp/UdpManager.h" and so on.

set(KORVANE_PCH_HEADERS
    <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory>
    <string> <string_view> <unordered_map> <utility> <vector>)

function(korvane_target_defaults target)
  if(KORVANE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
  endif()
endfunction()

function(korvane_library name dir)
  cmake_parse_arguments(K "" "" "EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  foreach(ex IN LISTS K_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/lib)
    target_link_libraries(${name} PUBLIC ${K_DEPS} PRIVATE ${K_PRIVATE_DEPS})
    target_precompile_headers(${name} PRIVATE ${KORVANE_PCH_HEADERS})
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

# One test binary per library: korvane_tests(LIB DIR [EXCLUDE ...] [DEPS ...]).
function(korvane_tests lib dir)
  cmake_parse_arguments(K "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(ex IN LISTS K_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  set(exe ${lib}_tests)
  add_executable(${exe} ${srcs})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
  target_link_libraries(${exe} PRIVATE ${lib} ${K_DEPS} ZLIB::ZLIB GTest::gmock GTest::gtest_main)
  # Shared test vectors are found from the configured tree, so a test binary
  # run on its own from any folder finds them.
  target_compile_definitions(${exe} PRIVATE KORVANE_TESTDATA_DIR="${KORVANE_SHARED_DIR}/testdata")
  target_precompile_headers(${exe} PRIVATE <gtest/gtest.h> ${KORVANE_PCH_HEADERS})
  korvane_target_defaults(${exe})
  gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "KORVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
                                  LABELS ${lib})
endfunction()
