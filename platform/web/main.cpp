// The page's program: the game on the browser backend. The page (page/) starts it once the
// WebAssembly is ready, and says so when it has ended.
#include "game/program.h"
#include "platform/web/web_platform.h"

int main() {
    dravelo::web::WebPlatform platform;
    const int code = dravelo::play_game(platform);
    dravelo::web::announce_end(code);
    return code;
}
