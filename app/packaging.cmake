# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in the build folder makes kestrune_<version>_<arch>.deb of
# what `cmake --install` installs.  The library dependencies are read off
# the program by dpkg-shlibdeps (Qt's X11 plugin comes with libqt6gui6); the
# fonts are named, since nothing the program links pulls them in.
set(CPACK_PACKAGE_NAME "kestrune")
set(CPACK_PACKAGE_VENDOR "Kestrune")
set(CPACK_PACKAGE_CONTACT "Kestrune maintainers <kestrune@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Work-order list with QR codes for the screen")
set(CPACK_PACKAGE_DESCRIPTION "Collects work-order numbers into a list, copies the list to \
the clipboard in one of four layouts, and shows clipboard text as a QR code for a phone to scan.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY "kestrune")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts, Qt's Chinese texts and the board's ODBC driver are used at run time
# without being linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n, tdsodbc")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/postinst)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
include(CPack)
