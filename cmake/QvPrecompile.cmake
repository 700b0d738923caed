# Precompiled headers and unity-build exceptions for every target of the project.
#
# Three small "donor" targets each compile one precompiled header: Qt Core, Qt Widgets and, for
# the tests, Qt Widgets with GoogleTest (each with the C++ library headers we use most). Every
# other target reuses the donor that fits it (REUSE_FROM), so the headers are compiled once per
# build, not once per target. GCC takes a precompiled header only when the flags match and every
# macro defined while it was made is defined again: a donor links the fewest Qt modules of its
# group (its QT_*_LIB macros are a subset of its users'), and the tests (-fPIE) have a donor of
# their own beside the libraries' (-fPIC). Code without Qt and programs of a file or two get none:
# loading a header of 130-180 MB costs 2-4 s of CPU, more than they would save. docs/ci.md has
# the measurements.
#
# The folders' CMakeLists.txt need nothing: after the whole tree is read, qv_precompile_targets()
# walks every target and picks its donor by the Qt modules it compiles against.

option(QV_PCH "Precompiled headers for Qt and GoogleTest" ON)

set(QV_PCH_STD <algorithm> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional>
  <string> <string_view> <utility> <vector>)
set(QV_PCH_QT_CORE <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
  <QRegularExpression> <QString> <QStringList>)
set(QV_PCH_QT_WIDGETS <QApplication> <QBoxLayout> <QCheckBox> <QColor> <QComboBox> <QGridLayout>
  <QGroupBox> <QLabel> <QLineEdit> <QListWidget> <QPushButton> <QWidget>)

# Source files (by name) that cannot share a unity batch with others of their target.
set(QV_UNITY_SKIP
  serial_custom_baud.cpp  # the kernel's termios next to the C library's
  data_paths_test.cpp     # its WriteBytes helper is also settings_test.cpp's
)

set(qv_pch_stub ${CMAKE_CURRENT_LIST_DIR}/pch_stub.cpp)

function(qv_pch_donor name kind)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  if(kind STREQUAL "EXECUTABLE")
    add_executable(${name} ${qv_pch_stub})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
  else()
    add_library(${name} STATIC ${qv_pch_stub})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Clang stamps a header's build time into it, which ccache would hash as a new input on every
    # build; without the stamp the cache hits as it does for GCC.
    target_compile_options(${name} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
endfunction()

if(QV_PCH)
  qv_pch_donor(qv_pch_core LIBRARY HEADERS ${QV_PCH_STD} ${QV_PCH_QT_CORE} LIBS Qt6::Core)
  qv_pch_donor(qv_pch_widgets LIBRARY
    HEADERS ${QV_PCH_STD} ${QV_PCH_QT_CORE} ${QV_PCH_QT_WIDGETS} LIBS Qt6::Widgets)
  # The tests' donor: an executable like them (its main is GoogleTest's).
  qv_pch_donor(qv_pch_test EXECUTABLE
    HEADERS ${QV_PCH_STD} ${QV_PCH_QT_CORE} ${QV_PCH_QT_WIDGETS} <gtest/gtest.h>
    LIBS GTest::gtest_main Qt6::Widgets)
endif()

# Every target in a folder and the folders beneath it.
function(qv_all_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    qv_all_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The targets whose usage requirements (macros, include folders) reach the sources of target:
# its own link list, then the public link lists of those, and so on.
function(qv_usage_closure target out)
  get_target_property(queue ${target} LINK_LIBRARIES)
  if(NOT queue)
    set(queue "")
  endif()
  set(seen "")
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<" OR NOT TARGET ${item})
      continue()  # link-only entries and plain library names carry no usage requirements
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND queue ${next})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The donor whose macros and flags a target shares, or "" for none.
function(qv_pch_donor_for target out)
  set(${out} "" PARENT_SCOPE)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  get_target_property(disabled ${target} DISABLE_PRECOMPILE_HEADERS)
  if(own OR reused OR disabled OR target MATCHES "^qv_pch_")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
  if(NOT sources)
    return()
  endif()
  qv_usage_closure(${target} closure)
  if(type STREQUAL "EXECUTABLE")
    # Only the tests (one donor with their libraries); other programs are a file or two.
    if(qv_test_main IN_LIST closure)
      set(${out} qv_pch_test PARENT_SCOPE)
    endif()
  elseif(Qt6::Widgets IN_LIST closure)
    set(${out} qv_pch_widgets PARENT_SCOPE)
  elseif(Qt6::Core IN_LIST closure)
    set(${out} qv_pch_core PARENT_SCOPE)
  endif()
endfunction()

# Loading a precompiled header costs seconds; the moc collection, empty for most targets, gains
# nothing from it. (The resource data compiled from a .qrc file still loads it: its file name is
# made by CMake only when it generates.)
function(qv_skip_pch_for_generated target)
  get_target_property(dir ${target} BINARY_DIR)
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    set_source_files_properties(${dir}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

function(qv_precompile_targets)
  qv_all_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    if(QV_UNITY_SKIP)
      get_target_property(sources ${target} SOURCES)
      get_target_property(dir ${target} SOURCE_DIR)
      foreach(source IN LISTS sources)
        get_filename_component(file ${source} NAME)
        if(file IN_LIST QV_UNITY_SKIP)
          if(NOT IS_ABSOLUTE ${source})
            set(source ${dir}/${source})
          endif()
          set_source_files_properties(${source} TARGET_DIRECTORY ${target}
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endif()
    if(QV_PCH)
      qv_pch_donor_for(${target} donor)
      if(donor)
        target_precompile_headers(${target} REUSE_FROM ${donor})
        qv_skip_pch_for_generated(${target})
      endif()
    endif()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL qv_precompile_targets)
