// Between the core's texts (GBK bytes) and the page's (Unicode). The conversion itself is the
// page's (page/gbk_codec.js): GB18030 both ways, the browser's decoder and its exact inverse, so
// that a character outside GBK that the player types comes back to the screen unchanged.
#pragma once

#include <string>

namespace dravelo::web {

// The GB18030 bytes of the text that the page's element `handle` shows (caption, label text,
// edit content); empty for an element the page does not have.
[[nodiscard]] std::string shown_text(int handle);

} // namespace dravelo::web
