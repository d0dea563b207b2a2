#pragma once
// Text as coverage masks: glyphs come from TrueType fonts through SDL_ttf, drawn large once and
// area-averaged down to the size wanted, so small indices stay crisp.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "raster.h"

typedef struct _TTF_Font TTF_Font;

namespace art {

class Font {
  public:
    // Opens the first file of `candidates` that exists; throws when none does.
    explicit Font(const std::vector<std::string>& candidates);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    struct Ink {
        int w = 0, h = 0;
        std::vector<float> a;  // coverage, cropped to the inked box
    };
    // Safe from several threads: glyphs are drawn under a lock the first time, then shared.
    const Ink& ink(const std::string& utf8);
    float capHeight() const { return cap_; }  // inked height of "H" at the drawing size

  private:
    void measure();
    TTF_Font* font_ = nullptr;
    std::string file_;
    std::map<std::string, Ink> cache_;  // nodes stay put, so handed-out references hold
    std::mutex mutex_;
    float cap_ = 0;
};

// Inked width of `s` when its capitals are `cap` pixels tall.
float textWidth(Font& f, const std::string& s, float cap);
// Every use of SDL_ttf (FreeType underneath) goes through this one lock.
std::mutex& ttfMutex();
// The inked box of `s` scaled to capitals `cap` pixels tall (and `squeeze` across), with its
// top-left corner at (x, y).
Mask textMask(Font& f, const std::string& s, float cap, float x, float y, int cw, int ch,
              float squeeze = 1);
// Same, centred across on cx, and squeezed to fit within maxWidth when given.
Mask textMaskCentred(Font& f, const std::string& s, float cap, float cx, float y, int cw, int ch,
                     float maxWidth = 0);

// Fonts used by the art; one open handle each for the whole run.
struct Fonts {
    Fonts();
    ~Fonts();
    std::unique_ptr<Font> sans, sansCond, serif, serifCond, noto, notoSerif;
};

}  // namespace art
