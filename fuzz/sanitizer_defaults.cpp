// Compiled into every program of a sanitizer build (cmake/fuzz.cmake): the
// sanitizers' default options, so that a test run by hand stops at the first
// report just as under ctest and scripts/fuzz. Options in ASAN_OPTIONS,
// UBSAN_OPTIONS and LSAN_OPTIONS still take precedence.

#define PELLOMIRE_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used)) const char*

// intercept_tls_get_addr=0: the runtimes of g++ 12 and clang 14 take some blocks
// of thread-local storage of a newer C library for another layout, and the
// leak check at the end of the program then crashes now and then ("Tracer
// caught signal 11") with Qt's threads.
PELLOMIRE_SANITIZER_HOOK __asan_default_options() {
    return "detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:"
           "intercept_tls_get_addr=0";
}

PELLOMIRE_SANITIZER_HOOK __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Leaks that are not the program's own: blocks allocated inside these system
// libraries (a frame of the library's own in the allocation's stack), never a
// stack through the program's code alone. The same libraries' blocks are
// suppressed for memcheck in tests/valgrind/qt.supp.
//  - fontconfig: the font patterns that Qt's font database caches when a text
//    needs a font it has not looked up yet; they live until the process ends.
//  - libdbus: the read buffer of a session bus connection it could not make
//    (no session bus, and none it could launch).
PELLOMIRE_SANITIZER_HOOK __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
