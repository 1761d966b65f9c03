#include "tests/support/gbk.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>

namespace dravelo::testing {
namespace {

std::string convert(std::string_view input, const char* to, const char* from) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open");
        std::abort();
    }
    std::string output(input.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    char* out = output.data();
    std::size_t out_left = output.size();
    if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) {
        std::fprintf(stderr, "iconv %s -> %s failed (errno %d)\n", from, to, errno);
        std::abort();
    }
    iconv_close(converter);
    output.resize(output.size() - out_left);
    return output;
}

} // namespace

std::string gbk(std::string_view utf8_text) {
    return convert(utf8_text, "GBK", "UTF-8");
}

std::string utf8(std::string_view gbk_bytes) {
    return convert(gbk_bytes, "UTF-8", "GBK");
}

} // namespace dravelo::testing
