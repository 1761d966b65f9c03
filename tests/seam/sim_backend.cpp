// The seam's contract on the simulated backend: the player is the simulation's own.
#include "platform/sim/simulated_platform.h"
#include "tests/seam/box_answer.h"
#include "tests/seam/conformance.h"

#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace dravelo::seam {
namespace {

class SimulatedBackend final : public Backend {
  public:
    Platform& platform() override { return sim_; }
    void settle() override {
        // What the simulation leaves for the loop: activations that come later.
        while (!sim_.script.empty()) {
            const std::function<void()> step = std::move(sim_.script.front());
            sim_.script.pop_front();
            step();
        }
    }

    void click(SystemWindow control) override { sim_.click(control); }
    void press(Key key, Modifiers modifiers) override { sim_.press(key, modifiers); }
    void type(std::string_view ascii) override { sim_.type(ascii); }
    void click_close_box(SystemWindow window) override {
        sim_.click_title_bar(window);
        sim_.close_box();
    }
    void answer_next_box(BoxScript script) override {
        sim::SimulatedPlatform::BoxAnswer answer;
        answer.while_open = [this, tries = script.while_open] {
            for (const WhileOpen& each : tries) {
                std::visit(
                    [this](const auto& attempt) {
                        using Attempt = std::decay_t<decltype(attempt)>;
                        if constexpr (std::is_same_v<Attempt, ClickControl>) {
                            sim_.click(attempt.control);
                        } else if constexpr (std::is_same_v<Attempt, PressKey>) {
                            sim_.press(attempt.key, attempt.modifiers);
                        } else {
                            sim_.post_quit(attempt.code);
                        }
                    },
                    each);
            }
        };
        answer.button = [how = script.answer](std::uint32_t style) {
            return result_of(how, style);
        };
        sim_.box_answers.push_back(std::move(answer));
    }

    std::vector<SystemWindow> stacking(SystemWindow window) override {
        return sim_.stacking(window);
    }

    // The simulation draws nothing: its edit boxes are as high as the test says.
    std::optional<DrawnEdit> drawn_edit(SystemWindow /*edit_box*/) override { return std::nullopt; }

  private:
    sim::SimulatedPlatform sim_;
};

} // namespace

std::unique_ptr<Backend> make_backend() {
    return std::make_unique<SimulatedBackend>();
}

} // namespace dravelo::seam
