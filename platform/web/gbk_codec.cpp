#include "platform/web/gbk_codec.h"

#include <cstddef>
#include <emscripten.h>

namespace dravelo::web {
namespace {

// clang-format off
// Encodes the element's text and keeps the bytes until `take_encoded` copies them.
EM_JS(int, encode_shown_text, (int handle), {
    DraveloPage.encoded = DraveloPage.encodedText(handle);
    return DraveloPage.encoded.length;
});
EM_JS(void, take_encoded, (char* buffer), {
    HEAPU8.set(DraveloPage.encoded, buffer);
    DraveloPage.encoded = null;
});
// clang-format on

} // namespace

std::string shown_text(int handle) {
    std::string bytes(static_cast<std::size_t>(encode_shown_text(handle)), '\0');
    take_encoded(bytes.data());
    return bytes;
}

} // namespace dravelo::web
