// The message box: the system's own, modal.
#include "platform/win32/win32_platform.h"

namespace dravelo::win32 {

BoxResult Win32Platform::message_box(SystemWindow owner, const char* text, const char* caption,
                                     std::uint32_t style) {
    // A quit posted while the box is open ends its loop, which posts the quit again for ours.
    const int result = MessageBoxA(hwnd_of(owner), text != nullptr ? text : "",
                                   caption != nullptr ? caption : "", style);
    return static_cast<BoxResult>(result); // IDOK ... IDNO, or 0 when no box could be shown
}

} // namespace dravelo::win32
