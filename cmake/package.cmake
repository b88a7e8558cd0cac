# Installation (cmake --install) and the Debian package (cpack -G DEB).
#
#   bin/nadr, bin/nadr-cli
#   share/nadr/help.html, share/nadr/main.gif    read by the reader (see shell/datafolder.h)
#   share/applications/nadr.desktop
#   share/icons/hicolor/NxN/apps/nadr.png
#   share/man/man1/nadr.1.gz, nadr-cli.1.gz
#
# Data sets are not part of the package: they live in the user's data folder.

include(GNUInstallDirs)

set(NADR_RES_DIR ${PROJECT_SOURCE_DIR}/res)
set(NADR_MAN_DIR ${CMAKE_BINARY_DIR}/man)

install(TARGETS nadr-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# nadr-cli.1 from the program's own --help texts.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  add_custom_command(OUTPUT ${NADR_MAN_DIR}/nadr-cli.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NADR_MAN_DIR}
    COMMAND ${PROJECT_SOURCE_DIR}/tools/make-manpage.sh $<TARGET_FILE:nadr-cli> ${NADR_MAN_DIR}/nadr-cli.1.gz
    DEPENDS nadr-cli ${PROJECT_SOURCE_DIR}/tools/make-manpage.sh
    VERBATIM)
  add_custom_target(nadr-cli-man ALL DEPENDS ${NADR_MAN_DIR}/nadr-cli.1.gz)
  install(FILES ${NADR_MAN_DIR}/nadr-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found: the package will lack the manual page of nadr-cli (tools/install-deps.sh installs it)")
endif()

if(NADR_GUI)
  install(TARGETS nadr RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${NADR_RES_DIR}/help.html ${NADR_RES_DIR}/main.gif DESTINATION ${CMAKE_INSTALL_DATADIR}/nadr)
  install(FILES ${NADR_RES_DIR}/nadr.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(DIRECTORY ${NADR_RES_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  configure_file(${NADR_RES_DIR}/nadr.1 ${NADR_MAN_DIR}/nadr.1 @ONLY)
  add_custom_command(OUTPUT ${NADR_MAN_DIR}/nadr.1.gz
    COMMAND gzip -n -9 -f -k ${NADR_MAN_DIR}/nadr.1
    DEPENDS ${NADR_MAN_DIR}/nadr.1
    VERBATIM)
  add_custom_target(nadr-man ALL DEPENDS ${NADR_MAN_DIR}/nadr.1.gz)
  install(FILES ${NADR_MAN_DIR}/nadr.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME nadr)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader and full-text search for a classical Chinese corpus")
set(CPACK_PACKAGE_CONTACT "nadr developers <nadr@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# CPack puts the summary on the Description line and this text under it,
# indenting every line by one space itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A desktop reader (nadr) and a command-line tool (nadr-cli) for a large
classical Chinese corpus divided into categories, books, volumes and pages.
Keywords with wildcards and variant characters, hits marked on the page,
browsing by contents, concordances. nadr-cli builds data sets from corpus
trees, plain-text files and Kanseki Repository texts, checks and searches
them.")
# The shared libraries come from dpkg-shlibdeps; what is loaded by other means
# is named here: the web engine's helper process, the window-system plugins,
# the fonts of the page and the character database.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(NADR_RUNTIME_DEPENDS "fonts-noto-cjk, fonts-hanazono, unicode-data")
if(NADR_GUI)
  string(PREPEND NADR_RUNTIME_DEPENDS "libqt6webenginecore6-bin, qt6-qpa-plugins, ")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${NADR_RUNTIME_DEPENDS})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
