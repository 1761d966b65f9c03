// Every failure the game can meet, injected once at every point where it can happen: each
// allocation of start-up, of a guess (wrong and correct) and of a cheat press (showing and hiding),
// the containers' memory included; the creation of the window and of each control in turn. Each
// must end with the fatal error box and exit code -1, nothing of the game after it, and the exit
// routines not run. (A property access on a window that is not loaded is in properties_test.cpp.)
#include "game/game.h"
#include "game/game_window.h"
#include "tests/support/allocation_failure.h"
#include "tests/support/gbk.h"
#include "tests/support/simulator.h"
#include "values/blocks.h"

#include <charconv>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

bool exit_routine_ran = false;

// The game's own entry, with an exit routine that tells whether it ran.
int game_with_watched_exit() {
    init_runtime(gw::definitions(), game_handlers());
    register_exit_routine([] { exit_routine_ran = true; });
    open_window(gw::kId);
    run_message_loop();
    return 0;
}

// Where the allocation fails: the whole start-up, or one action of the player.
struct Stage {
    const char* name;
    std::uint32_t hidden;
    std::string typed; // the guess, which the guess box still holds when the failure ends it
    std::function<void(SimulatedPlatform&)> before; // the player's moves that must succeed
    std::function<void(SimulatedPlatform&)> action; // null: the start-up itself
};

const std::vector<Stage>& stages() {
    static const std::vector<Stage> all = {
        {"start-up", 42, "", {}, {}},
        {"wrong guess", 42, "50", [](SimulatedPlatform& sim) { sim.type("50"); },
         [](SimulatedPlatform& sim) { sim.click(system_window_of(gw::按钮1)); }},
        {"correct guess", 42, "42", [](SimulatedPlatform& sim) { sim.type("42"); },
         [](SimulatedPlatform& sim) { sim.click(system_window_of(gw::按钮1)); }},
        {"cheat shown",
         42,
         "",
         {},
         [](SimulatedPlatform& sim) { sim.click(system_window_of(gw::作弊)); }},
        {"cheat hidden", 42, "",
         [](SimulatedPlatform& sim) { sim.click(system_window_of(gw::作弊)); },
         [](SimulatedPlatform& sim) { sim.click(system_window_of(gw::作弊)); }},
    };
    return all;
}

struct Outcome {
    int exit_code = 0;
    std::vector<SimulatedPlatform::BoxShown> boxes;
    int allocations = 0;          // asked for during the stage
    std::size_t failed_bytes = 0; // by the allocation that failed
    bool went_on = false;         // the player's next move was delivered
    std::string guess_box;        // at the end
};

// Plays the stage with its `failing`-th allocation failing (0: none does).
Outcome play(const Stage& stage, int failing) {
    exit_routine_ran = false;
    SimulatedPlatform sim;
    sim.uptime = stage.hidden;
    Outcome outcome;
    const auto next_move = [&sim, &outcome] {
        outcome.went_on = true;
        sim.press(Key::escape);
    };
    if (!stage.action) {
        const AllocationFailure failure(failing);
        sim.script.push_back(next_move);
        outcome.exit_code = run_on(sim, game_with_watched_exit);
        outcome.allocations = AllocationFailure::requests();
        outcome.failed_bytes = AllocationFailure::failed_bytes();
    } else {
        sim.script.push_back([&] {
            if (stage.before) {
                stage.before(sim);
            }
            const AllocationFailure failure(failing);
            try {
                stage.action(sim);
            } catch (const ProcessExit&) {
                outcome.failed_bytes = AllocationFailure::failed_bytes();
                throw;
            }
            outcome.allocations = AllocationFailure::requests();
        });
        sim.script.push_back(next_move);
        outcome.exit_code = run_on(sim, game_with_watched_exit);
    }
    outcome.boxes = sim.boxes;
    if (sim.exists(system_window_of(gw::猜数))) {
        outcome.guess_box = sim.window(system_window_of(gw::猜数)).text;
    }
    return outcome;
}

// The N of "分配 N 字节内存失败!" in an error text; 0 when the text is not that error.
std::size_t size_named_in(const std::string& text) {
    const std::string prefix = gbk("运行时出错!\r\n\r\n错误信息：分配 ");
    const std::string suffix = gbk(" 字节内存失败!\r\n\r\n0, 0\r\n");
    if (text.size() <= prefix.size() + suffix.size() || !text.starts_with(prefix) ||
        !text.ends_with(suffix)) {
        return 0;
    }
    std::size_t size = 0;
    const char* first = text.data() + prefix.size();
    const char* last = text.data() + text.size() - suffix.size();
    const auto [end, error] = std::from_chars(first, last, size);
    return error == std::errc{} && end == last ? size : 0;
}

