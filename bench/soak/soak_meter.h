// What a soak measures: after every action, that no block is live; and the peak resident set
// at the end of the first tenth of the actions and at the end of the last.
#pragma once

#include "bench/soak/soak_script.h"

#include <array>
#include <cstddef>
#include <string>

namespace dravelo::soak {

// The peak may grow this much from the first tenth to the end and still count as noise. The
// heap in use stays flat, but the long texts (up to 32,000 characters, held at once as UTF-16,
// UTF-8, GB18030 and blocks) make the heap's size swing by about 2 MiB, and now and then a swing
// sets a new peak: through Qt, up to 1.7 % of the peak in the runs measured.
inline constexpr double kAllowedGrowth = 0.05;

class SoakMeter {
  public:
    SoakMeter(std::string platform, std::size_t actions);

    // After action `step` (from 0) and every handler it caused have run to their end. Ends the
    // process with exit code 1 when a block is still live or the action had no effect (a soak
    // that plays nothing proves nothing).
    void after_action(std::size_t step, Action action, bool took_effect);
    void count_boxes(std::size_t boxes) noexcept { boxes_ += boxes; }

    // Prints the figures; returns the exit code: 0, or 1 when the peak grew beyond the margin
    // or fewer actions ran than were asked for.
    [[nodiscard]] int report() const;

  private:
    std::string platform_;
    std::size_t actions_;
    std::size_t performed_ = 0;
    std::size_t block_checks_ = 0;
    std::size_t boxes_ = 0;
    std::array<std::size_t, kActionKinds> by_kind_{};
    long first_tenth_peak_kib_ = 0;
    long last_tenth_peak_kib_ = 0;
    std::size_t first_tenth_heap_in_use_ = 0;
    std::size_t last_tenth_heap_in_use_ = 0;
};

} // namespace dravelo::soak
