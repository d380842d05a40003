# The demo medium made self-contained (scripts/make-medium): the demo medium's
# tree with the program, the launcher and the bundled Qt libraries, in
# build/demo-medium-bundled; demo-medium-iso also writes its ISO image,
# build/pellomire-demo.iso. Not part of the default build: each run copies
# some 60 MB, and only a medium to hand out needs it.
set(PELLOMIRE_BUNDLED_MEDIUM ${CMAKE_BINARY_DIR}/demo-medium-bundled)
set(PELLOMIRE_MEDIUM_ISO ${CMAKE_BINARY_DIR}/pellomire-demo.iso)

add_custom_target(demo-medium
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-medium --binary $<TARGET_FILE:pellomire>
            ${CMAKE_SOURCE_DIR}/demo/medium ${PELLOMIRE_BUNDLED_MEDIUM}
    DEPENDS pellomire
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Making the self-contained demo medium in ${PELLOMIRE_BUNDLED_MEDIUM}"
    VERBATIM)

add_custom_target(demo-medium-iso
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-medium --binary $<TARGET_FILE:pellomire>
            --iso ${PELLOMIRE_MEDIUM_ISO}
            ${CMAKE_SOURCE_DIR}/demo/medium ${PELLOMIRE_BUNDLED_MEDIUM}
    DEPENDS pellomire
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Making the self-contained demo medium and its image ${PELLOMIRE_MEDIUM_ISO}"
    VERBATIM)
