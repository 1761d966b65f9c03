// Feeds arbitrary bytes to text_to_number. Besides crashes and undefined behaviour it checks two
// properties that a wrong conversion breaks:
//  - Where the rules and std::strtod read the same number (ASCII digits, signs, points and 'e'
//    only, at most 24 significant digits, exponents below the cap), they give the same double.
//  - A text of printable ASCII gives the same double as its full-width GBK form.
#include "values/text_to_number.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Conservative: true only when no rule of the game's number form can part from strtod's.
bool strtod_reads_it_alike(const std::string& text) {
    int significant = 0;
    long exponent_value = 0;
    bool in_exponent = false;
    for (const char c : text) {
        if (!is_digit(c) && c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') {
            return false;
        }
        if (c == 'e' || c == 'E') {
            in_exponent = true;
            exponent_value = 0;
        } else if (!is_digit(c)) {
            in_exponent = in_exponent && (c == '+' || c == '-');
        } else if (in_exponent) {
            exponent_value = exponent_value * 10 + (c - '0');
            if (exponent_value > 5200) {
                return false;
            }
        } else if (significant != 0 || c != '0') {
            ++significant;
        }
    }
    return significant <= 24;
}

// The full-width GBK form of printable ASCII: the ideographic space, row A3 for the rest.
bool full_width_form(const std::string& text, std::string& wide) {
    wide.clear();
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            wide += "\xA1\xA1";
        } else if (byte > 0x20 && byte < 0x7F) {
            wide += '\xA3';
            wide += static_cast<char>(byte + 0x80);
        } else {
            return false;
        }
    }
    return true;
}

void require_same(double expected, double actual, const char* what, const std::string& text) {
    if (std::bit_cast<std::uint64_t>(expected) != std::bit_cast<std::uint64_t>(actual)) {
        std::fprintf(stderr, "%s: '%s' gave %.17g, expected %.17g\n", what, text.c_str(), actual,
                     expected);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data),
                           strnlen(reinterpret_cast<const char*>(data), size));
    const double value = dravelo::text_to_number(text.c_str());

    if (strtod_reads_it_alike(text)) {
        require_same(std::strtod(text.c_str(), nullptr), value, "strtod differs", text);
    }
    if (std::string wide; full_width_form(text, wide)) {
        require_same(value, dravelo::text_to_number(wide.c_str()), "full-width form differs", text);
    }
    return 0;
}
