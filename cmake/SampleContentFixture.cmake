# The sample content the screen checks and the program's checks share: written
# once per test run by the sample content tool, read-only for the checks, and
# checked afterwards to be as it was written.
#
#   cmake -DWRITER=TOOL -DOUT=FOLDER -P SampleContentFixture.cmake
#       writes the content into FOLDER (anything there before goes), its files
#       read-only, and a manifest of their hashes beside it (FOLDER.sha256).
#   cmake -DVERIFY=ON -DOUT=FOLDER -P SampleContentFixture.cmake
#       fails, naming the files, when a file of FOLDER was changed, added or
#       removed since it was written.
#
# The folders stay writable, so the build tree can be removed as usual.
cmake_minimum_required(VERSION 3.19)
if(NOT OUT)
  message(FATAL_ERROR "SampleContentFixture: OUT (the content folder) is not given")
endif()
set(manifest "${OUT}.sha256")

# "path hash" lines for every file below the folder, sorted.
function(content_manifest folder result)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*")
  list(SORT files)
  set(lines "")
  foreach(f IN LISTS files)
    file(SHA256 "${folder}/${f}" hash)
    string(APPEND lines "${f} ${hash}\n")
  endforeach()
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

if(VERIFY)
  if(NOT EXISTS "${manifest}")
    message(FATAL_ERROR "SampleContentFixture: ${manifest} is missing: the content was not written")
  endif()
  file(READ "${manifest}" written)
  content_manifest("${OUT}" now)
  if(NOT written STREQUAL now)
    string(REGEX REPLACE " [0-9a-f]+\n" ";" written_files "${written}")
    string(REGEX REPLACE " [0-9a-f]+\n" ";" now_files "${now}")
    string(REPLACE "\n" ";" written_lines "${written}")
    string(REPLACE "\n" ";" now_lines "${now}")
    set(report "")
    foreach(f IN LISTS now_files)
      if(NOT f IN_LIST written_files)
        string(APPEND report "\n  added: ${f}")
      endif()
    endforeach()
    foreach(f IN LISTS written_files)
      if(NOT f IN_LIST now_files)
        string(APPEND report "\n  removed: ${f}")
      endif()
    endforeach()
    set(changed ${now_lines})
    list(REMOVE_ITEM changed ${written_lines})
    foreach(line IN LISTS changed)
      string(REGEX REPLACE " [0-9a-f]+$" "" f "${line}")
      if(f IN_LIST written_files)
        string(APPEND report "\n  changed: ${f}")
      endif()
    endforeach()
    message(FATAL_ERROR "SampleContentFixture: a check changed the shared content in ${OUT}:"
                        "${report}")
  endif()
  return()
endif()

if(NOT WRITER)
  message(FATAL_ERROR "SampleContentFixture: WRITER (the sample content tool) is not given")
endif()
# A folder of an earlier run may hold read-only files: make it writable to
# remove it.
if(EXISTS "${OUT}")
  file(CHMOD_RECURSE "${OUT}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
       DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                             WORLD_READ WORLD_EXECUTE)
  file(REMOVE_RECURSE "${OUT}")
endif()
file(REMOVE "${manifest}")
execute_process(COMMAND "${WRITER}" "${OUT}" RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "SampleContentFixture: ${WRITER} ${OUT} failed (${status}):\n${out}${err}")
endif()
file(CHMOD_RECURSE "${OUT}" FILE_PERMISSIONS OWNER_READ GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                           WORLD_READ WORLD_EXECUTE)
content_manifest("${OUT}" lines)
file(WRITE "${manifest}" "${lines}")
message(STATUS "Wrote the shared sample content into ${OUT}")
