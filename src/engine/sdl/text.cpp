/*
 * Turns UTF-8 text into one ARGB surface. A text is stripped of colour markup, broken into lines,
 * and each line is cut into runs of one script, then into segments that one face can draw. Every
 * segment is rasterised in white with SDL_ttf, and the pieces are placed on a common baseline and
 * tinted while being copied into the result. Fonts are opened on demand and kept until the
 * renderer is destroyed. The member buffers for runs, segments and the current string are reused
 * between calls, so a nested call to measureLine() overwrites what segment() left there.
 */
#include "engine/sdl/text.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/asset_paths.h"
#include "engine/log.h"
#include "engine/rich_text.h"

namespace eng {
namespace {

constexpr const char* kNotoDir = "/usr/share/fonts/truetype/noto/";
constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

struct FaceFiles {
    const char* dir;
    const char* regular;
    const char* bold;
};
// Indexed by the numeric value of Face, so the rows must stay in the order of that enum.
constexpr FaceFiles kFaceFiles[kFaceCount] = {
    {kNotoDir, "NotoSans-Regular.ttf", "NotoSans-Bold.ttf"},
    {kNotoDir, "NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf"},
    {kNotoDir, "NotoSansGujarati-Regular.ttf", "NotoSansGujarati-Bold.ttf"},
    {kDejaVuDir, "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
};

// Follows symbolic links, so a link to a font file counts, while a folder of that name does not.
bool fileExists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& dir, const char* name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// One code point from UTF-8; a broken sequence yields U+FFFD and moves on by one byte.
char32_t decode(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len;
    char32_t cp;
    if ((c >> 5) == 0x6) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
        len = 4;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The whole sequence must lie inside the text before its continuation bytes are read. A text
    // cut off after E2 82 yields U+FFFD twice, once per byte.
    if (i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 B9 starts with 2, becomes 0x82, then 0x20B9,
        // the rupee sign.
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

// Neutral and Mark both stay in the run they stand in; they differ in segment(), where a mark also
// keeps the face of the segment before it.
enum class Cls : uint8_t { Neutral, Mark, Latin, Deva, Gujr };

Cls classify(char32_t c) {
    if (c >= 0x0900 && c <= 0x097F) {
        // The dandas end sentences in Gujarati too.
        return (c == 0x0964 || c == 0x0965) ? Cls::Neutral : Cls::Deva;
    }
    if (c >= 0xA8E0 && c <= 0xA8FF) return Cls::Deva;
    if (c >= 0x0A80 && c <= 0x0AFF) return Cls::Gujr;
    // Zero-width joiners, combining accents and variation selectors only mean something next to
    // the character before them.
    if (c == 0x200C || c == 0x200D || (c >= 0x0300 && c <= 0x036F) ||
        (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F))
        return Cls::Mark;
    if (c < 0x80) {
        // Digits too: amounts read alike in every language, in the Latin face.
        bool latin = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        return latin ? Cls::Latin : Cls::Neutral;
    }
    if (c <= 0xBF || c == 0xD7 || c == 0xF7) return Cls::Neutral;  // Latin-1 signs
    if (c >= 0x2000 && c <= 0x206F) return Cls::Neutral;           // general punctuation
    if (c >= 0x20A0 && c <= 0x20CF) return Cls::Neutral;           // currency (₹)
    if (c == 0x2212) return Cls::Neutral;
    // Everything else counts as Latin, card suits and U+FFFD included. Whether the Latin face
    // really has the glyph is settled later, in segment().
    return Cls::Latin;
}

Face faceOf(Script s) {
    switch (s) {
        case Script::Devanagari:
            return Face::Devanagari;
        case Script::Gujarati:
            return Face::Gujarati;
        default:
            return Face::Latin;
    }
}

// Matters only for a text without any letter or digit, since splitRuns() otherwise takes the
// script from the characters.
Script neutralScriptOf(std::string_view family) {
    if (family == "hindi" || family == "devanagari") return Script::Devanagari;
    if (family == "gujarati") return Script::Gujarati;
    return Script::Latin;
}

bool knownFamily(std::string_view f) {
    return f.empty() || f == "latin" || f == "english" || f == "hindi" || f == "devanagari" ||
           f == "gujarati";
}

}  // namespace

const char* scriptTag(Script s) {
    switch (s) {
        case Script::Devanagari:
            return "Deva";
        case Script::Gujarati:
            return "Gujr";
        default:
            return "Latn";
    }
}

// The runs cover the text without gaps or overlaps. A run is written out when the next script
// begins, and the last one after the loop. For three Devanagari code points of three bytes each, a
// space and "12", the runs are Devanagari 0 to 10 and Latin 10 to 12: the space stays with the run
// before it.
void splitRuns(std::string_view text, std::vector<TextRun>& out, Script neutral) {
    out.clear();
    bool open = false;
    Script cur = neutral;
    uint32_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t at = i;
        Cls c = classify(decode(text, i));
        if (c == Cls::Neutral || c == Cls::Mark) continue;
        Script s = c == Cls::Deva   ? Script::Devanagari
                   : c == Cls::Gujr ? Script::Gujarati
                                    : Script::Latin;
        if (!open) {
            open = true;
            cur = s;  // leading neutrals join the first run
        } else if (s != cur) {
            out.push_back({cur, start, static_cast<uint32_t>(at)});
            start = static_cast<uint32_t>(at);
            cur = s;
        }
    }
    if (!text.empty()) out.push_back({cur, start, static_cast<uint32_t>(text.size())});
}

std::vector<TextRun> splitRuns(std::string_view text, Script neutral) {
    std::vector<TextRun> out;
    splitRuns(text, out, neutral);
    return out;
}

FontFiles FontFiles::fromEnvironment() {
    FontFiles f;
    const char* env = std::getenv("RUMMY_FONT_DIR");
    // The first folder holding a face wins: the override, the fonts the game ships, the system's.
    const std::string dirs[] = {env ? env : "", AssetPaths::sourceAssetsDir() + "/fonts"};
    for (int i = 0; i < kFaceCount; ++i) {
        const FaceFiles& ff = kFaceFiles[i];
        // The system path is the starting value and is not checked here; font() reports it if it
        // cannot be opened.
        f.regular[i] = joinPath(ff.dir, ff.regular);
        f.bold[i] = joinPath(ff.dir, ff.bold);
        // Walked from the last folder to the first, each hit overwriting the one before, so the
        // environment's folder has the final say. Regular and bold are settled separately and may
        // come from different folders.
        for (auto it = std::rbegin(dirs); it != std::rend(dirs); ++it) {
            if (it->empty()) continue;
            std::string r = joinPath(*it, ff.regular), b = joinPath(*it, ff.bold);
            if (fileExists(r)) f.regular[i] = r;
            if (fileExists(b)) f.bold[i] = b;
        }
    }
    return f;
}

FontFiles FontFiles::inDirectory(const std::string& dir) {
    FontFiles f;
    for (int i = 0; i < kFaceCount; ++i) {
        f.regular[i] = joinPath(dir, kFaceFiles[i].regular);
        f.bold[i] = joinPath(dir, kFaceFiles[i].bold);
    }
    return f;
}

// A failed start leaves a usable object: font() then gives null, measureLine() 0 and render()
// null.
TextRenderer::TextRenderer(FontFiles files) : files_(std::move(files)) {
    if (TTF_Init() == 0) {
        ttfStarted_ = true;
    } else {
        Log::write(std::string("text: SDL_ttf failed to start: ") + TTF_GetError());
    }
}

// The fonts must be closed before TTF_Quit, which shuts down the library they belong to.
TextRenderer::~TextRenderer() {
    for (auto& f : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

// Looks in the list of opened fonts first. The renderer owns what it returns, so callers must not
// close it.
TTF_Font* TextRenderer::font(Face face, FontStyle style, int size) {
    for (const auto& f : fonts_)
        if (f.face == face && f.style == style && f.size == size) return f.font;
    TTF_Font* font = nullptr;
    if (ttfStarted_ && size > 0) {
        int i = static_cast<int>(face);
        const std::string& want = style == FontStyle::Bold ? files_.bold[i] : files_.regular[i];
        font = TTF_OpenFont(want.c_str(), size);
        if (!font && style == FontStyle::Bold) {
            // No bold file: embolden the regular face rather than show nothing.
            font = TTF_OpenFont(files_.regular[i].c_str(), size);
            if (font) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
        // Keyed by the wanted path, so one missing file asked for in many sizes is logged once.
        if (!font && std::find(reported_.begin(), reported_.end(), want) == reported_.end()) {
            reported_.push_back(want);
            Log::write("text: cannot open font " + want + ": " + TTF_GetError());
        }
        if (font) {
            Script s = face == Face::Devanagari ? Script::Devanagari
                       : face == Face::Gujarati ? Script::Gujarati
                                                : Script::Latin;
            // The script and direction stay set on the cached font, which is why they are given
            // once here and not at every draw.
            TTF_SetFontScriptName(font, scriptTag(s));
            TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
        }
    }
    // A failure is stored as null too, so a missing file is not tried again for the same face,
    // style and size.
    fonts_.push_back({face, style, size, font});
    return font;
}

// Asks the first face that opens. SDL_ttf refuses a script name when it was built without
// HarfBuzz.
bool TextRenderer::shaping() {
    for (int i = 0; i < kFaceCount; ++i) {
        if (TTF_Font* f = font(static_cast<Face>(i), FontStyle::Regular, 16)) {
            return TTF_SetFontScriptName(f, scriptTag(Script::Latin)) == 0;
        }
    }
    return false;
}

// Chooses a face for each code point and joins neighbours that share face and script. Segments are
// kept as long as possible because shaping works only within one string: conjuncts and vowel signs
// split over two segments would not combine.
void TextRenderer::segment(std::string_view line, const TextStyle& st, std::vector<Segment>& out) {
    out.clear();
    splitRuns(line, runs_, neutralScriptOf(st.family));
    for (const TextRun& run : runs_) {
        Face primary = faceOf(run.script);
        // Order of preference: the run's own face, then Latin, then the wide-coverage symbols.
        const Face chain[3] = {primary, Face::Latin, Face::Symbols};
        size_t i = run.begin;
        while (i < run.end) {
            size_t at = i;
            char32_t cp = decode(line, i);
            Face face = primary;
            // A mark stays with the face of its base character even when another face comes first
            // in the chain, so that both are shaped together.
            bool attach = classify(cp) == Cls::Mark && !out.empty() && out.back().end == at;
            if (attach) {
                face = out.back().face;
            } else {
                // When no face has the glyph, the primary face is kept and draws its own
                // missing-glyph shape.
                for (Face f : chain) {
                    TTF_Font* font = this->font(f, st.style, st.size);
                    if (font && TTF_GlyphIsProvided32(font, cp)) {
                        face = f;
                        break;
                    }
                }
            }
            // A fallback face gets the Latin script. A comma that the Devanagari face lacks
            // becomes a Latin segment between two Devanagari ones.
            Script script = face == primary ? run.script : Script::Latin;
            if (!out.empty() && out.back().end == at && out.back().face == face &&
                out.back().script == script) {
                out.back().end = static_cast<uint32_t>(i);
            } else {
                out.push_back({face, script, static_cast<uint32_t>(at), static_cast<uint32_t>(i)});
            }
        }
    }
}

// Span offsets count from the start of the whole plain text and segment offsets from the start of
// the line, hence lineAt in the comparison. A segment 0 to 10 with a span 4 to 7 becomes 0 to 4, 4
// to 7 and 7 to 10.
void TextRenderer::splitAtSpans(const RichText& rich, uint32_t lineAt, std::vector<Segment>& segs) {
    std::vector<Segment> out;
    out.reserve(segs.size() + 2 * rich.spans.size());
    for (const Segment& s : segs) {
        uint32_t from = s.begin;
        // Starting one past the beginning keeps an edge at the segment's own start from making an
        // empty piece.
        for (uint32_t cut = s.begin + 1; cut < s.end; ++cut) {
            bool edge = false;
            for (const ColorSpan& span : rich.spans)
                edge = edge || span.begin == lineAt + cut || span.end == lineAt + cut;
            if (!edge) continue;
            out.push_back({s.face, s.script, from, cut});
            from = cut;
        }
        out.push_back({s.face, s.script, from, s.end});
    }
    segs.swap(out);
}

// Adds up the widths of the segments, skipping those whose font cannot be opened, as render()
// does. It takes plain text: colour markup is not parsed here.
int TextRenderer::measureLine(std::string_view line, const TextStyle& st) {
    segment(line, st, segments_);
    int width = 0;
    for (const Segment& s : segments_) {
        TTF_Font* f = font(s.face, st.style, st.size);
        if (!f) continue;
        // SDL_ttf wants a null-terminated string, which a view into the middle of a line is not.
        scratch_.assign(line.substr(s.begin, s.end - s.begin));
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, scratch_.c_str(), &w, &h) == 0) width += w;
    }
    return width;
}

// The lines are views into `text`, not copies, so the text must outlive them; render() also relies
// on this to work out each line's offset.
void TextRenderer::wrapLines(std::string_view text, const TextStyle& st,
                             std::vector<std::string_view>& lines) {
    lines.clear();
    size_t from = 0;
    while (true) {
        size_t nl = text.find('\n', from);
        std::string_view para = text.substr(from, nl == std::string_view::npos ? nl : nl - from);
        // Lets text with CR LF line ends break like text with LF alone.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (st.wrapWidth <= 0 || para.empty()) {
            lines.push_back(para);
        } else {
            std::string_view rest = para;
            while (!rest.empty()) {
                // Greedy filling: fit is the end of the last word that still fits. If "one two"
                // fits but "one two three" does not, the line is "one two" and "three" starts the
                // next.
                size_t fit = 0, pos = 0;
                while (true) {
                    size_t sp = rest.find(' ', pos);
                    size_t end = sp == std::string_view::npos ? rest.size() : sp;
                    // False for the empty word between two spaces in a row, which needs no
                    // measuring.
                    if (end > pos) {
                        // Measured from the start of the line each time, because the width of
                        // shaped text need not equal the sum of its words.
                        bool fits = measureLine(rest.substr(0, end), st) <= st.wrapWidth;
                        if (!fits && fit > 0) break;
                        fit = end;
                        if (!fits) break;  // a word wider than the line stands alone
                    }
                    if (sp == std::string_view::npos) break;
                    pos = sp + 1;
                }
                // Only spaces were left. Taking them all gives one blank line and makes sure the
                // loop moves on.
                if (fit == 0) fit = rest.size();
                std::string_view line = rest.substr(0, fit);
                while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
                lines.push_back(line);
                rest.remove_prefix(fit);
                while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            }
        }
        if (nl == std::string_view::npos) break;
        // A text ending in a line break comes round once more with an empty paragraph, so it gets
        // a blank last line.
        from = nl + 1;
    }
}

// Works in two stages: first every piece is rasterised and the lines are measured, then a surface
// of the final size is made and the pieces are copied in. The piece surfaces are owned here until
// the end; the returned one belongs to the caller.
SDL_Surface* TextRenderer::render(std::string_view text, const TextStyle& st) {
    if (text.empty() || st.size <= 0 || !ttfStarted_) return nullptr;
    if (!knownFamily(st.family)) {
        std::string name(st.family);
        if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
            reported_.push_back(name);
            Log::write("text: unknown font family " + name + ", choosing faces by script");
        }
    }
    ++renders_;

    // Colour markup: laid out as its plain text, each piece composed in its span's colour.
    RichText rich;
    if (mayHoldMarkup(text)) {
        rich = parseRichText(text);
        // From here on `text` points into rich, which must therefore live as long as the lines cut
        // from it.
        text = rich.plain;
    }

    std::vector<std::string_view> lines;
    wrapLines(text, st, lines);

    struct Piece {
        SDL_Surface* surface;
        int x, baseline;
        uint32_t rgb;
        uint32_t alpha;  // 0..255, of the span's colour
    };
    // first and last are a half-open range of indices into pieces; ascent and descent are the
    // largest above and below the baseline.
    struct Line {
        size_t first, last;
        int width, ascent, descent;
    };
    std::vector<Piece> pieces;
    std::vector<Line> laid;
    const SDL_Color white{255, 255, 255, 255};

    for (std::string_view line : lines) {
        Line l{pieces.size(), pieces.size(), 0, 0, 0};
        segment(line, st, segments_);
        const auto lineAt = static_cast<uint32_t>(line.data() - text.data());
        if (!rich.spans.empty()) splitAtSpans(rich, lineAt, segments_);
        for (const Segment& s : segments_) {
            TTF_Font* f = font(s.face, st.style, st.size);
            if (!f) continue;
            scratch_.assign(line.substr(s.begin, s.end - s.begin));
            SDL_Surface* surf = TTF_RenderUTF8_Blended(f, scratch_.c_str(), white);
            if (!surf) continue;
            // The copying loop below reads pixels as 32-bit words with alpha on top, so other
            // formats are converted first.
            if (surf->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(surf);
                if (!conv) continue;
                surf = conv;
            }
            // The surface's baseline sits at the face's ascent, unless shaped marks reach
            // above it: then the surface grows at the top.
            int ascent = TTF_FontAscent(f);
            int extra = surf->h - TTF_FontHeight(f);
            int baseline = ascent;
            if (extra > 0) {
                int top = ascent;
                size_t i = 0;
                while (i < scratch_.size()) {
                    char32_t cp = decode(scratch_, i);
                    int minx, maxx, miny, maxy, adv;
                    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) == 0)
                        top = std::max(top, maxy);
                }
                // With an ascent of 24, a font height of 30 and a surface 34 high, extra is 4. If
                // the tallest glyph reaches 27, the baseline moves down to 27; if none rises above
                // 24, the growth is taken to be below and it stays.
                baseline += std::clamp(top - ascent, 0, extra);
            }
            // The first byte's colour holds for the whole piece, since splitAtSpans() has cut at
            // every change of colour.
            const Color c = colorAt(rich, lineAt + s.begin, Color::white());
            const auto byte = [](float v) {
                return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
            };
            pieces.push_back({surf, l.width, baseline,
                              (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b), byte(c.a)});
            l.width += surf->w;
            l.ascent = std::max(l.ascent, baseline);
            l.descent = std::max(l.descent, surf->h - baseline);
        }
        l.last = pieces.size();
        if (l.first == l.last) {
            // A blank line keeps the height of the Latin face.
            if (TTF_Font* f = font(Face::Latin, st.style, st.size)) {
                l.ascent = TTF_FontAscent(f);
                // SDL_ttf gives the descent as a negative number.
                l.descent = -TTF_FontDescent(f);
            }
        }
        laid.push_back(l);
    }

