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

set(QV_INSTALL_PROGRAM_DIR lib/quorvel)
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

install(TARGETS quorvel ${QV_SIMULATORS} RUNTIME DESTINATION ${QV_INSTALL_PROGRAM_DIR})
install(TARGETS tilmora RUNTIME DESTINATION ${QV_INSTALL_PROGRAM_DIR}/tools)
install(TARGETS qvvisa qvvisa_sim LIBRARY DESTINATION ${QV_INSTALL_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/app_string.csv DESTINATION ${QV_INSTALL_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/platform/visa/udev/99-quorvel-usbtmc.rules DESTINATION lib/udev/rules.d)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/quorvel.svg
              ${PROJECT_SOURCE_DIR}/calculator/resources/desktop/tilmora.svg
        DESTINATION share/icons/hicolor/scalable/apps)

# The links in bin/ and the desktop entries are made at install time
# (cmake/QvInstallStep.cmake), where CMAKE_INSTALL_PREFIX is the prefix given to `cmake --install`,
# not the configured one, and DESTDIR may stage the tree elsewhere.
function(qv_install_step)
  cmake_parse_arguments(ARG "" "STEP;NAME;TARGET;TEMPLATE" "" ${ARGN})
  install(CODE "
    set(QV_STEP ${ARG_STEP})
    set(QV_NAME ${ARG_NAME})
    set(QV_TARGET \"${ARG_TARGET}\")
    set(QV_TEMPLATE \"${ARG_TEMPLATE}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/QvInstallStep.cmake\")")
endfunction()

foreach(program quorvel ${QV_SIMULATORS})
  qv_install_step(STEP link NAME ${program} TARGET ../${QV_INSTALL_PROGRAM_DIR}/${program})
endforeach()
qv_install_step(STEP link NAME tilmora TARGET ../${QV_INSTALL_PROGRAM_DIR}/tools/tilmora)
qv_install_step(STEP data NAME quorvel TARGET ${QV_INSTALL_PROGRAM_DIR} TEMPLATE ${PROJECT_SOURCE_DIR}/resources/example)
qv_install_step(STEP desktop NAME quorvel TEMPLATE ${PROJECT_SOURCE_DIR}/resources/desktop/quorvel.desktop.in)
qv_install_step(STEP desktop NAME tilmora
  TEMPLATE ${PROJECT_SOURCE_DIR}/calculator/resources/desktop/tilmora.desktop.in)
