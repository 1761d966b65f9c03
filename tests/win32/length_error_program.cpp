// A program built as dravelo.exe is, without exceptions and with its C++ runtime parts
// (platform/win32/cxx_runtime.cpp), on the same core and backend, that asks the standard library
// for more than it can serve as it starts: a vector of more elements than it can hold. The
// library reports that through its throwing helper, std::__throw_length_error.
//
//   dravelo_length_error
#include "app/runtime.h"
#include "platform/win32/win32_platform.h"

#include <cstddef>
#include <vector>
#include <windows.h>

namespace {

// Volatile, so that the compiler cannot see that the request is too large.
volatile std::size_t g_more = 1;

int ask_too_much() {
    std::vector<char> bytes;
    bytes.reserve(bytes.max_size() + g_more);
    return 0;
}

} // namespace

// The parameters are named as <winbase.h> declares them.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*lpCmdLine*/,
                   int /*nShowCmd*/) {
    dravelo::win32::Win32Platform platform(hInstance);
    return dravelo::run_program(platform, ask_too_much);
}
