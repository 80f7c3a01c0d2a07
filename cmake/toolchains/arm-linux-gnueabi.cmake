# Cross-compiles for the ARMv6 boards, the Raspberry Pi Zero and Pi 1, with
# Debian's armel toolchain (package g++-arm-linux-gnueabi), whose libraries
# are ARMv5TE code. Debian's armhf toolchain makes ARMv7 code, which ends
# with SIGILL on these boards. This project's code is compiled for ARMv6
# with VFP, passing floating-point values in integer registers as the
# libraries do (softfp); the program is linked fully static, so it runs
# under any 32-bit Linux of these boards, whatever its C library (Raspberry
# Pi OS's armhf included). Time and file offsets are 64-bit (the top-level
# CMakeLists.txt asks for them on every 32-bit system). Tests and discovery
# run under qemu-arm emulating the boards' processor, the ARM1176 (package
# qemu-user).
#
#   cmake --preset armv6     or
#   cmake -S . -B build-armv6 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabi.cmake
# What `uname -m` says on these boards; cmake/OfStatsPackaging.cmake makes
# an archive, not a .deb, for it.
set(CMAKE_SYSTEM_PROCESSOR armv6l)
set(OF_STATS_TRIPLE arm-linux-gnueabi)
set(OF_STATS_QEMU_NAME qemu-arm)
set(OF_STATS_QEMU_CPU arm1176)
include(${CMAKE_CURRENT_LIST_DIR}/debian-linux.cmake)

set(CMAKE_C_FLAGS_INIT "-march=armv6 -mfpu=vfp -mfloat-abi=softfp")
set(CMAKE_CXX_FLAGS_INIT "-march=armv6 -mfpu=vfp -mfloat-abi=softfp")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# ARMv6 has no 64-bit atomic instructions; libatomic does them (the tests'
# support code needs it; the program itself takes nothing from it).
set(CMAKE_CXX_STANDARD_LIBRARIES "-latomic")
