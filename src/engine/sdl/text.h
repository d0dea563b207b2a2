#pragma once
// Text to pixels with SDL_ttf and HarfBuzz. A text is split into runs of one script (Latin,
// Devanagari, Gujarati), each run is shaped with its own face and script, and the pieces are
// put side by side on one baseline. The Indic faces hold no Latin letters, and the Latin face
// no card suit symbols, so code points a face lacks go to the next face that has them.
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/components.h"

namespace eng {

struct RichText;

enum class Script : uint8_t { Latin, Devanagari, Gujarati };
// The OpenType script tag HarfBuzz is given: "Latn", "Deva", "Gujr".
const char* scriptTag(Script s);

struct TextRun {
    Script script;
    uint32_t begin, end;  // byte offsets into the text
    bool operator==(const TextRun&) const = default;
};

// Splits UTF-8 text into runs of one script; Latin digits (0-9) are Latin, so numbers inside an
// Indian text use the Latin face. Spaces, punctuation and combining marks belong to the run they
// stand in (between two runs, to the one before; at the start, to the one after). A text of
// such characters only is one run of `neutral`.
void splitRuns(std::string_view text, std::vector<TextRun>& out, Script neutral = Script::Latin);
std::vector<TextRun> splitRuns(std::string_view text, Script neutral = Script::Latin);

// Font faces: one per script, and a wide-coverage face for symbols the others lack.
enum class Face : uint8_t { Latin, Devanagari, Gujarati, Symbols };
constexpr int kFaceCount = 4;

struct FontFiles {
    std::string regular[kFaceCount];
    std::string bold[kFaceCount];
    // The Noto and DejaVu files: from RUMMY_FONT_DIR when set, else from the fonts/ folder of
    // the game's own assets when it ships them, else the system's.
    static FontFiles fromEnvironment();
    // Every face looked up by file name in `dir` only.
    static FontFiles inDirectory(const std::string& dir);
};

struct TextStyle {
    std::string_view family;  // "" (by script), "latin", "hindi", "gujarati"
    int size = 28;
    FontStyle style = FontStyle::Regular;
    int wrapWidth = 0;            // > 0: break lines at spaces to fit this width
    Align align = Align::Center;  // of the lines against each other
};

class TextRenderer {
  public:
    explicit TextRenderer(FontFiles files = FontFiles::fromEnvironment());
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // White text (alpha = coverage) on a transparent ARGB8888 surface the caller frees; null
    // when there is nothing to draw (empty text, or no face could be opened: that is logged).
    SDL_Surface* render(std::string_view text, const TextStyle& style);
    // The width of one line as render() would lay it out.
    int measureLine(std::string_view line, const TextStyle& style);

    // Opened once per face, style and size; null (logged once) when the file is missing.
    TTF_Font* font(Face face, FontStyle style, int size);
    // True when SDL_ttf shapes with HarfBuzz (setting a font's script succeeds).
    bool shaping();
    // How many texts have been rasterised (the caches above this count their misses here).
    int renderCount() const { return renders_; }

  private:
    struct Segment {
        Face face;
        Script script;
        uint32_t begin, end;
    };
    struct OpenFont {
        Face face;
        FontStyle style;
        int size;
        TTF_Font* font;
    };
    void segment(std::string_view line, const TextStyle& st, std::vector<Segment>& out);
    // Cuts segments where a colour span of the line (which starts at `lineAt`) begins or ends.
    static void splitAtSpans(const RichText& rich, uint32_t lineAt, std::vector<Segment>& segs);
    SDL_Surface* renderLine(std::string_view line, const TextStyle& st, int& baseline);
    void wrapLines(std::string_view text, const TextStyle& st,
                   std::vector<std::string_view>& lines);

    FontFiles files_;
    std::vector<OpenFont> fonts_;
    std::vector<std::string> reported_;  // missing files already logged
    std::vector<TextRun> runs_;
    std::vector<Segment> segments_;
    std::string scratch_;
    int renders_ = 0;
    bool ttfStarted_ = false;
};

}  // namespace eng
