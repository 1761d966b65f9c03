#include "game/game_window.h"

#include "values/gbk_literals.h"

#include <array>

namespace dravelo::game_window {
namespace {

constexpr std::array kWindowEvents{EventBinding{0, kDrawHiddenNumber}}; // creation finished
constexpr std::array kGuessButtonEvents{EventBinding{0, kCheckGuess}};  // click
constexpr std::array kCheatButtonEvents{EventBinding{0, kToggleCheat}}; // click

constexpr std::uint32_t kShownTabStop = kVisibleFlag | kTabStopFlag;
constexpr const char* kInstructions = "系统已经藏好一个0-99的数，猜猜这个数是多少吧。";

// In table order: creation runs backwards through it, stacking forwards (the first control on
// top). The window's left and top are not used: it opens centred.
// clang-format off
constexpr std::array<Entry, 8> kEntries{{
//   kind                      name       id              left top  width        height        tag flags          tab text             events
    {ControlKind::window,      "",        kWindowEntryId, {50,  50, kOuterWidth, kOuterHeight}, "", kVisibleFlag,  0, "Dravelo3.0",    kWindowEvents},
    {ControlKind::edit_box,    "编辑框1", 编辑框1,        {64, 184,  88,  16},                  "", kTabStopFlag,  0, "",              {}},
    {ControlKind::push_button, "作弊",    作弊,           {176, 184, 56,  16},                  "", kShownTabStop, 0, "作弊",          kCheatButtonEvents},
    {ControlKind::push_button, "按钮2",   按钮2,          {88,  56, 240,   8},                  "", kShownTabStop, 0, "",              {}},
    {ControlKind::label,       "标签2",   标签2,          {48,  48,  40,  24},                  "", kVisibleFlag,  0, "提示：",        {}},
    {ControlKind::push_button, "按钮1",   按钮1,          {176, 72,  80,  40},                  "", kShownTabStop, 0, "按钮",          kGuessButtonEvents},
    {ControlKind::label,       "标签1",   标签1,          {40,   8, 296,  40},                  "", kVisibleFlag,  0, kInstructions,   {}},
    {ControlKind::edit_box,    "猜数",    猜数,           {48,  80,  96,  32},                  "", kShownTabStop, 0, "",              {}},
}};
// clang-format on

constexpr std::array kDefinitions{WindowDefinition{kId, kEntries}};

} // namespace

std::span<const WindowDefinition> definitions() noexcept {
    return kDefinitions;
}

} // namespace dravelo::game_window
