# Provides GTest::gtest and GTest::gtest_main for the tests.
#
# A native build uses the installed GoogleTest (Debian: libgtest-dev). A cross
# build cannot link the host's prebuilt archives, so it compiles GoogleTest
# from source instead -- by default Debian's copy in /usr/src/googletest,
# which libgtest-dev ships. OF_STATS_GTEST_FROM_SOURCE=ON does the same for a
# native build.
option(OF_STATS_GTEST_FROM_SOURCE "Build GoogleTest from source instead of using the installed one"
       ${CMAKE_CROSSCOMPILING})
set(OF_STATS_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree to build")

if(NOT OF_STATS_GTEST_FROM_SOURCE)
  find_package(GTest REQUIRED)
  return()
endif()

if(NOT EXISTS ${OF_STATS_GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest source in ${OF_STATS_GTEST_SOURCE_DIR} "
                      "(install libgtest-dev or set OF_STATS_GTEST_SOURCE_DIR)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# SYSTEM: its headers are system headers for us, so our warnings stay ours.
add_subdirectory(${OF_STATS_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL
                 SYSTEM)
# GoogleTest's own sources are not held to this project's warning flags.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)
# GoogleTest 1.12 makes no namespaced names of its own when built this way.
if(NOT TARGET GTest::gtest)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()
