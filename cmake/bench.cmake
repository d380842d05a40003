# The benchmarks' programs (run by scripts/bench, never by the tests): the bare
# Qt program that is the baseline of the start-up figures, and the probe that
# measures a window program from outside through the X server. Neither is built
# by default: `cmake --build build --target pellomire_bench`.

find_path(BENCH_XCB_INCLUDE_DIR xcb/damage.h)
find_library(BENCH_XCB_LIBRARY xcb)
find_library(BENCH_XCB_DAMAGE_LIBRARY xcb-damage)
find_library(BENCH_XCB_XTEST_LIBRARY xcb-xtest)

if(NOT BENCH_XCB_INCLUDE_DIR OR NOT BENCH_XCB_LIBRARY OR NOT BENCH_XCB_DAMAGE_LIBRARY OR NOT BENCH_XCB_XTEST_LIBRARY)
    message(STATUS "Benchmarks: xcb with its damage and xtest libraries not found; scripts/bench installs them")
    return()
endif()

set(BENCH_OUTPUT_DIR ${CMAKE_BINARY_DIR}/bench)

# The baseline shows the main window's own background picture, which the
# window library's picture generator draws into its build folder.
get_target_property(BENCH_WINDOW_BINARY_DIR pellomire_window BINARY_DIR)
set(BENCH_PICTURE ${BENCH_WINDOW_BINARY_DIR}/pictures/background.jpg)
add_executable(pellomire-bench-bare EXCLUDE_FROM_ALL bench/bare_window.cpp)
target_link_libraries(pellomire-bench-bare PRIVATE Qt6::Widgets pellomire_warnings)
set_source_files_properties(${BENCH_PICTURE} PROPERTIES GENERATED TRUE QT_RESOURCE_ALIAS picture.jpg)
qt_add_resources(pellomire-bench-bare "bare" PREFIX "/bare" FILES ${BENCH_PICTURE})
add_dependencies(pellomire-bench-bare pellomire_window)

add_executable(pellomire-bench-probe EXCLUDE_FROM_ALL bench/probe.cpp)
target_include_directories(pellomire-bench-probe PRIVATE ${BENCH_XCB_INCLUDE_DIR})
target_link_libraries(pellomire-bench-probe PRIVATE pellomire_warnings
    ${BENCH_XCB_LIBRARY} ${BENCH_XCB_DAMAGE_LIBRARY} ${BENCH_XCB_XTEST_LIBRARY})

set_target_properties(pellomire-bench-bare pellomire-bench-probe PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${BENCH_OUTPUT_DIR})

add_custom_target(pellomire_bench DEPENDS pellomire pellomire-bench-bare pellomire-bench-probe)
