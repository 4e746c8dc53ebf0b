# `cpack -G DEB` in the build folder: a Debian package of what `cmake --install` installs,
# its dependencies named by dpkg-shlibdeps from the binaries, plus what is loaded at run time.
set(CPACK_PACKAGE_NAME r101)
set(CPACK_PACKAGE_VENDOR "R101")
set(CPACK_PACKAGE_CONTACT "R101 developers <r101@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "R101 report plug-in: daily summary of carcass disqualifications")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plug-ins (xcb, offscreen) and the report's fonts are loaded, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
include(CPack)
