# Installs the desktop entry, written from its template at install time
# with the command it starts named by its full path: a desktop starts the
# entry with its own PATH, which need not hold the folder of the command
# (systemd's default PATH and root's have no /usr/games). Read by the
# install script with entry_template, entry_destination (the entry's path
# under the prefix, or absolute) and entry_command (likewise) set; like
# file(INSTALL), it writes under DESTDIR and lists the file in the
# install manifest.

# The command as one argument of an Exec key: quoted when it holds anything
# but the plainest characters, then escaped as a desktop entry string.
function(porukamin_exec_argument out path)
  set(argument "${path}")
  if(argument MATCHES "[^A-Za-z0-9/._+,:@=-]")
    string(REPLACE "\\" "\\\\" argument "${argument}")
    string(REPLACE "\"" "\\\"" argument "${argument}")
    string(REPLACE "`" "\\`" argument "${argument}")
    string(REPLACE "$" "\\$" argument "${argument}")
    set(argument "\"${argument}\"")
  endif()
  string(REPLACE "\\" "\\\\" argument "${argument}")
  string(REPLACE "%" "%%" argument "${argument}")
  set(${out} "${argument}" PARENT_SCOPE)
endfunction()

foreach(path entry_destination entry_command)
  if(NOT IS_ABSOLUTE "${${path}}")
    set(${path} "${CMAKE_INSTALL_PREFIX}/${${path}}")
  endif()
endforeach()
porukamin_exec_argument(PORUKAMIN_DESKTOP_EXEC "${entry_command}")
message(STATUS "Installing: $ENV{DESTDIR}${entry_destination}")
configure_file("${entry_template}" "$ENV{DESTDIR}${entry_destination}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry_destination}")
