// The message box: the system's own, modal.
#include "platform/classic_window.h"
#include "platform/win32/win32_platform.h"

#include <array>
#include <cstring>

namespace dravelo::win32 {
namespace {

// A text of the core in UTF-16, on the stack while it fits: the core's fatal error shows its box
// this way when memory is exhausted, and its text always fits.
class BoxText {
  public:
    explicit BoxText(const char* text) {
        const std::string_view bytes(text != nullptr ? text : "");
        if (bytes.size() < stack_.size()) {
            stack_[from_gbk(bytes, stack_.data())] = L'\0';
            shown_ = stack_.data();
        } else {
            heap_ = from_gbk(bytes);
            shown_ = heap_.c_str();
        }
    }

    [[nodiscard]] const wchar_t* c_str() const noexcept { return shown_; }

  private:
    std::array<wchar_t, 4096> stack_{}; // one unit a byte at most, and the NUL
    WideText heap_;
    const wchar_t* shown_ = nullptr;
};

} // namespace

BoxResult Win32Platform::message_box(SystemWindow owner, const char* text, const char* caption,
                                     std::uint32_t style) {
    // A quit posted while the box is open ends its loop, which posts the quit again for ours.
    const BoxText shown_text(text);
    const BoxText shown_caption(caption);
    const int result =
        MessageBoxW(hwnd_of(owner), shown_text.c_str(), shown_caption.c_str(), style);
    // Esc and the close box press the button the box gives them, as Windows documents it: OK where
    // there is no Cancel. Wine answers IDCANCEL for them even then.
    const classic::BoxLayout layout = classic::box_layout(style);
    if (result == IDCANCEL && layout.escape_button != nullptr) {
        return layout.escape_button->result;
    }
    return static_cast<BoxResult>(result); // IDOK ... IDNO, or 0 when no box could be shown
}

} // namespace dravelo::win32
