// Script runs, shaping and face fallback of the text renderer.
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/text.h"

using namespace eng;

namespace {

// Holds a run by its own text where TextRun has byte offsets, so the expected runs can be written
// as literals and compared with the defaulted ==.
struct ScriptRun {
    Script script;
    std::string text;
    bool operator==(const ScriptRun&) const = default;
};
// GoogleTest finds this operator through the namespace of ScriptRun, so a failed comparison prints
// the script tag and the quoted text instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const ScriptRun& r) {
    return o << scriptTag(r.script) << ":'" << r.text << "'";
}

// Cuts the label at the offsets splitRuns() returns. These count UTF-8 bytes, with the end
// exclusive: five Devanagari code points of 3 bytes and a space fill bytes 0 to 16, and "13" after
// them is 16 to 18. The neutral script matters for a label that has no character with a script of
// its own.
std::vector<ScriptRun> runsOf(const std::string& text, Script neutral = Script::Latin) {
    std::vector<ScriptRun> out;
    for (const TextRun& r : splitRuns(text, neutral))
        out.push_back({r.script, text.substr(r.begin, r.end - r.begin)});
    return out;
}

// Counts the pixels more than half opaque, which leaves out the faint rims of smoothed glyphs. It
// reads 32-bit pixels with alpha in the top byte, so a surface of another format would give a
// meaningless count.
int inkPixels(SDL_Surface* s) {
    int n = 0;
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may exceed w * 4, so the row offset is added to a byte pointer
        // before the cast.
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                      y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) > 128) ++n;
    }
    return n;
}

// Measures with one face directly through SDL_ttf, past the renderer's run splitting and face
// fallback, as a reference for measureLine().
int ttfWidth(TTF_Font* f, const char* text) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, text, &w, &h);
    return w;
}

constexpr Script D = Script::Devanagari, G = Script::Gujarati, L = Script::Latin;

}  // namespace

