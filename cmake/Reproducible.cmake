# The same bytes from any machine: a build records no path, time, host or
# user of its own in what it makes.
#
# PORUKAMIN_SOURCE_DATE_EPOCH is the one time stamp of a release, the
# SOURCE_DATE_EPOCH of reproducible-builds.org: the environment's when set,
# else the time of the commit checked out, else the one the source archive
# records (packaging/source_date_epoch, written by git archive). Every custom
# command of the build runs with it in its environment (Qt's rcc stamps the
# resources with it instead of the files' times), and CPack packages with it
# (cmake/CPackReproducible.cmake).

set(PORUKAMIN_SOURCE_DATE_EPOCH_FILE ${CMAKE_CURRENT_LIST_DIR}/../packaging/source_date_epoch)
cmake_path(NORMAL_PATH PORUKAMIN_SOURCE_DATE_EPOCH_FILE)

function(porukamin_source_date_epoch out_var)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  elseif(EXISTS ${PROJECT_SOURCE_DIR}/.git)
    find_package(Git REQUIRED)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  else()
    file(STRINGS ${PORUKAMIN_SOURCE_DATE_EPOCH_FILE} epoch LIMIT_COUNT 1)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No time of the sources to build with: SOURCE_DATE_EPOCH is '${epoch}' "
      "(set SOURCE_DATE_EPOCH, or build a git checkout or a source archive made by git archive)")
  endif()
  set(${out_var} ${epoch} PARENT_SCOPE)
endfunction()

porukamin_source_date_epoch(epoch)
set(PORUKAMIN_SOURCE_DATE_EPOCH ${epoch} CACHE INTERNAL "The time stamp of every file the build makes")
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}")
# A new commit is a new time: configure again when HEAD moves.
if(EXISTS ${PROJECT_SOURCE_DIR}/.git AND NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path HEAD
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path logs/HEAD
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE)
  foreach(file ${head} ${head_log})
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    if(EXISTS ${file})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endif()
  endforeach()
endif()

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
