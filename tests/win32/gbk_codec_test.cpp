// The codec between the core's GBK texts and Windows' UTF-16, in whatever code page the system
// gives programs that are not Unicode (the tests run in 936 and in 1252): the cases that every GBK
// codec of the game passes (tests/support/gbk_codec_cases.txt), and this codec's own, the whole
// mapping, which it builds on code page 936 and tables of its own.
#include "platform/win32/gbk_codec.h"
#include "tests/support/gbk_codec_cases.h"
#include "tests/win32/gb18030_reference.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>
// clang-format off: after <windows.h>, whose types it uses
#include <bcrypt.h>
// clang-format on

namespace dravelo::win32 {
namespace {

// A scalar value as UTF-16: one unit, or a surrogate pair beyond U+FFFF.
std::wstring utf16_of(char32_t point) {
    if (point < 0x10000) {
        return {static_cast<wchar_t>(point)};
    }
    return {static_cast<wchar_t>(0xD800 + ((point - 0x10000) >> 10)),
            static_cast<wchar_t>(0xDC00 + ((point - 0x10000) & 0x3FF))};
}

std::wstring read(std::string_view bytes) {
    const WideText text = from_gbk(bytes);
    return {text.begin(), text.end()};
}

std::string written(std::wstring_view text) {
    const CoreString bytes = to_gbk(text);
    EXPECT_EQ(bytes.size(), gbk_size(text)) << "the size and the bytes disagree";
    return {bytes.begin(), bytes.end()};
}

TEST(GbkCodec, PassesTheCasesOfEveryCodec) {
    const std::vector<testing::GbkCodecCase> cases =
        testing::read_gbk_codec_cases(DRAVELO_GBK_CODEC_CASES);
    ASSERT_FALSE(cases.empty());
    for (const testing::GbkCodecCase& each : cases) {
        const std::wstring text(each.text.begin(), each.text.end());
        if (each.written) {
            EXPECT_EQ(written(text), each.bytes) << each.where;
        }
        // This codec reads each byte after one that starts no character afresh.
        if (each.read || each.read_afresh) {
            EXPECT_EQ(read(each.bytes), text) << each.where;
        }
    }
}

// Every character of Unicode comes back unchanged, no two share a code, and the four-byte codes
// of the Basic Multilingual Plane, 81 30 81 30 to 84 31 A4 39, go to one character each.
TEST(GbkCodec, EveryCharacterComesBackUnderACodeOfItsOwn) {
    constexpr std::size_t kBmpFourByteCodes = 39420;
    std::vector<bool> two_byte_taken(0x10000);
    std::vector<bool> four_byte_taken(kBmpFourByteCodes);
    std::size_t four_byte_count = 0;
    std::vector<std::string> faults;
    const auto fault = [&](char32_t point, const std::string& what) {
        if (faults.size() < 10) {
            std::ostringstream line;
            line << "U+" << std::hex << std::uppercase << static_cast<unsigned long>(point) << ": "
                 << what;
            faults.push_back(line.str());
        }
    };
    for (char32_t point = 0x80; point <= 0x10FFFF; ++point) {
        if (point >= 0xD800 && point <= 0xDFFF) {
            continue;
        }
        const std::wstring text = utf16_of(point);
        char bytes[4] = {};
        if (gbk_size(text) > sizeof(bytes)) {
            fault(point, "more than four bytes");
            continue;
        }
        const std::size_t size = to_gbk(text, bytes);
        wchar_t back[4] = {};
        const std::size_t units = from_gbk(std::string_view(bytes, size), back);
        if (std::wstring(back, units) != text) {
            fault(point, "came back otherwise");
        }
        const auto byte = [&](std::size_t at) {
            return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]));
        };
        if (size == 2) {
            const std::size_t code = byte(0) << 8 | byte(1);
            if (two_byte_taken[code]) {
                fault(point, "its two-byte code is another's");
            }
            two_byte_taken[code] = true;
        } else if (size == 4 && point < 0x10000) {
            const std::size_t index = ((byte(0) - 0x81) * 10 + (byte(1) - 0x30)) * 1260 +
                                      (byte(2) - 0x81) * 10 + (byte(3) - 0x30);
            if (index >= kBmpFourByteCodes || four_byte_taken[index]) {
                fault(point, "its four-byte code is another's or beyond the plane's");
            } else {
                four_byte_taken[index] = true;
                ++four_byte_count;
            }
        } else if (size != 4) {
            fault(point, "no code: " + std::to_string(size) + " bytes");
        }
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    EXPECT_EQ(four_byte_count, kBmpFourByteCodes);
}

