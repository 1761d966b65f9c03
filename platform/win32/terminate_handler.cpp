// std::terminate in a GUI program: libstdc++'s default handler writes the exception's demangled
// type to a console this program does not have, and its demangler alone is a quarter of the
// executable. Linked into the program itself, this definition stands in for the library's.
#include <cstdlib>

namespace __gnu_cxx {

[[noreturn]] void __verbose_terminate_handler() {
    std::abort();
}

} // namespace __gnu_cxx
