# One install-time step of cmake/QvInstall.cmake, run by `cmake --install` with QV_STEP, QV_NAME,
# QV_TARGET and QV_TEMPLATE set.
#   link     bin/<QV_NAME> -> QV_TARGET, a relative symbolic link, so a moved or staged tree works
#   desktop  share/applications/<QV_NAME>.desktop from QV_TEMPLATE: Exec and Icon are absolute
#            paths under the prefix (without DESTDIR), so the entry works wherever it is installed
#   data     the standard folders of the data root QV_TARGET (the program folder), as the program
#            makes them at its start, and the example data of the folder QV_TEMPLATE where missing

# cmake_install.cmake runs under old policies; this file wants today's (quoted arguments of if()
# are never variables).
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

set(qv_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

if(QV_STEP STREQUAL "link")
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
  foreach(qv_folder src src/Immunity src/Generator src/Coverage src/Temcell src/comp/others src/comp/lisn
                    src/comp/amplifiers src/comp/antennas rep out)
    file(MAKE_DIRECTORY "${qv_data}/${qv_folder}")
  endforeach()
  set(QV_EXAMPLE_DIR "${QV_TEMPLATE}")
  set(QV_DATA_ROOT "${qv_data}")
  set(QV_EXAMPLE_INSTALL ON)
  include("${CMAKE_CURRENT_LIST_DIR}/QvExampleData.cmake")
else()
  message(FATAL_ERROR "QvInstallStep: unknown step '${QV_STEP}'")
endif()

cmake_policy(POP)
