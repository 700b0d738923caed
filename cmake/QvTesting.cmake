# qv_add_test(<name> SOURCES <files...> LIBS <targets...> [TIMEOUT <seconds>])
# One GoogleTest executable, linked against the shared test main (which starts an offscreen
# QApplication and pins the numeric C locale), registered with ctest as one entry.
#
# The executable runs its cases in a shuffled order in one process: order dependencies show up,
# and the suite costs one process start per executable, not one per case. The seed is printed at
# the start ("Randomizing tests' orders with a seed of N") and again after a failure; rerun with
# GTEST_RANDOM_SEED=N (or --gtest_random_seed=N) to get the same order. QV_TEST_SEED fixes the
# seed for every run of a build folder.
set(QV_TEST_TIMEOUT 300 CACHE STRING "Seconds one test executable may run before ctest stops it")
set(QV_TEST_SEED "" CACHE STRING "Fixed shuffle seed for the test executables (empty: a new one each run)")

function(qv_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE qv_test_main ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QV_BIN_DIR="${QV_BIN_DIR}")

  set(args --gtest_shuffle)
  if(NOT QV_TEST_SEED STREQUAL "")
    list(APPEND args --gtest_random_seed=${QV_TEST_SEED})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${QV_TEST_TIMEOUT})
  endif()
  add_test(NAME ${name} COMMAND ${name} ${args})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT ${ARG_TIMEOUT})
endfunction()
