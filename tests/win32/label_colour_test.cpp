// The game's labels in the system's colour schemes, as the screen shows them: the game played in
// this process on the Win32 backend, under Wine, while a high-contrast scheme is set and taken
// back again with SetSysColors. (Wine gives a running program the colours that another program
// sets only when it starts, so the scheme is changed from here.)
#include "game/game_window.h"
#include "game/program.h"
#include "platform/win32/win32_platform.h"
#include "tests/win32/input.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <vector>

namespace dravelo::win32_tests {
namespace {

namespace gw = game_window;

constexpr UINT kStepMs = 50;
// How long a step waits for what it looks for before it gives up: 20 s.
constexpr int kStepTicks = 400;

// Windows' high-contrast black scheme, in the colours the window and its controls use.
constexpr std::array<int, 8> kSchemeElements{COLOR_BTNFACE,       COLOR_BTNTEXT,  COLOR_WINDOW,
                                             COLOR_WINDOWTEXT,    COLOR_GRAYTEXT, COLOR_HIGHLIGHT,
                                             COLOR_HIGHLIGHTTEXT, COLOR_3DHILIGHT};
constexpr std::array<COLORREF, 8> kHighContrastBlack{
    RGB(0, 0, 0),   RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255),
    RGB(0, 255, 0), RGB(26, 235, 255),  RGB(0, 0, 0), RGB(255, 255, 255)};

// A window's pixels as the screen shows them, row by row.
struct Picture {
    std::vector<COLORREF> pixels;

    friend bool operator==(const Picture&, const Picture&) = default;
    [[nodiscard]] std::size_t count(COLORREF colour) const {
        return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), colour));
    }
};

Picture capture(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC const screen = GetDC(nullptr);
    HDC const memory = CreateCompatibleDC(screen);
    HBITMAP const bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ const old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // the top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<RGBQUAD> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), rows.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    Picture picture;
    for (const RGBQUAD& pixel : rows) {
        picture.pixels.push_back(RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue));
    }
    return picture;
}

std::string colour_name(COLORREF colour) {
    return "RGB(" + std::to_string(GetRValue(colour)) + ", " + std::to_string(GetGValue(colour)) +
           ", " + std::to_string(GetBValue(colour)) + ")";
}

struct Label {
    const char* name;
    ControlId id;
};
constexpr std::array<Label, 2> kLabels{{{"标签1", gw::标签1}, {"标签2", gw::标签2}}};

// What a label shows in one scheme.
struct Seen {
    Picture picture;
    COLORREF face = 0;
    COLORREF text = 0;           // the colour its text was expected in
    std::size_t text_pixels = 0; // pixels of exactly that colour
    bool on_face = false;        // its first pixel, left of the text, is the face colour
};

// The whole play, step by step from a thread timer, which fires in the game's own loop once the
// window has painted what it had to.
struct Play {
    enum class Step { opening, default_scheme, high_contrast, default_again, closing };
    Step step = Step::opening;
    int ticks = 0;
    HWND window = nullptr;
    std::array<COLORREF, kSchemeElements.size()> saved{};
    bool scheme_set = false;
    std::array<Seen, 2> in_default{};
    std::array<Seen, 2> in_high_contrast{};
    bool repainted = false; // the labels took the new scheme while the game ran
    bool came_back = false; // and every pixel of the default scheme again after it
    std::vector<std::string> trouble;
};
Play* the_run = nullptr;

std::array<Seen, 2> look(HWND window, COLORREF text) {
    std::array<Seen, 2> seen{};
    for (std::size_t at = 0; at < kLabels.size(); ++at) {
        Seen& each = seen[at];
        each.picture = capture(GetDlgItem(window, static_cast<int>(kLabels[at].id)));
        each.face = GetSysColor(COLOR_BTNFACE);
        each.text = text;
        each.text_pixels = each.picture.count(text);
        each.on_face = !each.picture.pixels.empty() && each.picture.pixels.front() == each.face;
    }
    return seen;
}

bool readable(const std::array<Seen, 2>& seen) {
    return std::all_of(seen.begin(), seen.end(),
                       [](const Seen& each) { return each.on_face && each.text_pixels > 0; });
}

void restore_scheme(Play& run) {
    if (run.scheme_set) {
        SetSysColors(static_cast<int>(kSchemeElements.size()), kSchemeElements.data(),
                     run.saved.data());
        run.scheme_set = false;
    }
}

void next(Play& run, Play::Step step) {
    run.step = step;
    run.ticks = 0;
}

