// The game for the browser tests: dravelo.html's game on the same backend, except that its clock
// reads the uptime that the test sets (draveloTest.uptime, test_hook.js), so that every test knows
// the numbers it will meet, and that the test can have the next block of memory refused
// (draveloTest.refuseNextBlock), to see the fatal error. The released page has no such way in.
#include "game/program.h"
#include "platform/web/web_platform.h"
#include "values/blocks.h"

#include <cstdint>
#include <cstdlib>
#include <emscripten.h>

namespace {

// clang-format off
EM_JS(double, uptime_set_by_test, (), { return draveloTest.uptime; });
EM_JS(bool, refuse_this_block, (), {
    const refused = draveloTest.refuseNextBlock;
    draveloTest.refuseNextBlock = false;
    return refused;
});
// clang-format on

void* allocate(std::size_t bytes) {
    return refuse_this_block() ? nullptr : std::malloc(bytes);
}

void release(void* memory) noexcept {
    std::free(memory);
}

} // namespace

int main() {
    (void)dravelo::set_block_heap({allocate, release});
    dravelo::web::WebPlatform platform(
        [] { return static_cast<std::uint32_t>(uptime_set_by_test()); });
    const int code = dravelo::play_game(platform);
    dravelo::web::announce_end(code);
    return code;
}
