# pellomire-check: the author's check of a medium, with the menu's own start-up.
add_library(pellomire_check STATIC app/medium_check.cpp)
target_link_libraries(pellomire_check PUBLIC pellomire_app)

add_executable(pellomire-check app/check_main.cpp)
target_link_libraries(pellomire-check PRIVATE pellomire_check)
set_target_properties(pellomire-check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The test calls the check in its own process, and runs the program for its
# exit status and its preview. pellomire_test comes from tests/, included before.
pellomire_test(medium_check_test ${CMAKE_SOURCE_DIR}/tests/medium_check_test.cpp)
target_link_libraries(medium_check_test PRIVATE pellomire_check)
target_compile_definitions(medium_check_test PRIVATE PELLOMIRE_CHECK_BINARY="$<TARGET_FILE:pellomire-check>")
add_dependencies(medium_check_test pellomire-check)
