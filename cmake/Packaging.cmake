# Installing the game as a desktop game and packaging it as a .deb.
#
# The program keeps finding its sound module and cue files beside itself,
# so those three kinds of file install together into one private folder;
# the command on the PATH is a relative link to the program there (the
# program resolves its own folder through the link). Around it: the desktop
# entry, the icon theme's icons, the AppStream metainfo, the manual page,
# and the copyright and changelog that Debian expects.

include(GNUInstallDirs)

set(PORUKAMIN_INSTALL_PRIVATEDIR "lib/porukamin" CACHE STRING
    "Folder of the program, its sound module and cue files, relative to the prefix")
set(PORUKAMIN_MAINTAINER "The Porukamin developers <porukamin@users.noreply.github.com>"
    CACHE STRING "Maintainer of the .deb, as name <address>")

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${PROJECT_BINARY_DIR}/packaging)

# The program's folder.
install(TARGETS porukamin RUNTIME DESTINATION ${PORUKAMIN_INSTALL_PRIVATEDIR})
if(TARGET porukamin_sound)
  install(TARGETS porukamin_sound LIBRARY DESTINATION ${PORUKAMIN_INSTALL_PRIVATEDIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  # Debian wants every shared object linked against the C library, even a
  # module that calls nothing but SDL (GCC links with --as-needed here).
  target_link_options(porukamin_sound PRIVATE LINKER:--push-state,--no-as-needed,-lc,--pop-state)
endif()
foreach(cue IN LISTS PORUKAMIN_CUES)
  install(FILES ${PORUKAMIN_RUNTIME_DIR}/${cue}.wav DESTINATION ${PORUKAMIN_INSTALL_PRIVATEDIR})
endforeach()

# The command: a relative link to the program, made in the build tree and
# installed as a link. It goes in bin/; the .deb has it in games/ instead,
# where Debian keeps the commands of games (and where its PATH looks).
foreach(dir ${CMAKE_INSTALL_BINDIR} games)
  file(RELATIVE_PATH link_target /${dir} /${PORUKAMIN_INSTALL_PRIVATEDIR}/porukamin)
  file(MAKE_DIRECTORY ${staged}/${dir})
  file(CREATE_LINK ${link_target} ${staged}/${dir}/porukamin SYMBOLIC)
endforeach()
install(FILES ${staged}/${CMAKE_INSTALL_BINDIR}/porukamin DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT command)
install(FILES ${staged}/games/porukamin DESTINATION games
  COMPONENT debian_command EXCLUDE_FROM_ALL)

# The desktop's view of the game.
install(FILES ${packaging}/${PORUKAMIN_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${PORUKAMIN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/assets/art/icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${PORUKAMIN_APP_ID}.svg)
install(DIRECTORY ${PORUKAMIN_ICON_TREE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The manual page and the changelog, compressed as Debian has them.
set(compressed)
foreach(pair "porukamin.6|porukamin.6.gz" "changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(OUTPUT ${staged}/${target}
    COMMAND ${CMAKE_COMMAND} -E copy ${packaging}/${source} ${staged}/${source}
    COMMAND gzip -9nf ${staged}/${source}
    DEPENDS ${packaging}/${source}
    VERBATIM)
  list(APPEND compressed ${staged}/${target})
endforeach()
add_custom_target(porukamin_docs ALL DEPENDS ${compressed})
install(FILES ${staged}/porukamin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging}/copyright ${staged}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The .deb: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME porukamin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Porukamin developers")
set(CPACK_PACKAGE_CONTACT "${PORUKAMIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memory game: follow the cards as they swap places")
set(CPACK_PACKAGE_DESCRIPTION
    "ﾎﾟﾙｶﾐﾝ (Porukamin) is a small memory game with its texts in Japanese.
Three, four or five cards are dealt face up; they turn face down and pairs
of them change places, each move shown with a blink and a sound. Then one
card face is shown, and the player picks the card on the table that bears
it. Five plays make a series, rated at its end.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Everything but the bin/ link, and the games/ link.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian_command;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's Japanese texts need a Japanese gothic face.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
