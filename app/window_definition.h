// Window definitions: constant tables, one entry for a window and one for each of its controls,
// from which the window loader puts a window on the screen.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <span>

namespace dravelo {

using WindowId = std::uint32_t;
using ControlId = std::uint32_t;

// Bits of an entry's flags word.
inline constexpr std::uint32_t kVisibleFlag = 1U << 0;
inline constexpr std::uint32_t kDisabledFlag = 1U << 1;
inline constexpr std::uint32_t kTabStopFlag = 1U << 2;

// Binds an event of an entry to a handler, named by a number that the program's handler table
// resolves when the runtime starts.
struct EventBinding {
    std::int32_t event;
    std::uint32_t handler;
};

struct Entry {
    ControlKind kind;
    const char* name;
    ControlId id;
    Rect rect;
    const char* tag;
    std::uint32_t flags;
    std::int32_t tab_order;
    const char* text; // title, caption, label text or initial content
    std::span<const EventBinding> events;
};

struct WindowDefinition {
    WindowId id;
    std::span<const Entry> entries; // the window itself first, then its controls
    bool escape_closes = true;      // Esc sends the window a close request
    bool enter_moves_focus = false; // Enter moves the focus forward
};

} // namespace dravelo
