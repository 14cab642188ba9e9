# Builds for the web with Debian's Emscripten and runs what it built under
# node: CTest starts every test through the emulator below. The task's
# symmetric transfer compiles to WebAssembly tail calls, which node 20 runs
# by default and node 18 behind the flag given here.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch --experimental-wasm-return-call
    CACHE STRING "How the tests run")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
