# Removes what the last `cmake --install` of this build folder put in place, from the record it
# wrote (install_record.txt, cmake/QvInstallStep.cmake step "record"):
#   cmake -DQV_RECORD=<build>/install_record.txt -P QvUninstall.cmake   (the target `uninstall`)
# A file is removed only while it is as installed (same SHA-256; a link with the same target): one
# the user changed since (an example project, the translation table) stays. Then each folder the
# install made is removed when it is empty, the deepest first; a folder that was there before the
# install, or that holds anything else (settings and data the program wrote), stays, and what it
# holds that the install did not put there is named.

cmake_policy(VERSION 3.25)

if(NOT EXISTS "${QV_RECORD}")
  message(FATAL_ERROR "Nothing to remove: ${QV_RECORD} is missing (cmake --install writes it).")
endif()
file(STRINGS "${QV_RECORD}" qv_lines ENCODING UTF-8)

set(qv_folders)
set(qv_recorded)
foreach(qv_line IN LISTS qv_lines)
  if(qv_line MATCHES "^folder\t(.+)$")
    list(APPEND qv_folders "${CMAKE_MATCH_1}")
    continue()
  elseif(NOT qv_line MATCHES "^(file|link)\t([^\t]*)\t(.+)$")
    continue()
  endif()
  set(qv_installed "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  set(qv_path "${CMAKE_MATCH_3}")
  list(APPEND qv_recorded "${qv_path}")
  # What is there now, in the record's terms: a link and its target, a file and its SHA-256.
  if(IS_SYMLINK "${qv_path}")
    file(READ_SYMLINK "${qv_path}" qv_now)
    set(qv_now "link ${qv_now}")
  elseif(IS_DIRECTORY "${qv_path}")
    set(qv_now "folder")
  elseif(EXISTS "${qv_path}")
    file(SHA256 "${qv_path}" qv_now)
    set(qv_now "file ${qv_now}")
  else()
    continue()  # gone already
  endif()
  if(qv_now STREQUAL qv_installed)
    file(REMOVE "${qv_path}")
    message(STATUS "Removed: ${qv_path}")
  else()
    message(STATUS "Kept, changed since the install: ${qv_path}")
  endif()
endforeach()

# A folder sorts before the folders inside it: in reverse order each comes after its contents.
list(SORT qv_folders)
list(REVERSE qv_folders)
foreach(qv_folder IN LISTS qv_folders)
  if(NOT IS_DIRECTORY "${qv_folder}" OR IS_SYMLINK "${qv_folder}")
    continue()
  endif()
  # rmdir removes only an empty folder, whatever appears in it meanwhile.
  execute_process(COMMAND rmdir "${qv_folder}" RESULT_VARIABLE qv_failed OUTPUT_QUIET ERROR_QUIET)
  if(qv_failed)
    message(STATUS "Kept, not empty: ${qv_folder}")
    # What keeps it, where the lines above did not name it: what is in it that the install did
    # not put there (the user's files, the program's settings), the first ten of a folder.
    file(GLOB qv_entries LIST_DIRECTORIES true "${qv_folder}/*" "${qv_folder}/.*")
    list(SORT qv_entries)
    set(qv_named 0)
    set(qv_more 0)
    foreach(qv_entry IN LISTS qv_entries)
      if(qv_entry IN_LIST qv_recorded OR qv_entry IN_LIST qv_folders)
        continue()
      elseif(qv_named LESS 10)
        message(STATUS "Kept, not the install's: ${qv_entry}")
        math(EXPR qv_named "${qv_named} + 1")
      else()
        math(EXPR qv_more "${qv_more} + 1")
      endif()
    endforeach()
    if(qv_more GREATER 0)
      message(STATUS "Kept, not the install's: ${qv_more} more in ${qv_folder}")
    endif()
  else()
    message(STATUS "Removed folder: ${qv_folder}")
  endif()
endforeach()
