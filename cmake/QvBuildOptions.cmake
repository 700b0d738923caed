# Build types, the compiler cache, unity builds and the sanitizer build.
# Included once from the top-level CMakeLists.txt, before any target is made.
# docs/ci.md has the measurements behind the choices.

# ---- build types ------------------------------------------------------------------------------
# CI: what CI builds and tests. The release's code paths (NDEBUG, optimised) without the debug
# information, which costs most of the compile and link time and is never read in CI.
# (project() has already made these cache entries, empty, when CI was asked for.)
foreach(lang CXX C)
  if(NOT CMAKE_${lang}_FLAGS_CI)
    set(CMAKE_${lang}_FLAGS_CI "-O1 -DNDEBUG" CACHE STRING "${lang} flags of the CI build type" FORCE)
  endif()
endforeach()
mark_as_advanced(CMAKE_CXX_FLAGS_CI CMAKE_C_FLAGS_CI)
# Imported targets (Qt, GoogleTest) have no CI configuration of their own.
set(CMAKE_MAP_IMPORTED_CONFIG_CI RelWithDebInfo Release "")

get_property(qv_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(NOT qv_multi_config)
  if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
  endif()
  set_property(CACHE CMAKE_BUILD_TYPE PROPERTY STRINGS CI RelWithDebInfo Release Debug MinSizeRel)
endif()

# ---- compiler cache ---------------------------------------------------------------------------
# ccache with the settings precompiled headers need: the cache cannot see macros or the time
# inside a precompiled header. Depend mode hashes the compiler's own dependency list instead of
# running the preprocessor once more for every miss (6 % of a cold build's CPU).
# ccache's check of include file times stays on: depend mode hashes the headers after the
# compile, so a header that a merge or checkout rewrites while a compile runs would file the
# object made from the old header under the new one, and every later build with that header
# would get it (tests/cmake/ccache_header_race_test.sh).
# The base folder makes hits independent of where the clone lies (nothing of ours embeds the
# path except the test executables' QV_SOURCE_DIR).
option(QV_CCACHE "Compile through ccache when it is installed" ON)
if(QV_CCACHE)
  find_program(QV_CCACHE_PROGRAM ccache)
  # An older build folder may hold a bare "ccache" launcher from the build script: replace it.
  if(QV_CCACHE_PROGRAM AND (NOT CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "^[^;]*ccache$"))
    set(qv_launcher env
      CCACHE_SLOPPINESS=pch_defines,time_macros
      CCACHE_DEPEND=1
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      ${QV_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${qv_launcher})
    set(CMAKE_C_COMPILER_LAUNCHER ${qv_launcher})
  endif()
endif()

# ---- linker ---------------------------------------------------------------------------------
# About eighty executables link the same static libraries; GNU ld takes four to five times the CPU
# of lld for each (docs/ci.md). lld when the compiler can use it, else gold, else the default.
option(QV_FAST_LINKER "Link with lld (or gold) when available" ON)
if(QV_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld QV_HAVE_LLD)
  if(QV_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  else()
    check_linker_flag(CXX -fuse-ld=gold QV_HAVE_GOLD)
    if(QV_HAVE_GOLD)
      add_link_options(-fuse-ld=gold)
    endif()
  endif()
endif()

# ---- unity builds -----------------------------------------------------------------------------
# Off by default: a batch puts the .cpp files of a target into one translation unit, so two files
# with a helper of the same name in their anonymous namespaces no longer compile together, and the
# code base keeps growing such helpers in parallel branches. QV_UNITY_BUILD=ON tries it locally.
option(QV_UNITY_BUILD "Compile the sources of each target in batches (unity build)" OFF)
set(QV_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch")
set(CMAKE_UNITY_BUILD ${QV_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH_SIZE})
if(QV_UNITY_BUILD)
  # A batch includes the .cpp files, so GCC takes a test fixture in an anonymous namespace for one
  # in a header and warns about the test classes derived from it.
  add_compile_options(-Wno-subobject-linkage)
endif()

# ---- sanitizers -------------------------------------------------------------------------------
# QV_SANITIZE=ON (scripts/sanitize.sh): AddressSanitizer with LeakSanitizer, and
# UndefinedBehaviorSanitizer where every finding stops the program.
option(QV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QV_SANITIZE)
  # -g1: line numbers in the reports, without the cost of full debug information.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g1)
  # The instrumentation makes GCC 12 see uninitialised members inside std::function (std::regex).
  add_compile_options(-Wno-maybe-uninitialized)
  add_link_options(-fsanitize=address,undefined)
endif()

# ---- fuzzing ----------------------------------------------------------------------------------
# QV_FUZZ=ON (scripts/fuzz.sh, Clang only): every library instrumented for libFuzzer's coverage,
# with AddressSanitizer and UndefinedBehaviorSanitizer; tests/fuzz/ then builds one libFuzzer
# program per parser instead of the corpus replay test. docs/fuzzing.md has the details.
option(QV_FUZZ "Build the libFuzzer targets of tests/fuzz (Clang)" OFF)
if(QV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QV_FUZZ needs Clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/QvPrecompile.cmake)
