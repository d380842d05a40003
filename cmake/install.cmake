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
#   share/man/man5/                  the [Pellomire] section of autorun.inf
#   share/doc/pellomire/             the installed README (packaging/README.installed.md),
#                                    the copyright notice, the changelog
#   share/doc/pellomire/examples/medium/
#                                    the demo medium, without its launcher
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

# The manual pages, with the version, compressed as Debian keeps them, each in
# the folder of its section (the name's last part).
set(PELLOMIRE_MAN_PAGES)
foreach(page IN ITEMS pellomire.1 pellomire-check.1 pellomire-make-medium.1 pellomire-skin.1
                      pellomire-autorun.inf.5)
    string(REGEX REPLACE ".*\\." "" section ${page})
    configure_file(man/${page}.in ${PELLOMIRE_CONFIGURED}/${page} @ONLY)
    add_custom_command(
        OUTPUT ${PELLOMIRE_CONFIGURED}/${page}.gz
        COMMAND gzip -9 -n -k -f ${PELLOMIRE_CONFIGURED}/${page}
        DEPENDS ${PELLOMIRE_CONFIGURED}/${page}
        VERBATIM)
    list(APPEND PELLOMIRE_MAN_PAGES ${PELLOMIRE_CONFIGURED}/${page}.gz)
    install(FILES ${PELLOMIRE_CONFIGURED}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(pellomire_man_pages ALL DEPENDS ${PELLOMIRE_MAN_PAGES})

# The README for the installed commands; the source tree's README.md is the
# developers' one.
set(PELLOMIRE_INSTALL_DOC ${CMAKE_INSTALL_DATAROOTDIR}/doc/pellomire)
install(FILES packaging/README.installed.md DESTINATION ${PELLOMIRE_INSTALL_DOC} RENAME README.md)
install(FILES packaging/copyright DESTINATION ${PELLOMIRE_INSTALL_DOC})

# The example medium: the demo medium without its launcher, a link into the
# source tree that pellomire-make-medium replaces with the installed one. Its
# scripts (the files that start with #!) stay executable, as Debian allows in
# a package's examples, so that a copy runs as it stands.
set(example_source ${CMAKE_CURRENT_SOURCE_DIR}/demo/medium)
file(GLOB_RECURSE example_files CONFIGURE_DEPENDS RELATIVE ${example_source} ${example_source}/*)
list(REMOVE_ITEM example_files autorun.sh)
foreach(file IN LISTS example_files)
    file(READ ${example_source}/${file} start LIMIT 2 HEX)
    if(start STREQUAL "2321")
        set(kind PROGRAMS)
    else()
        set(kind FILES)
    endif()
    get_filename_component(folder ${file} DIRECTORY)
    install(${kind} ${example_source}/${file} DESTINATION ${PELLOMIRE_INSTALL_DOC}/examples/medium/${folder})
endforeach()
