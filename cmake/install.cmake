# What `cmake --install` puts in place, below the prefix (/usr in the Debian
# package):
#
#   bin/pellomire-check, bin/pellomire-make-medium, bin/pellomire-skin
#   lib/pellomire/pellomire          the menu that the medium maker puts on a medium
#   lib/pellomire/scripts/           the medium maker and what it runs, in the
#                                    source tree's layout, with the launcher
#   share/pellomire/skin/            pellomire-skin, its drawing module and the
#                                    window's control rectangles it reads
#   share/man/man1/                  a manual page for each command
#   share/doc/pellomire/             the README and the copyright notice
#
# The commands in bin/ for the medium maker and the skin are links to their
# files in lib/ and share/, which find what they use beside themselves.
include(GNUInstallDirs)

# A private folder of programs: lib/, not the multiarch library folder.
set(PELLOMIRE_INSTALL_LIB lib/pellomire)
set(PELLOMIRE_INSTALL_SKIN ${CMAKE_INSTALL_DATADIR}/pellomire/skin)
set(PELLOMIRE_CONFIGURED ${CMAKE_BINARY_DIR}/configured)

install(TARGETS pellomire-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS pellomire RUNTIME DESTINATION ${PELLOMIRE_INSTALL_LIB})

# The scripts, with the version written in.
configure_file(scripts/make-medium ${PELLOMIRE_CONFIGURED}/make-medium @ONLY)
configure_file(tools/skin/pellomire-skin ${PELLOMIRE_CONFIGURED}/pellomire-skin @ONLY)
install(PROGRAMS ${PELLOMIRE_CONFIGURED}/make-medium scripts/stage-medium
        DESTINATION ${PELLOMIRE_INSTALL_LIB}/scripts)
install(FILES scripts/lib/bundle.sh scripts/lib/deps.sh DESTINATION ${PELLOMIRE_INSTALL_LIB}/scripts/lib)
install(PROGRAMS scripts/launcher/autorun.sh DESTINATION ${PELLOMIRE_INSTALL_LIB}/scripts/launcher)
install(PROGRAMS ${PELLOMIRE_CONFIGURED}/pellomire-skin DESTINATION ${PELLOMIRE_INSTALL_SKIN})
install(FILES tools/skin/generate.py ${PELLOMIRE_DESIGN_RECTANGLES} DESTINATION ${PELLOMIRE_INSTALL_SKIN})

# The commands' links, relative so that the tree can be unpacked anywhere.
file(RELATIVE_PATH lib_from_bin /${CMAKE_INSTALL_BINDIR} /${PELLOMIRE_INSTALL_LIB})
file(RELATIVE_PATH skin_from_bin /${CMAKE_INSTALL_BINDIR} /${PELLOMIRE_INSTALL_SKIN})
foreach(link IN ITEMS "pellomire-make-medium|${lib_from_bin}/scripts/make-medium"
                      "pellomire-skin|${skin_from_bin}/pellomire-skin")
    string(REPLACE "|" ";" link "${link}")
    list(GET link 0 name)
    list(GET link 1 target)
    file(MAKE_DIRECTORY ${PELLOMIRE_CONFIGURED}/bin)
    file(CREATE_LINK ${target} ${PELLOMIRE_CONFIGURED}/bin/${name} SYMBOLIC)
    install(FILES ${PELLOMIRE_CONFIGURED}/bin/${name} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# The manual pages, with the version, compressed as Debian keeps them.
set(PELLOMIRE_MAN_PAGES)
foreach(page IN ITEMS pellomire pellomire-check pellomire-make-medium pellomire-skin)
    configure_file(man/${page}.1.in ${PELLOMIRE_CONFIGURED}/${page}.1 @ONLY)
    add_custom_command(
        OUTPUT ${PELLOMIRE_CONFIGURED}/${page}.1.gz
        COMMAND gzip -9 -n -k -f ${PELLOMIRE_CONFIGURED}/${page}.1
        DEPENDS ${PELLOMIRE_CONFIGURED}/${page}.1
        VERBATIM)
    list(APPEND PELLOMIRE_MAN_PAGES ${PELLOMIRE_CONFIGURED}/${page}.1.gz)
endforeach()
add_custom_target(pellomire_man_pages ALL DEPENDS ${PELLOMIRE_MAN_PAGES})
install(FILES ${PELLOMIRE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/pellomire)
