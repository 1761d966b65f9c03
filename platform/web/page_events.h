// What the page (page/page.js) queues for the message loop (loop.cpp): the kind of each event, and
// the modifier bits of a key event, whose key is numbered as `Key`. page.js has its own copies of
// these numbers (`EventKind`, `kShift`, `kCtrl`, `kAlt`); tests/web/page_constants checks that they
// agree.
#pragma once

#include <cstdint>

namespace dravelo::web {

enum class EventKind : std::int32_t {
    click = 1,
    key = 2,
    close = 3,
    changed = 4,
    page_focus = 5,
    page_blur = 6,
};

inline constexpr std::int32_t kShift = 1;
inline constexpr std::int32_t kCtrl = 2;
inline constexpr std::int32_t kAlt = 4;

} // namespace dravelo::web
