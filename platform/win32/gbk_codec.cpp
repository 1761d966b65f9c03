#include "platform/win32/gbk_codec.h"

#include "platform/win32/gb18030_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <windows.h>

namespace dravelo::win32 {
namespace {

constexpr UINT kGbk = 936;
constexpr wchar_t kReplacementCharacter = 0xFFFD;
constexpr wchar_t kEuroSign = 0x20AC;
// Beyond U+FFFF the four-byte codes run on from 90 30 81 30, the 189000th of them.
constexpr std::uint32_t kFirstSupplementaryIndex = 189000;
constexpr std::uint32_t kSupplementaryCount = 0x100000;

bool between(unsigned char byte, unsigned char low, unsigned char high) noexcept {
    return byte >= low && byte <= high;
}

bool is_high_surrogate(wchar_t unit) noexcept {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(wchar_t unit) noexcept {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The four-byte codes from `run` on up to the next run.
std::uint32_t run_length(const gb18030::FourByteRun* run) noexcept {
    const gb18030::FourByteRun* const next = run + 1;
    const std::uint32_t end =
        next != gb18030::kFourByteRuns.end() ? next->index : gb18030::kBmpFourByteCodes;
    return end - run->index;
}

// Reading.

// The character of a two-byte code; 0 when it has none.
wchar_t two_byte_character(unsigned char lead, unsigned char trail) noexcept {
    const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
    const auto* const addition =
        std::lower_bound(gb18030::kTwoByteAdditions.begin(), gb18030::kTwoByteAdditions.end(), code,
                         [](const gb18030::TwoByteAddition& each, std::uint16_t wanted) {
                             return each.code < wanted;
                         });
    if (addition != gb18030::kTwoByteAdditions.end() && addition->code == code) {
        return static_cast<wchar_t>(addition->character);
    }
    const std::array<char, 2> pair{static_cast<char>(lead), static_cast<char>(trail)};
    wchar_t character = 0;
    if (MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, pair.data(), 2, &character, 1) != 1) {
        return 0;
    }
    return character;
}

// Writes the character of the four-byte code numbered `index`; returns the units written, 0 when
// the number names no character.
std::size_t four_byte_character(std::uint32_t index, wchar_t* out) noexcept {
    if (index < gb18030::kBmpFourByteCodes) {
        const auto* const after =
            std::upper_bound(gb18030::kFourByteRuns.begin(), gb18030::kFourByteRuns.end(), index,
                             [](std::uint32_t wanted, const gb18030::FourByteRun& each) {
                                 return wanted < each.index;
                             });
        const gb18030::FourByteRun& run = *(after - 1); // the first run starts at index 0
        out[0] = static_cast<wchar_t>(run.first + (index - run.index));
        return 1;
    }
    if (index >= kFirstSupplementaryIndex &&
        index - kFirstSupplementaryIndex < kSupplementaryCount) {
        const std::uint32_t offset = index - kFirstSupplementaryIndex; // code point - 0x10000
        out[0] = static_cast<wchar_t>(0xD800 + (offset >> 10));
        out[1] = static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
        return 2;
    }
    return 0;
}

// Writing.

// The bytes of one character, at most four.
struct Code {
    std::array<char, 4> bytes{};
    std::size_t size = 0;
};

Code four_byte_code(std::uint32_t index) noexcept {
    Code code;
    code.size = 4;
    code.bytes[3] = static_cast<char>(0x30 + index % 10);
    index /= 10;
    code.bytes[2] = static_cast<char>(0x81 + index % 126);
    index /= 126;
    code.bytes[1] = static_cast<char>(0x30 + index % 10);
    code.bytes[0] = static_cast<char>(0x81 + index / 10);
    return code;
}

// The code of a character of the Basic Multilingual Plane, not a surrogate; '?' when there is
// none.
Code bmp_code(wchar_t character) noexcept {
    Code code;
    for (const gb18030::TwoByteAddition& addition : gb18030::kTwoByteAdditions) {
        if (static_cast<wchar_t>(addition.character) == character) {
            code.bytes = {static_cast<char>(addition.code >> 8),
                          static_cast<char>(addition.code & 0xFF)};
            code.size = 2;
            return code;
        }
    }
    const auto* const after = std::upper_bound(
        gb18030::kFourByteRuns.begin(), gb18030::kFourByteRuns.end(), character,
        [](wchar_t wanted, const gb18030::FourByteRun& each) { return wanted < each.first; });
    if (after != gb18030::kFourByteRuns.begin()) {
        const gb18030::FourByteRun* const run = after - 1;
        const std::uint32_t offset = static_cast<std::uint32_t>(character) - run->first;
        if (offset < run_length(run)) {
            return four_byte_code(run->index + offset);
        }
    }
    // What is left has a two-byte code in code page 936; its one-byte codes (0x80 for the euro
    // sign, 0xFF) are not GB18030's.
    BOOL used_default = FALSE;
    const int written = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, &character, 1,
                                            code.bytes.data(), 2, nullptr, &used_default);
    if (written == 2 && used_default == FALSE) {
        code.size = 2;
        return code;
    }
    code.bytes[0] = '?';
    code.size = 1;
    return code;
}

// Calls `put(code)` for each character of `text` in turn.
template <typename Put> void encode(std::wstring_view text, Put put) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const wchar_t unit = text[at];
        Code code;
        if (unit < 0x80) {
            code.bytes[0] = static_cast<char>(unit);
            code.size = 1;
        } else if (is_high_surrogate(unit) && at + 1 < text.size() &&
                   is_low_surrogate(text[at + 1])) {
            const std::uint32_t offset = (static_cast<std::uint32_t>(unit - 0xD800) << 10) +
                                         static_cast<std::uint32_t>(text[at + 1] - 0xDC00);
            code = four_byte_code(kFirstSupplementaryIndex + offset);
            ++at;
        } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
            code.bytes[0] = '?';
            code.size = 1;
        } else {
            code = bmp_code(unit);
        }
        put(code);
    }
}

} // namespace

