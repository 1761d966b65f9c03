// The seam's contract on the Win32 backend, in this process under Wine. The player's input goes
// through the system's input queue (SendInput), and the backend's own message loop takes it; a
// message box is answered from a thread timer, which fires in the box's own loop too.
#include "platform/win32/win32_platform.h"
#include "tests/seam/conformance.h"
#include "tests/win32/input.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace dravelo::seam {
namespace {

using win32::hwnd_of;
using namespace win32_tests;

// The quit code with which `settle` ends the loop it runs.
constexpr int kSettled = 0x5E771ED;
constexpr UINT kBoxWatchMs = 5;

unsigned modifiers_of(Modifiers modifiers) {
    return (modifiers.shift ? kShift : 0U) | (modifiers.ctrl ? kCtrl : 0U) |
           (modifiers.alt ? kAlt : 0U);
}

POINT middle_of(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2};
}

void click_at(POINT screen) {
    send({pointer_input(screen, 0)});
    send({pointer_input(screen, MOUSEEVENTF_LEFTDOWN), pointer_input(screen, MOUSEEVENTF_LEFTUP)});
}

bool is_class(HWND window, const wchar_t* class_name) {
    std::array<wchar_t, 16> name{};
    GetClassNameW(window, name.data(), static_cast<int>(name.size()));
    return lstrcmpiW(name.data(), class_name) == 0;
}

BOOL CALLBACK collect_button(HWND child, LPARAM parameter) {
    if (is_class(child, L"Button")) {
        reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(child);
    }
    return TRUE;
}

class Win32Backend;
Win32Backend* the_backend = nullptr; // what the timer procedures act for

class Win32Backend final : public Backend {
  public:
    Win32Backend() : platform_(GetModuleHandleW(nullptr)) { the_backend = this; }
    ~Win32Backend() override { the_backend = nullptr; }
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;
    Win32Backend(Win32Backend&&) = delete;
    Win32Backend& operator=(Win32Backend&&) = delete;

    Platform& platform() override { return platform_; }

    // The loop runs until a thread timer fires: WM_TIMER comes only once nothing else waits in
    // the queue, so by then the input given before has been taken, and what followed from it.
    void settle() override {
        const UINT_PTR timer = SetTimer(nullptr, 0, 1, settled);
        const int code = platform_.run_loop();
        KillTimer(nullptr, timer);
        EXPECT_EQ(code, kSettled) << "a quit came while the window system settled";
    }

    void click(SystemWindow control) override { click_at(middle_of(hwnd_of(control))); }

    void press(Key key, Modifiers modifiers) override {
        send(chord_inputs(virtual_key_of(key), modifiers_of(modifiers)));
    }

    void type(std::string_view ascii) override {
        for (const char character : ascii) {
            const SHORT key = VkKeyScanW(static_cast<wchar_t>(character));
            send(chord_inputs(LOBYTE(key), HIBYTE(key) & (kShift | kCtrl | kAlt)));
        }
    }

    void click_close_box(SystemWindow window) override {
        click_at(close_box_point(hwnd_of(window)));
    }

    void answer_next_box(BoxScript script) override {
        box_script_ = std::move(script);
        box_watch_ = SetTimer(nullptr, 0, kBoxWatchMs, watch_for_box);
    }

    std::vector<SystemWindow> stacking(SystemWindow window) override {
        std::vector<SystemWindow> order;
        for (HWND child = GetTopWindow(hwnd_of(window)); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            order.push_back(win32::handle_of(child));
        }
        return order;
    }

