# Cross-compiles for 64-bit Windows with MinGW-w64 (package
# g++-mingw-w64-x86-64-posix: the "posix" threading flavour, which
# std::thread and std::mutex need). Everything is linked statically, so
# of-stats.exe and the test program need no DLL beside the system's own and
# run under Wine (package wine64) without any DLL path set.
#
#   cmake --preset windows     or
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OF_STATS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OF_STATS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OF_STATS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${OF_STATS_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${OF_STATS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static takes libstdc++, libgcc and winpthread from their archives (the
# two -static-lib* flags say so again for the compiler driver's sake).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian installs the 64-bit loader as /usr/lib/wine/wine64 (no wine64 on
# PATH); the `wine` wrapper also works but starts a shell script first.
find_program(OF_STATS_WINE wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_DEFAULT_PATH)
find_program(OF_STATS_WINE wine64 wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${OF_STATS_WINE})
