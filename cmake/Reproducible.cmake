# The same bytes from any machine: a build records no path, time, host or
# user of its own in what it makes.
#
# PORUKAMIN_SOURCE_DATE_EPOCH is the one time stamp of a release, the
# SOURCE_DATE_EPOCH of reproducible-builds.org: the environment's when set,
# else the time of the commit checked out, else the one the source archive
# records (packaging/source_date_epoch, written by git archive), else 0.
# Every custom command of the build runs with it in its environment (Qt's
# rcc stamps the resources with it instead of the files' times), and CPack
# packages with it (cmake/CPackReproducible.cmake).

set(PORUKAMIN_SOURCE_DATE_EPOCH_FILE ${CMAKE_CURRENT_LIST_DIR}/../packaging/source_date_epoch)
cmake_path(NORMAL_PATH PORUKAMIN_SOURCE_DATE_EPOCH_FILE)

# The commit's time, or nothing outside a git checkout (or without git).
function(porukamin_commit_time out_var)
  set(${out_var} "" PARENT_SCOPE)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/.git)
    return()
  endif()
  find_package(Git QUIET)
  if(NOT GIT_FOUND)
    return()
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} RESULT_VARIABLE failed
    OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(failed)
    return()
  endif()
  set(${out_var} ${time} PARENT_SCOPE)
  # A new commit is a new time: configure again when HEAD moves.
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path logs/HEAD
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE head_log
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  cmake_path(ABSOLUTE_PATH head_log BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
  if(EXISTS ${head_log})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
  endif()
endfunction()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  porukamin_commit_time(epoch)
  if(epoch STREQUAL "")
    file(STRINGS ${PORUKAMIN_SOURCE_DATE_EPOCH_FILE} epoch LIMIT_COUNT 1)
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(WARNING "No time of the sources (SOURCE_DATE_EPOCH is '${epoch}'): the files are "
    "stamped 1970. Set SOURCE_DATE_EPOCH, or build a git checkout or a source archive made by "
    "git archive.")
  set(epoch 0)
endif()
set(PORUKAMIN_SOURCE_DATE_EPOCH ${epoch} CACHE INTERNAL "The time stamp of every file the build makes")
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}")

# No build folder or source folder in the objects: the file names the
# compiler writes (assertions, debug information) are relative to the
# source folder, those of generated files to the build folder. Not in a
# Debug build, whose debugger finds the sources by those names.
set(not_debug $<NOT:$<CONFIG:Debug>>)
add_compile_options($<${not_debug}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>
                    $<${not_debug}:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>)

# A Windows program carries no time of its link (MinGW's ld stamps the PE
# header with the time unless told not to).
if(MINGW)
  add_link_options(LINKER:--no-insert-timestamp)
endif()

# The folders an install makes are open to all to read, whatever the umask
# of the one who builds the packages.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
