// Plays a scenario on a driver and records the transcript.
//
// A runner calls prepare() before it starts the game, started() once the game window is up,
// play_next() for each step while it returns true, and ended() when the game is over (with no
// code when it still runs after the last step). The player is the driver's box handler.
#pragma once

#include "tests/scenarios/driver.h"
#include "tests/scenarios/scenario.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dravelo::scenarios {

// What a runner brings back from one game.
struct Play {
    Transcript transcript;
    std::vector<std::string>
        troubles; // what went wrong on the runner's side, beyond the transcript
};

class Player final : public BoxHandler {
  public:
    Player(const Scenario& scenario, GameDriver& driver);

    void prepare();
    void started();
    // Plays the next step; false once no step is left or the game is over.
    bool play_next();
    void ended(std::optional<int> exit_code);

    BoxAnswer box_opened(const BoxSeen& box) override;

    [[nodiscard]] const Transcript& transcript() const noexcept { return transcript_; }

  private:
    void play(const Action& action);
    void record(Entry entry);
    void record_state();

    const Scenario& scenario_;
    GameDriver& driver_;
    Transcript transcript_;
    int depth_ = 0;
    std::size_t next_step_ = 0;
    std::size_t next_box_ = 0;
};

} // namespace dravelo::scenarios
