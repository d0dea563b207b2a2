/*
 * Makes arbitrary bytes fit to print in two ways: one escapes control bytes so the text stays on
 * one line, the other makes the result valid UTF-8 but leaves control bytes alone. The UTF-8 half
 * rests on one step that measures the sequence at the front of a view. Both the check and the
 * escaping writer call it and drop that many bytes until the view is empty. No state is kept
 * between calls.
 */
#include "engine/one_line.h"

namespace eng {

std::string oneLine(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Bytes from 0x80 up fall through unchecked, so broken UTF-8 stays broken here.
                // ESC (0x1b) becomes \x1b, one hex digit per nibble.
                if (c < 0x20 || c == 0x7f) {
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

std::size_t utf8SequenceLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xbf;  // the allowed range of the second byte
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        if (c == 0xe0) lo = 0xa0;  // overlong
        if (c == 0xed) hi = 0x9f;  // surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        if (c == 0xf0) lo = 0x90;  // overlong
        if (c == 0xf4) hi = 0x8f;  // past U+10FFFF
    } else {
        return 0;
    }
    // The size test must come first, or b(1) would read past a cut sequence. E0 80 80 fails here
    // because 0x80 is below the raised lower bound 0xa0.
    if (text.size() < n || b(1) < lo || b(1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xbf) return 0;
    return n;
}

bool isUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = utf8SequenceLength(text);
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

std::string utf8OrEscaped(std::string_view text) {
    if (isUtf8(text)) return std::string(text);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 16);
    while (!text.empty()) {
        const std::size_t n = utf8SequenceLength(text);
        // Only one byte is dropped, so a good character right after a bad byte survives: the bytes
        // C3 41 give \xc3A.
        if (n == 0) {
            const auto c = static_cast<unsigned char>(text[0]);
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            text.remove_prefix(1);
        } else {
            if (text[0] == '\\')
                out += "\\\\";
            else
                out.append(text.substr(0, n));
            text.remove_prefix(n);
        }
    }
    return out;
}

}  // namespace eng
