# Cross-compiles for 64-bit Arm Linux with Debian's aarch64-linux-gnu
# toolchain (package g++-aarch64-linux-gnu). The program is linked
# dynamically, as on x86-64; tests and discovery run under qemu-aarch64
# (package qemu-user).
#
#   cmake --preset aarch64     or
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(OF_STATS_TRIPLE aarch64-linux-gnu)
set(OF_STATS_QEMU_NAME qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-linux.cmake)
