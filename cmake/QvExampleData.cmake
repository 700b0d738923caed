# Puts the example data (resources/example: a segment table, a limit line and a project that loads
# them, under src/example/) into a data root, each file only when it is not there yet, so nothing a
# user changed is replaced. Used by the build for bin/ (the data root of scripts/run.sh) and by the
# install (cmake/QvInstallStep.cmake, step "data").
#   cmake -DQV_EXAMPLE_DIR=<resources/example> -DQV_DATA_ROOT=<folder> -P QvExampleData.cmake
# Included with QV_EXAMPLE_INSTALL set, each file goes in through file(INSTALL), which lists it
# in the install manifest; so does a file a former install put there and nobody changed, so the
# manifest of a repeated install names it too. A file with other contents is the user's: kept,
# and left out of the manifest.

cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

file(GLOB_RECURSE qv_example_files RELATIVE "${QV_EXAMPLE_DIR}" "${QV_EXAMPLE_DIR}/*")
foreach(qv_file IN LISTS qv_example_files)
  set(qv_dest "${QV_DATA_ROOT}/${qv_file}")
  if(EXISTS "${qv_dest}")
    if(QV_EXAMPLE_INSTALL)
      file(SHA256 "${QV_EXAMPLE_DIR}/${qv_file}" qv_shipped)
      file(SHA256 "${qv_dest}" qv_present)
      if(qv_shipped STREQUAL qv_present)
        message(STATUS "Up-to-date: ${qv_dest}")
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${qv_dest}")
      endif()
    endif()
    continue()
  endif()
  get_filename_component(qv_dest_dir "${qv_dest}" DIRECTORY)
  if(QV_EXAMPLE_INSTALL)
    file(INSTALL "${QV_EXAMPLE_DIR}/${qv_file}" DESTINATION "${qv_dest_dir}")
  else()
    file(COPY "${QV_EXAMPLE_DIR}/${qv_file}" DESTINATION "${qv_dest_dir}")
  endif()
endforeach()

cmake_policy(POP)
