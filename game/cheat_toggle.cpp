#include "app/properties.h"
#include "game/game.h"
#include "game/game_window.h"
#include "game/hidden_number.h"
#include "values/texts.h"

namespace dravelo {

void toggle_cheat() {
    // The number is written on every press, whether the box is about to show or to hide.
    {
        const TextBlock number = int_to_text(read_hidden_number());
        write_text_property(game_window::kId, game_window::编辑框1, property::kContent,
                            number.get());
    }
    const bool shown =
        read_int_property(game_window::kId, game_window::编辑框1, property::kVisible) == 1;
    write_int_property(game_window::kId, game_window::编辑框1, property::kVisible, shown ? 0 : 1);
}

} // namespace dravelo
