// Feeds arbitrary bytes to text_to_number and checks every result against a reference written
// independently of it, the plainest reading of the rules:
//  - fold the full-width GBK forms to ASCII, drop a lone lead byte at the end;
//  - skip white space, read a sign, the digits with a point, an exponent in e, E, d or D;
//  - keep the first 24 significant digits (the rest truncated, keeping their place value), meet
//    the whole written exponent, and let std::strtod round "digits e power" once.
// A second check: a text of printable ASCII gives the same double as its full-width GBK form.
#include "values/text_to_number.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The single byte a GBK pair folds to, or 0 when the pair stays as it is.
char fold_pair(unsigned char lead, unsigned char trail) {
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
        return static_cast<char>(trail - 0x80);
    }
    if (lead == 0xA1) {
        if (trail == 0xA1) {
            return ' ';
        }
        if (trail == 0xAB) {
            return '~';
        }
        if (trail == 0xEE || trail == 0xEF) {
            return '*';
        }
    }
    return 0;
}

std::string folded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += text[i];
        } else if (i + 1 == text.size()) {
            break; // a lone lead byte before the end is dropped
        } else {
            const char single = fold_pair(lead, static_cast<unsigned char>(text[i + 1]));
            if (single != 0) {
                out += single;
            } else {
                out += text.substr(i, 2);
            }
            ++i;
        }
    }
    return out;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

double reference_value(const std::string& text) {
    const std::string s = folded(text);
    std::size_t at = 0;
    while (at < s.size() && (s[at] == ' ' || (s[at] >= '\t' && s[at] <= '\r'))) {
        ++at;
    }
    bool negative = false;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        negative = s[at] == '-';
        ++at;
    }
    std::string digits; // the integer and the fraction digits together
    long long integer_length = 0;
    while (at < s.size() && is_digit(s[at])) {
        digits += s[at++];
        ++integer_length;
    }
    if (at < s.size() && s[at] == '.') {
        for (++at; at < s.size() && is_digit(s[at]); ++at) {
            digits += s[at];
        }
    }
    if (digits.empty()) {
        return 0.0; // no number, whatever sign or point came before
    }
    long long exponent = 0;
    if (at < s.size() && (s[at] == 'e' || s[at] == 'E' || s[at] == 'd' || s[at] == 'D')) {
        std::size_t e = at + 1;
        bool negative_exponent = false;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) {
            negative_exponent = s[e] == '-';
            ++e;
        }
        // Saturated far beyond the length of any text the fuzzer makes.
        constexpr long long kHuge = 1'000'000'000'000;
        for (; e < s.size() && is_digit(s[e]); ++e) {
            exponent = exponent < kHuge ? exponent * 10 + (s[e] - '0') : kHuge;
        }
        if (negative_exponent) {
            exponent = -exponent;
        }
    }

    const std::size_t leading_zeros = digits.find_first_not_of('0');
    if (leading_zeros == std::string::npos) {
        return negative ? -0.0 : 0.0;
    }
    const std::string significant = digits.substr(leading_zeros);
    const std::size_t kept = significant.size() < 24 ? significant.size() : 24;
    const long long power = integer_length - static_cast<long long>(digits.size()) +
                            static_cast<long long>(significant.size() - kept) + exponent;
    const std::string canonical =
        (negative ? "-" : "") + significant.substr(0, kept) + "e" + std::to_string(power);
    return std::strtod(canonical.c_str(), nullptr);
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
        (void)std::fprintf(stderr, "%s: '%.200s' (%zu bytes) gave %.17g, expected %.17g\n", what,
                           text.c_str(), text.size(), actual, expected);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data),
                           strnlen(reinterpret_cast<const char*>(data), size));
    const double value = dravelo::text_to_number(text.c_str());

    require_same(reference_value(text), value, "differs from the reference", text);
    if (std::string wide; full_width_form(text, wide)) {
        require_same(value, dravelo::text_to_number(wide.c_str()), "full-width form differs", text);
    }
    return 0;
}
