// What the Win32 backend adds to the system's controls: a label class of its own, and single-line
// edit boxes whose one line of text sits in the middle of a taller box.
#pragma once

#include <windows.h>

namespace dravelo::win32 {

// Registers the label class: its rectangle filled with the 3-D face colour, then its text on one
// line, left, centred vertically, cut off at the edge, in the font it was given (WM_SETFONT; the
// default GUI font until then). The text is black, or the button-text colour where the face is too
// dark for black (classic::label_text_colour).
[[nodiscard]] bool register_label_class(HINSTANCE instance, const wchar_t* class_name);

// Centres the text area of a single-line edit box vertically: the box's client area becomes one
// line of its font, in the middle of what the sunken edge leaves, and the bands above and below
// are painted in the box's background colour. Done in the non-client area, so that the bands
// show no text and a click there does not move the caret. Call once, right after creating it and
// before giving it its font (WM_SETFONT), which lays the frame out anew.
void centre_edit_text(HWND edit);

// The height of one line of `font`, as an edit box lays its text out.
[[nodiscard]] int line_height(HFONT font);

} // namespace dravelo::win32
