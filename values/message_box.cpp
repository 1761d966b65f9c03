#include "values/message_box.h"

#include "values/gbk_literals.h"

namespace dravelo {
namespace {

constexpr std::uint32_t kSystemModal = 0x1000;
constexpr std::uint32_t kTaskModal = 0x2000;

MessageBoxCall installed_call = nullptr;

// The button index for a Win32 message box result.
int button_index(std::int32_t result) noexcept {
    constexpr std::int32_t kOk = 1;
    constexpr std::int32_t kNo = 7;
    return result >= kOk && result <= kNo ? result - kOk : 0;
}

} // namespace

MessageBoxCall set_message_box_call(MessageBoxCall call) noexcept {
    const MessageBoxCall previous = installed_call;
    installed_call = call;
    return previous;
}

int message_box(const char* message, std::int32_t button_code, std::optional<const char*> title,
                std::optional<std::uintptr_t> owner) {
    const auto code = static_cast<std::uint32_t>(button_code);
    // Task-modal unless system-modal was asked for. Set as a bit, so that a code which already
    // asks for task-modal keeps its meaning.
    const std::uint32_t style = (code & kSystemModal) != 0 ? code : code | kTaskModal;
    if (installed_call == nullptr) {
        return 0; // no window system: as a box that could not be shown
    }
    const std::int32_t result =
        installed_call(owner.value_or(0), message != nullptr ? message : "",
                       title.has_value() ? (*title != nullptr ? *title : "") : "信息：", style);
    return button_index(result);
}

} // namespace dravelo
