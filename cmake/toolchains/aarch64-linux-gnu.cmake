# Cross-compiles for 64-bit Arm Linux with Debian's aarch64-linux-gnu
# toolchain (package g++-aarch64-linux-gnu). The program is linked
# dynamically, as on x86-64; tests and discovery run under qemu-user
# (package qemu-user), which finds the Arm libc and loader through -L.
#
#   cmake --preset aarch64     or
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(OF_STATS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${OF_STATS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${OF_STATS_TRIPLE}-g++)

# Debian keeps the target's headers and libraries in /usr/aarch64-linux-gnu.
set(OF_STATS_TARGET_ROOT /usr/${OF_STATS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${OF_STATS_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(OF_STATS_QEMU qemu-aarch64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${OF_STATS_QEMU} -L ${OF_STATS_TARGET_ROOT})
