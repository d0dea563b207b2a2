/*
 * Draws playing-card faces as layered antialiased shapes, in seven looks that share one set of
 * drawing routines. faceStyles() supplies the looks as plain data, and blankCard() paints a look's
 * background and border. drawFace() then copies that blank, turns the card index into a suit and
 * rank, and lets the style's layout, court and joker settings choose the routine for the middle.
 * Those routines get the style and canvas through a Painter, whose ink() decides between flat
 * colour and glow. The corner index goes on after the body, and trimming to the rounded outline
 * must come last.
 */
#include "faces.h"

#include <cmath>

#include "shapes.h"

namespace art {

namespace {

// Masks here are built at the full card size, so two of them can be intersected or subtracted
// pixel for pixel without any offset.
constexpr int W = kCardW, H = kCardH;
// Indexed directly by rank, which runs from 2 to 14: 10 gives "10", 11 gives "J" and 14 gives "A".
// The first two slots are padding that makes this work.
const char* const kRankText[15] = {"",  "",  "2",  "3", "4", "5", "6", "7",
                                   "8", "9", "10", "J", "Q", "K", "A"};

// Turns a unit-sized path into a card-sized mask at (cx, cy). Nothing is painted yet, so the
// caller can still combine, turn or ink the result.
Mask shape(const Path& unit, float cx, float cy, float size, bool flip = false) {
    return fillMask(unit.transformed(Affine::place(cx, cy, size, flip)), W, H);
}

// The inset comes off the corner radius as well as the sides, which keeps the inner curve parallel
// to the outer one. An inset of 3 gives a width of W - 6 and a radius of kCardRadius - 3.
Mask cardShape(float inset = 0) {
    return fillMask(
        Path().addRoundRect(inset, inset, W - 2 * inset, H - 2 * inset, kCardRadius - inset), W, H);
}

// Bundles what the drawing routines need for one card. It holds references, not copies, so the
// style, fonts and canvas must outlive it; drawFace() keeps it as a local beside the canvas it
// paints.
class Painter {
  public:
    Painter(const FaceStyle& st, Fonts& fonts, Canvas& cv) : st_(st), fonts_(fonts), cv_(cv) {}

    // Ink in the style's manner: neon sets glow, the rest print flat.
    void ink(const Mask& m, Color c, float opacity = 1) {
        // An empty mask would leave no mark, so the layers below are skipped for it.
        if (m.empty()) return;
        if (st_.glow) {
            // A wide soft halo, a tighter bright one, then a pale core like a lit tube.
            glow(cv_, m, 7, c, 0.75f * opacity);
            // Layers go from widest to narrowest, because each one covers the middle of the one
            // before. The caller's opacity scales all three and so keeps their balance.
            glow(cv_, m, 2, lighten(c, 0.2f), 0.9f * opacity);
            cv_.fill(m, lighten(c, 0.45f), opacity);
        } else {
            cv_.fill(m, c, opacity);
        }
    }
    void inkBoth(const Mask& m, Color c) {  // the shape and its half-turned twin
        ink(m, c);
        // A mark centred at (20, 40) appears again at (W - 20, H - 40), upside down. That serves
        // the opposite corner without a second set of coordinates.
        ink(rotated180(m, W, H), c);
    }
    // Returns the mask instead of drawing it, so callers can ink it once, ink it with its twin, or
    // use another colour, as the white suit on a chip does.
    Mask pip(int suit, float cx, float cy, float size, bool flip = false) {
        return shape(suitShape(suit), cx, cy, size, flip);
    }

    // For paint that must bypass ink(), such as pale discs and the court pictures, which stay flat
    // whatever the style's glow setting.
    Canvas& cv() { return cv_; }
    const FaceStyle& st() const { return st_; }

