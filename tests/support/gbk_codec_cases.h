// The cases of tests/support/gbk_codec_cases.txt, which every GBK codec of the game passes, read
// for a codec's test in C++ (the page's test reads the file in Python). The file says what each
// case means.
#pragma once

#include <cstddef>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dravelo::testing {

struct GbkCodecCase {
    std::string where;        // "FILE:LINE: the line", for a failure's message
    bool written = false;     // TEXT is written as BYTES
    bool read = false;        // BYTES read as TEXT
    bool read_afresh = false; // ... by a codec that reads each byte after a bad one afresh
    std::u16string text;      // UTF-16 units, a lone surrogate among them where the case has one
    std::string bytes;
};

namespace gbk_codec_cases_detail {

inline std::u16string utf16_of(char32_t point) {
    if (point < 0x10000) {
        return {static_cast<char16_t>(point)};
    }
    return {static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)),
            static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF))};
}

inline unsigned hex_digit(char digit) {
    if (digit >= '0' && digit <= '9') {
        return static_cast<unsigned>(digit - '0');
    }
    if (digit >= 'A' && digit <= 'F') {
        return static_cast<unsigned>(digit - 'A' + 10);
    }
    if (digit >= 'a' && digit <= 'f') {
        return static_cast<unsigned>(digit - 'a' + 10);
    }
    throw std::invalid_argument(std::string("not a hexadecimal digit: ") + digit);
}

inline char32_t hex_value(std::string_view digits) {
    char32_t value = 0;
    for (const char digit : digits) {
        value = value << 4 | hex_digit(digit);
    }
    return value;
}

// One UTF-8 character of `line` from `at` on, which moves past it.
inline char32_t next_utf8(std::string_view line, std::size_t& at) {
    const auto byte = [&](std::size_t offset) {
        if (at + offset >= line.size()) {
            throw std::invalid_argument("a UTF-8 character cut off");
        }
        return static_cast<unsigned char>(line[at + offset]);
    };
    const unsigned char lead = byte(0);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1   ? lead
                     : length == 2 ? lead & 0x1FU
                     : length == 3 ? lead & 0x0FU
                                   : lead & 0x07U;
    for (std::size_t offset = 1; offset < length; ++offset) {
        point = point << 6 | (byte(offset) & 0x3FU);
    }
    at += length;
    return point;
}

// The quoted text that starts at `at` (on its opening quote); `at` moves past the closing one.
inline std::u16string quoted_text(std::string_view line, std::size_t& at) {
    std::u16string text;
    for (++at; at < line.size() && line[at] != '"';) {
        if (line[at] != '\\') {
            text += utf16_of(next_utf8(line, at));
            continue;
        }
        if (at + 1 >= line.size()) {
            break;
        }
        const char escape = line[at + 1];
        at += 2;
        if (escape == 'u' || escape == 'U') {
            const std::size_t digits = escape == 'u' ? 4 : 8;
            if (at + digits > line.size()) {
                throw std::invalid_argument("an escape cut off");
            }
            const char32_t value = hex_value(line.substr(at, digits));
            at += digits;
            text +=
                escape == 'u' ? std::u16string(1, static_cast<char16_t>(value)) : utf16_of(value);
        } else if (escape == 't' || escape == 'r' || escape == 'n') {
            text += escape == 't' ? u'\t' : escape == 'r' ? u'\r' : u'\n';
        } else if (escape == '\\' || escape == '"') {
            text += static_cast<char16_t>(escape);
        } else {
            throw std::invalid_argument(std::string("an unknown escape \\") + escape);
        }
    }
    if (at >= line.size()) {
        throw std::invalid_argument("no closing quote");
    }
    ++at;
    return text;
}

inline std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> found;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) {
            break;
        }
        at = text.find_first_of(" \t\r", start);
        found.emplace_back(
            text.substr(start, at == std::string_view::npos ? text.size() - start : at - start));
    }
    return found;
}

inline GbkCodecCase parse(std::string_view line) {
    GbkCodecCase each;
    const std::size_t quote = line.find('"');
    if (quote == std::string_view::npos) {
        throw std::invalid_argument("no quoted text");
    }
    const std::vector<std::string> before = words(line.substr(0, quote));
    if (before.empty() || before.size() > 2) {
        throw std::invalid_argument("not HOW [xN] before the text");
    }
    const std::string& how = before.front();
    each.written = how == "both" || how == "write";
    each.read = how == "both" || how == "read";
    each.read_afresh = how == "read-afresh";
    if (!each.written && !each.read && !each.read_afresh) {
        throw std::invalid_argument("an unknown HOW: " + how);
    }
    std::size_t times = 1;
    if (before.size() == 2) {
        if (before[1].size() < 2 || before[1][0] != 'x') {
            throw std::invalid_argument("not a count xN: " + before[1]);
        }
        times = std::stoul(before[1].substr(1));
    }
    std::size_t at = quote;
    const std::u16string text = quoted_text(line, at);
    std::string_view rest = line.substr(at);
    rest = rest.substr(0, rest.find('#'));
    std::string bytes;
    for (const std::string& group : words(rest)) {
        if (group.size() % 2 != 0) {
            throw std::invalid_argument("an odd number of hexadecimal digits: " + group);
        }
        for (std::size_t digit = 0; digit < group.size(); digit += 2) {
            bytes += static_cast<char>(hex_value(std::string_view(group).substr(digit, 2)));
        }
    }
    for (std::size_t copy = 0; copy < times; ++copy) {
        each.text += text;
        each.bytes += bytes;
    }
    return each;
}

} // namespace gbk_codec_cases_detail

// Every case of the file at `path`, in its order. Throws std::runtime_error, naming the line, when
// the file cannot be read or a line is not a case.
inline std::vector<GbkCodecCase> read_gbk_codec_cases(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<GbkCodecCase> cases;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        std::string where = path;
        where.append(":").append(std::to_string(number)).append(": ").append(line);
        try {
            cases.push_back(gbk_codec_cases_detail::parse(line));
        } catch (const std::exception& error) {
            throw std::runtime_error(where + ": " + error.what());
        }
        cases.back().where = where;
    }
    return cases;
}

} // namespace dravelo::testing
