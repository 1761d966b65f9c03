// Converts the text the player typed into the number it holds.
#pragma once

namespace dravelo {

// The number at the start of a GBK text, after leading white space. Full-width digits, signs,
// points, letters and the ideographic space count as their ASCII forms. The form is an optional
// sign, digits with an optional point, and an optional exponent introduced by e, E, d or D; the
// first byte that does not continue it ends the number. Only the first 24 significant digits
// count; the exponent is taken whole, however long. The result is the nearest double of that
// decimal: 0 for a text with no digits, ±infinity on overflow, a subnormal or ±0 on underflow.
// Never fails; the absent text reads as the empty text. Never allocates.
[[nodiscard]] double text_to_number(const char* text) noexcept;

} // namespace dravelo
