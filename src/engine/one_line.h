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

}  // namespace eng
