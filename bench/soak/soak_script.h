// The script both soaks play: which action comes at each step, and the guess it types. The mix
// repeats every twelve steps, so that every tenth of a soak holds the same actions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dravelo::soak {

enum class Action : std::uint8_t { too_big, too_small, correct, empty, long_text, cheat, tab };
inline constexpr std::size_t kActionKinds = 7;

[[nodiscard]] Action action_at(std::size_t step) noexcept;
[[nodiscard]] const char* name_of(Action action) noexcept;
[[nodiscard]] bool is_guess(Action action) noexcept;

// The UTF-8 text that `action` puts into the guess box at `step` while the hidden number is
// `hidden`: a number above, below or equal to it, nothing, or a long text of 1,000 to 32,000
// characters (Chinese, full-width and ASCII), which fits a Qt edit box whole.
[[nodiscard]] std::string guess_for(Action action, std::int32_t hidden, std::size_t step);

} // namespace dravelo::soak
