/*
 * Builds caller-owned text blocks from integers and existing texts: each path measures the bytes,
 * takes one block of length + 1 from alloc_block, copies, then writes the NUL. A null text counts
 * as length 0 throughout.
 */
#include "values/texts.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

namespace dravelo {
namespace {

std::size_t length_of(const char* text) noexcept {
    return text != nullptr ? std::strlen(text) : 0;
}

TextBlock block_holding(const char* bytes, std::size_t length) {
    TextBlock block(alloc_block(length + 1));
    std::memcpy(block.get(), bytes, length);
    block[length] = '\0';
    return block;
}

} // namespace

TextBlock int_to_text(std::int32_t value) {
    // digits10 + 2 leaves room for the sign and the tenth digit: -2147483648 is 11 characters.
    std::array<char, std::numeric_limits<std::int32_t>::digits10 + 2> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return block_holding(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

TextBlock copy_text(const char* text) {
    const std::size_t length = length_of(text);
    if (length == 0) {
        return nullptr;
    }
    return block_holding(text, length);
}

TextBlock join_texts(std::initializer_list<const char*> texts) {
    std::size_t total = 0;
    for (const char* text : texts) {
        total += length_of(text);
    }
    // Allocated even when total is 0, so the result is never null.
    TextBlock joined(alloc_block(total + 1));
    char* out = joined.get();
    for (const char* text : texts) {
        if (const std::size_t length = length_of(text); length != 0) {
            std::memcpy(out, text, length);
            out += length;
        }
    }
    *out = '\0';
    return joined;
}

} // namespace dravelo
