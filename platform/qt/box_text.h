// What a message box shows of its message.
#pragma once

#include <QString>

namespace dravelo::qt {

// A longer message would make a box taller than the screen, its OK button out of reach, and a
// very long one takes seconds to lay out (a 1 MiB message about 4 s): the box shows the
// beginning, up to these limits, and an ellipsis.
inline constexpr qsizetype kMostShownCharacters = 400;
inline constexpr qsizetype kMostShownLines = 12;

// The message with its line breaks as a Win32 box makes them: CR LF, CR and LF each break the line.
[[nodiscard]] QString box_lines(const QString& message);

// `lines` (from box_lines) as the box shows them: unchanged when they fit both limits, otherwise
// the first kMostShownLines lines and kMostShownCharacters characters at most, cut where the
// player sees a character end (never inside a surrogate pair or before a combining mark), then
// "…".
[[nodiscard]] QString shown_in_box(const QString& lines);

} // namespace dravelo::qt
