# With MADE and KEPT: fails unless the two templates differ at most in the
# date they were made. With POT alone: takes the date out of the template,
# which would otherwise change with every update.
function(read_template path out)
  file(READ ${path} text)
  string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(DEFINED POT)
  read_template(${POT} text)
  file(WRITE ${POT} "${text}")
  return()
endif()
read_template(${MADE} made)
read_template(${KEPT} kept)
if(NOT made STREQUAL kept)
  message(FATAL_ERROR "po/porukamin.pot does not hold the sources' texts as they are now. "
    "Write it anew with `cmake --build <build folder> --target porukamin_update_pot`, "
    "then bring every po/LANG.po up to it (msgmerge --update po/LANG.po po/porukamin.pot) "
    "and translate what is new.")
endif()
