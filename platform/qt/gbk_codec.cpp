#include "platform/qt/gbk_codec.h"

#include <QByteArray>
#include <cerrno>
#include <iconv.h>

namespace dravelo::qt {
namespace {

constexpr char kUtf8ReplacementCharacter[] = "\xEF\xBF\xBD";
constexpr char kUtf8EuroSign[] = "\xE2\x82\xAC";
// What iconv returns when it stopped at a byte it could not convert.
constexpr std::size_t kIconvFailed = static_cast<std::size_t>(-1);

// One iconv conversion; `on_bad_byte` is told about each input byte it cannot convert and
// appends what stands for it. Returns the output.
template <typename OnBadByte>
std::string convert(std::string_view input, const char* to, const char* from,
                    OnBadByte on_bad_byte) {
    std::string output;
    if (input.empty()) {
        return output;
    }
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return output; // not reached with glibc, which has both character sets built in
    }
    output.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    char buffer[256];
    while (in_left > 0) {
        char* out = buffer;
        std::size_t out_left = sizeof buffer;
        const std::size_t done = iconv(converter, &in, &in_left, &out, &out_left);
        const int error = errno;
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        if (done != kIconvFailed || error == E2BIG) {
            continue;
        }
        // An invalid or cut-off sequence: stand in for its first byte and go on after it.
        on_bad_byte(static_cast<unsigned char>(*in), output);
        ++in;
        --in_left;
    }
    iconv_close(converter);
    return output;
}

} // namespace

QString from_gbk(std::string_view bytes) {
    const std::string utf8 =
        convert(bytes, "UTF-8", "GB18030", [](unsigned char byte, std::string& output) {
            output += byte == 0x80 ? kUtf8EuroSign : kUtf8ReplacementCharacter;
        });
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string to_gbk(const QString& text) {
    const QByteArray utf8 = text.toUtf8(); // a lone surrogate has become '?' here
    return convert(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                   "GB18030", "UTF-8",
                   [](unsigned char /*byte*/, std::string& output) { output += '?'; });
}

} // namespace dravelo::qt
