// The game's own glyphs, for a system that has no font for its texts.
#pragma once

namespace dravelo::qt {

// Where the system has no font for Simplified Chinese (no family that fontconfig gives that
// language, as Qt reads it), registers the glyphs of the game's texts that the program carries
// (cmake/Glyphs.cmake) as an application font: Qt then draws those characters with them, as with
// any font that has a character the asked-for fonts lack. Where the system has one, does nothing,
// and everything looks as without them. Needs the QApplication; the first call decides, once per
// process. Returns whether they are registered.
bool provide_own_glyphs();

} // namespace dravelo::qt
