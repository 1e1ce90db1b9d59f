# Installation and the Debian package: `cmake --install build` and `cpack -G DEB` in build/.
include(GNUInstallDirs)

install(TARGETS corvane corvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/corvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The page Help Topics opens.
install(FILES docs/help.html DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane)
# The compiled translations; the program looks for them beside its binary in ../share.
install(FILES ${CORVANE_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/corvane/translations)

# The menu icon goes under the hicolor theme's folder of its own pixel size, read from the PNG
# header (the width is the big-endian word at offset 16).
set(CORVANE_ICON ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/corvane.png)
set(CORVANE_ICON_SIZE 256)
if(EXISTS ${CORVANE_ICON})
  file(READ ${CORVANE_ICON} CORVANE_ICON_WIDTH OFFSET 16 LIMIT 4 HEX)
  math(EXPR CORVANE_ICON_SIZE "0x${CORVANE_ICON_WIDTH}")
endif()
install(FILES ${CORVANE_ICON}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${CORVANE_ICON_SIZE}x${CORVANE_ICON_SIZE}/apps)

# Manual pages are installed compressed, as Debian keeps them.
find_program(CORVANE_GZIP gzip REQUIRED)
foreach(page corvane corvane-cli)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${page}.1.gz
                     COMMAND ${CORVANE_GZIP} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/docs/${page}.1
                             > ${CMAKE_CURRENT_BINARY_DIR}/${page}.1.gz
                     DEPENDS docs/${page}.1
                     VERBATIM)
  list(APPEND CORVANE_MANUALS ${CMAKE_CURRENT_BINARY_DIR}/${page}.1.gz)
endforeach()
add_custom_target(corvane_manual ALL DEPENDS ${CORVANE_MANUALS})
install(FILES ${CORVANE_MANUALS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# What software centres read about the program.
install(FILES resources/io.github.corvane.Corvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The remote capture server as a service, one instance per adapter. The unit names the installed
# binary, so it is written at install time, when the prefix (also a package's /usr) is known.
set(CORVANE_UNIT ${CMAKE_CURRENT_BINARY_DIR}/corvane-serve@.service)
install(CODE "
  set(CORVANE_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/packaging/corvane-serve@.service.in\" \"${CORVANE_UNIT}\" @ONLY)
")
install(FILES ${CORVANE_UNIT} DESTINATION lib/systemd/system)

# The package's own documents: its copyright and its change log.
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
                   COMMAND ${CORVANE_GZIP} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog
                           > ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
                   DEPENDS packaging/changelog
                   VERBATIM)
add_custom_target(corvane_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane)

set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_CONTACT "Corvane developers <corvane@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "network monitor for one Linux workstation")
set(CPACK_PACKAGE_DESCRIPTION
    "Corvane captures frames from a network adapter, lists and decodes them,\n\
and runs a small rule language that decides what is listed, logged and\n\
counted. It comes as a desktop program (corvane) and a headless one\n\
(corvane-cli), with a service unit for its remote capture server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies are read off the binaries by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its platform plugins (X11, Wayland) at run time, so no binary names their package.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# setcap gives a binary limited to the corvane group its capture capabilities (postinst).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libcap2-bin)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/packaging/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)

add_test(NAME Packaging.InstallPutsEveryPieceInPlace
         COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DOUT=${CMAKE_BINARY_DIR}/install-check
                 -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/check_install.cmake)
