# Cross-compiles for 32-bit Arm Linux with hardware floating point, Debian's
# armhf (package g++-arm-linux-gnueabihf), for Raspberry Pi OS 32-bit and
# Debian's armhf port. The compiler's defaults are kept: Debian's armhf
# baseline, ARMv7-A with VFPv3-D16 (Thumb-2 code). Time and file offsets
# are 64-bit (the top-level CMakeLists.txt asks for them on every 32-bit
# system). Tests and discovery run under qemu-arm (package qemu-user).
#
#   cmake --preset armhf     or
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_PROCESSOR arm)
set(OF_STATS_TRIPLE arm-linux-gnueabihf)
set(OF_STATS_QEMU_NAME qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-linux.cmake)
