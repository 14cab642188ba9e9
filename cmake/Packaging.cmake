# Installing the game as a desktop game and packaging it as a .deb.
#
# The program keeps finding its sound module and cue files beside itself,
# so those three kinds of file install together into one private folder;
# the command on the PATH is a relative link to the program there (the
# program resolves its own folder through the link). Around it: the desktop
# entry, the icon theme's icons, the AppStream metainfo, the manual page,
# and the copyright and changelog that Debian expects.
#
# The private folder lies in the machine's multiarch library folder, as
# Debian keeps private objects of one architecture. (Directly under lib/,
# CPack takes the sound module for a public library and gives the .deb
# maintainer scripts that run ldconfig for it.)

include(GNUInstallDirs)

# The program's folder, relative to the prefix: fixed, not a cache entry,
# so that every build folder installs what the manual page names.
unset(PORUKAMIN_INSTALL_PRIVATEDIR CACHE)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(PORUKAMIN_INSTALL_PRIVATEDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/porukamin")
else()
  set(PORUKAMIN_INSTALL_PRIVATEDIR "lib/porukamin")
endif()

set(PORUKAMIN_MAINTAINER "The Porukamin developers <porukamin@users.noreply.github.com>"
    CACHE STRING "Maintainer of the .deb, as name <address>")

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${PROJECT_BINARY_DIR}/packaging)

# The program's folder.
install(TARGETS porukamin RUNTIME DESTINATION ${PORUKAMIN_INSTALL_PRIVATEDIR})
foreach(module porukamin_sound porukamin_sound_sdl_module)
  if(TARGET ${module})
    install(TARGETS ${module} LIBRARY DESTINATION ${PORUKAMIN_INSTALL_PRIVATEDIR}
      PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    # Debian wants every shared object linked against the C library, even a
    # module that calls nothing but its sound library (GCC links with
    # --as-needed here).
    target_link_options(${module} PRIVATE LINKER:--push-state,--no-as-needed,-lc,--pop-state)
  endif()
endforeach()
foreach(cue IN LISTS PORUKAMIN_CUES)
  install(FILES ${PORUKAMIN_RUNTIME_DIR}/${cue}.wav DESTINATION ${PORUKAMIN_INSTALL_PRIVATEDIR})
endforeach()

# The catalogs, where gettext looks for them; the program finds them from its
# own folder, whatever the prefix.
foreach(language IN LISTS PORUKAMIN_LANGUAGES)
  install(FILES ${PORUKAMIN_LOCALE_DIR}/${language}/LC_MESSAGES/porukamin.mo
    DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
file(RELATIVE_PATH locale_from_program /${PORUKAMIN_INSTALL_PRIVATEDIR} /${CMAKE_INSTALL_LOCALEDIR})
target_compile_definitions(porukamin_qt_platform PRIVATE
  PORUKAMIN_LOCALE_FROM_INSTALLED_PROGRAM="${locale_from_program}")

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

# The desktop entry goes with the command it starts, written at install
# time (when the prefix is known) from one template: the bin/ command for
# cmake --install, the games/ one in the .deb.
function(install_desktop_entry component command_dir)
  install(CODE "
    set(entry_template \"${packaging}/${PORUKAMIN_APP_ID}.desktop.in\")
    set(entry_destination \"${CMAKE_INSTALL_DATADIR}/applications/${PORUKAMIN_APP_ID}.desktop\")
    set(entry_command \"${command_dir}/porukamin\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/desktop_entry.cmake\")
    " COMPONENT ${component} ${ARGN})
endfunction()
install_desktop_entry(command ${CMAKE_INSTALL_BINDIR})
install_desktop_entry(debian_command games EXCLUDE_FROM_ALL)

# The rest of the desktop's view of the game.
install(FILES ${packaging}/${PORUKAMIN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/assets/art/icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${PORUKAMIN_APP_ID}.svg)
install(DIRECTORY ${PORUKAMIN_ICON_TREE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The manual page and the changelog, compressed as Debian has them.
set(compressed)
# The page names the private folder.
configure_file(${packaging}/porukamin.6.in ${staged}/page/porukamin.6 @ONLY)
foreach(source ${staged}/page/porukamin.6 ${packaging}/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${staged}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${staged}/${name}
    COMMAND gzip -9nf ${staged}/${name}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND compressed ${staged}/${name}.gz)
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
    "ﾎﾟﾙｶﾐﾝ (Porukamin) is a small memory game, in Japanese or in English.
Three, four or five cards are dealt face up; they turn face down and pairs
of them change places, each move shown with a blink and a sound. Then one
card face is shown, and the player picks the card on the table that bears
it. Five plays make a series, rated at its end.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Everything but the bin/ link and its desktop entry, and the games/ link
# and its desktop entry.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian_command;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's Japanese texts need a Japanese gothic face: IPA's, or any
# other that provides fonts-japanese-gothic (VL Gothic, IPAex, Takao,
# UmePlus, Mona in Debian 12), or Noto Sans CJK.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-japanese-gothic | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PORUKAMIN_SOURCE_DATE_EPOCH ${PORUKAMIN_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackReproducible.cmake)
include(CPack)
