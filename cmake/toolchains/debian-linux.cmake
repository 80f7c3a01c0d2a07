# The part of the Linux cross toolchains that Debian's cross compilers share
# (included by aarch64-linux-gnu.cmake, arm-linux-gnueabihf.cmake and
# arm-linux-gnueabi.cmake, not a toolchain of its own). Before it, the
# including file sets CMAKE_SYSTEM_PROCESSOR, OF_STATS_TRIPLE (Debian's name
# of the target, which prefixes its compilers), OF_STATS_QEMU_NAME
# (qemu-user's program for the target) and, to emulate one processor rather
# than qemu's default, OF_STATS_QEMU_CPU.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${OF_STATS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${OF_STATS_TRIPLE}-g++)

# Debian keeps the target's headers and libraries in /usr/TRIPLE.
set(OF_STATS_TARGET_ROOT /usr/${OF_STATS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${OF_STATS_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests and their discovery run under qemu-user, which finds the
# target's libc and loader through -L.
find_program(OF_STATS_QEMU ${OF_STATS_QEMU_NAME} ${OF_STATS_QEMU_NAME}-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${OF_STATS_QEMU})
if(OF_STATS_QEMU_CPU)
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu ${OF_STATS_QEMU_CPU})
endif()
list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -L ${OF_STATS_TARGET_ROOT})