  private:
    const FaceStyle& st_;
    Fonts& fonts_;
    Canvas& cv_;
};

}  // namespace

// ---------------------------------------------------------------- body

Canvas blankCard(const FaceStyle& st) {
    // The body fills the whole rectangle, square corners included. drawFace() cuts the corners
    // away at the end, so a blank is not a finished card.
    Canvas cv(W, H);
    // Copied to locals because the lambda captures by value: naming st inside it would copy the
    // whole style.
    Color top = st.bodyTop, bottom = st.bodyBottom;
    bool paper = st.paper;
    cv.fillAll([=](float x, float y) {
        Color c = mix(top, bottom, y / H);
        if (paper) {
            // Subtracting a half lets the grain push the shade either way; the clamp below keeps a
            // small negative range for that. Dividing by nine stretches the noise over several
            // pixels.
            float n = fbm(x / 9.0f, y / 9.0f, 7, 4) - 0.5f;
            // Truncating to whole pixels gives one noise value per pixel, so a fleck covers its
            // pixel completely.
            float fleck = hashNoise(int(x), int(y), 3) > 0.996f ? 0.06f : 0;
            float dx = (x - W / 2.0f) / (W / 2.0f), dy = (y - H / 2.0f) / (H / 2.0f);
            // The squared distance is 0 at the centre, 1 at the middle of an edge and 2 in a
            // corner. That darkens the edge by (1 - 0.55) * 0.10 = 0.045 and the corner by 0.145,
            // and leaves the centre alone.
            float vig = std::max(0.0f, dx * dx + dy * dy - 0.55f) * 0.10f;
            c = darken(c, std::clamp(n * 0.07f + fleck + vig, -0.05f, 0.3f));
        }
        return c;
    });
    // A double rule, the heavier line outside. It takes precedence over the single hairline, so a
    // style gets one or the other.
    if (st.innerFrame) {
        strokePath(cv, Path().addRoundRect(6, 6, W - 12, H - 12, kCardRadius - 5), 1.2f,
                   st.innerLine);
        strokePath(cv, Path().addRoundRect(9, 9, W - 18, H - 18, kCardRadius - 7), 0.7f,
                   st.innerLine, 0.7f);
    } else if (st.innerLine.a > 0) {
        // A style opts out of this line through a fully transparent innerLine, which is what
        // rgb(0, 0) sets in faceStyles().
        strokePath(cv, Path().addRoundRect(4, 4, W - 8, H - 8, kCardRadius - 3), 1.0f,
                   st.innerLine);
    }
    if (st.glow) {
        // Centred 3.5 in and 1.6 wide, the tube covers about 2.7 to 4.3 from the edge, which
        // leaves room for halo on both sides. The plain border below is 2 wide at 1, so it runs
        // flush with the card's edge.
        Mask edge =
            strokeMask(Path().addRoundRect(3.5f, 3.5f, W - 7, H - 7, kCardRadius - 3), 1.6f, W, H);
        glow(cv, edge, 4, st.border, 0.8f);
        cv.fill(edge, lighten(st.border, 0.3f));
    } else {
        strokePath(cv, Path().addRoundRect(1, 1, W - 2, H - 2, kCardRadius - 1), 2.0f, st.border);
    }
    return cv;
}

namespace {

// ---------------------------------------------------------------- corner index

// Room under a rank so the suit clears the tail of the Q, the same for every rank of a font.
float descent(Font& f, float cap) {
    // Measures how far the Q reaches beyond cap height, scales that to the drawn size and adds 4
    // pixels of air. With an ink height of 120, a cap height of 100 and cap = 50, the result is 20
    // * 50 / 100 + 4 = 14. A font whose Q has no tail still gets the 4.
    return std::max(0.0f, (f.ink("Q").h - f.capHeight()) * cap / f.capHeight()) + 4;
}

// Has three forms: white on a coloured chip, one oversized index, or the usual small pair. The
// chip test comes first, so a style with chipIndex gets the chip whatever its layout.
void cornerIndex(Painter& p, const std::string& rank, int suit) {
    const FaceStyle& st = p.st();
    Color c = st.ink[suit];
    if (st.chipIndex) {
        float cx = 24, top = 9, cap = 24, ss = 17;
        // The 20 is 7 above the rank, 5 between rank and suit and 8 below. With top = 9 the rank
        // fills 16 to 40, the suit 45 to 62, and the chip ends at 70. Changing one margin means
        // changing this sum too.
        float chipH = cap + ss + 20;  // the rank, its suit and the margins round them
        Mask chip = fillMask(Path().addRoundRect(cx - 16, top, 32, chipH, 8), W, H);
        p.inkBoth(chip, c);
        Color white = rgb(0xffffff);
        // White goes on after the chip or it would be covered. The last argument limits the text
        // width: 26 in a chip 32 wide leaves 3 on each side for "10".
        p.inkBoth(textMaskCentred(*st.indexFont, rank, cap, cx, top + 7, W, H, 26), white);
        p.inkBoth(p.pip(suit, cx, top + 7 + cap + 5 + ss / 2, ss), white);
        return;
    }
    float cx = st.layout == Layout::Jumbo ? 0 : 20;
    if (st.layout == Layout::Jumbo) {
        float cap = 62;
        // "10" is squeezed so the index stays inside a hand's overlap.
        float w = std::min(textWidth(*st.indexFont, rank, cap), 78.0f);
        // Text is placed by its centre, so half the width is added to hold the left edge at 12. A
        // rank 40 wide is centred at 32; a "10" measuring 100 counts as 78 and is centred at 51.
        // The limit in the width calculation must match the one passed to the text call.
        float left = 12;
        // One upright index only: the big suit takes the other corner.
        p.ink(textMaskCentred(*st.indexFont, rank, cap, left + w / 2, 12, W, H, 78), c);
        // At size 48, a centre 24 from the left margin lines the suit up with the rank's left
        // edge.
        p.ink(p.pip(suit, left + 24, 12 + cap + descent(*st.indexFont, cap) + 24, 48), c);
        return;
    }
    float top = 11, cap = st.indexCap;
    // A limit of 30 about x = 20 keeps the widest rank between 5 and 35, clear of the card's edge.
    p.inkBoth(textMaskCentred(*st.indexFont, rank, cap, cx, top, W, H, 30), c);
    float gap = descent(*st.indexFont, cap);
    // Pips are placed by their centre, hence the half size. With a cap of 20, a gap of 7 and a
    // suit of 16, the centre lies at 11 + 20 + 7 + 8 = 46.
    p.inkBoth(p.pip(suit, cx, top + cap + gap + st.indexSuit / 2, st.indexSuit), c);
}

// ---------------------------------------------------------------- number cards

struct Spot {
    // Fractions instead of pixels let numberCard() widen or shorten the field for a rank without a
    // second table.
    float col, row;  // col −1/0/1, row 0..1 from the top of the pip field
};

// Gives the traditional pip pattern for ranks 2 to 10. Another rank yields an empty list, for
// which numberCard() draws no pips.
std::vector<Spot> spots(int rank) {
    // Nines and tens have four rows, at 0, 1/3, 2/3 and 1. A sixth is halfway between the first
    // two, where the ten's upper middle pip sits; 1 - s mirrors it below.
    const float t = 1.0f / 3, s = 1.0f / 6;
    switch (rank) {
        case 2:
            return {{0, 0}, {0, 1}};
        case 3:
            return {{0, 0}, {0, 0.5f}, {0, 1}};
        case 4:
            return {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
        case 5:
            return {{-1, 0}, {1, 0}, {0, 0.5f}, {-1, 1}, {1, 1}};
        case 6:
            return {{-1, 0}, {1, 0}, {-1, 0.5f}, {1, 0.5f}, {-1, 1}, {1, 1}};
        case 7:
            // The seventh pip has no partner at 0.75, so this pattern, unlike the others, changes
            // when the card is turned round.
            return {{-1, 0}, {1, 0}, {0, 0.25f}, {-1, 0.5f}, {1, 0.5f}, {-1, 1}, {1, 1}};
        case 8:
            return {{-1, 0},   {1, 0},     {0, 0.25f}, {-1, 0.5f},
                    {1, 0.5f}, {0, 0.75f}, {-1, 1},    {1, 1}};
        case 9:
            return {{-1, 0},     {1, 0},     {-1, t}, {1, t}, {0, 0.5f},
                    {-1, 2 * t}, {1, 2 * t}, {-1, 1}, {1, 1}};
        case 10:
            return {{-1, 0},     {1, 0},     {0, s},     {-1, t}, {1, t},
                    {-1, 2 * t}, {1, 2 * t}, {0, 1 - s}, {-1, 1}, {1, 1}};
        default:
            return {};
    }
}

void numberCard(Painter& p, int rank, int suit) {
    const FaceStyle& st = p.st();
    // Half the distance between the outer columns; the flat set starts narrower to stay clear of
    // its index chip.
    float xc = W / 2.0f, dx = st.layout == Layout::Flat ? 32 : 34;
    float top = 46, bottom = H - 46;
    float size = st.pipSize;
    if (rank >= 9) {  // the middle column sits between two rows: spread out, a little smaller
        if (st.layout != Layout::Flat) dx += 4;  // the flat set's index chip leaves no room
        size *= st.layout == Layout::Flat ? 0.86f : 0.88f;
        // Both ends move in by the same amount, so the field stays centred on the card.
        top += 2;
        bottom -= 2;
    }
    for (const Spot& s : spots(rank)) {
        float x = xc + s.col * dx, y = top + (bottom - top) * s.row;
        // Pips below the middle are drawn upside down, while a row at exactly 0.5 stays upright. A
        // seven therefore shows five upright and two turned, and a nine five and four.
        p.ink(p.pip(suit, x, y, size, s.row > 0.5f), st.ink[suit]);
    }
}

// Chooses among a tinted disc for the flat layout, an ornamented spade, and a plain large pip. The
// flat test comes first, so a flat style's ace of spades has no ornament.
void aceCard(Painter& p, int suit) {
    const FaceStyle& st = p.st();
    Color c = st.ink[suit];
    float cx = W / 2.0f, cy = H / 2.0f;
    if (st.layout == Layout::Flat) {
        // Filled straight on the canvas: it is a faint backdrop and must lie under the pip.
        p.cv().fill(fillMask(Path().addCircle(cx, cy, 54), W, H), withAlpha(c, 0.10f));
        p.ink(p.pip(suit, cx, cy, 74), c);
        return;
    }
    if (suit == kSpades && !st.glow) {
        // The ace of spades carries the ornament.
        Mask ring = strokeMask(Path().addCircle(cx, cy, 52), 1.5f, W, H);
        p.ink(ring, st.accent);
        p.ink(strokeMask(Path().addCircle(cx, cy, 47), 0.8f, W, H), st.accent);
        for (int i = 0; i < 12; ++i) {
            // Twelve stars at steps of 30 degrees on the outer ring. With y pointing down, i = 0
            // is at the right and i = 3 lands at the bottom, (cx, cy + 52).
            float a = i * 3.14159265f / 6;
            p.ink(shape(starShape(4, 0.18f), cx + 52 * std::cos(a), cy + 52 * std::sin(a), 9),
                  st.accent);
        }
        p.ink(p.pip(suit, cx, cy, 78), c);
        // Painted in the body's colour over the finished pip, so it looks like a hole cut in the
        // spade.
        p.ink(shape(starShape(4, 0.25f), cx, cy - 2, 10), st.bodyTop);
        return;
    }
    p.ink(p.pip(suit, cx, cy, st.glow ? 70 : 80), c);
}

// ---------------------------------------------------------------- court figures

// Frame of the double-ended court picture.
constexpr float kFx = 36, kFy = 32, kFw = W - 72, kFh = H - 64;

// Moves frame coordinates to card coordinates, so (0, 0) becomes (36, 32). Masks built by hand in
// figureHalf() need this too, or they would not line up with shapes drawn by fillL() and lineL().
Path local(const Path& p) {
    return p.transformed(Affine::translate(kFx, kFy));
}
void fillL(Canvas& c, const Path& p, Color col, float o = 1) {
    fillPath(c, local(p), col, o);
}
void lineL(Canvas& c, const Path& p, float w, Color col, float o = 1) {
    strokePath(c, local(p), w, col, o);
}

// One half of a court figure, in frame coordinates (0..108 across, 0..~100 down).
void figureHalf(Canvas& h, int rank, int suit, const FaceStyle& st) {
    // Paints from back to front with no hidden-line handling, so the order of the blocks below
    // decides what overlaps what. Expects a rank of 11, 12 or 13. Shapes may run past the card's
    // middle, since figureCourt() clips the result.
    const FigurePalette& f = st.fig;
    Color suitInk = st.ink[suit];
    // Robe halves and sleeves take three consecutive entries modulo 3, so their palette slots
    // differ on a given card. Suit 4 with rank 13 sums to 17, giving slot 2 for robeA, 0 for robeB
    // and 1 for the sleeves.
    Color robeA = f.robe[(suit + rank) % 3], robeB = f.robe[(suit + rank + 1) % 3];
    const float ol = 1.1f;

    // Attribute behind the figure.
    if (rank == 11) {  // the jack's halberd
        lineL(h, Path().moveTo(15, 2).lineTo(15, 100), 3.2f, f.hairDark);
        Path axe;
        axe.moveTo(15, 8).cubicTo(24, 6, 28, 14, 27, 22).cubicTo(22, 18, 18, 18, 15, 20).close();
        axe.moveTo(15, 2).lineTo(18, 9).lineTo(12, 9).close();
        fillL(h, axe, f.metal);
        lineL(h, axe, 0.9f, f.outline);
    }

    // Robe: two halves with a trimmed band down the middle.
    Path robe;
    robe.moveTo(0, 104)
        .lineTo(0, 76)
        .cubicTo(6, 66, 24, 61, 38, 59)
        .lineTo(70, 59)
        .cubicTo(84, 61, 102, 66, 108, 76)
        .lineTo(108, 104)
        .close();
    // This mask trims the cloth colours, motif, sleeves and sash, which lets those shapes be drawn
    // roughly and overshoot the robe.
    Mask robeM = fillMask(local(robe), W, H);
    // Covers x from -10 to 54, the middle of the figure. One mask serves both halves, by
    // intersection and by subtraction, so they meet along the same edge.
    Mask leftM = fillMask(local(Path().addRect(-10, 0, 64, 110)), W, H);
    h.fill(intersect(robeM, leftM), robeA);
    h.fill(subtract(robeM, leftM), robeB);
    // A woven motif on the cloth.
    Path motif;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x) {
            // Odd rows shift by half the spacing of 9 to stagger the dots: the first dot is at (4,
            // 68) and the first of the next row at (8.5, 76).
            float cx = 4 + x * 9 + (y % 2) * 4.5f, cy = 68 + y * 8;
            motif.addCircle(cx, cy, 1.3f);
        }
    h.fill(intersect(fillMask(local(motif), W, H), robeM), f.trim, 0.75f);
    // Sleeves at both sides, so the shoulders read as arms.
    Color sleeve = f.robe[(suit + rank + 2) % 3];
    // Two strips, reaching in to x = 20 and out from x = 88. The trim lines drawn afterwards at
    // those positions cover the seams.
    Mask sleevesM = intersect(
        robeM, fillMask(local(Path().addRect(-10, 0, 30, 110).addRect(88, 0, 30, 110)), W, H));
    h.fill(sleevesM, sleeve);
    // The sleeve colour has just hidden the motif here, so it is laid down again.
    h.fill(intersect(fillMask(local(motif), W, H), sleevesM), f.trim, 0.75f);
    lineL(h, Path().moveTo(20, 63).lineTo(20, 104), 2.0f, f.trim);
    lineL(h, Path().moveTo(88, 63).lineTo(88, 104), 2.0f, f.trim);
    // Sash across the chest.
    Path sash;
    sash.moveTo(22, 63).lineTo(31, 61).lineTo(88, 100).lineTo(88, 104).lineTo(80, 104).close();
    Mask sashM = intersect(fillMask(local(sash), W, H), robeM);
    // White first, then a narrower stripe in the suit's colour, which leaves a white margin along
    // both sides of the sash.
    h.fill(sashM, rgb(0xFFFFFF));
    h.fill(
        intersect(
            fillMask(
                local(Path().moveTo(24, 63).lineTo(28, 62).lineTo(86, 104).lineTo(82, 104).close()),
                W, H),
            robeM),
        suitInk);
    Path band;
    // Spans 48 to 60, so it hides the robe's seam at 54 and crosses over the sash. It has to
    // follow both.
    band.addRect(48, 59, 12, 46);
    fillL(h, band, f.trim);
    for (int i = 0; i < 5; ++i) fillL(h, Path().addCircle(54, 66 + i * 8, 1.8f), f.outline);
    lineL(h, robe, ol, f.outline);

    // Neck and collar.
    fillL(h, Path().addRect(48, 46, 12, 14), f.skin);
    Path ruff;
    // Eight overlapping circles centred from x = 33 to 75, symmetric about 54; the two end ones
    // sit one unit higher to curve the collar.
    for (int i = 0; i <= 7; ++i) ruff.addCircle(33 + i * 6, 59 + (i == 0 || i == 7 ? -1 : 0), 4.4f);
    lineL(h, ruff, 1.8f, f.outline);  // stroked first, so the fill leaves only the outer edge
    fillL(h, ruff, rgb(0xFFFFFF));

    // Hair behind the face.
    if (rank == 12) {
        Path hair;
        // Open between x = 44 and 64 below y = 30, so neck and collar stay visible. The face,
        // drawn later, covers the top of that opening.
        hair.moveTo(54, 18)
            .cubicTo(30, 18, 32, 44, 30, 62)
            .lineTo(42, 60)
            .cubicTo(40, 48, 42, 36, 44, 30)
            .lineTo(64, 30)
            .cubicTo(66, 36, 68, 48, 66, 60)
            .lineTo(78, 62)
            .cubicTo(76, 44, 78, 18, 54, 18)
            .close();
        fillL(h, hair, f.hairLight);
        lineL(h, hair, ol, f.outline);
    } else if (rank == 11) {
        Path curls;
        for (int i = 0; i < 3; ++i) {
            // Each lower curl moves 0.6 outward. The face reaches from 41.5 to 66.5 and is drawn
            // over these, so mainly their outer parts remain.
            curls.addCircle(40 - i * 0.6f, 34 + i * 6, 4.2f);
            curls.addCircle(68 + i * 0.6f, 34 + i * 6, 4.2f);
        }
        fillL(h, curls, f.hairDark);
        lineL(h, curls, 0.8f, f.outline);
    } else {
        Path hair;
        hair.moveTo(54, 20)
            .cubicTo(36, 20, 36, 40, 37, 56)
            .lineTo(71, 56)
            .cubicTo(72, 40, 72, 20, 54, 20)
            .close();
        fillL(h, hair, f.hairGrey);
        lineL(h, hair, 0.8f, f.outline);
    }

    // Face.
    Path face = Path().addEllipse(54, 36, 12.5f, 14.5f);
    fillL(h, face, f.skin);
    lineL(h, face, ol, f.outline);
    if (rank == 13) {  // the king's beard and moustache
        Path beard;
        // Lies over the lower face, with its top edge curving round the mouth. The moustache has
        // the same grey and follows it, so its thin outline is what separates the two.
        beard.moveTo(42, 38)
            .cubicTo(42, 52, 48, 60, 54, 62)
            .cubicTo(60, 60, 66, 52, 66, 38)
            .cubicTo(62, 46, 58, 44, 54, 44)
            .cubicTo(50, 44, 46, 46, 42, 38)
            .close();
        fillL(h, beard, f.hairGrey);
        lineL(h, beard, 0.8f, f.outline);
        Path tache;
        tache.moveTo(54, 44)
            .cubicTo(50, 42, 46, 44, 44, 47)
            .cubicTo(48, 46, 51, 47, 54, 46.5f)
            .cubicTo(57, 47, 60, 46, 64, 47)
            .cubicTo(62, 44, 58, 42, 54, 44)
            .close();
        fillL(h, tache, f.hairGrey);
        lineL(h, tache, 0.6f, f.outline);
    }
    // Eyes, brows, nose and mouth.
    fillL(h, Path().addEllipse(49.5f, 34, 1.7f, 1.3f).addEllipse(58.5f, 34, 1.7f, 1.3f), f.outline);
    lineL(h, Path().moveTo(46.5f, 30.5f).quadTo(49.5f, 29, 52, 30.5f), 0.8f, f.outline);
    lineL(h, Path().moveTo(56, 30.5f).quadTo(58.5f, 29, 61.5f, 30.5f), 0.8f, f.outline);
    lineL(h, Path().moveTo(54, 35).lineTo(53, 40).lineTo(55, 40.5f), 0.7f, f.outline);
    // The king's moustache occupies this spot, so a mouth would be painted on top of it.
    if (rank != 13) {
        fillL(h, Path().addEllipse(54, 44.5f, 2.6f, 1.1f), rgb(0xC0392B));
    }
    if (rank == 12) {
        fillL(h, Path().addCircle(47.5f, 40, 2.2f).addCircle(60.5f, 40, 2.2f), rgb(0xF08080), 0.5f);
    }

    // Headgear.
    if (rank == 13) {
        Path crown = crownShape(5).transformed(Affine::place(54, 13, 34));
        fillL(h, crown, f.trim);
        lineL(h, crown, 0.8f, f.outline);
        fillL(
            h,
            Path().addCircle(54, 19.5f, 1.8f).addCircle(45, 19.5f, 1.4f).addCircle(63, 19.5f, 1.4f),
            suitInk);
    } else if (rank == 12) {
        Path tiara = tiaraShape().transformed(Affine::place(54, 17, 30));
        fillL(h, tiara, f.trim);
        lineL(h, tiara, 0.8f, f.outline);
        fillL(h, Path().addCircle(54, 10, 1.6f), suitInk);
    } else {
        Path cap;
        cap.moveTo(36, 25).cubicTo(36, 10, 72, 8, 74, 24).cubicTo(62, 20, 48, 20, 36, 25).close();
        // Cap and feather reuse the colours of the two robe halves, which ties the headgear to the
        // costume.
        fillL(h, cap, robeA);
        lineL(h, cap, ol, f.outline);
        Path brim = Path().addRoundRect(38, 21, 34, 5, 2.5f);
        fillL(h, brim, f.trim);
        lineL(h, brim, 0.8f, f.outline);
        Path feather;
        feather.moveTo(68, 20).cubicTo(76, 8, 88, 2, 98, 2).cubicTo(92, 10, 80, 18, 68, 22).close();
        fillL(h, feather, robeB);
        lineL(h, feather, 0.8f, f.outline);
    }

    // Attributes in front: the king's sword, the queen's flower.
    if (rank == 13) {
        Path blade;
        blade.moveTo(90, 4).lineTo(94, 8).lineTo(94, 62).lineTo(90, 62).close();
        fillL(h, blade, f.metal);
        lineL(h, blade, 0.8f, f.outline);
        // The grip runs from y = 65 to 77 around x = 92, exactly where the king's hand is placed
        // below.
        Path guard = Path().addRoundRect(84, 61, 16, 4, 2).addRect(90.5f, 65, 3, 12);
        fillL(h, guard, f.trim);
        lineL(h, guard, 0.8f, f.outline);
    } else if (rank == 12) {
        lineL(h, Path().moveTo(22, 96).quadTo(18, 72, 22, 50), 1.4f, rgb(0x2E7D32));
        Path leaf;
        leaf.moveTo(20, 72).quadTo(10, 68, 8, 60).quadTo(16, 62, 20, 72).close();
        fillL(h, leaf, rgb(0x2E7D32));
        Path petals;
        for (int i = 0; i < 6; ++i) {
            // Petal centres are 60 degrees apart and 4.2 from the middle. With a radius of 3.2,
            // neighbours overlap, and the disc drawn afterwards covers the centre.
            float a = i * 3.14159265f / 3;
            petals.addCircle(22 + 4.2f * std::cos(a), 46 + 4.2f * std::sin(a), 3.2f);
        }
        fillL(h, petals, suitInk);
        lineL(h, petals, 0.6f, f.outline);
        fillL(h, Path().addCircle(22, 46, 2.4f), f.trim);
    }

    // Hands on the attributes.
    Path hand;
    // Each position matches what that rank holds: sword grip, flower stem or halberd shaft. Moving
    // an attribute means moving its hand as well.
    if (rank == 13) hand.addEllipse(92, 71, 4.5f, 4);
    if (rank == 12) hand.addEllipse(22, 78, 4.5f, 4);
    if (rank == 11) hand.addEllipse(15, 76, 4.5f, 4);
    fillL(h, hand, f.skin);
    lineL(h, hand, 0.8f, f.outline);

    // The suit of the card, on the free side of the picture.
    float sx = rank == 13 ? 14 : 94;
    // Uses fillPath() and not fillL(), because the frame offset is already part of the placement.
    fillPath(h, suitShape(suit).transformed(Affine::place(kFx + sx, kFy + 13, 17)), suitInk);
}

void figureCourt(Painter& p, int rank, int suit) {
    const FaceStyle& st = p.st();
    Canvas& cv = p.cv();
    Path frame = Path().addRoundRect(kFx, kFy, kFw, kFh, 4);
    fillPath(cv, frame, st.fig.frameBg);

    // Drawn on its own canvas so that the clip cuts the figure without touching the card, and so
    // the same picture can be drawn a second time turned round.
    Canvas half(W, H);
    figureHalf(half, rank, suit, st);
    // Keep the half above a slanted line through the centre; its half turn fills the rest.
    Path upper;
    // The slanted edge passes through the card's centre: its left end (kFx, H/2 + 9) half-turns
    // onto its right end (kFx + kFw, H/2 - 9). The two halves therefore meet along it. A line
    // missing the centre would leave a gap or an overlap.
    upper.moveTo(kFx, kFy)
        .lineTo(kFx + kFw, kFy)
        .lineTo(kFx + kFw, H / 2.0f - 9)
        .lineTo(kFx, H / 2.0f + 9)
        .close();
    // The frame is included so that the robe and other wide shapes follow its rounded corners.
    Mask clip = intersect(fillMask(upper, W, H), fillMask(frame, W, H));
    half.clipTo(clip);
    cv.draw(half, 0, 0, W, H);
    cv.draw(half.rotated180(), 0, 0, W, H);

    // Runs along the join of the two halves and has to be drawn after both to cover it.
    strokePath(cv, Path().moveTo(kFx, H / 2.0f + 9).lineTo(kFx + kFw, H / 2.0f - 9), 1.0f,
               st.fig.outline);
    strokePath(cv, frame, 1.6f, st.ink[suit]);
    strokePath(cv, Path().addRoundRect(kFx + 3, kFy + 3, kFw - 6, kFh - 6, 2.5f), 0.8f,
               st.fig.trim);
}

// ---------------------------------------------------------------- monogram and flat courts

// The jack's feathered cap, in the unit box like the crowns.
Path jackCap() {
    // Cap, feather and brim share one path, so the icon can be inked in one colour like the crown
    // and tiara.
    Path p;
    p.moveTo(-0.42f, 0.30f)
        .cubicTo(-0.42f, -0.20f, 0.30f, -0.30f, 0.40f, 0.22f)
        .cubicTo(0.10f, 0.10f, -0.20f, 0.14f, -0.42f, 0.30f)
        .close();
    p.moveTo(0.22f, 0.02f)
        .cubicTo(0.30f, -0.22f, 0.42f, -0.40f, 0.52f, -0.46f)
        .cubicTo(0.50f, -0.26f, 0.40f, -0.06f, 0.30f, 0.10f)
        .close();
    p.addRoundRect(-0.44f, 0.24f, 0.86f, 0.12f, 0.06f);
    return p;
}

// The headgear that stands for a court rank: crown, tiara or cap.
Path iconFor(int rank) {
    // Ranks other than 13 and 12 fall through to the cap. Callers here reach this with 11, 12 or
    // 13.
    if (rank == 13) return crownShape(5);
    if (rank == 12) return tiaraShape();
    return jackCap();
}

void monogramCourt(Painter& p, int rank, int suit) {
    const FaceStyle& st = p.st();
    Color c = st.ink[suit];
    Path frame = Path().addRoundRect(kFx, kFy, kFw, kFh, 10);
    // Left out for glowing styles, whose frame is lit by its own halo instead.
    if (!st.glow) fillPath(p.cv(), frame, withAlpha(c, 0.06f));
    p.ink(strokeMask(frame, 2.0f, W, H), c);
    p.ink(strokeMask(Path().addRoundRect(kFx + 5, kFy + 5, kFw - 10, kFh - 10, 6), 0.9f, W, H),
          st.accent);
    float cx = W / 2.0f;
    // The column is stacked by fixed heights: the icon about 50 to 98, the letter 102 to 160, the
    // suit about 186 to 210. Enlarging one part calls for moving its neighbours.
    p.ink(shape(iconFor(rank), cx, 74, 48), st.accent);
    float cap = 58;
    std::string letter = kRankText[rank];
    p.ink(textMaskCentred(*st.courtFont, letter, cap, cx, 102, W, H), c);
    p.ink(p.pip(suit, cx, 198, 24), c);
    // Small suits in the frame's corners.
    p.inkBoth(p.pip(suit, kFx + 14, kFy + 15, 13), c);
    p.inkBoth(p.pip(suit, kFx + kFw - 14, kFy + 15, 13), c);
}

void flatCourt(Painter& p, int rank, int suit) {
    const FaceStyle& st = p.st();
    Color c = st.ink[suit];
    // Everything below hangs off this point, 4 under the true middle, so the whole group can be
    // shifted here.
    float cx = W / 2.0f, cy = H / 2.0f + 4;
    p.cv().fill(fillMask(Path().addCircle(cx, cy, 56), W, H), withAlpha(c, 0.12f));
    p.ink(shape(iconFor(rank), cx, cy - 26, 52), st.accent);
    p.ink(textMaskCentred(*st.courtFont, kRankText[rank], 46, cx, cy - 2, W, H), c);
    // The pip starts near cy + 64, just outside the disc, which ends at cy + 56.
    p.ink(p.pip(suit, cx, cy + 76, 24), c);
}

// ---------------------------------------------------------------- jumbo layout

void jumboBody(Painter& p, int rank, int suit) {
    const FaceStyle& st = p.st();
    Color c = st.ink[suit];
    // Low and to the right, away from the large index that cornerIndex() puts in the upper left.
    float bx = 122, by = 186;
    if (rank >= 11 && rank <= 13) {
        // The court's headgear cut out of a big suit.
        p.ink(p.pip(suit, bx, by, 96), c);
        static const float lift[5] = {0, -4, 0, -6, 2};  // optical centre of each suit's body
        // Suits start at 1, so slot 0 is a filler. Suit 3 puts the icon at 186 - 6 = 180 and suit
        // 4 at 188. It uses the body's colour so that it looks cut out of the pip.
        p.ink(shape(iconFor(rank), bx, by + lift[suit], 42), st.bodyTop);
        return;
    }
    // One pip stands for any number, because the corner index carries the rank; the ace differs by
    // its larger size.
    p.ink(p.pip(suit, bx, by, rank == 14 ? 92 : 78), c);
}

// ---------------------------------------------------------------- jokers

void verticalJoker(Painter& p, float cx, float top, float cap, float step, Color c,
                   bool both = true) {
    const char* letters[5] = {"J", "O", "K", "E", "R"};
    for (int i = 0; i < 5; ++i) {
        // Letter tops are step apart. With top 12, step 22 and cap 17 they fall at 12, 34, 56, 78
        // and 100, ending at 117, above the small star that callers centre at y = 134.
        Mask m = textMaskCentred(*p.st().indexFont, letters[i], cap, cx, top + i * step, W, H);
        if (both) {
            p.inkBoth(m, c);
        } else {
            p.ink(m, c);
        }
    }
}

void jesterJoker(Painter& p) {
    const FaceStyle& st = p.st();
    Canvas& cv = p.cv();
    // Takes its two colours from the suit inks, unlike the other jokers, whose main colour is
    // ink[0]. The picture is painted flat; the side letters and star go through ink().
    Color red = st.ink[kHearts], dark = st.ink[kSpades];
    verticalJoker(p, 20, 12, 17, 22, red);
    p.inkBoth(shape(starShape(5, 0.22f), 20, 134, 18), st.accent);

    float cx = W / 2.0f;
    // Harlequin body under the ruff.
    Path body;
    body.moveTo(44, 232)
        .cubicTo(46, 190, 60, 176, cx, 172)
        .cubicTo(120, 176, 134, 190, 136, 232)
        .close();
    Mask bodyM = fillMask(body, W, H);
    Path diamonds;
    for (int r = 0; r < 5; ++r)
        for (int k = -3; k <= 3; ++k) {
            float x = cx + k * 18 + (r % 2) * 9, y = 178 + r * 14;
            // Keeps alternate positions for a checked pattern. Testing for zero also works for
            // negative sums: k = -3 with r = 0 leaves -1 and is skipped, with r = 1 it leaves 0
            // and is drawn.
            if ((k + r) % 2 == 0)
                diamonds.addPolygon({{x, y - 7}, {x + 9, y}, {x, y + 7}, {x - 9, y}});
        }
    cv.fill(bodyM, red);
    // The grid is wider than the body, so the diamonds are trimmed to it before they go over the
    // red.
    cv.fill(intersect(fillMask(diamonds, W, H), bodyM), dark);
    strokePath(cv, body, 1.2f, st.fig.outline);
    // Ruff.
    Path ruff;
    for (int i = 0; i < 9; ++i) {
        // Sweeps from 0.08 to 0.92 of a half circle, which makes the row sag: the middle circle, i
        // = 4, is at (cx, 176) and the ends are higher.
        float a = 3.14159265f * (0.08f + 0.84f * i / 8);
        ruff.addCircle(cx - 44 * std::cos(a), 166 + 10 * std::sin(a), 8);
    }
    // Stroke before fill, as on the court collar: the fill then hides the lines where circles
    // overlap.
    strokePath(cv, ruff, 2.0f, st.fig.outline);
    fillPath(cv, ruff, st.fig.frameBg);
    // Face.
    Path face = Path().addEllipse(cx, 134, 24, 27);
    fillPath(cv, face, st.fig.skin);
    strokePath(cv, face, 1.2f, st.fig.outline);
    strokePath(cv, Path().moveTo(78, 128).quadTo(82, 123, 86, 128), 1.4f, st.fig.outline);
    strokePath(cv, Path().moveTo(94, 128).quadTo(98, 123, 102, 128), 1.4f, st.fig.outline);
    fillPath(cv, Path().addCircle(cx, 137, 4), red);
    strokePath(cv, Path().moveTo(76, 144).quadTo(cx, 160, 104, 144), 1.6f, st.fig.outline);
    fillPath(cv, Path().addCircle(75, 144, 3.5f).addCircle(105, 144, 3.5f), rgb(0xF08080), 0.45f);
    // The cap: split in the two ink colours, with bells.
    Path capP = jesterCapShape().transformed(Affine::place(cx, 86, 104));
    Mask capM = fillMask(capP, W, H);
    // Split at the cap's own centre, with one mask for both colours so that they share the
    // dividing edge.
    Mask leftHalf = fillMask(Path().addRect(0, 0, cx, H), W, H);
    cv.fill(intersect(capM, leftHalf), red);
    cv.fill(subtract(capM, leftHalf), dark);
    strokePath(cv, capP, 1.2f, st.fig.outline);
    Path band = Path().addRoundRect(cx - 36, 110, 72, 9, 4);
    fillPath(cv, band, st.accent);
    strokePath(cv, band, 0.9f, st.fig.outline);
    // Must use the same placement as the cap, or the bells would come away from its points.
    Path bells = jesterBellsShape().transformed(Affine::place(cx, 86, 104));
    fillPath(cv, bells, st.accent);
    strokePath(cv, bells, 0.9f, st.fig.outline);
}

void starJoker(Painter& p) {
    const FaceStyle& st = p.st();
    Color main = st.ink[0], second = st.accent;
    // The side column follows the rank position of the corner index: 24 for chip styles, 20 for
    // the others.
    verticalJoker(p, st.chipIndex ? 24 : 20, 12, 17, 22, main);
    p.inkBoth(shape(starShape(5, 0.22f), st.chipIndex ? 24 : 20, 134, 18), second);
    float cx = W / 2.0f + 6, cy = 112;
    if (st.glow) {
        // Glowing sets get nested outlines round a small solid star, where printed sets use a
        // tinted disc and two solid stars.
        p.ink(strokeMask(starShape(5, 0.24f).transformed(Affine::place(cx, cy, 104)), 3.0f, W, H),
              second);
        p.ink(strokeMask(starShape(5, 0.24f).transformed(Affine::place(cx, cy, 66)), 2.0f, W, H),
              main);
        p.ink(shape(starShape(5, 0.24f), cx, cy, 26), main);
    } else {
        p.cv().fill(fillMask(Path().addCircle(cx, cy, 52), W, H), withAlpha(main, 0.12f));
        p.ink(shape(starShape(5, 0.24f), cx, cy, 104), second);
        p.ink(shape(starShape(5, 0.24f), cx, cy + 3, 50), main);
    }
    // The word across, spaced.
    const char* letters[5] = {"J", "O", "K", "E", "R"};
    float cap = 20, gap = 4, total = 0;
    for (const char* l : letters) total += textWidth(*st.courtFont, l, cap) + gap;
    // The loop adds a gap after each letter, including the last, which has none following it. Five
    // letters 12 wide give 60 + 20 - 4 = 76, so the word starts 38 left of its centre.
    total -= gap;
    float x = W / 2.0f - 2 - total / 2;  // clear of the turned index on the right
    for (const char* l : letters) {
        float w = textWidth(*st.courtFont, l, cap);
        // Placed by the left edge, not the centre, so x advances by the letter's own width plus
        // the gap.
        p.ink(textMask(*st.courtFont, l, cap, x, 186, W, H), main);
        x += w + gap;
    }
}

// The jester's cap alone, flat, in a tinted disc.
void flatCapJoker(Painter& p) {
    const FaceStyle& st = p.st();
    Color main = st.ink[0], red = st.ink[kHearts], dark = st.ink[kSpades];
    verticalJoker(p, 24, 12, 17, 22, main);
    p.inkBoth(shape(starShape(5, 0.22f), 24, 134, 18), st.accent);
    float cx = W / 2.0f + 4, cy = 112;
    p.cv().fill(fillMask(Path().addCircle(cx, cy, 56), W, H), withAlpha(main, 0.12f));
    // The bells further down repeat this placement and have to change with it.
    Mask cap = fillMask(jesterCapShape().transformed(Affine::place(cx, cy + 4, 92)), W, H);
    Mask left = fillMask(Path().addRect(0, 0, cx, H), W, H);
    p.ink(intersect(cap, left), red);
    p.ink(subtract(cap, left), dark);
    p.ink(fillMask(Path().addRoundRect(cx - 32, cy + 28, 64, 9, 4.5f), W, H), main);
    p.ink(fillMask(jesterBellsShape().transformed(Affine::place(cx, cy + 4, 92)), W, H), st.accent);
    const char* letters[5] = {"J", "O", "K", "E", "R"};
    float capH = 20, gap = 4, total = 0;
    for (const char* l : letters) total += textWidth(*st.courtFont, l, capH) + gap;
    // Here the surplus gap is still in total, so it is taken off while centring.
    float x = W / 2.0f - 2 - (total - gap) / 2;
    for (const char* l : letters) {
        p.ink(textMask(*st.courtFont, l, capH, x, 186, W, H), main);
        x += textWidth(*st.courtFont, l, capH) + gap;
    }
}

void jumboJoker(Painter& p) {
    const FaceStyle& st = p.st();
    Color main = st.ink[0];
    // Drawn once with no turned twin, like the single index of this layout. The tops run from 14
    // to 198 and the last letter ends at 230.
    verticalJoker(p, 30, 14, 32, 46, main, false);
    p.ink(shape(starShape(5, 0.24f), 116, 126, 96), st.accent);
    p.ink(shape(starShape(5, 0.24f), 116, 129, 44), main);
}

}  // namespace

// ---------------------------------------------------------------- styles

std::vector<FaceStyle> faceStyles(Fonts& fonts) {
    // The styles keep plain pointers to fonts owned by the argument, so that object must live as
    // long as the returned list is used. In ink, slot 0 is the joker's main colour and slots 1 to
    // 4 belong to the suits.
    std::vector<FaceStyle> out;
    // Filled by position, so the values must stay in the order of FigurePalette's fields. Styles
    // copy it and may then alter their own copy.
    FigurePalette classicFig{{rgb(0xC8202C), rgb(0x1F4FA8), rgb(0x1E1E1E)},
                             rgb(0xEDB82D),
                             rgb(0xF6D6AE),
                             rgb(0x1A1A1A),
                             rgb(0xFFFFFF),
                             rgb(0x6B3F1D),
                             rgb(0xE3A72F),
                             rgb(0xEDEAE3),
                             rgb(0xC9D1DA)};
    {
        FaceStyle s;
        s.id = "classic";
        s.name = "Classic";
        s.bodyTop = rgb(0xFFFFFF);
        s.bodyBottom = rgb(0xF3F3F1);
        s.border = rgb(0x9A9A9A);
        s.innerLine = rgb(0, 0);
        s.ink[0] = rgb(0xC8102E);
        // Suits 1 and 4 share the dark ink and 2 and 3 the red one, giving the usual two-colour
        // deck. The four-colour style gives each suit its own.
        s.ink[1] = s.ink[4] = rgb(0x121212);
        s.ink[2] = s.ink[3] = rgb(0xC8102E);
        s.accent = rgb(0xC99A1E);
        s.indexFont = fonts.serifCond.get();
        s.courtFont = fonts.serif.get();
        s.fig = classicFig;
        out.push_back(s);
    }
    {
        FaceStyle s;
        s.id = "large_index";
        s.name = "Large index";
        s.bodyTop = rgb(0xFFFFFF);
        s.bodyBottom = rgb(0xF6F6F6);
        s.border = rgb(0x8A8A8A);
        s.innerLine = rgb(0, 0);
        s.ink[0] = rgb(0xD50000);
        s.ink[1] = s.ink[4] = rgb(0x000000);
        s.ink[2] = s.ink[3] = rgb(0xD50000);
        s.accent = rgb(0xE0A800);
        s.indexFont = fonts.sans.get();
        s.courtFont = fonts.sans.get();
        // drawFace() tests for this layout before anything else, so it alone sends number cards,
        // aces and courts to jumboBody().
        s.layout = Layout::Jumbo;
        s.court = Court::Jumbo;
        s.joker = Joker::Jumbo;
        s.fig = classicFig;
        out.push_back(s);
    }
    {
        FaceStyle s;
        s.id = "four_colour";
        s.name = "Four colour";
        s.bodyTop = rgb(0xFFFFFF);
        s.bodyBottom = rgb(0xF1F4F8);
        s.border = rgb(0x7F8FA3);
        s.innerLine = rgb(0xC9D3E0);
        s.ink[0] = rgb(0x6A1B9A);
        s.ink[1] = rgb(0x0E8A3A);
        s.ink[2] = rgb(0x1560BD);
        s.ink[3] = rgb(0xD21F2B);
        s.ink[4] = rgb(0x141414);
        s.accent = rgb(0xE0A100);
        s.indexFont = fonts.noto.get();
        s.courtFont = fonts.notoSerif.get();
        s.court = Court::Monogram;
        s.joker = Joker::Star;
        s.fig = classicFig;
        out.push_back(s);
    }
    {
        FaceStyle s;
        s.id = "dark";
        s.name = "Dark";
        s.bodyTop = rgb(0x2C3038);
        s.bodyBottom = rgb(0x1B1D22);
        s.border = rgb(0x596070);
        s.innerLine = rgb(0x3C414C);
        s.ink[0] = rgb(0xFF7373);
        s.ink[1] = s.ink[4] = rgb(0xF2F2F2);
        s.ink[2] = s.ink[3] = rgb(0xFF6B6B);
        s.accent = rgb(0xE5C07B);
        s.indexFont = fonts.sansCond.get();
        s.courtFont = fonts.serif.get();
        s.court = Court::Monogram;
        s.joker = Joker::Jester;
        s.fig = classicFig;
        // Changes this style's copy of the palette; the other styles keep the shared values.
        s.fig.outline = rgb(0x101014);
        s.fig.frameBg = rgb(0xF2F2F2);
        out.push_back(s);
    }
    {
        FaceStyle s;
        s.id = "vintage";
        s.name = "Vintage ivory";
        s.bodyTop = rgb(0xF5EBD3);
        s.bodyBottom = rgb(0xEBDDBD);
        s.border = rgb(0x8B6B45);
        s.innerLine = rgb(0x9C7A4E);
        // Switches on the grain, flecks and darkened edges in blankCard(); innerFrame adds the
        // double rule.
        s.paper = true;
        s.innerFrame = true;
        s.ink[0] = rgb(0x9B1C1C);
        s.ink[1] = s.ink[4] = rgb(0x2A1E14);
        s.ink[2] = s.ink[3] = rgb(0x9B1C1C);
        s.accent = rgb(0xA8801E);
        s.indexFont = fonts.serifCond.get();
        s.courtFont = fonts.notoSerif.get();
        s.fig = FigurePalette{{rgb(0x8E2A22), rgb(0x2C3E66), rgb(0x3B5B3A)},
                              rgb(0xC9A24A),
                              rgb(0xEBCFA4),
                              rgb(0x3A2A1A),
                              rgb(0xF1E5C8),
                              rgb(0x5A3A1E),
                              rgb(0xB98A3C),
                              rgb(0xE6DFD0),
                              rgb(0xB7B1A2)};
        out.push_back(s);
    }
    {
        FaceStyle s;
        s.id = "modern";
        s.name = "Modern flat";
        // Equal ends turn the gradient into one even colour.
        s.bodyTop = s.bodyBottom = rgb(0xFAFAFA);
        s.border = rgb(0xC9CDD2);
        s.innerLine = rgb(0, 0);
        // Besides the corner chips, this moves the joker's side column over in starJoker().
        s.chipIndex = true;
        s.ink[0] = rgb(0x8E44AD);
        s.ink[1] = s.ink[4] = rgb(0x2C3E50);
        s.ink[2] = s.ink[3] = rgb(0xE74C3C);
        s.accent = rgb(0xF1B40F);
        s.indexFont = fonts.sans.get();
        s.courtFont = fonts.sans.get();
        s.pipSize = 30;
        s.layout = Layout::Flat;
        s.court = Court::FlatIcon;
        s.joker = Joker::FlatCap;
        s.fig = classicFig;
        out.push_back(s);
    }
    {
        FaceStyle s;
        s.id = "neon";
        s.name = "Neon";
        s.bodyTop = rgb(0x121633);
        s.bodyBottom = rgb(0x07091A);
        s.border = rgb(0xB04DFF);
        s.innerLine = rgb(0, 0);
        // Sends whatever passes through ink() down the halo path, lights the border in blankCard()
        // and selects the simpler ace of spades.
        s.glow = true;
        s.ink[0] = rgb(0xFFE14D);
        s.ink[1] = s.ink[4] = rgb(0x2EE6FF);
        s.ink[2] = s.ink[3] = rgb(0xFF3D8B);
        s.accent = rgb(0xFFE14D);
        s.indexFont = fonts.sans.get();
        s.courtFont = fonts.sans.get();
        s.court = Court::Monogram;
        s.joker = Joker::Star;
        s.fig = classicFig;
        out.push_back(s);
    }
    return out;
}

Canvas drawFace(const FaceStyle& st, int index, Fonts& fonts, const Canvas& blank) {
    // Works on a copy, so one blank can serve the whole deck. It has to exist before the Painter,
    // which refers to it.
    Canvas cv = blank;
    Painter p(st, fonts, cv);

    // Cards are numbered 0 to 51 and the joker is 52. Higher values must not be passed: 53 would
    // come out as suit 5.
    if (index == 52) {
        switch (st.joker) {
            case Joker::Jester:
                jesterJoker(p);
                break;
            case Joker::Star:
                starJoker(p);
                break;
            case Joker::Jumbo:
                jumboJoker(p);
                break;
            case Joker::FlatCap:
                flatCapJoker(p);
                break;
        }
    } else {
        // Thirteen consecutive indexes form a suit, from two up to ace. Index 0 is suit 1, rank 2;
        // index 25 is suit 2, rank 14; index 51 is suit 4, rank 14.
        int suit = index / 13 + 1, rank = index % 13 + 2;
        if (st.layout == Layout::Jumbo) {
            jumboBody(p, rank, suit);
        } else if (rank <= 10) {
            numberCard(p, rank, suit);
        } else if (rank == 14) {
            aceCard(p, suit);
        } else {
            // Reached with ranks 11 to 13, since lower ranks and the ace have been dealt with
            // above.
            switch (st.court) {
                case Court::Figure:
                    figureCourt(p, rank, suit);
                    break;
                case Court::Monogram:
                    monogramCourt(p, rank, suit);
                    break;
                case Court::FlatIcon:
                    flatCourt(p, rank, suit);
                    break;
                case Court::Jumbo:
                    jumboBody(p, rank, suit);
                    break;
            }
        }
        // Jokers skip this because their routines draw their own lettering down the side.
        cornerIndex(p, kRankText[rank], suit);
    }
    // Done last so that halos and body colour beyond the rounded corners are cut off together,
    // leaving the corners clear.
    cv.clipTo(cardShape());
    return cv;
}

}  // namespace art
