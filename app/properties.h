// Control property access: the one way handlers read and change the controls.
//
// A property is named by window id, control id and index; its value crosses in 64 bits, a low
// and a high half. Integers and truth values travel in the low half as signed 32-bit numbers.
// A text travels as a pointer of its own, since a pointer does not fit a 32-bit half on every
// platform: a text read is a fresh block owned by the caller (null for the empty text); a text
// written stays the caller's.
#pragma once

#include "app/window_definition.h"
#include "values/blocks.h"

#include <cstdint>

namespace dravelo {

namespace property {
// Common to every kind of control.
inline constexpr std::int32_t kLeft = 0;
inline constexpr std::int32_t kTop = 1;
inline constexpr std::int32_t kWidth = 2;
inline constexpr std::int32_t kHeight = 3;
inline constexpr std::int32_t kTag = 4;
inline constexpr std::int32_t kVisible = 5;
inline constexpr std::int32_t kDisabled = 6;
inline constexpr std::int32_t kMousePointer = 7;
// The first of a kind's own: an edit box's content, a button's caption, a label's text.
inline constexpr std::int32_t kText = 8;
inline constexpr std::int32_t kContent = kText;
} // namespace property

// Selects the whole value rather than one member of a compound one.
inline constexpr std::int32_t kWholeValue = -1;

// Widths and heights are kept within 0..32627.
inline constexpr std::int32_t kLargestSize = 32627;

struct PropertyValue {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    const char* text = nullptr;
};

[[nodiscard]] PropertyValue read_property(WindowId window, ControlId control, std::int32_t index,
                                          std::int32_t member);
void write_property(WindowId window, ControlId control, std::int32_t index, std::int32_t member,
                    PropertyValue value);

// The same, typed, for handlers.
[[nodiscard]] std::int32_t read_int_property(WindowId window, ControlId control,
                                             std::int32_t index);
[[nodiscard]] TextBlock read_text_property(WindowId window, ControlId control, std::int32_t index);
void write_int_property(WindowId window, ControlId control, std::int32_t index, std::int32_t value);
void write_text_property(WindowId window, ControlId control, std::int32_t index, const char* text);

} // namespace dravelo