    // The line of the font the box draws with, as the system measures it on the box's own
    // device context, and the box's edges from its outer and client rectangles: their widths,
    // since above and below the line the box may have bands too, and the sunken client edge is
    // as wide at the sides as it is high above and below.
    std::optional<DrawnEdit> drawn_edit(SystemWindow edit_box) override {
        HWND const edit = hwnd_of(edit_box);
        auto* const font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
        HDC const dc = GetDC(edit);
        if (dc == nullptr) {
            ADD_FAILURE() << describe_error("GetDC");
            return DrawnEdit{};
        }
        HGDIOBJ const old_font =
            SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
        TEXTMETRICW metrics{};
        const bool measured = GetTextMetricsW(dc, &metrics) != FALSE;
        SelectObject(dc, old_font);
        ReleaseDC(edit, dc);
        RECT outer{};
        RECT client{};
        if (!measured || GetWindowRect(edit, &outer) == FALSE ||
            GetClientRect(edit, &client) == FALSE) {
            ADD_FAILURE() << describe_error("measuring the edit box");
            return DrawnEdit{};
        }
        return DrawnEdit{static_cast<std::int32_t>(metrics.tmHeight),
                         (outer.right - outer.left) - (client.right - client.left)};
    }

  private:
    static void CALLBACK settled(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
        KillTimer(nullptr, id);
        PostQuitMessage(kSettled);
    }
    static void CALLBACK watch_for_box(HWND /*window*/, UINT /*message*/, UINT_PTR /*id*/,
                                       DWORD /*time*/) {
        if (the_backend != nullptr) {
            the_backend->look_for_box();
        }
    }

    // The box once it is up and takes input: active, the focus on one of its buttons.
    void look_for_box() {
        HWND const box = GetActiveWindow();
        HWND const focused = GetFocus();
        if (box == nullptr || !is_class(box, L"#32770") || !box_script_ || focused == nullptr ||
            IsChild(box, focused) == FALSE) {
            return;
        }
        KillTimer(nullptr, box_watch_);
        const BoxScript script = *std::exchange(box_script_, std::nullopt);
        for (const WhileOpen& each : script.while_open) {
            std::visit(
                [this](const auto& attempt) {
                    using Attempt = std::decay_t<decltype(attempt)>;
                    if constexpr (std::is_same_v<Attempt, ClickControl>) {
                        click(attempt.control);
                        settle();
                    } else if constexpr (std::is_same_v<Attempt, PressKey>) {
                        press(attempt.key, attempt.modifiers);
                        settle();
                    } else {
                        platform_.post_quit(attempt.code);
                    }
                },
                each);
            if (IsWindow(box) == FALSE || std::holds_alternative<PostQuit>(each)) {
                return; // ended meanwhile
            }
        }
        answer(box, script.answer);
    }

    static void answer(HWND box, BoxAnswer how) {
        switch (how) {
        case BoxAnswer::ok: {
            std::vector<HWND> buttons;
            EnumChildWindows(box, collect_button, reinterpret_cast<LPARAM>(&buttons));
            std::sort(buttons.begin(), buttons.end(),
                      [](HWND a, HWND b) { return middle_of(a).x < middle_of(b).x; });
            if (buttons.empty()) {
                ADD_FAILURE() << "the box has no buttons";
                return;
            }
            click_at(middle_of(buttons.front()));
            break;
        }
        case BoxAnswer::enter:
            send(chord_inputs(VK_RETURN, kNoModifier));
            break;
        case BoxAnswer::space:
            send(chord_inputs(VK_SPACE, kNoModifier));
            break;
        case BoxAnswer::escape:
            send(chord_inputs(VK_ESCAPE, kNoModifier));
            break;
        case BoxAnswer::close:
            click_at(close_box_point(box));
            break;
        }
    }

    win32::Win32Platform platform_;
    std::optional<BoxScript> box_script_;
    UINT_PTR box_watch_ = 0;
};

} // namespace

std::unique_ptr<Backend> make_backend() {
    return std::make_unique<Win32Backend>();
}

} // namespace dravelo::seam

// Under Wine, windows get a title bar with a close box, and a window that closes returns at once,
// only where Wine draws the frames itself, which it reads when a program starts: where that is not
// set yet, it is set and the program started again.
int main(int argc, char** argv) {
    if (dravelo::win32_tests::let_wine_draw_frames()) {
        return dravelo::win32_tests::run_again();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
