#include "app/message_box.h"
#include "app/properties.h"
#include "game/game.h"
#include "game/game_window.h"
#include "game/hidden_number.h"
#include "values/gbk_literals.h"
#include "values/text_to_number.h"
#include "values/texts.h"

namespace dravelo {
namespace {

// Within this margin a guess counts as correct.
constexpr double kTolerance = 1e-07;

TextBlock read_guess_text() {
    return read_text_property(game_window::kId, game_window::猜数, property::kContent);
}

// The guess as a number; an empty box reads as "" and so as 0.
double read_guess_value() {
    const TextBlock guess = read_guess_text();
    return text_to_number(guess ? guess.get() : "");
}

void clear_guess_box() {
    write_text_property(game_window::kId, game_window::猜数, property::kContent, "");
}

// Repeats the guess exactly as it was typed, after `prefix`.
void report_wrong_guess(const char* prefix) {
    TextBlock guess_copy;
    {
        const TextBlock guess = read_guess_text();
        guess_copy = copy_text(guess ? guess.get() : "");
    }
    const TextBlock message = join_texts({prefix, guess_copy.get()});
    guess_copy.reset();
    message_box(message.get(), 0);
}

void report_correct_guess() {
    {
        TextBlock number = int_to_text(read_hidden_number());
        const TextBlock message = join_texts({"正确，就是：", number.get()});
        number.reset();
        message_box(message.get(), 0);
    }
    message_box("按确定重新获取藏数", 0);
}

} // namespace

void check_guess() {
    // Each test reads the guess and the hidden number anew.
    const double first_guess = read_guess_value();
    const double first_hidden = read_hidden_number();
    if (first_guess - first_hidden > kTolerance) {
        report_wrong_guess("大了,不是：");
        clear_guess_box(); // only once the player has closed the box
        return;
    }
    const double second_guess = read_guess_value();
    const double second_hidden = read_hidden_number();
    if (second_guess - second_hidden < -kTolerance) {
        report_wrong_guess("小了,不是：");
        clear_guess_box();
        return;
    }
    report_correct_guess();
    clear_guess_box();
    draw_hidden_number();
}

} // namespace dravelo
