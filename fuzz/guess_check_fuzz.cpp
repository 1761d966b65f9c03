// Plays one whole guess on the simulated platform for every input: the game starts, the player
// pastes the guess into the guess box, clicks the guess button, answers every box and leaves
// with Esc. The input's first byte is the hidden number (mod 100), its second the number drawn
// after a correct guess, the rest the guess text up to its first NUL.
//
// What must hold, judged from the guess's value (text_to_number, checked against its own
// reference by the other target) and not from the game's code:
//  - a wrong guess gives one box, "大了,不是：" or "小了,不是：" as g - h is above 1e-07 or below
//    -1e-07, followed by the guess bytes exactly as typed; a correct one gives two boxes, the
//    hidden number in decimal and then the request to press OK;
//  - every box has the game's caption and no icon; the guess box is empty afterwards;
//  - the bar keeps its width after a wrong guess and takes the new number after a correct one;
//  - the game ends with 0 and leaves no block behind.
#include "game/game.h"
#include "game/game_window.h"
#include "tests/support/gbk.h"
#include "tests/support/simulator.h"
#include "values/blocks.h"
#include "values/text_to_number.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using dravelo::testing::gbk;
using dravelo::testing::SimulatedPlatform;
using dravelo::testing::system_window_of;
namespace gw = dravelo::game_window;

struct Texts {
    std::string caption = gbk("信息：");
    std::string too_big = gbk("大了,不是：");
    std::string too_small = gbk("小了,不是：");
    std::string correct = gbk("正确，就是：");
    std::string again = gbk("按确定重新获取藏数");
};

const Texts& texts() {
    static const Texts converted;
    return converted;
}

[[noreturn]] void fail(const char* what, const std::string& guess) {
    (void)std::fprintf(stderr, "guess check fuzz: %s (guess of %zu bytes:", what, guess.size());
    for (const char byte : guess) {
        (void)std::fprintf(stderr, " %02x",
                           static_cast<unsigned>(static_cast<unsigned char>(byte)));
    }
    (void)std::fprintf(stderr, ")\n");
    std::abort();
}

void check(bool holds, const char* what, const std::string& guess) {
    if (!holds) {
        fail(what, guess);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return -1;
    }
    const std::uint32_t hidden = data[0] % 100u;
    const std::uint32_t next = data[1] % 100u;
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string guess(rest.substr(0, rest.find('\0')));

    SimulatedPlatform sim;
    sim.uptime = hidden;
    std::string left_in_box = "(not read)";
    std::int32_t bar_after = -1;
    // The number drawn after a correct guess comes from the clock read after the last box.
    sim.box_answers.push_back({});
    sim.box_answers.push_back({dravelo::BoxResult::ok, [&sim, next] { sim.uptime = next; }});
    sim.script.push_back([&] {
        sim.set_content(system_window_of(gw::猜数), guess);
        sim.click(system_window_of(gw::按钮1));
        left_in_box = sim.window(system_window_of(gw::猜数)).text;
        bar_after = sim.window(system_window_of(gw::按钮2)).rect.width;
        sim.press(dravelo::Key::escape);
    });
    const int exit_code = dravelo::testing::run_on(sim, dravelo::game_main);

    const double difference = dravelo::text_to_number(guess.c_str()) - static_cast<double>(hidden);
    const Texts& t = texts();
    std::vector<std::string> expected;
    if (difference > 1e-07) {
        expected = {t.too_big + guess};
    } else if (difference < -1e-07) {
        expected = {t.too_small + guess};
    } else {
        expected = {t.correct + std::to_string(hidden), t.again};
    }
    check(exit_code == 0, "the game did not end with 0", guess);
    check(sim.boxes.size() == expected.size(), "wrong number of boxes", guess);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        check(sim.boxes[i].text == expected[i], "a box says the wrong thing", guess);
        check(sim.boxes[i].caption == t.caption, "a box has the wrong caption", guess);
        check(sim.boxes[i].style == 0x2000u, "a box has the wrong style", guess);
    }
    check(left_in_box.empty(), "the guess box was not emptied", guess);
    const std::uint32_t bar_expected = expected.size() == 1 ? hidden : next;
    check(std::cmp_equal(bar_after, bar_expected), "the bar has the wrong width", guess);
    check(dravelo::live_block_count() == 0, "a block was left behind", guess);
    return 0;
}
