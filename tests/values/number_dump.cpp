// Converts a fixed set of generated texts with text_to_number and prints, one line each, the
// result's bits and the text's bytes in hex. Built for every platform, so that the results can
// be compared bit for bit across platforms (tests/values/compare_number_dumps).
//
//   number_dump [COUNT]      COUNT texts (380000 when not given)
//
// The texts come from a fixed pseudo-random sequence: short and long decimals, every exponent
// letter, values near the ends of the range and near the halfway points between doubles, white
// space, signs, and full-width forms of all of these.
#include "tests/support/double_bits.h"
#include "values/text_to_number.h"

#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class Random {
  public:
    std::uint64_t next() noexcept { // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }
    unsigned below(unsigned bound) noexcept { return static_cast<unsigned>(next() % bound); }
    bool chance(unsigned in) noexcept { return below(in) == 0; }

  private:
    std::uint64_t state_ = 0x2545F4914F6CDD1D;
};

std::string digits(Random& random, unsigned count) {
    std::string out;
    for (unsigned i = 0; i < count; ++i) {
        out += static_cast<char>('0' + random.below(10));
    }
    return out;
}

// A decimal written as a player or a file might write it.
std::string decimal(Random& random) {
    std::string text;
    switch (random.below(4)) {
    case 0: // short
        text = digits(random, 1 + random.below(8));
        if (random.chance(2)) {
            text += "." + digits(random, random.below(8));
        }
        break;
    // The digits after the point are drawn first: one statement each, since compilers take the
    // operands of + in different orders, and every build must draw the same texts.
    case 1: { // as many digits as a double needs, around the halfway points between doubles
        const std::string fraction = digits(random, 15 + random.below(5));
        text = digits(random, 1) + "." + fraction;
        break;
    }
    case 2: { // longer than the significant digits that count
        const std::string fraction = digits(random, random.below(40));
        text = digits(random, 1 + random.below(30)) + "." + fraction;
        break;
    }
    default: { // a double printed in full, or nudged in its last digits
        const auto value = dravelo::testing::double_of(random.next() & 0x7FEFFFFFFFFFFFFF);
        std::array<char, 64> buffer{};
        (void)std::snprintf(buffer.data(), buffer.size(), "%.*e",
                            16 + static_cast<int>(random.below(4)), value);
        text = buffer.data();
        if (random.chance(2)) {
            const std::size_t e = text.find('e');
            text.insert(e, random.chance(2) ? "5" : "4999999999");
        }
        return text;
    }
    }
    if (random.chance(2)) {
        static constexpr std::array<char, 4> kLetters{'e', 'E', 'd', 'D'};
        text += kLetters[random.below(4)];
        if (random.chance(2)) {
            text += random.chance(2) ? '-' : '+';
        }
        text += std::to_string(random.below(random.chance(8) ? 400U : 30U));
    }
    return text;
}

// Some characters in their full-width GBK forms: A3B0..A3B9 digits, A3AE point, A3AB and A3AD
// signs, A3E5 and A3C5 for e and E.
std::string full_width(Random& random, const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool folds =
            (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
        if (folds && random.chance(3)) {
            out += '\xA3';
            out += static_cast<char>(static_cast<unsigned char>(c) + 0x80);
        } else {
            out += c;
        }
    }
    return out;
}

std::string text(Random& random) {
    std::string out;
    if (random.chance(8)) {
        out += random.chance(2) ? " " : "\t";
    }
    if (random.chance(3)) {
        out += random.chance(2) ? '-' : '+';
    }
    out += decimal(random);
    if (random.chance(10)) {
        out += random.chance(2) ? "x" : "\xD6\xD0"; // what follows the number ends it
    }
    return random.chance(6) ? full_width(random, out) : out;
}

} // namespace

int main(int argc, char** argv) {
    const unsigned long count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 380000UL;
    Random random;
    for (unsigned long i = 0; i < count; ++i) {
        const std::string input = text(random);
        const double value = dravelo::text_to_number(input.c_str());
        std::printf("%016" PRIx64 " ", dravelo::testing::bits_of(value));
        for (const char c : input) {
            std::printf("%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        }
        std::printf("\n");
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
