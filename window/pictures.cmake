# Draws the window's pictures at build time with tools/skin/generate.py, each at the
# design's size and at twice it (NAME@2x).
#
# The buttons, frames and pictures take their places from the controls' pixel
# rectangles in PELLOMIRE_DESIGN_RECTANGLES, a file that a custom command of
# the including directory writes (pellomire-design).
#
# Include this from the CMakeLists.txt whose targets compile the pictures in:
# the generated files land in ${CMAKE_CURRENT_BINARY_DIR}/pictures, and
# PELLOMIRE_PICTURE_FILES lists them. Each file carries its resource alias,
# its name without the extension, so that
#   qt_add_resources(<target> pictures PREFIX "/pictures" FILES ${PELLOMIRE_PICTURE_FILES})
# makes them :/pictures/background, :/pictures/background@2x and so on.

set(PELLOMIRE_PICTURES_DIR "${CMAKE_CURRENT_BINARY_DIR}/pictures")

set(PELLOMIRE_PICTURE_FILES)
foreach(picture IN ITEMS background.jpg icon.ico help-text-background.jpg button-help-close.bmp
                         help-background.jpg about.bmp button-quit.bmp button-about.bmp
                         button-run.bmp button-info.bmp button-help.bmp button-minimise.bmp
                         button-close.bmp)
    get_filename_component(name "${picture}" NAME_WE)
    get_filename_component(suffix "${picture}" EXT)
    foreach(density IN ITEMS "" "@2x")
        set(file "${PELLOMIRE_PICTURES_DIR}/${name}${density}${suffix}")
        set_source_files_properties("${file}" PROPERTIES GENERATED TRUE QT_RESOURCE_ALIAS "${name}${density}")
        list(APPEND PELLOMIRE_PICTURE_FILES "${file}")
    endforeach()
endforeach()

add_custom_command(
    OUTPUT ${PELLOMIRE_PICTURE_FILES}
    COMMAND "${SYSTEM_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/skin/generate.py"
            "${PELLOMIRE_DESIGN_RECTANGLES}" "${PELLOMIRE_PICTURES_DIR}" --version "${PROJECT_VERSION}"
    DEPENDS "${CMAKE_SOURCE_DIR}/tools/skin/generate.py" "${PELLOMIRE_DESIGN_RECTANGLES}"
    COMMENT "Drawing the window's pictures"
    VERBATIM)
