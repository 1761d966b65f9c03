// Written by tools/gb18030-tables from Python's GB18030 codec: run it again rather than
// edit this. SHA-256 of each part of the whole mapping, as the tool's PARTS hash it.
#pragma once

namespace dravelo::win32::gb18030_reference {

// Every two-byte code: lead 81 to FE, trail 40 to 7E and 80 to FE.
inline constexpr const char* kTwoByteCodesRead =
    "4b47a714f19de04e2de87053e8fcb2a85b9d28fb03c46fd9c599bf4a18a5874f";

// Every four-byte code: 81 30 81 30 to FE 39 FE 39.
inline constexpr const char* kFourByteCodesRead =
    "e0ef30ab2d07ffea0a70b3f7a12e72c629a3f4310ab6336c9b05f0f700bfb988";

// Every character from U+0000 to U+FFFF, surrogates aside.
inline constexpr const char* kPlaneCharactersWritten =
    "d47e1d7177db606936fcc3ee2680c43d85b309bf0086b04b19abaa2be2ff1460";

// Every character from U+10000 to U+10FFFF.
inline constexpr const char* kSupplementaryCharactersWritten =
    "eba11fef2a2388a78021638adf40ca840485d4213111b7e78b693ab3b0275ba2";

} // namespace dravelo::win32::gb18030_reference
