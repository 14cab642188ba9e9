# Writes the desktop entry from its template, at install time, with the
# command it starts named by its full path: a desktop starts the entry with
# its own PATH, which need not hold the folder of the command (systemd's
# default PATH and root's have no /usr/games). Read by the install script
# with entry_template, entry_output and entry_command set.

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

porukamin_exec_argument(PORUKAMIN_DESKTOP_EXEC "${entry_command}")
configure_file("${entry_template}" "${entry_output}" @ONLY)