void CALLBACK play_step(HWND /*window*/, UINT /*message*/, UINT_PTR /*timer*/, DWORD /*time*/) {
    Play& run = *the_run;
    const bool out_of_time = ++run.ticks > kStepTicks;
    switch (run.step) {
    case Play::Step::opening:
        run.window = FindWindowW(win32::kWindowClass, nullptr);
        if (run.window != nullptr && IsWindowVisible(run.window) != FALSE) {
            next(run, Play::Step::default_scheme);
        } else if (out_of_time) {
            run.trouble.emplace_back("the game window never showed");
            next(run, Play::Step::closing);
        }
        break;
    case Play::Step::default_scheme:
        // The face of the default scheme is light: black text, as the window's design has it.
        run.in_default = look(run.window, RGB(0, 0, 0));
        if (readable(run.in_default) || out_of_time) {
            for (std::size_t at = 0; at < kSchemeElements.size(); ++at) {
                run.saved[at] = GetSysColor(kSchemeElements[at]);
            }
            run.scheme_set =
                SetSysColors(static_cast<int>(kSchemeElements.size()), kSchemeElements.data(),
                             kHighContrastBlack.data()) != FALSE;
            if (!run.scheme_set) {
                run.trouble.emplace_back(describe_error("SetSysColors"));
            }
            next(run, run.scheme_set ? Play::Step::high_contrast : Play::Step::closing);
        }
        break;
    case Play::Step::high_contrast:
        run.in_high_contrast = look(run.window, GetSysColor(COLOR_BTNTEXT));
        run.repainted = readable(run.in_high_contrast);
        if (run.repainted || out_of_time) {
            restore_scheme(run);
            next(run, Play::Step::default_again);
        }
        break;
    case Play::Step::default_again: {
        const std::array<Seen, 2> again = look(run.window, RGB(0, 0, 0));
        run.came_back = again[0].picture == run.in_default[0].picture &&
                        again[1].picture == run.in_default[1].picture;
        if (run.came_back || out_of_time) {
            next(run, Play::Step::closing);
        }
        break;
    }
    case Play::Step::closing:
        if (run.window != nullptr && IsWindow(run.window) != FALSE) {
            PostMessageW(run.window, WM_CLOSE, 0, 0);
        }
        break;
    }
}

void expect_readable(const std::array<Seen, 2>& seen, const std::string& scheme) {
    for (std::size_t at = 0; at < kLabels.size(); ++at) {
        const Seen& each = seen[at];
        EXPECT_TRUE(each.on_face) << scheme << ": " << kLabels[at].name
                                  << " is not filled with the face colour "
                                  << colour_name(each.face);
        EXPECT_GT(each.text_pixels, 0u)
            << scheme << ": " << kLabels[at].name << " shows no pixel of its text colour "
            << colour_name(each.text) << " on " << colour_name(each.face);
    }
}

// Black text on the default scheme's light face; the button-text colour on the high-contrast
// black face, taken while the game runs; and, the default scheme back, every pixel of both
// labels as it was.
TEST(LabelColours, TextsShowInTheDefaultAndTheHighContrastSchemes) {
    Play run;
    the_run = &run;
    int code = -1;
    {
        win32::Win32Platform platform(GetModuleHandleW(nullptr));
        const UINT_PTR timer = SetTimer(nullptr, 0, kStepMs, play_step);
        code = play_game(platform);
        KillTimer(nullptr, timer);
    }
    restore_scheme(run); // whatever happened
    the_run = nullptr;
    EXPECT_EQ(code, 0);
    for (const std::string& each : run.trouble) {
        ADD_FAILURE() << each;
    }
    expect_readable(run.in_default, "the default scheme");
    EXPECT_TRUE(run.repainted) << "the labels did not show their texts in the new scheme";
    expect_readable(run.in_high_contrast, "the high-contrast black scheme");
    for (std::size_t at = 0; at < kLabels.size(); ++at) {
        const Seen& each = run.in_high_contrast[at];
        std::cout << kLabels[at].name << ": " << run.in_default[at].text_pixels << " pixels of "
                  << colour_name(run.in_default[at].text) << " on "
                  << colour_name(run.in_default[at].face) << ", then " << each.text_pixels << " of "
                  << colour_name(each.text) << " on " << colour_name(each.face) << '\n';
    }
    EXPECT_TRUE(run.came_back)
        << "back in the default scheme, the labels' pixels are not as before";
}

} // namespace
} // namespace dravelo::win32_tests

int main(int argc, char** argv) {
    if (dravelo::win32_tests::let_wine_draw_frames()) {
        return dravelo::win32_tests::run_again();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
