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
