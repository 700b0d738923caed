# One install-time step of cmake/QvInstall.cmake, run by `cmake --install` with QV_STEP, QV_NAME,
# QV_TARGET, QV_TEMPLATE, QV_FOLDERS and QV_RECORD set. The steps share the install script's
# variables, as CMake's own rules do with the manifest's list.
#   begin    before any file: which of the folders QV_FOLDERS (relative to the prefix) and their
#            parents are there already
#   link     bin/<QV_NAME> -> QV_TARGET, a relative symbolic link, so a moved or staged tree works
#   desktop  share/applications/<QV_NAME>.desktop from QV_TEMPLATE: Exec and Icon are absolute
#            paths under the prefix (without DESTDIR), so the entry works wherever it is installed
#   data     the data root QV_TARGET (the program folder): its folders QV_FOLDERS, as the program
#            makes them at its start, and the example data of the folder QV_TEMPLATE where missing
#   record   after every file: QV_RECORD, the record an uninstall reads (cmake/QvUninstall.cmake):
#              prefix<TAB><prefix>
#              file<TAB><SHA-256 of the file as installed><TAB><path>
#              link<TAB><target><TAB><path>
#              folder<TAB><path>    (made by this install, or by an earlier one into this prefix)
#            an earlier install's file and link lines stay for the paths this one did not write
#            (an example the user changed, which the install keeps).

# cmake_install.cmake runs under old policies; this file wants today's (quoted arguments of if()
# are never variables).
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

set(qv_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

if(QV_STEP STREQUAL "begin")
  set(QV_INSTALL_FOLDERS)
  foreach(qv_folder IN LISTS QV_FOLDERS)
    while(NOT qv_folder STREQUAL "" AND NOT qv_folder IN_LIST QV_INSTALL_FOLDERS)
      list(APPEND QV_INSTALL_FOLDERS "${qv_folder}")
      get_filename_component(qv_folder "${qv_folder}" DIRECTORY)
    endwhile()
  endforeach()
  set(QV_INSTALL_FOLDERS_THERE)
  foreach(qv_folder IN LISTS QV_INSTALL_FOLDERS)
    if(IS_DIRECTORY "${qv_root}/${qv_folder}")
      list(APPEND QV_INSTALL_FOLDERS_THERE "${qv_folder}")
    endif()
  endforeach()
elseif(QV_STEP STREQUAL "link")
  set(qv_link "${qv_root}/bin/${QV_NAME}")
  file(MAKE_DIRECTORY "${qv_root}/bin")
  file(REMOVE "${qv_link}")
  message(STATUS "Installing: ${qv_link} -> ${QV_TARGET}")
  file(CREATE_LINK "${QV_TARGET}" "${qv_link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${qv_link}")
elseif(QV_STEP STREQUAL "desktop")
  # The program as one quoted argument of the Exec key: inside the quotes ", `, $ and \ take a
  # backslash; then the key's own string escape doubles every backslash, and % is doubled.
  set(qv_program "${CMAKE_INSTALL_PREFIX}/bin/${QV_NAME}")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" qv_quoted "${qv_program}")
  string(REPLACE "\\" "\\\\" qv_quoted "${qv_quoted}")
  string(REPLACE "%" "%%" qv_quoted "${qv_quoted}")
  set(QV_DESKTOP_EXEC "\"${qv_quoted}\"")
  set(QV_DESKTOP_ICON "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/scalable/apps/${QV_NAME}.svg")
  set(qv_entry "${qv_root}/share/applications/${QV_NAME}.desktop")
  message(STATUS "Installing: ${qv_entry}")
  configure_file("${QV_TEMPLATE}" "${qv_entry}" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${qv_entry}")
elseif(QV_STEP STREQUAL "data")
  set(qv_data "${qv_root}/${QV_TARGET}")
  foreach(qv_folder IN LISTS QV_FOLDERS)
    file(MAKE_DIRECTORY "${qv_data}/${qv_folder}")
  endforeach()
  set(QV_EXAMPLE_DIR "${QV_TEMPLATE}")
  set(QV_DATA_ROOT "${qv_data}")
  set(QV_EXAMPLE_INSTALL ON)
  include("${CMAKE_CURRENT_LIST_DIR}/QvExampleData.cmake")
elseif(QV_STEP STREQUAL "record")
  set(qv_made)
  foreach(qv_folder IN LISTS QV_INSTALL_FOLDERS)
    if(IS_DIRECTORY "${qv_root}/${qv_folder}" AND NOT qv_folder IN_LIST QV_INSTALL_FOLDERS_THERE)
      list(APPEND qv_made "${qv_root}/${qv_folder}")
    endif()
  endforeach()
  set(qv_files ${CMAKE_INSTALL_MANIFEST_FILES})
  list(REMOVE_DUPLICATES qv_files)
  # A repeated install finds the folders that the one before made: they stay the install's. So do
  # the files it put there that this one did not write again (an example the user changed since,
  # which the install keeps): their lines keep the sums as installed, so the uninstall names them.
  set(qv_earlier_files)
  if(EXISTS "${QV_RECORD}")
    file(STRINGS "${QV_RECORD}" qv_lines ENCODING UTF-8)
    if("prefix\t${qv_root}" IN_LIST qv_lines)
      foreach(qv_line IN LISTS qv_lines)
        # The match first, on its own: a condition's arguments are expanded before any of it is
        # evaluated, so CMAKE_MATCH_1 beside the MATCHES would be the line before's.
        if(qv_line MATCHES "^folder\t(.+)$")
          if(IS_DIRECTORY "${CMAKE_MATCH_1}")
            list(APPEND qv_made "${CMAKE_MATCH_1}")
          endif()
        elseif(qv_line MATCHES "^(file|link)\t[^\t]*\t(.+)$")
          set(qv_path "${CMAKE_MATCH_2}")
          if(NOT qv_path IN_LIST qv_files AND (EXISTS "${qv_path}" OR IS_SYMLINK "${qv_path}"))
            string(APPEND qv_earlier_files "${qv_line}\n")
          endif()
        endif()
      endforeach()
    endif()
  endif()
  list(REMOVE_DUPLICATES qv_made)
  set(qv_record "prefix\t${qv_root}\n")
  foreach(qv_folder IN LISTS qv_made)
    string(APPEND qv_record "folder\t${qv_folder}\n")
  endforeach()
  foreach(qv_file IN LISTS qv_files)
    if(IS_SYMLINK "${qv_file}")
      file(READ_SYMLINK "${qv_file}" qv_target)
      string(APPEND qv_record "link\t${qv_target}\t${qv_file}\n")
    elseif(EXISTS "${qv_file}")
      file(SHA256 "${qv_file}" qv_sum)
      string(APPEND qv_record "file\t${qv_sum}\t${qv_file}\n")
    endif()
  endforeach()
  string(APPEND qv_record "${qv_earlier_files}")
  file(WRITE "${QV_RECORD}" "${qv_record}")
else()
  message(FATAL_ERROR "QvInstallStep: unknown step '${QV_STEP}'")
endif()

cmake_policy(POP)
