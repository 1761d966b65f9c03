// The text services with which handlers build what they show. Every text returned is a fresh
// block of exactly its length + 1 bytes, owned by the caller; the absent text (null) owns none.
#pragma once

#include "values/blocks.h"

#include <cstdint>
#include <initializer_list>

namespace dravelo {

// The decimal form of an integer: '-' for a negative value, no leading zeros, no plus sign.
[[nodiscard]] TextBlock int_to_text(std::int32_t value);

// A copy of a text; the empty and the absent text give the absent text and take no block.
[[nodiscard]] TextBlock copy_text(const char* text);

// The texts one after the other in one block; an absent text adds nothing. Never absent:
// joining only empty texts gives a block holding just the NUL.
[[nodiscard]] TextBlock join_texts(std::initializer_list<const char*> texts);

} // namespace dravelo
