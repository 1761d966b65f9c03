#include "values/text_to_number.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fast_float/fast_float.h>
#include <limits>
#include <optional>
#include <system_error>

namespace dravelo {
namespace {

constexpr int kSignificantDigits = 24;
// A written exponent beyond this cannot change the result: it outweighs the scale of any
// mantissa a text can hold by far, and the sum of the two cannot overflow.
constexpr std::int64_t kExponentSaturation = 1'000'000'000'000'000'000;

// The single byte that a GBK double-byte character folds to, or 0 when it keeps its two bytes.
// The full-width forms of printable ASCII (row A3), the ideographic space, the full-width tilde
// and the two stars.
constexpr unsigned char fold_double_byte(unsigned char lead, unsigned char trail) noexcept {
    if (lead == 0xA3) {
        return trail >= 0xA1 && trail <= 0xFE ? static_cast<unsigned char>(trail - 0x80) : 0;
    }
    if (lead == 0xA1) {
        switch (trail) {
        case 0xA1:
            return ' ';
        case 0xAB:
            return '~';
        case 0xEE:
        case 0xEF:
            return '*';
        default:
            return 0;
        }
    }
    return 0;
}

constexpr bool is_white_space(unsigned char c) noexcept {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool is_digit(unsigned char c) noexcept {
    return c >= '0' && c <= '9';
}
constexpr bool is_exponent_letter(unsigned char c) noexcept {
    return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

// Whether eight bytes are all ASCII digits.
constexpr bool eight_digits(std::uint64_t bytes) noexcept {
    return (((bytes + 0x4646464646464646) | (bytes - 0x3030303030303030)) & 0x8080808080808080) ==
           0;
}

// Reads a text byte by byte, as long as it is ASCII. Where a byte of 0x80 or above stops the
// scan, the text has to be read again with its double-byte characters folded.
class AsciiText {
  public:
    static constexpr bool kAscii = true;

    // `end` is where the text's NUL is.
    AsciiText(const char* text, const char* end) noexcept : at_(text), end_(end) {}

    // A byte of 0x80 or above is neither white space nor part of a number, so it ends the scan.
    [[nodiscard]] unsigned char current() const noexcept {
        return static_cast<unsigned char>(*at_);
    }
    void advance() noexcept { ++at_; }
    [[nodiscard]] const char* position() const noexcept { return at_; }
    [[nodiscard]] bool met_double_byte() const noexcept {
        return static_cast<unsigned char>(*at_) >= 0x80;
    }

    // Skips a run of digits, eight at a time while they last: long numbers are mostly digits.
    std::size_t skip_digits() noexcept {
        const char* const start = at_;
        for (std::uint64_t bytes = 0; end_ - at_ >= 8; at_ += 8) {
            std::memcpy(&bytes, at_, sizeof bytes);
            if (!eight_digits(bytes)) {
                break;
            }
        }
        while (is_digit(current())) {
            ++at_;
        }
        return static_cast<std::size_t>(at_ - start);
    }

    // Copies `count` digits that were read from `from` on.
    static char* copy_digits(const char* from, std::size_t count, char* out) noexcept {
        return std::copy_n(from, count, out);
    }

  private:
    const char* at_;
    const char* end_;
};

// Reads a text one character at a time, with full-width forms folded to ASCII. A double-byte
// character without a fold, and a lone lead byte before the NUL, read as the end: neither can
// be white space or part of a number, and nothing after the number matters.
class FoldedText {
  public:
    static constexpr bool kAscii = false;

    explicit FoldedText(const char* text) noexcept : at_(text) { read(); }

    [[nodiscard]] unsigned char current() const noexcept { return current_; }
    void advance() noexcept {
        if (current_ != 0) {
            at_ += width_;
            read();
        }
    }
    [[nodiscard]] const char* position() const noexcept { return at_; }
    [[nodiscard]] static constexpr bool met_double_byte() noexcept { return false; }

    std::size_t skip_digits() noexcept {
        std::size_t count = 0;
        for (; is_digit(current()); advance()) {
            ++count;
        }
        return count;
    }

    // Copies `count` digits that were read from `from` on, folded.
    static char* copy_digits(const char* from, std::size_t count, char* out) noexcept {
        if (count == 0) {
            return out; // `from` may be null: there was no such run
        }
        for (FoldedText in(from); count != 0; --count, in.advance()) {
            *out++ = static_cast<char>(in.current());
        }
        return out;
    }

  private:
    void read() noexcept {
        const auto lead = static_cast<unsigned char>(at_[0]);
        if (lead < 0x80) {
            current_ = lead;
            width_ = 1;
            return;
        }
        const auto trail = static_cast<unsigned char>(at_[1]);
        current_ = trail == 0 ? 0 : fold_double_byte(lead, trail);
        width_ = 2;
    }

    const char* at_;
    unsigned char current_ = 0;
    unsigned char width_ = 1;
};

// A run of digits in the text: where it starts and how many digits it holds.
struct DigitRun {
    const char* begin = nullptr;
    std::size_t length = 0;
};

// The decimal a text defines: its significant digits (at most 24, found in the integer and the
// fraction run) times ten to `power`.
struct Decimal {
    DigitRun integer;
    DigitRun fraction;
    std::size_t count = 0;
    std::int64_t power = 0;
};

// What the number form at the start of a text holds.
struct ScannedNumber {
    bool has_digit = false;
    bool negative = false;
    bool needs_folding = false; // read as ASCII, it met a double-byte character
    Decimal decimal;
    // The number after its sign as it stands in the text, and whether it is written there in
    // the form fast_float reads with the same result: ASCII, no 'd' exponent, no digit
    // dropped and no exponent saturated.
    const char* begin = nullptr;
    const char* end = nullptr;
    bool written_plainly = false;
};

template <typename Text> DigitRun read_digits(Text& in) noexcept {
    const char* const begin = in.position();
    return {begin, in.skip_digits()};
}

template <typename Text> std::size_t skip_zeros(Text& in) noexcept {
    std::size_t zeros = 0;
    for (; in.current() == '0'; in.advance()) {
        ++zeros;
    }
    return zeros;
}

template <typename Text> ScannedNumber scan_number(Text in) noexcept {
    ScannedNumber number;

    while (is_white_space(in.current())) {
        in.advance();
    }
    if (in.current() == '+' || in.current() == '-') {
        number.negative = in.current() == '-';
        in.advance();
    }

    number.begin = in.position();

    // Leading zeros are not significant, neither before the point nor, while no significant
    // digit has come, after it (there each one divides by ten).
    const std::size_t integer_zeros = skip_zeros(in);
    const DigitRun integer = read_digits(in);
    std::size_t fraction_zeros = 0;
    DigitRun fraction{};
    bool has_fraction_digit = false;
    if (in.current() == '.') {
        in.advance();
        if (integer.length == 0) {
            fraction_zeros = skip_zeros(in);
        }
        fraction = read_digits(in);
        has_fraction_digit = fraction_zeros + fraction.length != 0;
    }
    number.has_digit = integer_zeros + integer.length != 0 || has_fraction_digit;
    number.end = in.position();

    std::int64_t exponent = 0;
    bool plain_exponent = true;
    if (number.has_digit && is_exponent_letter(in.current())) {
        const bool letter_e = in.current() == 'e' || in.current() == 'E';
        in.advance();
        bool negative_exponent = false;
        if (in.current() == '+' || in.current() == '-') {
            negative_exponent = in.current() == '-';
            in.advance();
        }
        // Without a digit the letter and its sign are not part of the number: exponent 0.
        bool saturated = false;
        if (is_digit(in.current())) {
            for (; is_digit(in.current()); in.advance()) {
                const int digit = in.current() - '0';
                if (exponent > (kExponentSaturation - digit) / 10) {
                    exponent = kExponentSaturation;
                    saturated = true;
                    break; // the remaining exponent digits cannot change anything
                }
                exponent = exponent * 10 + digit;
            }
            number.end = in.position();
            plain_exponent = letter_e && !saturated;
        }
        if (negative_exponent) {
            exponent = -exponent;
        }
    }
    number.needs_folding = in.met_double_byte();
    if (number.needs_folding) {
        return number;
    }

    // The first 24 significant digits count; each dropped digit before the point multiplies by
    // ten, dropped digits after the point are ignored. The written exponent meets this scale
    // whole, before overflow or underflow is decided: '1', 5300 zeros and 'e-5300' is 1.
    Decimal& decimal = number.decimal;
    const std::size_t integer_kept = std::min<std::size_t>(integer.length, kSignificantDigits);
    const std::size_t fraction_kept =
        std::min<std::size_t>(fraction.length, kSignificantDigits - integer_kept);
    decimal.integer = {integer.begin, integer_kept};
    decimal.fraction = {fraction.begin, fraction_kept};
    decimal.count = integer_kept + fraction_kept;
    number.written_plainly =
        Text::kAscii && plain_exponent && integer.length + fraction.length <= kSignificantDigits;
    decimal.power = static_cast<std::int64_t>(integer.length - integer_kept) -
                    static_cast<std::int64_t>(fraction_kept + fraction_zeros) + exponent;
    return number;
}

#ifdef __i386__
// fast_float forms short numbers as one product of doubles, on x87 in a register.
// At the full precision the game computes with, that product is rounded to 64 bits first and to
// a double's 53 only when stored, which can miss the nearest double by one unit. At double
// precision it is rounded once.
class DoublePrecisionRounding {
  public:
    DoublePrecisionRounding() noexcept {
        __asm__ volatile("fnstcw %0" : "=m"(saved_));
        const auto double_precision =
            static_cast<std::uint16_t>((saved_ & ~kPrecisionBits) | kDoublePrecision);
        __asm__ volatile("fldcw %0" : : "m"(double_precision));
    }
    ~DoublePrecisionRounding() { __asm__ volatile("fldcw %0" : : "m"(saved_)); }
    DoublePrecisionRounding(const DoublePrecisionRounding&) = delete;
    DoublePrecisionRounding& operator=(const DoublePrecisionRounding&) = delete;

  private:
    // Bits 8 and 9 of the control word; 2 there is double precision.
    static constexpr unsigned kPrecisionBits = 0x0300;
    static constexpr unsigned kDoublePrecision = 0x0200;
    std::uint16_t saved_ = 0;
};
#else
struct DoublePrecisionRounding {}; // doubles are computed as doubles
#endif

// fast_float's reading of a double, rounded once. Every platform reads numbers by this same code
// (a standard library may have no from_chars for doubles at all).
fast_float::from_chars_result read_double(const char* begin, const char* end,
                                          double& value) noexcept {
    [[maybe_unused]] const DoublePrecisionRounding rounding;
    return fast_float::from_chars(begin, end, value);
}

constexpr std::array<double, 23> kExactPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A decimal written out, read by fast_float. Beyond the range of doubles it gives the overflow or
// the underflow that the value is; a reader that reports out of range instead (as
// std::from_chars does) leaves the value unset, so that case is mapped here.
double read_decimal(const char* begin, const char* end, std::int64_t magnitude) noexcept {
    double value = 0.0;
    if (read_double(begin, end, value).ec == std::errc::result_out_of_range) {
        return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

// The significant digits of a decimal, one after the other.
template <typename Text> char* copy_significant_digits(const Decimal& decimal, char* out) noexcept {
    out = Text::copy_digits(decimal.integer.begin, decimal.integer.length, out);
    return Text::copy_digits(decimal.fraction.begin, decimal.fraction.length, out);
}

// The correctly rounded double of a scanned number with a significant digit, without its sign.
template <typename Text> double magnitude_of(const ScannedNumber& number) noexcept {
    const Decimal& decimal = number.decimal;
    std::array<char, kSignificantDigits + 24> digits{};
    // An integer below 2^53 and a power of ten up to 10^22 are both exact doubles, so one
    // multiplication or division rounds correctly. Not where doubles are computed in extended
    // precision, which would round twice.
    constexpr std::uint64_t kExactIntegerLimit = std::uint64_t{1} << 53;
    if (FLT_EVAL_METHOD == 0 && decimal.count <= 16 && decimal.power >= -22 &&
        decimal.power <= 22) {
        const char* const end = copy_significant_digits<Text>(decimal, digits.data());
        std::uint64_t integer = 0;
        for (const char* digit = digits.data(); digit != end; ++digit) {
            integer = integer * 10 + static_cast<std::uint64_t>(*digit - '0');
        }
        if (integer <= kExactIntegerLimit) {
            const auto value = static_cast<double>(integer);
            const auto power =
                static_cast<std::size_t>(decimal.power < 0 ? -decimal.power : decimal.power);
            return decimal.power < 0 ? value / kExactPowersOfTen[power]
                                     : value * kExactPowersOfTen[power];
        }
    }

    // The value lies in [10^(magnitude-1), 10^magnitude). Far outside the range of doubles there
    // is nothing to compute: the largest double is below 10^309, half the smallest above 10^-325.
    const std::int64_t magnitude = static_cast<std::int64_t>(decimal.count) + decimal.power;
    if (magnitude > 310) {
        return std::numeric_limits<double>::infinity();
    }
    if (magnitude < -330) {
        return 0.0;
    }
    if (number.written_plainly) {
        return read_decimal(number.begin, number.end, magnitude);
    }
    // Otherwise in the canonical form: the digits kept, 'e' and the power.
    char* end = copy_significant_digits<Text>(decimal, digits.data());
    *end++ = 'e';
    end = std::to_chars(end, digits.data() + digits.size(), decimal.power).ptr;
    return read_decimal(digits.data(), end, magnitude);
}

template <typename Text> double value_of(const ScannedNumber& number) noexcept {
    if (!number.has_digit) {
        return 0.0; // no number, whatever sign or point came before
    }
    const double magnitude = number.decimal.count == 0 ? 0.0 : magnitude_of<Text>(number);
    return number.negative ? -magnitude : magnitude;
}

constexpr unsigned char byte_at(const char* p) noexcept {
    return static_cast<unsigned char>(*p);
}

// Where a number would start: after ASCII white space and a sign.
struct NumberStart {
    const char* digits;
    bool negative;
};

NumberStart find_number_start(const char* text) noexcept {
    while (is_white_space(byte_at(text))) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-') {
        ++text;
    }
    return {text, negative};
}

// The most common case, a short ASCII number at the end of the text, read by fast_float
// directly: it follows the same form but for the 'd' exponent, the full-width forms and the
// limits. In at most 24 characters a number has at most 24 digits, all of which count, and
// fast_float rounds a value beyond the range of doubles to the overflow or underflow it is.
// Gives nothing where the scan has to decide: a longer text, a number that may go on in a
// double-byte character or ends at an exponent letter, one beyond the range of doubles.
std::optional<double> read_short_number(NumberStart start, const char* text_end) noexcept {
    const char* const digits = start.digits;
    if (!is_digit(byte_at(digits)) || text_end - digits > kSignificantDigits) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] = read_double(digits, text_end, value);
    if (error != std::errc{} || byte_at(end) >= 0x80 || is_exponent_letter(byte_at(end))) {
        return std::nullopt;
    }
    return start.negative ? -value : value;
}

} // namespace

// Three readings, the cheapest first: a short ASCII number by fast_float alone, any other
// ASCII text by the scan, a text with double-byte characters by the scan with folding.
double text_to_number(const char* text) noexcept {
    if (text == nullptr) {
        text = "";
    }
    const NumberStart start = find_number_start(text);
    const unsigned char first = byte_at(start.digits);
    if (!is_digit(first) && first != '.' && first < 0x80) {
        return 0.0; // no number, whatever sign came before
    }
    if (first < 0x80) {
        const char* const end = start.digits + std::strlen(start.digits);
        if (const std::optional<double> value = read_short_number(start, end)) {
            return *value;
        }
        // Nearly every text is ASCII; only one that meets a double-byte character is read again.
        if (const ScannedNumber number = scan_number(AsciiText(text, end)); !number.needs_folding) {
            return value_of<AsciiText>(number);
        }
    }
    return value_of<FoldedText>(scan_number(FoldedText(text)));
}

} // namespace dravelo
