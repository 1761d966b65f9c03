#include "bench/soak/soak_script.h"

#include <array>

namespace dravelo::soak {
namespace {

constexpr std::array kCycle{Action::too_big, Action::tab,     Action::too_small, Action::cheat,
                            Action::empty,   Action::too_big, Action::long_text, Action::tab,
                            Action::correct, Action::cheat,   Action::too_small, Action::tab};

// What long texts are made of; a digit first now and then makes a number of them.
constexpr std::array kLongTextPieces{"猜", "1", "２", "a", "数", " ", "9", "．"};
// Long texts run through 32 lengths, 1,000 to 32,000 characters, one after the other: every
// length comes within the first 384 steps, so the first tenth of a soak has met the longest.
constexpr std::size_t kLongTextLengthStep = 1000;
constexpr std::size_t kLongTextLengths = 32;

} // namespace

Action action_at(std::size_t step) noexcept {
    return kCycle[step % kCycle.size()];
}

const char* name_of(Action action) noexcept {
    switch (action) {
    case Action::too_big:
        return "guess too big";
    case Action::too_small:
        return "guess too small";
    case Action::correct:
        return "correct guess";
    case Action::empty:
        return "empty guess";
    case Action::long_text:
        return "long text";
    case Action::cheat:
        return "cheat press";
    case Action::tab:
        return "Tab";
    }
    return "?";
}

bool is_guess(Action action) noexcept {
    return action != Action::cheat && action != Action::tab;
}

std::string guess_for(Action action, std::int32_t hidden, std::size_t step) {
    const auto spread = static_cast<std::int32_t>(step % 5);
    switch (action) {
    case Action::too_big:
        return std::to_string(hidden + 1 + spread);
    case Action::too_small:
        return std::to_string(hidden - 1 - spread); // below 0 too, when the number is small
    case Action::correct:
        return std::to_string(hidden);
    case Action::long_text: {
        const std::size_t long_texts_before = step / kCycle.size();
        const std::size_t length = kLongTextLengthStep * (1 + long_texts_before % kLongTextLengths);
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            text += kLongTextPieces[(step + i) % kLongTextPieces.size()];
        }
        return text;
    }
    case Action::empty:
    case Action::cheat:
    case Action::tab:
        break;
    }
    return {};
}

} // namespace dravelo::soak
