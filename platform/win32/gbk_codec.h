// Between the core's texts (GBK bytes) and Windows' (UTF-16). Both directions go through
// GB18030, which agrees with GBK on every GBK character and encodes every other Unicode character
// too, so a character outside GBK that the player types comes back to the screen unchanged.
//
// Windows' own GB18030, code page 54936, is missing from Wine, so this is GB18030 as that code
// page reads it (GB18030-2000) on top of what every Windows and Wine has: code page 936 for the
// one- and two-byte codes, the 81 two-byte codes that GB18030 gives characters that code page
// 936 keeps in the private use area, and the four-byte codes by table (gb18030_tables.h) and by
// arithmetic beyond U+FFFF. On a Chinese system the game's texts read exactly as the ANSI calls
// read them.
#pragma once

#include "values/core_allocator.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace dravelo::win32 {

// Texts in memory from the core's heap: memory exhausted is the core's fatal error.
using WideText = std::basic_string<wchar_t, std::char_traits<wchar_t>, CoreAllocator<wchar_t>>;

// Writes the UTF-16 form of GB18030 `bytes` to `out`, which has room for one unit a byte (no
// byte makes more); returns the units written. A byte that starts no character becomes U+FFFD
// and the bytes after it are read afresh, except the single byte 0x80, which code page 936
// reads as the euro sign.
std::size_t from_gbk(std::string_view bytes, wchar_t* out) noexcept;
[[nodiscard]] WideText from_gbk(std::string_view bytes);

// Writes the GB18030 bytes of `text` to `out`, which has room for `gbk_size(text)` bytes; returns
// that number. A lone surrogate, which is no character, becomes '?', as a character without an
// ANSI form does on Windows.
std::size_t to_gbk(std::wstring_view text, char* out) noexcept;
[[nodiscard]] CoreString to_gbk(std::wstring_view text);
[[nodiscard]] std::size_t gbk_size(std::wstring_view text) noexcept;

} // namespace dravelo::win32
