// What a message box shows of its message.
#pragma once

#include "platform/classic_window.h"

#include <QFont>
#include <QString>

namespace dravelo::qt {

// The box shows the beginning of a longer message, up to these limits, and an ellipsis.
inline constexpr qsizetype kMostShownCharacters = classic::kBoxShownCharacters;
inline constexpr qsizetype kMostShownLines = classic::kBoxShownLines;

// The message with its line breaks as a Win32 box makes them: CR LF, CR and LF each break the line.
[[nodiscard]] QString box_lines(const QString& message);

// `lines` (from box_lines) as the box shows them: unchanged when they fit both limits, otherwise
// the first kMostShownLines lines and kMostShownCharacters characters at most, cut where the
// player sees a character end (never inside a surrogate pair or before a combining mark), then
// "…".
[[nodiscard]] QString shown_in_box(const QString& lines);

// `text` as a box `width` pixels wide in `font` can show it whole: a label wraps its lines at word
// boundaries only, and runs a word wider than itself (a long guess) past its edge, cut off in
// the middle of a character. Such a word is broken into pieces that fit, each ending where a
// character ends, by line separators (U+2028), which break a line as the box's own wrapping does
// and tell its breaks from the message's ('\n'); the rest is left to the label's own wrapping.
// Unchanged when nothing is too wide.
[[nodiscard]] QString with_long_words_broken(const QString& text, const QFont& font, int width);

} // namespace dravelo::qt
