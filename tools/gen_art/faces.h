#pragma once
// The seven face sets. Each set is a FaceStyle; drawFace() paints one of its 53 cards.
#include <string>
#include <vector>

#include "raster.h"
#include "text.h"

namespace art {

inline constexpr int kCardW = 180;
inline constexpr int kCardH = 252;
inline constexpr float kCardRadius = 14;

enum class Layout { Classic, Jumbo, Flat };
enum class Court { Figure, Monogram, FlatIcon, Jumbo };
enum class Joker { Jester, Star, Jumbo, FlatCap };

struct FigurePalette {
    Color robe[3];
    Color trim, skin, outline, frameBg, hairDark, hairLight, hairGrey, metal;
};

struct FaceStyle {
    std::string id, name;
    Color bodyTop, bodyBottom, border, innerLine;
    bool paper = false;       // ivory texture and vignette
    bool innerFrame = false;  // thin ornamental line inside the edge
    bool glow = false;        // neon tubes: every ink shape glows
    bool chipIndex = false;   // white index on a suit-coloured chip
    Color ink[5];             // by suit code 1..4 (0: the joker's main colour)
    Color accent;
    Font* indexFont = nullptr;
    Font* courtFont = nullptr;
    float indexCap = 30, indexSuit = 22;
    float pipSize = 34;
    Layout layout = Layout::Classic;
    Court court = Court::Figure;
    Joker joker = Joker::Jester;
    FigurePalette fig;
};

std::vector<FaceStyle> faceStyles(Fonts& fonts);

// The empty card of a set: body, edge and frame lines.
Canvas blankCard(const FaceStyle& st);
// Face `index` (0..52, order clubs 2..A, diamonds, hearts, spades, joker) of a set, drawn over
// the set's blank card.
Canvas drawFace(const FaceStyle& st, int index, Fonts& fonts, const Canvas& blank);

}  // namespace art
