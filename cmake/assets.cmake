# What the game is made of, listed once for every build: the card art, the
# icon's drawings and the cue files that lie beside the program.

set(PORUKAMIN_ART_DIR ${PROJECT_SOURCE_DIR}/assets/art)
set(PORUKAMIN_CARD_ART
  back
  illustration1 illustration2 illustration3 illustration4 illustration5
  number1 number2 number3 number4 number5)

set(PORUKAMIN_CUES k00 k01 k02 k03 k04)
set(PORUKAMIN_CUE_FILES "")
foreach(cue IN LISTS PORUKAMIN_CUES)
  list(APPEND PORUKAMIN_CUE_FILES ${PROJECT_SOURCE_DIR}/assets/sounds/${cue}.wav)
endforeach()

# The same lists for the C++ sources, which hold them against the looks and
# cues of the game (src/shared/card_drawings.h).
function(porukamin_quoted out_var suffix)
  set(quoted "")
  foreach(name IN LISTS ARGN)
    list(APPEND quoted "\"${name}${suffix}\"")
  endforeach()
  list(JOIN quoted ", " joined)
  set(${out_var} "${joined}" PARENT_SCOPE)
endfunction()
porukamin_quoted(PORUKAMIN_CARD_ART_QUOTED "" ${PORUKAMIN_CARD_ART})
porukamin_quoted(PORUKAMIN_CUES_QUOTED ".wav" ${PORUKAMIN_CUES})
list(LENGTH PORUKAMIN_CARD_ART PORUKAMIN_CARD_ART_COUNT)
list(LENGTH PORUKAMIN_CUES PORUKAMIN_CUE_COUNT)
set(PORUKAMIN_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/asset_lists.h.in ${PORUKAMIN_GENERATED_DIR}/asset_lists.h
  @ONLY)

# The icon is drawn once in full (icon.svg) and again for a few small sizes
# where the full design would blur (icon-<size>.svg).
file(GLOB PORUKAMIN_ICON_DRAWINGS CONFIGURE_DEPENDS ${PORUKAMIN_ART_DIR}/icon*.svg)

# The drawing an icon of the given size is rendered from.
function(porukamin_icon_drawing size out_var)
  if(EXISTS ${PORUKAMIN_ART_DIR}/icon-${size}.svg)
    set(${out_var} ${PORUKAMIN_ART_DIR}/icon-${size}.svg PARENT_SCOPE)
  else()
    set(${out_var} ${PORUKAMIN_ART_DIR}/icon.svg PARENT_SCOPE)
  endif()
endfunction()

# Copies the cue files beside the program in the build tree.
function(porukamin_copy_cues folder)
  foreach(file IN LISTS PORUKAMIN_CUE_FILES)
    get_filename_component(name ${file} NAME)
    configure_file(${file} ${folder}/${name} COPYONLY)
  endforeach()
endfunction()