std::size_t from_gbk(std::string_view bytes, wchar_t* out) noexcept {
    std::size_t written = 0;
    std::size_t at = 0;
    // The byte `offset` bytes on, 0 past the end (no code goes on with it).
    const auto byte = [&](std::size_t offset) -> unsigned char {
        return at + offset < bytes.size() ? static_cast<unsigned char>(bytes[at + offset]) : 0;
    };
    while (at < bytes.size()) {
        const unsigned char lead = byte(0);
        if (lead < 0x80) {
            out[written++] = static_cast<wchar_t>(lead);
            ++at;
            continue;
        }
        if (lead == 0x80) {
            out[written++] = kEuroSign;
            ++at;
            continue;
        }
        if (between(lead, 0x81, 0xFE)) {
            const unsigned char second = byte(1);
            const unsigned char third = byte(2);
            const unsigned char fourth = byte(3);
            if (between(second, 0x30, 0x39) && between(third, 0x81, 0xFE) &&
                between(fourth, 0x30, 0x39)) {
                const std::uint32_t index =
                    ((std::uint32_t{lead} - 0x81) * 10 + (std::uint32_t{second} - 0x30)) * 1260 +
                    (std::uint32_t{third} - 0x81) * 10 + (std::uint32_t{fourth} - 0x30);
                const std::size_t units = four_byte_character(index, out + written);
                if (units > 0) {
                    written += units; // never more than the four bytes read
                    at += 4;
                    continue;
                }
            } else if (second >= 0x40 && second != 0x7F && second != 0xFF) {
                const wchar_t character = two_byte_character(lead, second);
                if (character != 0) {
                    out[written++] = character;
                    at += 2;
                    continue;
                }
            }
        }
        out[written++] = kReplacementCharacter;
        ++at;
    }
    return written;
}

WideText from_gbk(std::string_view bytes) {
    WideText text(bytes.size(), L'\0');
    text.resize(from_gbk(bytes, text.data()));
    return text;
}

std::size_t to_gbk(std::wstring_view text, char* out) noexcept {
    std::size_t written = 0;
    encode(text, [&](const Code& code) {
        std::copy_n(code.bytes.begin(), code.size, out + written);
        written += code.size;
    });
    return written;
}

CoreString to_gbk(std::wstring_view text) {
    CoreString bytes(gbk_size(text), '\0');
    to_gbk(text, bytes.data());
    return bytes;
}

std::size_t gbk_size(std::wstring_view text) noexcept {
    std::size_t size = 0;
    encode(text, [&](const Code& code) { size += code.size; });
    return size;
}

} // namespace dravelo::win32
