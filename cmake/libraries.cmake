# The compiler warnings of every target of the project: pellomire_system and
# pellomire_forms link them PUBLIC, so each library and program that links the runtime builds
# with them; the benchmarks' programs, which do not, link them themselves.
add_library(pellomire_warnings INTERFACE)
target_compile_options(pellomire_warnings INTERFACE -Wall -Wextra)

# Every library, and every program with headers of its own, publishes only its
# own folder. Its include root in the build tree holds one symbolic link, named
# after the folder, to the folder in the source tree:
#
#   build/include-roots/pellomire_system/platform/system -> <source>/platform/system
#
# so that "platform/system/paths.h" is found by the targets that link
# pellomire_system, and by no other. A library's sources include a header of
# another library only when the library links it.
#
#   pellomire_include_root(<target> <folder>)
#
# <folder> is relative to the source tree ("platform/system", "tests/support"). A
# library publishes the root to whoever links it; a program keeps it to itself.
# A library links PUBLIC the libraries whose headers its own headers include,
# and PRIVATE those that only its sources include.
function(pellomire_include_root target folder)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    elseif(type STREQUAL "EXECUTABLE")
        target_include_directories(${target} PRIVATE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