// Inside a label a neutral character goes with the run before it: in the Gujarati case with
// "(12)", the space and the opening bracket stay Gujarati, while the closing one follows the Latin
// digits.
TEST(TextRuns, SplitByScriptWithNeutralsJoiningTheirRun) {
    struct Case {
        std::string text;
        std::vector<ScriptRun> want;
    };
    const Case cases[] = {
        {"अपने फोन में Rummy खेल", {{D, "अपने फोन में "}, {L, "Rummy "}, {D, "खेल"}}},
        {"હવે તમારા ફોન પર Rummy રમત", {{G, "હવે તમારા ફોન પર "}, {L, "Rummy "}, {G, "રમત"}}},
        {"Rummy", {{L, "Rummy"}}},
        {"(नमस्ते) खेल!", {{D, "(नमस्ते) खेल!"}}},  // leading neutrals join the first run
        // Latin digits inside an Indian text are Latin: amounts look alike in every language.
        {"पत्ते 13", {{D, "पत्ते "}, {L, "13"}}},
        {"અમાન્ય (12)", {{G, "અમાન્ય ("}, {L, "12)"}}},
        {"80 पॉइंट्स", {{L, "80 "}, {D, "पॉइंट्स"}}},
        {"१२३ खेल", {{D, "१२३ खेल"}}},    // Devanagari digits are Devanagari
        {"રમો। હવે", {{G, "રમો। હવે"}}},  // the danda serves Gujarati too
        {"नमस्ते નમસ્તે", {{D, "नमस्ते "}, {G, "નમસ્તે"}}},
        {"♠ A ♥", {{L, "♠ A ♥"}}},
        {"ꣲ", {{D, "ꣲ"}}},  // Devanagari Extended
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(runsOf(c.text), c.want) << c.text;
    // Text of neutral characters only takes the label's script; an amount stays Latin.
    EXPECT_EQ(runsOf("(…)", D), (std::vector<ScriptRun>{{D, "(…)"}}));
    // The digits are Latin in their own right and the comma joins them, so the Devanagari fallback
    // passed here has no say.
    EXPECT_EQ(runsOf("10,000", D), (std::vector<ScriptRun>{{L, "10,000"}}));
    EXPECT_EQ(runsOf("10,000"), (std::vector<ScriptRun>{{L, "10,000"}}));
    // Broken UTF-8 never reads past the end.
    EXPECT_EQ(runsOf("ab\xE0\xA4"), (std::vector<ScriptRun>{{L, "ab\xE0\xA4"}}));
}

// GoogleTest builds a new fixture for each test, so no font or cached state in the renderer passes
// from one test to the next.
class Text : public ::testing::Test {
  protected:
    TextRenderer text;
    TextStyle style(int size = 32) {
        TextStyle s;
        s.size = size;
        return s;
    }
};

TEST_F(Text, HindiAndGujaratiRenderToInk) {
    for (const char* t : {"नमस्ते दुनिया", "નમસ્તે", "अपने फोन में Rummy खेल"}) {
        // The caller owns the returned surface and has to free it.
        SDL_Surface* s = text.render(t, style());
        ASSERT_NE(s, nullptr) << t;
        EXPECT_GT(s->w, 40) << t;
        EXPECT_GT(inkPixels(s), 100) << t;
        SDL_FreeSurface(s);
    }
    // Empty text gives no surface at all, so a caller must be ready for null without taking it as
    // a missing font.
    EXPECT_EQ(text.render("", style()), nullptr);
}

TEST_F(Text, HarfBuzzShapesConjuncts) {
    ASSERT_TRUE(text.shaping());
    TTF_Font* deva = text.font(Face::Devanagari, FontStyle::Regular, 32);
    ASSERT_NE(deva, nullptr);
    // SDL_ttf returns 0 here when the script was set. It stays set on this font object, so the
    // direct measurements below shape as Devanagari too.
    EXPECT_EQ(TTF_SetFontScriptName(deva, "Deva"), 0);
    // क + virama + ष form one conjunct glyph, narrower than the three drawn apart.
    int shaped = text.measureLine("क्ष", style());
    // Three separate calls keep the shaper from seeing the characters together, so no conjunct can
    // form in this sum.
    int apart = ttfWidth(deva, "क") + ttfWidth(deva, "्") + ttfWidth(deva, "ष");
    // Without this check a width of 0 from a failed measurement would pass the comparison below.
    EXPECT_GT(shaped, 0);
    EXPECT_LT(shaped, apart);
    // The vowel sign ि is drawn before the consonant it follows, within the same width.
    EXPECT_LT(text.measureLine("कि", style()), ttfWidth(deva, "क") + ttfWidth(deva, "ि"));
}

TEST_F(Text, CodePointsGoToAFaceThatHasThem) {
    TTF_Font* latin = text.font(Face::Latin, FontStyle::Regular, 32);
    TTF_Font* symbols = text.font(Face::Symbols, FontStyle::Regular, 32);
    ASSERT_TRUE(latin && symbols);
    struct Case {
        const char* text;
        const char* family;
        TTF_Font* face;
    };
    const Case cases[] = {
        {"♠♥♦♣", "", symbols},      // Noto Sans has no suit symbols
        {"Rummy", "hindi", latin},  // the Devanagari face has no Latin letters
        {"Rummy", "gujarati", latin},
        {"a@b", "hindi", latin},
    };
    // The chosen face is checked through its advance widths: the label must come out exactly as
    // wide as the expected face alone makes it, whatever family the style asks for.
    for (const Case& c : cases) {
        TextStyle st = style();
        st.family = c.family;
        EXPECT_EQ(text.measureLine(c.text, st), ttfWidth(c.face, c.text)) << c.text;
    }
}

TEST_F(Text, WrapsAtSpacesAndBreaksAtNewlines) {
    const char* t = "अपने फोन में Rummy खेल खेलने के लिए अभी डाउनलोड कीजिये";
    SDL_Surface* one = text.render(t, style());
    TextStyle wrapped = style();
    wrapped.wrapWidth = 300;
    SDL_Surface* many = text.render(t, wrapped);
    ASSERT_TRUE(one && many);
    EXPECT_LE(many->w, 300);
    // Text wider than 600 cannot fit on two lines of 300, which is what lets the height check
    // below demand a third.
    ASSERT_GT(one->w, 2 * 300);
    EXPECT_GT(many->h, 2 * one->h);  // three lines at least
    SDL_FreeSurface(many);

    SDL_Surface* line = text.render("one", style());
    SDL_Surface* two = text.render("one\ntwo", style());
    ASSERT_TRUE(line && two);
    // The letters of "one" are lower than the t in "two", so exact doubling also shows that line
    // height does not follow the ink.
    EXPECT_EQ(two->h, 2 * line->h);
    SDL_FreeSurface(two);
    SDL_FreeSurface(line);
    // A word wider than the line stands on its own instead of vanishing.
    wrapped.wrapWidth = 10;
    SDL_Surface* word = text.render("Rummy", wrapped);
    ASSERT_TRUE(word);
    EXPECT_GT(word->w, 10);
    SDL_FreeSurface(word);
    SDL_FreeSurface(one);
}

TEST_F(Text, BoldUsesTheBoldFace) {
    TextStyle bold = style();
    bold.style = FontStyle::Bold;
    // Bold letters advance further than regular ones, so a wider line shows that the style reached
    // the choice of face.
    EXPECT_GT(text.measureLine("Rummy खेल", bold), text.measureLine("Rummy खेल", style()));
}

TEST_F(Text, ColourMarkupPaintsItsSpanAndLaysOutAsThePlainText) {
    // Spaces keep the two words apart, so each half of the picture holds one of them.
    SDL_Surface* marked = text.render("Lost <color=red>370</color> Chips", style());
    SDL_Surface* plain = text.render("Lost 370 Chips", style());
    ASSERT_TRUE(marked && plain);
    // Equal width and equal ink together show that the tags take no room and leave no glyphs
    // behind.
    EXPECT_EQ(marked->w, plain->w);
    EXPECT_EQ(inkPixels(marked), inkPixels(plain));
    // These widths bound the number in the picture: its pixels lie from x = lost up to, but not
    // including, lost + number.
    const int lost = text.measureLine("Lost ", style()), number = text.measureLine("370", style());
    int red = 0, white = 0, redOutside = 0;
    for (int y = 0; y < marked->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(marked->pixels) +
                                                      y * marked->pitch);
        for (int x = 0; x < marked->w; ++x) {
            // Smoothed edge pixels are skipped, so the exact colour comparisons below see nearly
            // solid ink.
            if ((row[x] >> 24) < 200) continue;
            const bool isRed = (row[x] & 0xFFFFFFu) == 0xFF0000u;
            const bool inside = x >= lost && x < lost + number;
            red += isRed && inside;
            redOutside += isRed && !inside;
            white += (row[x] & 0xFFFFFFu) == 0xFFFFFFu;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_EQ(redOutside, 0);
    EXPECT_GT(white, 100);
    SDL_FreeSurface(marked);
    SDL_FreeSurface(plain);
}

TEST(TextFonts, MissingFontFilesAreReportedAndDrawNothing) {
    Log::Capture cap;
    {
        // The capture is declared outside this block, so it is listening before the renderer first
        // tries to open a font.
        TextRenderer text(FontFiles::inDirectory("/nonexistent/fonts"));
        TextStyle st;
        EXPECT_EQ(text.render("नमस्ते Rummy", st), nullptr);
        // The same text again must not repeat the messages; the counts of 1 below cover both
        // calls.
        EXPECT_EQ(text.render("नमस्ते Rummy", st), nullptr);
    }
    EXPECT_EQ(cap.count("cannot open font /nonexistent/fonts/NotoSansDevanagari-Regular.ttf"), 1);
    EXPECT_EQ(cap.count("cannot open font /nonexistent/fonts/NotoSans-Regular.ttf"), 1);

    // Through the renderer: a frame with the label still draws the rest.
    auto r = SdlRenderer::createHeadless(FontFiles::inDirectory("/nonexistent/fonts"));
    ASSERT_TRUE(r);
    Label l;
    l.setText("नमस्ते");
    DrawCommand d;
    d.kind = DrawCommand::Kind::Text;
    // The command holds a pointer to the label, so the label has to outlive both render() calls.
    d.label = &l;
    d.size = {200, 50};
    d.xf = Affine::trs({100, 100, 0}, Quat::identity(), Vec3::one());
    r->render({d}, Color::black());
    r->render({d}, Color::black());
    EXPECT_EQ(r->stats().textRenders, 1);  // the failure is cached too
}

TEST(TextFonts, FontDirectoryOverride) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::path(::testing::TempDir()) / ("rummy_fonts_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The copied font is a different one under the expected name; the lookup goes by file name,
    // and the checks below compare paths alone.
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "NotoSans-Regular.ttf",
                  fs::copy_options::overwrite_existing);
    const char* old = std::getenv("RUMMY_FONT_DIR");
    // The value is copied before setenv(), which may invalidate the pointer from getenv().
    // Afterwards the old pointer serves just to tell a variable that was unset from one that was
    // empty.
    std::string saved = old ? old : "";
    ::setenv("RUMMY_FONT_DIR", dir.c_str(), 1);
    // The environment is read in this call, so the variable can be put back before the checks.
    FontFiles f = FontFiles::fromEnvironment();
    if (old)
        ::setenv("RUMMY_FONT_DIR", saved.c_str(), 1);
    else
        ::unsetenv("RUMMY_FONT_DIR");

    EXPECT_EQ(f.regular[0], (dir / "NotoSans-Regular.ttf").string());
    // Files the folder lacks still come from the system.
    EXPECT_EQ(f.regular[1], "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf");
    fs::remove_all(dir);
}
