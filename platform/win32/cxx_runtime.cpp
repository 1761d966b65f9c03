// Parts of the C++ runtime that dravelo.exe defines itself. Linked into the program, each stands
// in for the library's own, which would bring in more than the program uses.
#include "values/fatal.h"

#include <cstdlib>

// std::terminate in a GUI program: libstdc++'s default handler writes the exception's demangled
// type to a console this program does not have, and its demangler alone is a quarter of the
// executable.
namespace __gnu_cxx {

// NOLINTNEXTLINE(misc-use-internal-linkage): it replaces the library's, so the linker must see it
[[noreturn]] void __verbose_terminate_handler() {
    std::abort();
}

} // namespace __gnu_cxx

// How the standard library's templates report a length, a position or a conversion they cannot
// serve: libstdc++ throws the standard exception from these, even in code compiled without
// exceptions. The program is built without exceptions (docs/internals.md says why), so here each
// one ends the program the one way every failure it cannot recover from does: the core's fatal
// error, its box with the library's own words, and exit code -1. All of those that libstdc++ keeps
// in one object, so that none of its own, and nothing they bring, comes back beside these.
// These are libstdc++'s hooks, meant for programs without exceptions: they live in std and have
// external linkage, or the library's own would be linked.
// NOLINTBEGIN(cert-dcl58-cpp,bugprone-std-namespace-modification,misc-use-internal-linkage)
namespace std {

[[noreturn]] void __throw_bad_exception() {
    dravelo::fatal_error("std::bad_exception");
}
[[noreturn]] void __throw_bad_alloc() {
    dravelo::fatal_error("std::bad_alloc");
}
[[noreturn]] void __throw_bad_array_new_length() {
    dravelo::fatal_error("std::bad_array_new_length");
}
[[noreturn]] void __throw_bad_cast() {
    dravelo::fatal_error("std::bad_cast");
}
[[noreturn]] void __throw_bad_typeid() {
    dravelo::fatal_error("std::bad_typeid");
}
[[noreturn]] void __throw_logic_error(const char* what) {
    dravelo::fatal_error(what);
}
[[noreturn]] void __throw_domain_error(const char* what) {
    dravelo::fatal_error(what);
}
[[noreturn]] void __throw_invalid_argument(const char* what) {
    dravelo::fatal_error(what);
}
[[noreturn]] void __throw_length_error(const char* what) {
    dravelo::fatal_error(what);
}
[[noreturn]] void __throw_out_of_range(const char* what) {
    dravelo::fatal_error(what);
}
// NOLINTNEXTLINE(cert-dcl50-cpp,modernize-avoid-variadic-functions): as the library declares it
[[noreturn]] void __throw_out_of_range_fmt(const char* format, ...) {
    dravelo::fatal_error(format); // unformatted: what it names is enough to find the fault
}
[[noreturn]] void __throw_runtime_error(const char* what) {
    dravelo::fatal_error(what);
}
[[noreturn]] void __throw_range_error(const char* what) {
    dravelo::fatal_error(what);
}
[[noreturn]] void __throw_overflow_error(const char* what) {
    dravelo::fatal_error(what);
}
[[noreturn]] void __throw_underflow_error(const char* what) {
    dravelo::fatal_error(what);
}

} // namespace std
// NOLINTEND(cert-dcl58-cpp,bugprone-std-namespace-modification,misc-use-internal-linkage)
