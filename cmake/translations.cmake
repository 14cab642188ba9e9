# The game's catalogs (po/): the template made from the sources, checked
# against the one in the tree, and each language's catalog compiled.
#
#   PORUKAMIN_LANGUAGES    the languages of po/LINGUAS
#   PORUKAMIN_LOCALE_DIR   the compiled catalogs, LANG/LC_MESSAGES/porukamin.mo
#   porukamin_catalogs     the target that makes them (part of every build)
#   porukamin_builtin_catalogs  a library carrying them inside a program

find_program(PORUKAMIN_XGETTEXT xgettext REQUIRED)
find_program(PORUKAMIN_MSGFMT msgfmt REQUIRED)

set(PORUKAMIN_PO_DIR ${PROJECT_SOURCE_DIR}/po)
file(STRINGS ${PORUKAMIN_PO_DIR}/LINGUAS PORUKAMIN_LANGUAGES REGEX "^[^#]")
file(STRINGS ${PORUKAMIN_PO_DIR}/POTFILES potfiles REGEX "^[^#]")
set(PORUKAMIN_LOCALE_DIR ${CMAKE_BINARY_DIR}/share/locale)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PORUKAMIN_PO_DIR}/LINGUAS ${PORUKAMIN_PO_DIR}/POTFILES)

# The template as the sources make it now. A source text missing from the
# tree's template, or one that is no longer in the sources, stops the build:
# `cmake --build <dir> --target porukamin_update_pot` writes it anew.
set(template ${CMAKE_BINARY_DIR}/po/porukamin.pot)
set(sources)
foreach(file IN LISTS potfiles)
  list(APPEND sources ${PROJECT_SOURCE_DIR}/${file})
endforeach()
set(xgettext_call ${PORUKAMIN_XGETTEXT} --from-code=UTF-8 --language=C++
  --keyword= --keyword=N_ --add-comments=TRANSLATORS: --add-location=file --sort-by-file
  --package-name=porukamin --package-version=${PROJECT_VERSION}
  --msgid-bugs-address=https://github.com/porukamin/porukamin/issues
  --directory=${PROJECT_SOURCE_DIR} ${potfiles})
add_custom_command(OUTPUT ${template}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/po
  COMMAND ${xgettext_call} --output=${template}
  COMMAND ${CMAKE_COMMAND} -DMADE=${template} -DKEPT=${PORUKAMIN_PO_DIR}/porukamin.pot
          -P ${PROJECT_SOURCE_DIR}/cmake/compare_template.cmake
  DEPENDS ${sources} ${PORUKAMIN_PO_DIR}/porukamin.pot ${PROJECT_SOURCE_DIR}/cmake/compare_template.cmake
  COMMENT "Checking po/porukamin.pot against the sources"
  VERBATIM)
add_custom_target(porukamin_update_pot
  COMMAND ${xgettext_call} --output=${PORUKAMIN_PO_DIR}/porukamin.pot
  COMMAND ${CMAKE_COMMAND} -DPOT=${PORUKAMIN_PO_DIR}/porukamin.pot
          -P ${PROJECT_SOURCE_DIR}/cmake/compare_template.cmake
  COMMENT "Writing po/porukamin.pot from the sources"
  VERBATIM)

set(compiled)
foreach(language IN LISTS PORUKAMIN_LANGUAGES)
  set(mo ${PORUKAMIN_LOCALE_DIR}/${language}/LC_MESSAGES/porukamin.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PORUKAMIN_LOCALE_DIR}/${language}/LC_MESSAGES
    COMMAND ${PORUKAMIN_MSGFMT} --check --output-file=${mo} ${PORUKAMIN_PO_DIR}/${language}.po
    DEPENDS ${PORUKAMIN_PO_DIR}/${language}.po ${template}
    COMMENT "Compiling the ${language} catalog"
    VERBATIM)
  list(APPEND compiled ${mo})
endforeach()
add_custom_target(porukamin_catalogs ALL DEPENDS ${template} ${compiled})

# The catalogs inside a program (the Windows program, the page): their bytes
# in a generated source, found by language.
set(builtin_data ${CMAKE_BINARY_DIR}/generated/builtin_catalog_data.h)
add_custom_command(OUTPUT ${builtin_data}
  COMMAND ${CMAKE_COMMAND} -DOUT=${builtin_data} -DDIR=${PORUKAMIN_LOCALE_DIR}
          "-DLANGUAGES=${PORUKAMIN_LANGUAGES}"
          -P ${PROJECT_SOURCE_DIR}/cmake/embed_catalogs.cmake
  DEPENDS ${compiled} ${PROJECT_SOURCE_DIR}/cmake/embed_catalogs.cmake
  COMMENT "Carrying the catalogs in the program"
  VERBATIM)
add_library(porukamin_builtin_catalogs STATIC
  ${PROJECT_SOURCE_DIR}/src/shared/builtin_catalogs.cpp
  ${PROJECT_SOURCE_DIR}/src/shared/builtin_catalogs.h
  ${builtin_data})
target_include_directories(porukamin_builtin_catalogs PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(porukamin_builtin_catalogs PUBLIC porukamin_shared)
