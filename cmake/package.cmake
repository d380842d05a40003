# The Debian package, made by CPack's DEB generator from the install rules
# (cmake/install.cmake); scripts/package runs it. The version is the project's,
# the shared libraries the programs need are found with dpkg-shlibdeps, and the
# packages the scripts run are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellomire)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Pellomire authors <pellomire@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "start-up menu for software media")
# CPack writes the summary as the first line of the description, then this
# text with its lines indented and its empty line as a " ." line.
set(CPACK_PACKAGE_DESCRIPTION "Pellomire is the menu that runs from the root of a CD, DVD or USB stick and
lists the programs on it; a click on a title starts that program.

This package holds the author's commands: pellomire-make-medium makes a
self-contained medium with the menu and the Qt libraries it needs,
pellomire-check checks a medium before it is burnt, and pellomire-skin draws
a medium's own window pictures.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The medium maker: readelf, objdump and strip, the image writer, the Qt
# plugins it bundles (the X11 platform and image formats come with Qt's GUI
# library, Wayland's with qt6-wayland); the skin: Python with Pillow and the
# Liberation fonts it draws with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "binutils, xorriso, xz-utils, qt6-wayland, python3, python3-pil, fonts-liberation")
# xdg-open, with which the menu opens a document and pellomire-check finds
# whether it will open: recommended, not required, since making, checking and
# skinning a medium of programs work without it and a build machine that
# only makes media may do without a desktop's tools; apt installs it by
# default.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

# The changelog, which Debian keeps compressed beside the copyright notice.
configure_file(packaging/changelog.in ${PELLOMIRE_CONFIGURED}/changelog @ONLY)
add_custom_command(
    OUTPUT ${PELLOMIRE_CONFIGURED}/changelog.gz
    COMMAND gzip -9 -n -k -f ${PELLOMIRE_CONFIGURED}/changelog
    DEPENDS ${PELLOMIRE_CONFIGURED}/changelog
    VERBATIM)
add_custom_target(pellomire_changelog ALL DEPENDS ${PELLOMIRE_CONFIGURED}/changelog.gz)
install(FILES ${PELLOMIRE_CONFIGURED}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/pellomire)

include(CPack)
