#pragma once
// The small colour markup labels understand: "<color=red>370</color>" or "<color=#FF4040>…".
// Only an opening tag with a matching closing tag is markup; anything else (an unknown colour,
// a tag left open, a stray "</color>") is shown as it is written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {

struct ColorSpan {
    uint32_t begin, end;  // byte offsets into the plain text
    Color color;
    bool operator==(const ColorSpan&) const = default;
};

struct RichText {
    std::string plain;             // the text without its tags
    std::vector<ColorSpan> spans;  // inner spans come after the spans that hold them
};

// True when `text` may hold markup (a cheap test before parsing).
inline bool mayHoldMarkup(std::string_view text) {
    return text.find("<color=") != std::string_view::npos;
}
RichText parseRichText(std::string_view text);
// "red", "green", … (the names the markup knows), "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> parseMarkupColor(std::string_view name);
// The colour of the byte at `offset`: the innermost span holding it, else `base`.
Color colorAt(const RichText& t, uint32_t offset, Color base);

}  // namespace eng
