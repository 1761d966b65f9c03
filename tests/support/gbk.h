// Test sources are UTF-8; the program's texts are GBK. Expectations are written readably and
// converted here by the system (iconv, or the code page tables on Windows), independently of how
// the program's own texts were made.
#pragma once

#include <string>
#include <string_view>

namespace dravelo::testing {

// The GBK bytes of a UTF-8 text. Aborts the test run if the text has no GBK form.
std::string gbk(std::string_view utf8);

// The UTF-8 form of GBK bytes, for readable failure messages.
std::string utf8(std::string_view gbk_bytes);

} // namespace dravelo::testing