    SDL_Surface* out = nullptr;
    // A text of line breaks only has lines but no pieces, and so gives null.
    if (!pieces.empty()) {
        int width = 1, height = 0;
        for (const Line& l : laid) {
            width = std::max(width, l.width);
            height += l.ascent + l.descent;
        }
        out = SDL_CreateRGBSurfaceWithFormat(0, width, std::max(height, 1), 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    }
    if (out) {
        SDL_FillRect(out, nullptr, 0);
        int y = 0;
        for (const Line& l : laid) {
            // Lines are aligned within the widest line, not within wrapWidth. In a surface 100
            // wide, a line of 60 starts at 0, 20 or 40 for left, centre and right.
            int lx = st.align == Align::Left    ? 0
                     : st.align == Align::Right ? out->w - l.width
                                                : (out->w - l.width) / 2;
            for (size_t p = l.first; p < l.last; ++p) {
                const Piece& pc = pieces[p];
                // Brings all baselines of the line to one height: with a line ascent of 27, a
                // piece whose baseline is at 24 starts 3 rows lower.
                int ox = lx + pc.x, oy = y + l.ascent - pc.baseline;
                // Pieces may overlap by a pixel of overhang: keep the stronger coverage.
                for (int row = 0; row < pc.surface->h; ++row) {
                    int dy = oy + row;
                    if (dy < 0 || dy >= out->h) continue;
                    auto* src = reinterpret_cast<const uint32_t*>(
                        static_cast<const uint8_t*>(pc.surface->pixels) + row * pc.surface->pitch);
                    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                                            dy * out->pitch);
                    for (int col = 0; col < pc.surface->w; ++col) {
                        int dx = ox + col;
                        if (dx < 0 || dx >= out->w) continue;
                        // Coverage scaled by the span's alpha: 200 at alpha 128 gives 100.
                        const uint32_t a = (src[col] >> 24) * pc.alpha / 255;
                        if (a > (dst[dx] >> 24)) dst[dx] = (a << 24) | pc.rgb;
                    }
                }
            }
            y += l.ascent + l.descent;
        }
    }
    // Runs even when the result surface could not be created, so the pieces are released in that
    // case too.
    for (const Piece& p : pieces) SDL_FreeSurface(p.surface);
    return out;
}

}  // namespace eng
