// The fatal error: the one way any part of the program reports a failure it cannot recover
// from. A message box, then the end of the process with exit code -1.
#include "app/runtime.h"
#include "app/runtime_state.h"
#include "values/gbk_literals.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace dravelo {
namespace {

// The error text is composed on the stack: the error may be that memory is exhausted. A text
// longer than the buffer is cut short rather than lost.
class ErrorText {
  public:
    ErrorText& operator<<(std::string_view part) noexcept {
        const std::size_t room = buffer_.size() - 1 - length_;
        const std::size_t count = part.size() < room ? part.size() : room;
        std::memcpy(buffer_.data() + length_, part.data(), count);
        length_ += count;
        buffer_[length_] = '\0';
        return *this;
    }
    ErrorText& operator<<(std::int32_t number) noexcept {
        std::array<char, 12> digits{};
        const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
        return *this << std::string_view(digits.data(),
                                         static_cast<std::size_t>(end - digits.data()));
    }
    [[nodiscard]] const char* c_str() const noexcept { return buffer_.data(); }

  private:
    std::array<char, 4096> buffer_{};
    std::size_t length_ = 0;
};

constexpr std::string_view kLineBreak = "\r\n";

// Window ids carry 2 in bits 24 to 27.
bool looks_like_window_id(WindowId id) noexcept {
    return id != 0 && ((id >> 24) & 0xF) == 2;
}

void compose(ErrorText& text, const char* message, std::int32_t error_code, WindowId window_id,
             ControlId control_id) {
    text << "运行时出错!\r\n";
    if (error_code != 0) {
        text << "\r\n错误代码：" << error_code << kLineBreak;
    }
    if (message != nullptr && *message != '\0') {
        text << "\r\n错误信息：" << message << kLineBreak;
    }
    text << kLineBreak << static_cast<std::int32_t>(window_id) << ", "
         << static_cast<std::int32_t>(control_id);
    if (looks_like_window_id(window_id)) {
        if (LoadedWindow* window = find_window(window_id)) {
            text << "\r\n\"" << window->records.front().tag << "\"";
            if (const ControlRecord* record = find_record(*window, control_id)) {
                text << "\r\n\"" << record->tag << "\"";
            } else {
                text << "\r\n未找到所指定的窗口组件";
            }
        } else {
            text << "\r\n未找到所指定的窗口";
        }
    }
    text << kLineBreak;
}

} // namespace

void report_fatal_error(const char* message, std::int32_t error_code, WindowId window_id,
                        ControlId control_id) {
    Runtime& state = runtime();
    ++state.event_hold; // from now on no handler runs
    // The box is not task-modal, so the game window still takes keys and close requests; a
    // close would post the quit that ends the box's own loop before the player has read it.
    state.reporting_fatal_error = true;

    ErrorText text;
    compose(text, message, error_code, window_id, control_id);
    // Under a quit that waits (the window was closed while a handler ran) no box opens, this one
    // neither: the player has ended the game already.
    if (!state.quit_posted) {
        // The stop icon and OK; not task-modal, so the window stays enabled.
        platform().message_box(SystemWindow::none, text.c_str(), "错误", box_style::kIconStop);
    }

    state.exit_routines.clear(); // the end routine does not run after a fatal error
    shut_down(-1);
    platform().exit_process(-1);
    std::abort(); // not reached: exit_process does not return
}

} // namespace dravelo
