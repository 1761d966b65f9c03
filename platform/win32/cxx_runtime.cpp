// Parts of the C++ runtime that dravelo.exe defines itself. Linked into the program, each stands
// in for the library's own, which would bring in more than the program uses.
#include <cstdlib>

// std::terminate in a GUI program: libstdc++'s default handler writes the exception's demangled
// type to a console this program does not have, and its demangler alone is a quarter of the
// executable.
namespace __gnu_cxx {

[[noreturn]] void __verbose_terminate_handler() {
    std::abort();
}

} // namespace __gnu_cxx

// How the standard library's templates report a length, a position or a conversion they cannot
// serve: libstdc++ throws the standard exception from these, even in code compiled without
// exceptions. The program catches none, so each throw would end in std::terminate, and so in
// std::abort; here they call it at once, and the exception classes, their strings and the unwinder
// stay out. All of those that libstdc++ keeps in one object, so that none of its own comes back
// beside these.
// NOLINTBEGIN(cert-dcl58-cpp): these are libstdc++'s hooks, meant for no-exception programs
namespace std {

[[noreturn]] void __throw_bad_exception() {
    std::abort();
}
[[noreturn]] void __throw_bad_alloc() {
    std::abort();
}
[[noreturn]] void __throw_bad_array_new_length() {
    std::abort();
}
[[noreturn]] void __throw_bad_cast() {
    std::abort();
}
[[noreturn]] void __throw_bad_typeid() {
    std::abort();
}
[[noreturn]] void __throw_logic_error(const char* /*what*/) {
    std::abort();
}
[[noreturn]] void __throw_domain_error(const char* /*what*/) {
    std::abort();
}
[[noreturn]] void __throw_invalid_argument(const char* /*what*/) {
    std::abort();
}
[[noreturn]] void __throw_length_error(const char* /*what*/) {
    std::abort();
}
[[noreturn]] void __throw_out_of_range(const char* /*what*/) {
    std::abort();
}
// NOLINTNEXTLINE(cert-dcl50-cpp): variadic as the library declares it
[[noreturn]] void __throw_out_of_range_fmt(const char* /*format*/, ...) {
    std::abort();
}
[[noreturn]] void __throw_runtime_error(const char* /*what*/) {
    std::abort();
}
[[noreturn]] void __throw_range_error(const char* /*what*/) {
    std::abort();
}
[[noreturn]] void __throw_overflow_error(const char* /*what*/) {
    std::abort();
}
[[noreturn]] void __throw_underflow_error(const char* /*what*/) {
    std::abort();
}

} // namespace std
// NOLINTEND(cert-dcl58-cpp)
