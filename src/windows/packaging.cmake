# The Windows packages, made by `cpack` in the build folder:
#
# - a portable .zip: one folder with porukamin.exe, its five cues, the
#   README and the licence; it runs where it is unpacked;
# - an installer (NSIS): a per-user install under
#   %LOCALAPPDATA%\Programs\ﾎﾟﾙｶﾐﾝ that needs no administrator, with a
#   Start-menu entry, an entry in the installed programs (HKCU only) and an
#   uninstaller that takes all of it away again.
#
# NSIS rather than an MSI from wixl: CPack has an NSIS generator and no
# wixl one, so one `cpack` makes both packages from the same install rules
# with no custom step; the installer is a single .exe a little larger than
# the .zip (about 0.1 MiB more); silent install and removal (/S) come with
# it; and a per-user install is one line (RequestExecutionLevel user),
# where a per-user MSI needs a component with an HKCU key path for every
# file and folder, written by hand for wixl, which reads only a part of WiX.
# What an MSI would do better: Windows Installer removes the package itself,
# while an NSIS uninstaller runs from a copy of itself in %TEMP% that it
# cannot remove (it stays there until the temporary folder is cleaned).
# The installer's script is the project's own (installer/NSIS.template.in):
# CPack's default one is made for an install under Program Files.

set(PORUKAMIN_WINDOWS_PUBLISHER "The Porukamin developers")

# What both packages hold, at the top of the program's folder.
install(TARGETS porukamin RUNTIME DESTINATION .)
foreach(cue k00 k01 k02 k03 k04)
  install(FILES ${PORUKAMIN_RUNTIME_DIR}/${cue}.wav DESTINATION .)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME porukamin)
set(CPACK_PACKAGE_VENDOR "${PORUKAMIN_WINDOWS_PUBLISHER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(package porukamin-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_FILE_NAME ${package})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The release program is linked without symbols already; stripping it again
# would only stamp it anew, so that each package held another file.
set(CPACK_STRIP_FILES OFF)

# The .zip: everything in one folder of the package's name (an archive's
# default: the top-level folder).
set(CPACK_ARCHIVE_FILE_NAME ${package})
set(CPACK_PORUKAMIN_SOURCE_DATE_EPOCH ${PORUKAMIN_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/installer/per_generator.cmake)

# The installer. The names the player sees come from the version record;
# the folder and the registry key have fixed names of their own.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/installer)
set(CPACK_NSIS_PACKAGE_NAME "${PORUKAMIN_RECORD_FileDescription}")
set(CPACK_NSIS_DISPLAY_NAME "${PORUKAMIN_RECORD_FileDescription}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${PORUKAMIN_RECORD_FileDescription}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Porukamin)
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_BINARY_DIR}/porukamin.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_BINARY_DIR}/porukamin.ico)
# The template's own values (CPack hands on only CPACK_ variables).
set(CPACK_PORUKAMIN_DISPLAY_VERSION "${PORUKAMIN_RECORD_ProductVersion}")
set(CPACK_PORUKAMIN_VERSION_MAJOR ${PORUKAMIN_RECORD_Major})
set(CPACK_PORUKAMIN_VERSION_MINOR ${PORUKAMIN_RECORD_Minor})
set(CPACK_PORUKAMIN_FILE_VERSION
    ${PORUKAMIN_RECORD_Major}.${PORUKAMIN_RECORD_Minor}.${PORUKAMIN_RECORD_Revision}.0)
set(CPACK_PORUKAMIN_COPYRIGHT "${PORUKAMIN_RECORD_LegalCopyright}")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
include(CPack)

# The packages' names, for the tests that install them.
set_property(GLOBAL PROPERTY PORUKAMIN_WINDOWS_PACKAGES
  ${package}.zip ${package}.exe)
