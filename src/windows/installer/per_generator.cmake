# Read by cpack once for each package it makes: the .zip keeps its top
# folder, the installer puts the files straight into the folder it installs.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/CPackReproducible.cmake)
