/*
 * Turns text with colour tags into plain text plus coloured byte ranges, and looks up the colour
 * at an offset. The first pass pairs each closing tag with the nearest opening tag still waiting;
 * the second drops the paired tags and leaves the others as text. A tag counts as an opening one
 * only if parseMarkupColor accepts its colour. Offsets refer to the plain text, not to the
 * marked-up input.
 */
#include "engine/rich_text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace eng {
namespace {

struct Named {
    std::string_view name;
    Color color;
};
// The usual markup names and what they mean.
constexpr std::array kNamed{
    Named{"red", Color::bytes(255, 0, 0)},      Named{"green", Color::bytes(0, 128, 0)},
    Named{"blue", Color::bytes(0, 0, 255)},     Named{"white", Color::bytes(255, 255, 255)},
    Named{"black", Color::bytes(0, 0, 0)},      Named{"yellow", Color::bytes(255, 255, 0)},
    Named{"orange", Color::bytes(255, 165, 0)}, Named{"cyan", Color::bytes(0, 255, 255)},
    Named{"aqua", Color::bytes(0, 255, 255)},   Named{"magenta", Color::bytes(255, 0, 255)},
    Named{"grey", Color::bytes(128, 128, 128)}, Named{"gray", Color::bytes(128, 128, 128)},
    Named{"lime", Color::bytes(0, 255, 0)},     Named{"brown", Color::bytes(165, 42, 42)},
    Named{"purple", Color::bytes(128, 0, 128)},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::string_view kOpen = "<color=", kClose = "</color>";

}  // namespace

// Quotes are dropped only as a pair, so a lone one stays and the name is refused. Names must match
// exactly: "Red" finds nothing.
std::optional<Color> parseMarkupColor(std::string_view name) {
    if (!name.empty() && name.front() == '"' && name.size() >= 2 && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    if (!name.empty() && name.front() == '#') {
        if (name.size() != 7 && name.size() != 9) return std::nullopt;
        int v[4] = {0, 0, 0, 255};
        // Two digits a step: "#FF4040" gives 255, 64, 64, and v[3] keeps its 255, so a colour
        // without alpha is opaque. The length test keeps i + 1 inside the name.
        for (size_t i = 1, k = 0; i < name.size(); i += 2, ++k) {
            const int hi = hexDigit(name[i]), lo = hexDigit(name[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            v[k] = hi * 16 + lo;
        }
        return Color::bytes(v[0], v[1], v[2], v[3]);
    }
    for (const Named& n : kNamed)
        if (n.name == name) return n.color;
    return std::nullopt;
}

RichText parseRichText(std::string_view text) {
    RichText out;
    if (!mayHoldMarkup(text)) {
        out.plain.assign(text);
        return out;
    }
    // First pass: pair each valid opening tag with the closing tag that ends it.
    struct Tag {
        size_t at, length;
        bool open;
        Color color;
        bool matched = false;
    };
    std::vector<Tag> tags;
    // Indices into tags of the opening tags not yet closed, innermost on top. In
    // "<color=red>a<color=blue>b</color>" the closing tag takes the blue one, and the red tag
    // stays text.
    std::vector<size_t> stack;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, kOpen.size(), kOpen) == 0) {
            const size_t end = text.find('>', i + kOpen.size());
            if (end != std::string_view::npos) {
                if (auto c =
                        parseMarkupColor(text.substr(i + kOpen.size(), end - i - kOpen.size()))) {
                    stack.push_back(tags.size());
                    tags.push_back({i, end + 1 - i, true, *c});
                    i = end + 1;
                    continue;
                }
            }
        } else if (text.compare(i, kClose.size(), kClose) == 0 && !stack.empty()) {
            Tag& open = tags[stack.back()];
            stack.pop_back();
            // Set before the push_back, which may move the vector and leave `open` dangling.
            open.matched = true;
            tags.push_back({i, kClose.size(), false, open.color, true});
            i += kClose.size();
            continue;
        }
        // Refused tags are passed one character at a time too, so a valid tag that begins inside
        // one is still found.
        ++i;
    }
    // Second pass: copy the text without its matched tags, noting where each span lies.
    std::vector<std::pair<size_t, uint32_t>> opened;  // tag index, plain offset
    size_t from = 0;
    for (size_t t = 0; t < tags.size(); ++t) {
        const Tag& tag = tags[t];
        // `from` stays put here, so a later append copies the unpaired tag as text.
        if (!tag.matched) continue;
        out.plain.append(text.substr(from, tag.at - from));
        from = tag.at + tag.length;
        const auto here = static_cast<uint32_t>(out.plain.size());
        if (tag.open) {
            opened.emplace_back(t, here);
        } else {
            // Pairs nest, so the top entry is this tag's partner. "a<color=red>b</color>c" gives
            // "abc" and a span from 1 to 2.
            const auto [index, begin] = opened.back();
            opened.pop_back();
            out.spans.push_back({begin, here, tags[index].color});
        }
    }
    out.plain.append(text.substr(from));
    // Outer spans first, so the last span holding an offset is the innermost.
    std::stable_sort(out.spans.begin(), out.spans.end(),
                     [](const ColorSpan& a, const ColorSpan& b) {
                         return a.begin < b.begin || (a.begin == b.begin && a.end > b.end);
                     });
    return out;
}

Color colorAt(const RichText& t, uint32_t offset, Color base) {
    // Later spans overwrite earlier ones, so list order decides. The end is exclusive: a span from
    // 1 to 2 colours byte 1 alone.
    Color c = base;
    for (const ColorSpan& s : t.spans)
        if (offset >= s.begin && offset < s.end) c = s.color;
    return c;
}

}  // namespace eng
