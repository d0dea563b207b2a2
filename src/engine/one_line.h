#pragma once
// Error messages are one line each, whatever they echo: a name or a word typed by a person may
// hold a newline or a control byte.
#include <string>
#include <string_view>

namespace eng {

// `text` with each control byte written as an escape (\n, \r, \t, \xHH) and each backslash
// doubled, so the result is one line that still tells every byte apart. Other bytes (UTF-8
// letters included) are kept.
std::string oneLine(std::string_view text);

// The length of the well-formed UTF-8 sequence at the start of `text` (1 to 4), or 0 when it
// does not start with one (a stray continuation byte, an overlong form, a surrogate, a cut end).
std::size_t utf8SequenceLength(std::string_view text);
bool isUtf8(std::string_view text);

// `text` itself when it is UTF-8; otherwise each backslash doubled and each byte outside a
// well-formed sequence written as \xHH, so a JSON writer can take it and no byte is lost.
std::string utf8OrEscaped(std::string_view text);

}  // namespace eng
