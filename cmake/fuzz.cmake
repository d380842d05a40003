# Hardening builds and checks.
#
#   -DPELLOMIRE_SANITIZE=ON  every target is built with AddressSanitizer and
#                            UndefinedBehaviorSanitizer (any undefined behaviour
#                            ends the program); scripts/test runs the whole suite
#                            so in build-asan/.
#   -DPELLOMIRE_FUZZ=ON      with clang++: the libFuzzer target autorun_fuzzer of
#                            the configuration reader and the text loaders, and
#                            the same sanitizers everywhere (scripts/fuzz).
#
# Every other build gets autorun_fuzzer_replay (fuzz/CMakeLists.txt), which
# runs the fuzz target on the seed corpus as an ordinary test (fuzz_seeds), and
# the start-up under Valgrind's memcheck (e2e_valgrind); both tests are
# declared in tests/CMakeLists.txt.

option(PELLOMIRE_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(PELLOMIRE_FUZZ "Build the libFuzzer target autorun_fuzzer (needs clang++)" OFF)

if(PELLOMIRE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "PELLOMIRE_FUZZ needs clang++ (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    set(PELLOMIRE_SANITIZE ON)
endif()

# float-cast-overflow is not part of g++'s "undefined" group: the program
# converts many floating-point values to 16-bit integers.
set(PELLOMIRE_SANITIZER_FLAGS
    -fsanitize=address,undefined,float-cast-overflow
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

# The sanitizers' runtimes are linked into each program (clang does so anyway),
# so that a sanitized program still runs where only its own libraries are
# bundled, as on a self-contained medium.
set(PELLOMIRE_SANITIZER_LINK_FLAGS ${PELLOMIRE_SANITIZER_FLAGS})
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND PELLOMIRE_SANITIZER_LINK_FLAGS -static-libasan -static-libubsan)
endif()

# Every target of the directory and of the directories below it.
function(pellomire_collect_targets out directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        pellomire_collect_targets(below ${subdirectory})
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Puts the sanitizers on every target that compiles code; executables also get
# the sanitizers' default options and suppressions compiled in, so that a test
# run by hand behaves as under ctest.
function(pellomire_sanitize_all_targets)
    set(compile_flags ${PELLOMIRE_SANITIZER_FLAGS})
    if(PELLOMIRE_FUZZ)
        list(APPEND compile_flags -fsanitize=fuzzer-no-link)
    endif()
    pellomire_collect_targets(targets ${CMAKE_SOURCE_DIR})
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
            target_compile_options(${target} PRIVATE ${compile_flags})
        endif()
        if(type MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
            target_link_options(${target} PRIVATE ${PELLOMIRE_SANITIZER_LINK_FLAGS})
        endif()
        if(type STREQUAL "EXECUTABLE")
            target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/sanitizer_defaults.cpp)
        endif()
    endforeach()
endfunction()

if(PELLOMIRE_SANITIZE)
    # At the end of the top directory, so that targets defined after this file
    # (benchmarks) get the sanitizers too: they link the sanitized libraries.
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pellomire_sanitize_all_targets)
endif()
