#include "tests/support/gbk.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace dravelo::testing {
namespace {

#ifdef _WIN32

// Windows has no iconv: the conversion goes through UTF-16 with the system's own tables, code
// page 936 for GBK. Both steps refuse what they cannot convert, as iconv does.
constexpr UINT kGbk = 936;
constexpr UINT kUtf8 = CP_UTF8;

[[noreturn]] void conversion_failed(const char* step) {
    (void)std::fprintf(stderr, "%s failed (error %lu)\n", step, GetLastError());
    std::abort();
}

std::wstring to_wide(std::string_view input, UINT code_page) {
    if (input.empty()) {
        return {};
    }
    const int input_size = static_cast<int>(input.size());
    const int size =
        MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, input.data(), input_size, nullptr, 0);
    if (size <= 0) {
        conversion_failed("MultiByteToWideChar");
    }
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, input.data(), input_size, wide.data(),
                            size) != size) {
        conversion_failed("MultiByteToWideChar");
    }
    return wide;
}

std::string from_wide(const std::wstring& wide, UINT code_page) {
    if (wide.empty()) {
        return {};
    }
    const int wide_size = static_cast<int>(wide.size());
    // UTF-8 takes no default character; for GBK a character that needed one has no GBK form.
    const bool to_utf8 = code_page == kUtf8;
    const DWORD flags = to_utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL used_default = FALSE;
    BOOL* const used_default_out = to_utf8 ? nullptr : &used_default;
    const int size = WideCharToMultiByte(code_page, flags, wide.data(), wide_size, nullptr, 0,
                                         nullptr, used_default_out);
    if (size <= 0 || used_default != FALSE) {
        conversion_failed("WideCharToMultiByte");
    }
    std::string output(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(code_page, flags, wide.data(), wide_size, output.data(), size, nullptr,
                            used_default_out) != size ||
        used_default != FALSE) {
        conversion_failed("WideCharToMultiByte");
    }
    return output;
}

std::string convert(std::string_view input, UINT to, UINT from) {
    return from_wide(to_wide(input, from), to);
}

#elif defined(__EMSCRIPTEN__)

// Emscripten's libc converts no GBK: the tests under node convert with the browser build's
// codec (platform/web/page/gbk_codec.js, loaded before the program), which the browser's own
// decoder defines, independently of how the program's texts were made.
// clang-format off
// The GBK bytes of UTF-8 text, kept until `take_converted`; -1 when a character has no GBK form
// (GB18030 gives it four bytes, or it does not come back as it was).
EM_JS(int, convert_to_gbk, (const char* text, std::size_t size), {
    const unicode = new TextDecoder("utf-8", {fatal: true}).decode(HEAPU8.subarray(text, text + size));
    const bytes = DraveloGbk.encode(unicode);
    for (let i = 0; i < bytes.length; ++i) {
        if (bytes[i] >= 0x81 && i + 1 < bytes.length && bytes[i + 1] >= 0x30 && bytes[i + 1] <= 0x39) {
            return -1;
        }
        i += bytes[i] >= 0x81 ? 1 : 0;
    }
    if (DraveloGbk.decode(bytes) !== unicode) {
        return -1;
    }
    Module.converted = bytes;
    return bytes.length;
});
EM_JS(int, convert_to_utf8, (const char* bytes, std::size_t size), {
    Module.converted = new TextEncoder().encode(DraveloGbk.decode(HEAPU8.subarray(bytes, bytes + size)));
    return Module.converted.length;
});
EM_JS(void, take_converted, (char* buffer), {
    HEAPU8.set(Module.converted, buffer);
    Module.converted = null;
});
// clang-format on

std::string take(int size) {
    if (size < 0) {
        (void)std::fprintf(stderr, "a text has no GBK form\n");
        std::abort();
    }
    std::string output(static_cast<std::size_t>(size), '\0');
    take_converted(output.data());
    return output;
}

#else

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
        (void)std::fprintf(stderr, "iconv %s -> %s failed (errno %d)\n", from, to, errno);
        std::abort();
    }
    iconv_close(converter);
    output.resize(output.size() - out_left);
    return output;
}

constexpr const char* kGbk = "GBK";
constexpr const char* kUtf8 = "UTF-8";

#endif

} // namespace

#ifdef __EMSCRIPTEN__

std::string gbk(std::string_view utf8_text) {
    return take(convert_to_gbk(utf8_text.data(), utf8_text.size()));
}

std::string utf8(std::string_view gbk_bytes) {
    return take(convert_to_utf8(gbk_bytes.data(), gbk_bytes.size()));
}

#else

std::string gbk(std::string_view utf8_text) {
    return convert(utf8_text, kGbk, kUtf8);
}

std::string utf8(std::string_view gbk_bytes) {
    return convert(gbk_bytes, kUtf8, kGbk);
}

#endif

} // namespace dravelo::testing
