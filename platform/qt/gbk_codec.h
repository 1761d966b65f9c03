// Between the core's texts (GBK bytes) and Qt's (Unicode). Both directions go through GB18030,
// which agrees with GBK on every GBK character and encodes every other Unicode character too,
// so a character outside GBK that the player types comes back to the screen unchanged.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace dravelo::qt {

// The Unicode form of GBK (GB18030) bytes. A byte sequence that is not GB18030 becomes U+FFFD,
// one per byte, except the single byte 0x80, which GBK as Windows reads it (code page 936) means
// the euro sign.
[[nodiscard]] QString from_gbk(std::string_view bytes);

// The GB18030 bytes of a Unicode text; its GBK characters become their GBK bytes. A lone
// surrogate, which is no character, becomes '?', as a character without an ANSI form does on
// Windows.
[[nodiscard]] std::string to_gbk(const QString& text);

} // namespace dravelo::qt
