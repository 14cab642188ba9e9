# Reads the program's version record, src/game/version_record.json: the one
# place where its strings and numbers are written. The game's own copy
# (version_record.cpp), the Windows version resource and the project's
# version are all made from it.
#
# Sets PORUKAMIN_RECORD_FILE, PORUKAMIN_VERSION (major.minor.revision), and
# PORUKAMIN_RECORD_<field> for every field of the record.

set(PORUKAMIN_RECORD_FILE ${CMAKE_CURRENT_LIST_DIR}/../src/game/version_record.json)
cmake_path(NORMAL_PATH PORUKAMIN_RECORD_FILE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PORUKAMIN_RECORD_FILE})
file(READ ${PORUKAMIN_RECORD_FILE} _porukamin_record)

set(PORUKAMIN_RECORD_STRINGS FileDescription ProductName LegalCopyright Comments FileVersion
    ProductVersion)
foreach(_field IN LISTS PORUKAMIN_RECORD_STRINGS ITEMS Major Minor Revision)
  string(JSON PORUKAMIN_RECORD_${_field} GET "${_porukamin_record}" ${_field})
endforeach()
# The Comments in English, for the English block of the Windows version
# resource; the program itself has no use for it.
string(JSON PORUKAMIN_RECORD_EnglishComments GET "${_porukamin_record}" EnglishComments)
set(PORUKAMIN_VERSION
    ${PORUKAMIN_RECORD_Major}.${PORUKAMIN_RECORD_Minor}.${PORUKAMIN_RECORD_Revision})

# porukamin_quote_record(STYLE): PORUKAMIN_<STYLE>_<field>, each string of the
# record as a quoted literal of C++ (STYLE CXX) or of a resource script (RC).
macro(porukamin_quote_record style)
  foreach(_field IN LISTS PORUKAMIN_RECORD_STRINGS)
    set(_text "${PORUKAMIN_RECORD_${_field}}")
    if("${style}" STREQUAL "CXX")
      string(REPLACE "\\" "\\\\" _text "${_text}")
      string(REPLACE "\"" "\\\"" _text "${_text}")
    else()
      string(REPLACE "\\" "\\\\" _text "${_text}")
      string(REPLACE "\"" "\"\"" _text "${_text}")
    endif()
    set(PORUKAMIN_${style}_${_field} "\"${_text}\"")
  endforeach()
endmacro()
