# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, which C++20's threads and coroutines need) and runs what it built
# under Wine: CTest starts every test through the emulator below.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe: no MinGW runtime DLLs to copy beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Wine headless, quiet, in a prefix of this build's own, made by the first
# program that runs in it (about 6 s).
set(CMAKE_CROSSCOMPILING_EMULATOR
    env --unset=DISPLAY --unset=WAYLAND_DISPLAY WINEDEBUG=-all
        WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDLLOVERRIDES=mscoree,mshtml= wine)
