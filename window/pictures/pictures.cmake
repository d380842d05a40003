# Draws the window's pictures P1 to P13 at build time with generate.py.
#
# The buttons, frames and pictures take their places from the controls' pixel
# rectangles in PELLOMIRE_DESIGN_RECTANGLES, a file that a custom command of
# the including directory writes (pellomire-design).
#
# Include this from the CMakeLists.txt whose targets compile the pictures in:
# the generated files land in ${CMAKE_CURRENT_BINARY_DIR}/pictures, and
# PELLOMIRE_PICTURE_FILES lists them, P1 to P13 in order. Each file carries
# its resource alias (P1 ... P13, the name without its extension), so that
#   qt_add_resources(<target> pictures PREFIX "/pictures" FILES ${PELLOMIRE_PICTURE_FILES})
# makes them :/pictures/P1 ... :/pictures/P13.

set(PELLOMIRE_PICTURES_DIR "${CMAKE_CURRENT_BINARY_DIR}/pictures")

set(PELLOMIRE_PICTURE_FILES)
foreach(picture IN ITEMS P1.jpg P2.ico P3.jpg P4.bmp P5.jpg P6.bmp P7.bmp P8.bmp
                         P9.bmp P10.bmp P11.bmp P12.bmp P13.bmp)
    set(file "${PELLOMIRE_PICTURES_DIR}/${picture}")
    get_filename_component(alias "${picture}" NAME_WE)
    set_source_files_properties("${file}" PROPERTIES GENERATED TRUE QT_RESOURCE_ALIAS "${alias}")
    list(APPEND PELLOMIRE_PICTURE_FILES "${file}")
endforeach()

add_custom_command(
    OUTPUT ${PELLOMIRE_PICTURE_FILES}
    COMMAND "${SYSTEM_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/generate.py"
            "${PELLOMIRE_DESIGN_RECTANGLES}" "${PELLOMIRE_PICTURES_DIR}"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/generate.py" "${PELLOMIRE_DESIGN_RECTANGLES}"
    COMMENT "Drawing the window pictures P1 to P13"
    VERBATIM)