void expect_ended_by_the_fatal_error(const Outcome& outcome) {
    EXPECT_EQ(outcome.exit_code, -1);
    EXPECT_FALSE(outcome.went_on) << "the game went on after the failure";
    EXPECT_FALSE(exit_routine_ran) << "the exit routines ran";
    ASSERT_FALSE(outcome.boxes.empty());
    const auto& error = outcome.boxes.back();
    EXPECT_EQ(error.caption, gbk("错误"));
    EXPECT_EQ(error.style, 0x10u);
    // Only the game's own boxes, shown before the failure, may precede it.
    for (std::size_t i = 0; i + 1 < outcome.boxes.size(); ++i) {
        EXPECT_EQ(outcome.boxes[i].caption, gbk("信息："));
    }
}

TEST(FaultInjection, EveryAllocationThatFailsEndsTheGameWithTheFatalError) {
    for (const Stage& stage : stages()) {
        const Outcome counted = play(stage, 0);
        ASSERT_EQ(counted.exit_code, 0) << stage.name;
        ASSERT_TRUE(counted.went_on) << stage.name;
        ASSERT_GT(counted.allocations, 0) << stage.name;
        for (int failing = 1; failing <= counted.allocations; ++failing) {
            SCOPED_TRACE(std::string(stage.name) + ", allocation " + std::to_string(failing) +
                         " of " + std::to_string(counted.allocations));
            const Outcome outcome = play(stage, failing);
            expect_ended_by_the_fatal_error(outcome);
            if (outcome.boxes.empty()) {
                continue;
            }
            // The size named is the one asked for: the heap saw it, or it and a block's header.
            const std::size_t named = size_named_in(outcome.boxes.back().text);
            EXPECT_NE(named, 0u) << utf8(outcome.boxes.back().text);
            EXPECT_TRUE(named == outcome.failed_bytes ||
                        named + block_overhead() == outcome.failed_bytes)
                << "named " << named << ", the heap was asked for " << outcome.failed_bytes;
            EXPECT_EQ(outcome.guess_box, stage.typed) << "the guess box was cleared";
            EXPECT_EQ(live_block_count(), 0u);
        }
    }
}

TEST(FaultInjection, EveryCreationThatFailsEndsTheStartUpWithTheFatalError) {
    const std::string load_failure = gbk(
        "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n\r\n1375797249, 0\r\n\"\"\r\n\"\"\r\n");
    struct Creation {
        std::string name;
        std::function<void(SimulatedPlatform&)> inject;
    };
    std::vector<Creation> creations = {
        {"the window", [](SimulatedPlatform& sim) { sim.fail_window_creation = true; }}};
    const int controls = static_cast<int>(gw::definitions().front().entries.size()) - 1;
    for (int control = 0; control < controls; ++control) {
        creations.push_back(
            {"control " + std::to_string(control),
             [control](SimulatedPlatform& sim) { sim.fail_control_creation = control; }});
    }
    for (const Creation& creation : creations) {
        // Whether the window system would activate the window inside `show` or later from the
        // loop: the failure comes before either.
        for (const bool activate_later : {false, true}) {
            SCOPED_TRACE(creation.name + (activate_later ? ", activated later" : ""));
            exit_routine_ran = false;
            SimulatedPlatform sim;
            sim.activate_later = activate_later;
            creation.inject(sim);
            bool went_on = false;
            sim.script.push_back([&] {
                went_on = true;
                sim.press(Key::escape);
            });
            const int exit_code = run_on(sim, game_with_watched_exit);
            expect_ended_by_the_fatal_error({exit_code, sim.boxes, 0, 0, went_on, {}});
            ASSERT_EQ(sim.boxes.size(), 1u);
            EXPECT_EQ(sim.boxes[0].text, load_failure);
            EXPECT_EQ(sim.call_index("show"), sim.calls.size()) << "nothing may be shown";
            EXPECT_EQ(sim.call_index("run_loop"), sim.calls.size()) << "the loop ran";
            EXPECT_EQ(live_block_count(), 0u);
        }
    }
}

} // namespace
} // namespace dravelo::testing
