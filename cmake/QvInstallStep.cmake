# One install-time step of cmake/QvInstall.cmake, run by `cmake --install` with QV_STEP, QV_NAME,
# QV_TARGET and QV_TEMPLATE set.
#   link     bin/<QV_NAME> -> QV_TARGET, a relative symbolic link, so a moved or staged tree works
#   desktop  share/applications/<QV_NAME>.desktop from QV_TEMPLATE: Exec and Icon are absolute
#            paths under the prefix (without DESTDIR), so the entry works wherever it is installed

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

if(QV_STEP STREQUAL "link")
  set(link "${root}/bin/${QV_NAME}")
  file(MAKE_DIRECTORY "${root}/bin")
  file(REMOVE "${link}")
  message(STATUS "Installing: ${link} -> ${QV_TARGET}")
  file(CREATE_LINK "${QV_TARGET}" "${link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
elseif(QV_STEP STREQUAL "desktop")
  # The program as one quoted argument of the Exec key: inside the quotes ", `, $ and \ take a
  # backslash; then the key's own string escape doubles every backslash, and % is doubled.
  set(program "${CMAKE_INSTALL_PREFIX}/bin/${QV_NAME}")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${program}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(QV_DESKTOP_EXEC "\"${quoted}\"")
  set(QV_DESKTOP_ICON "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/scalable/apps/${QV_NAME}.svg")
  set(entry "${root}/share/applications/${QV_NAME}.desktop")
  message(STATUS "Installing: ${entry}")
  configure_file("${QV_TEMPLATE}" "${entry}" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
else()
  message(FATAL_ERROR "QvInstallStep: unknown step '${QV_STEP}'")
endif()
