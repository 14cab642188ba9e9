# The compiler and linker flags Debian builds its packages with, as
# dpkg-buildflags gives them with every hardening feature on: fortified C
# library calls, the strong stack protector, a read-only relocation table
# bound at start-up, and position-independent executables. On by default
# in the build that makes the .deb (a Release build of the Linux program
# without sanitizers, as the release preset and a plain
# -DCMAKE_BUILD_TYPE=Release make it), so that the package's tests play
# and check the program built as the package is; elsewhere on request.
# Left out: -g, for debug symbols that the package strips anyway (they
# would make the build folder many times larger); the build type's -O3
# comes after dpkg's -O2 and wins.

find_program(PORUKAMIN_DPKG_BUILDFLAGS dpkg-buildflags)
set(makes_the_package OFF)
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT PORUKAMIN_SANITIZE AND NOT CMAKE_CROSSCOMPILING
   AND (NOT DEFINED PORUKAMIN_FRONTEND OR PORUKAMIN_FRONTEND STREQUAL "qt")
   AND PORUKAMIN_DPKG_BUILDFLAGS)
  set(makes_the_package ON)
endif()
option(PORUKAMIN_DEBIAN_BUILDFLAGS
  "Build with the flags of dpkg-buildflags (Debian's hardening), as the .deb is built"
  ${makes_the_package})
if(NOT PORUKAMIN_DEBIAN_BUILDFLAGS)
  return()
endif()
if(NOT PORUKAMIN_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "PORUKAMIN_DEBIAN_BUILDFLAGS needs dpkg-buildflags (Debian: dpkg-dev)")
endif()

function(porukamin_dpkg_buildflags out kind)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
      DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
      ${PORUKAMIN_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

porukamin_dpkg_buildflags(cppflags CPPFLAGS)
porukamin_dpkg_buildflags(cflags CFLAGS)
porukamin_dpkg_buildflags(cxxflags CXXFLAGS)
porukamin_dpkg_buildflags(ldflags LDFLAGS)
string(APPEND CMAKE_C_FLAGS " ${cppflags} ${cflags}")
string(APPEND CMAKE_CXX_FLAGS " ${cppflags} ${cxxflags}")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${ldflags}")
endforeach()

# PIE whatever the compiler's default.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
