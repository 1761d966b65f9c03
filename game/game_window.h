// The game's one window: its ids, its handlers and its definition.
#pragma once

#include "app/window_definition.h"

#include <span>

namespace dravelo::game_window {

inline constexpr WindowId kId = 0x52010001;
inline constexpr ControlId kWindowEntryId = 0x06010000;

// The controls, by the names they have in the window definition.
inline constexpr ControlId 编辑框1 = 0x16010013; // cheat box, shows the hidden number
inline constexpr ControlId 作弊 = 0x16010012;    // cheat button
inline constexpr ControlId 按钮2 = 0x1601000D;   // the bar whose width is the hidden number
inline constexpr ControlId 标签2 = 0x1601000C;   // "提示："
inline constexpr ControlId 按钮1 = 0x16010004;   // submits the guess
inline constexpr ControlId 标签1 = 0x16010003;   // the instructions
inline constexpr ControlId 猜数 = 0x16010002;    // guess box

// The handlers that the definition binds, as the handler table names them.
enum Handler : std::uint32_t {
    kDrawHiddenNumber,
    kCheckGuess,
    kToggleCheat,
};

inline constexpr std::int32_t kOuterWidth = 380;
inline constexpr std::int32_t kOuterHeight = 250;

// The program's window definitions: only the game window.
[[nodiscard]] std::span<const WindowDefinition> definitions() noexcept;

} // namespace dravelo::game_window
