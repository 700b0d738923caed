# What the user runs, and its install for Linux desktops (`cmake --install build --prefix <dir>`).
#
# `programs` builds only what runs: quorvel, tilmora, the VISA libraries and the simulators
# (scripts/run.sh builds this target; scripts/test.sh builds everything). The install copies the
# same list and nothing else, so a folder that run.sh built installs completely.
#
# Layout under the prefix. The program folder is lib/quorvel: quorvel finds everything it loads or
# starts beside itself there, as in build/bin (its VISA library libqvvisa.so, the translation table
# app_string.csv, tools/tilmora), and it is also the data root unless a "p2src.cfg" beside the
# program names another folder. bin/ holds symbolic links to the programs (the program folder is
# the link's target, not bin/). share/applications and share/icons give each program its menu entry,
# lib/udev/rules.d the rule that lets users reach USBTMC instruments. The data root gets its
# standard folders and the example data (resources/example), in bin/ by the build as well.
#
# Removing it: `cmake --build build --target uninstall` (cmake/QvUninstall.cmake) reads the record
# that each install writes beside its manifest (install_record.txt: every installed file with its
# checksum, and the folders the install made), removes the files nobody changed since, and then
# the folders the install made that are empty.

set(QV_INSTALL_PROGRAM_DIR lib/quorvel)
set(QV_INSTALL_TOOLS_DIR ${QV_INSTALL_PROGRAM_DIR}/tools)
set(QV_INSTALL_UDEV_DIR lib/udev/rules.d)
set(QV_INSTALL_ICON_DIR share/icons/hicolor/scalable/apps)
# The data root's folders as the program makes them at its start (MakeDataFolders).
set(QV_DATA_FOLDERS src src/Immunity src/Generator src/Coverage src/Temcell src/comp/others src/comp/lisn
                    src/comp/amplifiers src/comp/antennas rep out)
set(QV_INSTALL_RECORD ${CMAKE_BINARY_DIR}/install_record.txt)
set(QV_PROGRAMS quorvel tilmora qvvisa qvvisa_sim analyzer-sim generator-sim gps-sim relay-sim receiver-sim)
set(QV_SIMULATORS analyzer-sim generator-sim gps-sim relay-sim receiver-sim)

add_custom_target(programs)
add_dependencies(programs ${QV_PROGRAMS})

# The example data in bin/, where quorvel started from the build folder keeps its data.
add_custom_target(example_data ALL
  COMMAND ${CMAKE_COMMAND} -DQV_EXAMPLE_DIR=${PROJECT_SOURCE_DIR}/resources/example -DQV_DATA_ROOT=${QV_BIN_DIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/QvExampleData.cmake
  COMMENT "Example data in ${QV_BIN_DIR}/src/example"
  VERBATIM)
add_dependencies(programs example_data)

# The install steps below are the project's only install rules; "begin" runs before the first.
function(qv_install_step)
  cmake_parse_arguments(ARG "" "STEP;NAME;TARGET;TEMPLATE" "FOLDERS" ${ARGN})
  install(CODE "
    set(QV_STEP ${ARG_STEP})
    set(QV_NAME ${ARG_NAME})
    set(QV_TARGET \"${ARG_TARGET}\")
    set(QV_TEMPLATE \"${ARG_TEMPLATE}\")
    set(QV_FOLDERS \"${ARG_FOLDERS}\")
    set(QV_RECORD \"${QV_INSTALL_RECORD}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/QvInstallStep.cmake\")")
endfunction()

# Every folder the install may make under the prefix (their parents are found from them): which
# of them are already there decides which ones an uninstall may remove.
set(qv_example_folders)
file(GLOB_RECURSE qv_example_files RELATIVE ${PROJECT_SOURCE_DIR}/resources/example
     ${PROJECT_SOURCE_DIR}/resources/example/*)
foreach(qv_file IN LISTS qv_example_files)
  get_filename_component(qv_folder ${qv_file} DIRECTORY)
  list(APPEND qv_example_folders ${QV_INSTALL_PROGRAM_DIR}/${qv_folder})
endforeach()
list(TRANSFORM QV_DATA_FOLDERS PREPEND ${QV_INSTALL_PROGRAM_DIR}/ OUTPUT_VARIABLE qv_data_folders)
qv_install_step(STEP begin FOLDERS
  bin share/applications ${QV_INSTALL_PROGRAM_DIR} ${QV_INSTALL_TOOLS_DIR} ${QV_INSTALL_UDEV_DIR}
  ${QV_INSTALL_ICON_DIR} ${qv_data_folders} ${qv_example_folders})

install(TARGETS quorvel ${QV_SIMULATORS} RUNTIME DESTINATION ${QV_INSTALL_PROGRAM_DIR})
install(TARGETS tilmora RUNTIME DESTINATION ${QV_INSTALL_TOOLS_DIR})
install(TARGETS qvvisa qvvisa_sim LIBRARY DESTINATION ${QV_INSTALL_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/app_string.csv DESTINATION ${QV_INSTALL_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/platform/visa/udev/99-quorvel-usbtmc.rules DESTINATION ${QV_INSTALL_UDEV_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/quorvel.svg
              ${PROJECT_SOURCE_DIR}/calculator/resources/desktop/tilmora.svg
        DESTINATION ${QV_INSTALL_ICON_DIR})

# The links in bin/ and the desktop entries are made at install time
# (cmake/QvInstallStep.cmake), where CMAKE_INSTALL_PREFIX is the prefix given to `cmake --install`,
# not the configured one, and DESTDIR may stage the tree elsewhere.

foreach(program quorvel ${QV_SIMULATORS})
  qv_install_step(STEP link NAME ${program} TARGET ../${QV_INSTALL_PROGRAM_DIR}/${program})
endforeach()
qv_install_step(STEP link NAME tilmora TARGET ../${QV_INSTALL_TOOLS_DIR}/tilmora)
qv_install_step(STEP data NAME quorvel TARGET ${QV_INSTALL_PROGRAM_DIR} TEMPLATE ${PROJECT_SOURCE_DIR}/resources/example
  FOLDERS ${QV_DATA_FOLDERS})
qv_install_step(STEP desktop NAME quorvel TEMPLATE ${PROJECT_SOURCE_DIR}/resources/desktop/quorvel.desktop.in)
qv_install_step(STEP desktop NAME tilmora
  TEMPLATE ${PROJECT_SOURCE_DIR}/calculator/resources/desktop/tilmora.desktop.in)
# Last: the record of what this install put in place, for the uninstall.
qv_install_step(STEP record)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DQV_RECORD=${QV_INSTALL_RECORD} -P ${PROJECT_SOURCE_DIR}/cmake/QvUninstall.cmake
  COMMENT "Removing what the last install put in place, less what was changed since"
  VERBATIM)