// SHA-256 with the system's own (CNG), fed in large pieces.
class Sha256 {
  public:
    Sha256() {
        ok_ = BCryptOpenAlgorithmProvider(&algorithm_, BCRYPT_SHA256_ALGORITHM, nullptr, 0) == 0 &&
              BCryptCreateHash(algorithm_, &hash_, nullptr, 0, nullptr, 0, 0) == 0;
    }
    ~Sha256() {
        if (hash_ != nullptr) {
            BCryptDestroyHash(hash_);
        }
        if (algorithm_ != nullptr) {
            BCryptCloseAlgorithmProvider(algorithm_, 0);
        }
    }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(std::string_view bytes) {
        pending_ += bytes;
        if (pending_.size() >= kPiece) {
            flush();
        }
    }
    void add_point(std::uint32_t point) {
        const std::array<char, 4> little_endian{
            static_cast<char>(point & 0xFF), static_cast<char>((point >> 8) & 0xFF),
            static_cast<char>((point >> 16) & 0xFF), static_cast<char>((point >> 24) & 0xFF)};
        add({little_endian.data(), little_endian.size()});
    }
    // Lower-case hex, as Python's hexdigest(); empty when the system has no SHA-256.
    std::string hex() {
        flush();
        std::array<unsigned char, 32> digest{};
        if (!ok_ || BCryptFinishHash(hash_, digest.data(), digest.size(), 0) != 0) {
            return {};
        }
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string text;
        for (const unsigned char byte : digest) {
            text += kDigits[byte >> 4];
            text += kDigits[byte & 0xF];
        }
        return text;
    }

  private:
    static constexpr std::size_t kPiece = 1 << 16;
    void flush() {
        if (ok_ && !pending_.empty()) {
            ok_ = BCryptHashData(hash_, reinterpret_cast<PUCHAR>(pending_.data()),
                                 static_cast<ULONG>(pending_.size()), 0) == 0;
        }
        pending_.clear();
    }

    BCRYPT_ALG_HANDLE algorithm_ = nullptr;
    BCRYPT_HASH_HANDLE hash_ = nullptr;
    bool ok_ = false;
    std::string pending_;
};

constexpr std::uint32_t kNoCharacter = 0xFFFFFFFF;

// The one character a code reads as, as the codec reads it; none where the code reads as
// anything else (a byte that starts no character and what follows it).
std::uint32_t character_of(std::string_view code) {
    wchar_t units[4] = {};
    const std::size_t count = from_gbk(code, units);
    if (count == 1 && (units[0] < 0xD800 || units[0] > 0xDFFF)) {
        return units[0];
    }
    if (count == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 &&
        units[1] <= 0xDFFF) {
        return 0x10000 + ((static_cast<std::uint32_t>(units[0]) - 0xD800) << 10) +
               (static_cast<std::uint32_t>(units[1]) - 0xDC00);
    }
    return kNoCharacter;
}

// What the records of tools/gb18030-tables say, for a code read and a character written.
void add_read(Sha256& digest, std::string_view code) {
    digest.add(code);
    digest.add_point(character_of(code));
}

void add_written(Sha256& digest, std::uint32_t point) {
    const std::wstring text = utf16_of(point);
    char bytes[8] = {};
    const std::size_t size = gbk_size(text) <= sizeof(bytes) ? to_gbk(text, bytes) : 0;
    digest.add_point(point);
    digest.add(std::string(1, static_cast<char>(size)));
    digest.add({bytes, size});
}

// The whole mapping, every code read and every character written, against Python's GB18030 codec
// as tools/gb18030-tables hashed it: a wrong entry in the tables, or in the system's code page
// 936, changes a digest, even where the codec stays consistent with itself.
TEST(GbkCodec, MapsEveryCodeAndCharacterAsTheReferenceDoes) {
    const auto trails = [](auto each) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail != 0x7F) {
                each(static_cast<char>(trail));
            }
        }
    };
    Sha256 two_byte;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        trails([&](char trail) {
            const std::array<char, 2> pair{static_cast<char>(lead), trail};
            add_read(two_byte, {pair.data(), pair.size()});
        });
    }
    Sha256 four_byte;
    std::string code(4, '\0');
    for (int first = 0x81; first <= 0xFE; ++first) {
        for (int second = 0x30; second <= 0x39; ++second) {
            for (int third = 0x81; third <= 0xFE; ++third) {
                for (int fourth = 0x30; fourth <= 0x39; ++fourth) {
                    code = {static_cast<char>(first), static_cast<char>(second),
                            static_cast<char>(third), static_cast<char>(fourth)};
                    add_read(four_byte, code);
                }
            }
        }
    }
    Sha256 plane;
    for (std::uint32_t point = 0; point < 0x10000; ++point) {
        if (point < 0xD800 || point > 0xDFFF) {
            add_written(plane, point);
        }
    }
    Sha256 supplementary;
    for (std::uint32_t point = 0x10000; point <= 0x10FFFF; ++point) {
        add_written(supplementary, point);
    }
    namespace reference = gb18030_reference;
    EXPECT_EQ(two_byte.hex(), reference::kTwoByteCodesRead) << "the two-byte codes, read";
    EXPECT_EQ(four_byte.hex(), reference::kFourByteCodesRead) << "the four-byte codes, read";
    EXPECT_EQ(plane.hex(), reference::kPlaneCharactersWritten)
        << "the characters up to U+FFFF, written";
    EXPECT_EQ(supplementary.hex(), reference::kSupplementaryCharactersWritten)
        << "the characters from U+10000 on, written";
}

} // namespace
} // namespace dravelo::win32
