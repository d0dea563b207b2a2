/*
 * Draws the round character portraits as layered vector shapes on a square canvas. A table row
 * gives colours, hair style, neckline, face details and extras; Portrait turns the row into ready
 * colours, then paints from back to front on one shared canvas, so a later call covers an earlier
 * one and the order of calls is part of the picture. The finished square goes through frame, which
 * cuts it to a circle and adds the rim. The public functions at the end look rows up by index, and
 * the placeholder shares only the framing step.
 */
#include "avatars.h"

#include <cmath>
#include <vector>

#include "shapes.h"

namespace art {

namespace {

// The coordinates below are plain numbers laid out round a middle at x = 128, while mirror, the
// masks and the rim work from S and kC. The two agree only when S is 256.
constexpr int S = kAvatarPx;
constexpr float kC = S / 2.0f;
constexpr float kInner = 118.5f;  // the picture inside the rim
constexpr float kOuter = 127.5f;  // the rim's outer edge; clear beyond
constexpr float kPi = 3.14159265358979f;

// A style may be drawn in two parts: hairBack paints what lies behind the neck and face, hairFront
// what lies over them. Both switches have a silent default, so a new style without a case in at
// least one of them draws no hair and gives no error. Hijab has no case in either, as draw sends
// it to the hijab methods.
enum class Hair {
    Crop,
    SidePart,
    Spiky,
    Bald,
    Long,
    Bob,
    BobSide,
    Bun,
    Updo,
    Ponytail,
    Afro,
    Braids,
    Hijab,
    Pixie,
    Wavy,
    GreyCurls,
    Beanie
};
// The neckline is painted over the finished torso and neck, so it shows only where draw calls
// neckline. A Hijab look skips that call, and its value here changes nothing.
enum class Neck { Crew, VNeck, Collar, Turtle, Hoodie, Scoop, Cardigan };
enum class Eyes { Round, Happy };
enum class Mouth { Smile, Grin, Lips };

// Bit flags, joined with | in a row and tested with & while drawing, so each value must be a
// separate power of two; the next free one is 2048. Some depend on the style: kHeadband is read
// only while drawing Long hair, and the earrings and hoops belong to ears, which a Hijab look
// skips.
enum Extra : unsigned {
    kGlasses = 1,
    kEarrings = 2,
    kHoops = 4,
    kNecklace = 8,
    kBeard = 16,
    kMoustache = 32,
    kFreckles = 64,
    kLashes = 128,
    kBlush = 256,
    kHeadband = 512,
    kFlower = 1024,
};

// Colours are 0xRRGGBB numbers. Rows are filled by position, so a new field in the middle would
// shift the values after it. One accent can serve several parts at once: in the row with golden
// hair and a headband, accent colours both the band and the lips.
struct Look {
    const char* text;
    uint32_t bg, skin, hair;
    Hair style;
    uint32_t shirt;
    Neck neck;
    Eyes eyes;
    Mouth mouth;
    unsigned extras;
    uint32_t accent;  // lipstick, hat, scarf, headband, glasses: whatever the extras need
    // Zero counts as not given for earrings, which then fall back to gold. Other uses take the
    // value as it is, so hoodie strings, a ponytail tie or flower petals would come out black if a
    // row left this out.
    uint32_t accent2 = 0;
};

// Skin tones, fair to deep.
constexpr uint32_t kSkin1 = 0xFFDFC4, kSkin2 = 0xF6CBA6, kSkin3 = 0xE9B18A, kSkin4 = 0xD4976A,
                   kSkin5 = 0xB7774E, kSkin6 = 0x8F5632, kSkin7 = 0x6B3F24;

// 0..3 are the player's to choose; 4.. go to the opponents, whose names are women's names.
const Look kLooks[] = {
    {"short brown hair, blue tee", 0x7EC8F0, kSkin2, 0x6B4226, Hair::Crop, 0x2F6FD0, Neck::Crew,
     Eyes::Round, Mouth::Smile, 0, 0},
    {"long dark hair, red top, earrings", 0xF7A8A0, kSkin3, 0x3E2418, Hair::Long, 0xD93A4A,
     Neck::VNeck, Eyes::Round, Mouth::Lips, kEarrings | kLashes, 0xC42E50},
    {"beard, green shirt", 0xF5D06A, kSkin6, 0x1E1614, Hair::Bald, 0x2E9E5B, Neck::Collar,
     Eyes::Round, Mouth::Grin, kBeard | kMoustache, 0},
    {"curly hair, gold top, hoops", 0x6FD1C4, kSkin7, 0x1A1214, Hair::Afro, 0xF2B134, Neck::Scoop,
     Eyes::Round, Mouth::Grin, kHoops | kLashes, 0xF4C542},
    {"black bob, purple tee", 0xA8E6B8, kSkin1, 0x1B1B22, Hair::Bob, 0x7E57C2, Neck::Crew,
     Eyes::Round, Mouth::Smile, kLashes | kBlush, 0},
    {"blonde bun, pearls", 0xC7B8F2, kSkin2, 0xE5C06A, Hair::Bun, 0x1FA3A0, Neck::Scoop,
     Eyes::Round, Mouth::Lips, kNecklace | kLashes, 0xE0607A, 0xF2F0EA},
    {"auburn ponytail, freckles, hoodie", 0xFFC48A, kSkin1, 0xB4471F, Hair::Ponytail, 0x3E9E4F,
     Neck::Hoodie, Eyes::Happy, Mouth::Smile, kFreckles | kBlush, 0x2E7D3D, 0xFFD54A},
    {"long golden hair, headband", 0xF9C6DA, kSkin3, 0xDDAA48, Hair::Long, 0x8E44AD, Neck::VNeck,
     Eyes::Round, Mouth::Lips, kHeadband | kLashes, 0xD04A7A, 0xFFFFFF},
    {"teal headscarf", 0xF2E2B8, kSkin4, 0x2A1A14, Hair::Hijab, 0x1D5E5E, Neck::Crew, Eyes::Round,
     Mouth::Smile, kLashes | kBlush, 0x2C9A94},
    {"pixie cut, glasses, orange tee", 0xC8E89A, kSkin5, 0x2A1A16, Hair::Pixie, 0xF08A24,
     Neck::Crew, Eyes::Round, Mouth::Grin, kGlasses, 0x2A2A30},
    {"braids, mint top", 0xFF9E80, kSkin6, 0x17110F, Hair::Braids, 0x3FBF9B, Neck::Scoop,
     Eyes::Round, Mouth::Smile, kEarrings | kLashes, 0xF4C542, 0xFFD54A},
    {"grey curls, glasses, cardigan", 0xB5D3C0, kSkin2, 0xD5D8DD, Hair::GreyCurls, 0x8E63BF,
     Neck::Cardigan, Eyes::Happy, Mouth::Smile, kGlasses | kNecklace | kBlush, 0xB8862E, 0xF3EEE4},
    {"red beanie, navy sweater", 0xB9C7F0, kSkin4, 0x6A3A1E, Hair::Beanie, 0x263C7A, Neck::Turtle,
     Eyes::Happy, Mouth::Smile, kBlush, 0xD63C3C, 0xFFF4F0},
    {"wavy dark hair, flower", 0xE6B8E8, kSkin4, 0x2B1A14, Hair::Wavy, 0xF2C230, Neck::Scoop,
     Eyes::Round, Mouth::Lips, kFlower | kLashes | kEarrings, 0xC92E45, 0xFF6F91},
    {"red bob, black turtleneck", 0xFFE07A, kSkin1, 0xC8462A, Hair::BobSide, 0x262A33, Neck::Turtle,
     Eyes::Round, Mouth::Lips, kLashes | kBlush, 0xD7263D},
    {"high bun, gold earrings", 0x9EDCE6, kSkin7, 0x1A1214, Hair::Updo, 0xC2185B, Neck::VNeck,
     Eyes::Round, Mouth::Lips, kEarrings | kLashes, 0xA8324A, 0xF4C542},
};
// Taken from the table, so a new row raises avatarCount by itself. With 16 rows the valid indexes
// are 0 to 15.
constexpr int kLookCount = int(std::size(kLooks));

// Maps x to S - x, so a point at 84 lands on 172 when S is 256. A flip alone turns the winding of
// an outline round; reversed() turns it back, so the image winds like the original and the two can
// share one path without cancelling where they overlap.
Path mirror(const Path& p) {
    return p.transformed(Affine{-1, 0, 0, 1, float(S), 0}).reversed();
}
// The shape and its mirror image across the middle, as one path.
Path bothSides(const Path& p) {
    Path out = p;
    return out.append(mirror(p));
}

// Above y0 the paint stays at top and below y1 at bottom. For the torso's span of 192 to 250, y =
// 221 gives t = 0.5, an even mix. y0 and y1 must differ, since their difference is the divisor.
// The colours and limits are captured by value, so the paint can outlive this call.
Paint vgrad(Color top, Color bottom, float y0, float y1) {
    return [=](float, float y) {
        float t = std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f);
        return mix(top, bottom, t);
    };
}

// Holds one look and the canvas it is painted on. The layers don't measure each other: ears,
// beard, hair and glasses are placed by numbers that fit the outline in faceShape, so moving the
// face means moving them too.
class Portrait {
  public:
    // Only a reference to the row is kept, so it must outlive the portrait; rows of the static
    // kLooks table do.
    explicit Portrait(const Look& l) : l_(l), cv_(S, S) {
        skin_ = rgb(l.skin);
        neck_ = darken(skin_, 0.13f);
        hair_ = rgb(l.hair);
        shirt_ = rgb(l.shirt);
        accent_ = rgb(l.accent);
        accent2_ = rgb(l.accent2);
        // The channels run from 0 to 1 and add up to 3 at most, so 1.6 lies just above the halfway
        // mark. Light hair gets its brows darkened by 0.38 instead of 0.1, as pale brows would
        // hardly show on the skin.
        bool light = hair_.r + hair_.g + hair_.b > 1.6f;
        brow_ = darken(hair_, light ? 0.38f : 0.1f);
        // Under a headscarf no hair is seen and a bald head has only a fringe, so the brows take a
        // fixed dark brown instead of the row's hair colour. A beard on a bald head still uses the
        // row's colour.
        if (l.style == Hair::Hijab || l.style == Hair::Bald) brow_ = darken(rgb(0x3A2418), 0.1f);
    }

    // The layers go from back to front. The last step clips cv_ itself, so a Portrait is meant for
    // one call, as drawAvatar uses it.
    Canvas draw() {
        backdrop();
        // A headscarf covers neck, neckline and ears, so those steps are left out. Its cloth comes
        // after the torso because it falls over the shoulders.
        if (l_.style == Hair::Hijab) {
            torso();
            hijabBack();
        } else {
            // Back hair goes first so that neck, shoulders and face hide its middle. The torso
            // then covers the foot of the neck, and neckline opens the shirt again by painting
            // neck colour on top.
            hairBack();
            neck();
            torso();
            neckline();
            ears();
        }
        // The face covers the inner halves of the ears and, with a headscarf, the middle of the
        // cloth, which has no hole cut for it.
        face();
        // The beard must lie between face and features. A grin reaches from y 147 to 167, across
        // the beard's upper edge at 156, and would lose its lower half if the beard came later.
        if (l_.extras & kBeard) beard();
        features();
        // Hair follows the features because a fringe may hang over them: the slanted fringe of
        // BobSide reaches about y 103 near x 108 and covers much of the left brow there.
        if (l_.style == Hair::Hijab)
            hijabFront();
        else
            hairFront();
        // Glasses and flower sit on top of the hair, so they wait until it is done. The frame's
        // arms cross the hair at the temples.
        if (l_.extras & kGlasses) glasses();
        if (l_.extras & kFlower) flower(168, 70);
        if (l_.extras & kNecklace) necklace();
        return frame(cv_, /*gold=*/true);
    }

    // The rim round a finished picture: everything outside the inner circle is cut away.
    static Canvas frame(Canvas& art, bool gold) {
        // This changes the caller's canvas. The clip has to come first, or the corners of the
        // square picture would show outside the rim.
        art.clipTo(fillMask(Path().addCircle(kC, kC, kInner), S, S));
        Canvas out(S, S);
        // The rim shades a little into the picture.
        Mask ring = fillMask(
            Path().addCircle(kC, kC, kOuter).addCircle(kC, kC, kInner - 0.5f, false), S, S);
        // The cut picture goes onto a clear canvas, then the shade, then the rim, so that the rim
        // covers the picture's cut edge.
        out.draw(art, 0, 0, S, S);
        Mask inner = fillMask(Path().addCircle(kC, kC, kInner), S, S);
        // Leaves a crescent: the removed circle is 3 smaller in radius and 3 lower, so it touches
        // the inner circle at the bottom and stands 6 pixels away at the top. The rim seems to
        // throw its shadow downwards.
        out.fill(subtract(inner, fillMask(Path().addCircle(kC, kC + 3, kInner - 3), S, S)),
                 Color{0, 0, 0, 1}, 0.18f);
        Color top = gold ? rgb(0xFFEAA6) : rgb(0xF4F6F8),
              mid = gold ? rgb(0xE2AE42) : rgb(0xB9C2C7),
              bottom = gold ? rgb(0xA8711E) : rgb(0x7D888E);
        // The ring starts at radius 118, half a pixel inside the picture's edge at 118.5, so no
        // clear gap is left between them.
        out.fill(ring, [=](float, float y) {
            // Two blends meet at half height: t = 0.5 gives mid from either side, so no step shows
            // in the metal.
            float t = y / S;
            return t < 0.5f ? mix(top, mid, t * 2) : mix(mid, bottom, (t - 0.5f) * 2);
        });
        // A thin dark line at radius 119, 1.4 wide, lies over the join of rim and picture and
        // sharpens it.
        out.fill(strokeMask(Path().addCircle(kC, kC, kInner + 0.5f), 1.4f, S, S),
                 gold ? rgb(0x7A4E12) : rgb(0x5A646A), 0.7f);
        Path shine;
        std::vector<Vec> arc;
        // With y growing downwards, angles between pi and 2 pi are the upper half. The arc runs
        // from 1.08 pi, just above the left end, to 1.58 pi, a little past the top. At radius
        // 124.5 and width 2.2 it covers 123.4 to 125.6, well inside the rim.
        for (int i = 0; i <= 40; ++i) {
            float a = kPi * (1.08f + 0.5f * i / 40.0f);
            arc.push_back({kC + 124.5f * std::cos(a), kC + 124.5f * std::sin(a)});
        }
        Path sp;
        sp.moveTo(arc[0].x, arc[0].y);
        // The arc is drawn as 40 short straight pieces between 41 points, too short for corners to
        // show.
        for (size_t i = 1; i < arc.size(); ++i) sp.lineTo(arc[i].x, arc[i].y);
        out.fill(strokeMask(sp, 2.2f, S, S), Color{1, 1, 1, 1}, 0.55f);
        return out;
    }

  private:
    // These helpers tie the drawing calls to cv_ and to the canvas size. The two fill forms differ
    // only in taking one flat colour or a paint that is asked for a colour at each point.
    void fill(const Path& p, Color c, float op = 1) { fillPath(cv_, p, c, op); }
    void fill(const Path& p, const Paint& paint, float op = 1) { fillPath(cv_, p, paint, op); }
    void line(const Path& p, float w, Color c, float op = 1) { strokePath(cv_, p, w, c, op); }
    // Masks are made at full canvas size, so that any two of them can be combined point by point
    // with intersect or subtract.
    Mask mask(const Path& p) const { return fillMask(p, S, S); }

    // A light spot behind the head at y 96 fades out over 150 pixels. The bottom corners lie about
    // 205 away, so the ratio is clamped to 1 there. The rings have radii 70, 92 and 114 and grow
    // fainter outwards.
    void backdrop() {
        Color bg = rgb(l_.bg);
        Color in = lighten(bg, 0.22f), out = darken(bg, 0.10f);
        cv_.fillAll([=](float x, float y) {
            float r = std::hypot(x - kC, y - 96) / 150;
            return mix(in, out, std::clamp(r, 0.0f, 1.0f));
        });
        // Soft rings behind the head, like a studio backdrop.
        for (int i = 0; i < 3; ++i)
            line(Path().addCircle(kC, 112, 70.0f + 22 * i), 10, Color{1, 1, 1, 1},
                 0.07f - 0.015f * i);
    }

    // The outline spans x 82 to 174 and y 62 to 171, even about 128. It is a method because face
    // uses it both for the fill and for the mask of the shade.
    Path faceShape() const {
        Path p;
        p.moveTo(128, 62);
        p.cubicTo(157, 62, 174, 84, 174, 114);
        p.cubicTo(174, 147, 152, 171, 128, 171);
        p.cubicTo(104, 171, 82, 147, 82, 114);
        p.cubicTo(82, 84, 99, 62, 128, 62);
        return p.close();
    }

    // The outline runs on to y 262, below the canvas, so no lower edge of the shirt shows. Its
    // flat top at y 193 is the line where the necklines begin.
    Path torsoShape() const {
        Path p;
        p.moveTo(4, 262);
        p.cubicTo(8, 222, 38, 200, 96, 193);
        p.lineTo(160, 193);
        p.cubicTo(218, 200, 248, 222, 252, 262);
        return p.close();
    }

    // The neck reaches from y 136 to 208, further than is seen at either end: the face covers its
    // top down to the chin at 171, and the torso covers it from 193, so neither join can gap.
    void neck() {
        fill(Path().addRoundRect(109, 136, 38, 72, 16), neck_);
        // The chin's shadow on the neck.
        Mask neckM = mask(Path().addRoundRect(109, 136, 38, 72, 16));
        // The shadow is 52 wide and the neck only 38, so it is cut with the neck's mask; otherwise
        // it would stain the hair and backdrop beside it. The part above the chin disappears under
        // the face.
        cv_.fill(intersect(neckM, mask(Path().addEllipse(128, 164, 26, 14))), darken(neck_, 0.2f),
                 0.55f);
    }

    void torso() {
        Color top = lighten(shirt_, 0.12f), bottom = darken(shirt_, 0.12f);
        fill(torsoShape(), vgrad(top, bottom, 192, 250));
        // Creases where the arms begin.
        Path l;
        l.moveTo(54, 232).quadTo(60, 220, 66, 212);
        line(l, 3, darken(shirt_, 0.25f), 0.5f);
        line(mirror(l), 3, darken(shirt_, 0.25f), 0.5f);
    }

    // Most cases first paint an opening in neck colour over the shirt and then draw the trim over
    // the edge of that opening, to hide the join.
    void neckline() {
        Color edge = darken(shirt_, 0.22f);
        switch (l_.neck) {
            case Neck::Crew: {
                Path n;
                n.moveTo(106, 193).cubicTo(110, 209, 146, 209, 150, 193).close();
                fill(n, neck_);
                // The rib is an open line, from 104 to 152, a little wider than the opening of 106
                // to 150. Left open, it draws no bar across the throat.
                Path rib;
                rib.moveTo(104, 194).cubicTo(108, 212, 148, 212, 152, 194);
                line(rib, 5, edge);
                break;
            }
            case Neck::Scoop: {
                Path n;
                n.moveTo(94, 193).cubicTo(100, 222, 156, 222, 162, 193).close();
                fill(n, neck_);
                Path rib;
                rib.moveTo(92, 194).cubicTo(98, 225, 158, 225, 164, 194);
                line(rib, 4, edge);
                break;
            }
            case Neck::VNeck: {
                fill(Path().addPolygon({{104, 193}, {152, 193}, {128, 226}}), neck_);
                Path v;
                v.moveTo(103, 193).lineTo(128, 228).lineTo(153, 193);
                line(v, 4.5f, edge);
                break;
            }
            case Neck::Collar: {
                // The skin wedge is wider than the gap that is wanted; the two flaps are laid over
                // its sides and shape the final opening.
                fill(Path().addPolygon({{108, 193}, {148, 193}, {128, 222}}), neck_);
                Color collar = rgb(0xF4F4F0);
                Path flap = Path().addPolygon({{104, 188}, {128, 220}, {112, 230}, {92, 198}});
                fill(flap, collar);
                fill(mirror(flap), collar);
                line(flap, 1.5f, rgb(0xC9CCD0));
                line(mirror(flap), 1.5f, rgb(0xC9CCD0));
                for (float y : {234.0f, 248.0f}) fill(Path().addCircle(128, y, 2.8f), edge);
                break;
            }
            case Neck::Turtle: {
                // No opening here: the tube is 48 wide and hides the 38 wide neck. The chin is
                // painted later and overlaps its top edge by a pixel.
                Path t = Path().addRoundRect(104, 170, 48, 34, 12);
                fill(t, lighten(shirt_, 0.08f));
                for (float x = 112; x <= 144; x += 8) {
                    Path r;
                    r.moveTo(x, 174).lineTo(x, 200);
                    line(r, 2, darken(shirt_, 0.2f), 0.6f);
                }
                Path lip;
                lip.moveTo(104, 202).quadTo(128, 208, 152, 202);
                line(lip, 2.5f, darken(shirt_, 0.25f), 0.7f);
                break;
            }
            case Neck::Hoodie: {
                // The hood lies round the shoulders, then the strings.
                Path hood;
                hood.moveTo(70, 206)
                    .cubicTo(80, 182, 176, 182, 186, 206)
                    .cubicTo(170, 198, 86, 198, 70, 206);
                hood.close();
                fill(hood, darken(shirt_, 0.18f));
                Path n;
                n.moveTo(106, 193).cubicTo(110, 208, 146, 208, 150, 193).close();
                fill(n, neck_);
                Color str = accent2_;
                for (float x : {116.0f, 140.0f}) {
                    Path s;
                    s.moveTo(x, 204).quadTo(x - 2, 220, x - 1, 236);
                    line(s, 3.2f, str);
                    // The tag is 6 wide and starts at x - 4, so its middle is x - 1, exactly where
                    // the string ends.
                    fill(Path().addRoundRect(x - 4, 234, 6, 9, 2.5f), darken(str, 0.15f));
                }
                break;
            }
            case Neck::Cardigan: {
                // A light top under an open cardigan with buttons down its edges.
                Path inner = Path().addPolygon({{100, 193}, {156, 193}, {128, 250}});
                fill(inner, accent2_);
                Path n;
                n.moveTo(110, 193).cubicTo(114, 205, 142, 205, 146, 193).close();
                fill(n, neck_);
                Path edges;
                edges.moveTo(98, 193).lineTo(126, 252);
                line(edges, 5, darken(shirt_, 0.2f));
                line(mirror(edges), 5, darken(shirt_, 0.2f));
                for (float y : {216.0f, 234.0f}) {
                    // Finds the button's place along the slanted edge, which moves 28 across, from
                    // 98 to 126, over 59 down, from 193 to 252. For y = 216, t is about 0.39 and
                    // the edge is near 108.9; less 6, the button sits at about 102.9 on the cloth.
                    // If the edge line changes, 59 and 28 must follow.
                    float t = (y - 193) / 59;
                    fill(Path().addCircle(98 + 28 * t - 6, y, 3), rgb(0xF4E6C8));
                }
                break;
            }
        }
    }

    // Each ear is centred at 84 or its mirror place and is 18 wide, and the face, whose edge is
    // near 82, later covers the inner part.
    void ears() {
        Path e = Path().addEllipse(84, 120, 9, 13);
        fill(e, darken(skin_, 0.05f));
        fill(mirror(e), darken(skin_, 0.05f));
        Path in = Path().addEllipse(85, 121, 4, 7);
        fill(in, darken(skin_, 0.16f), 0.6f);
        fill(mirror(in), darken(skin_, 0.16f), 0.6f);
        if (l_.extras & kEarrings) {
            // The test is on the raw number from the row, as the converted colour can't tell a
            // missing value from black. The red top row gives no second accent and gets the gold.
            Color gold = l_.accent2 ? accent2_ : rgb(0xF4C542);
            for (float x : {83.0f, 173.0f}) {
                fill(Path().addCircle(x, 138, 4.6f), gold);
                // The glint is up and to the left on both sides, not mirrored, as one light falls
                // on both earrings.
                fill(Path().addCircle(x - 1.3f, 136.7f, 1.5f), Color{1, 1, 1, 1}, 0.8f);
            }
        }
        if (l_.extras & kHoops)
            for (float x : {83.0f, 173.0f}) line(Path().addCircle(x, 143, 8), 2.8f, accent_);
    }

    void face() {
        Path f = faceShape();
        fill(f, skin_);
        // A soft shade down the right side, for a little roundness.
        Mask fm = mask(f);
        // Taking the face shape, moved 8 left and 3 up, away from itself leaves a strip that is
        // widest on the right and thin under the chin. Being cut from the face's own mask, the
        // shade can't leave the face.
        cv_.fill(subtract(fm, shifted(fm, -8, -3)), darken(skin_, 0.10f), 0.55f);
    }

    void features() {
        // The eyes stand 18 either side of 128. The lenses in glasses repeat the numbers 110, 146
        // and 118, so eyes and lenses have to move together.
        const float ly = 118, lx = 110, rx = 146;
        if (l_.extras & kBlush) {
            fill(Path().addEllipse(100, 141, 10, 6), rgb(0xFF6F86), 0.28f);
            fill(Path().addEllipse(156, 141, 10, 6), rgb(0xFF6F86), 0.28f);
        }
        if (l_.extras & kFreckles) {
            // The first entry fixes the pair type as two floats; the bare braces after it are
            // converted to that type.
            for (auto [x, y] : {std::pair{104.0f, 134.0f},
                                {110, 138},
                                {99, 139},
                                {152, 134},
                                {146, 138},
                                {157, 139}})
                fill(Path().addCircle(x, y, 1.7f), darken(skin_, 0.35f), 0.55f);
        }
        // Brows.
        Path brow;
        brow.moveTo(99, 103).quadTo(109, 96, 120, 100);
        line(brow, 4.5f, brow_);
        line(mirror(brow), 4.5f, brow_);
        // Eyes.
        Color ink = rgb(0x2A2330);
        for (float x : {lx, rx}) {
            if (l_.eyes == Eyes::Happy) {
                Path a;
                // The curve's ends are at y 120 and its control point at 110, so it peaks at 115:
                // an arch, as of eyes closed in a smile.
                a.moveTo(x - 7, ly + 2).quadTo(x, ly - 8, x + 7, ly + 2);
                line(a, 4, ink);
            } else {
                fill(Path().addEllipse(x, ly, 6, 7.5f), ink);
                // The glint is offset to the right in both eyes. Mirroring it would make the eyes
                // look lit from two sides.
                fill(Path().addCircle(x + 2, ly - 2.6f, 2.2f), Color{1, 1, 1, 1});
            }
        }
        if (l_.extras & kLashes) {
            Path lash;
            lash.moveTo(104.5f, 114).lineTo(99, 110);
            line(lash, 2.6f, ink);
            line(mirror(lash), 2.6f, ink);
        }
        // Nose.
        Path nose;
        nose.moveTo(123.5f, 135).quadTo(128, 140, 132.5f, 135);
        line(nose, 3, darken(skin_, 0.28f), 0.75f);
        // Mouth.
        switch (l_.mouth) {
            case Mouth::Smile: {
                Path m;
                m.moveTo(114, 149).quadTo(128, 161, 142, 149);
                line(m, 4.5f, rgb(0x8A3B32));
                break;
            }
            case Mouth::Grin: {
                Path m;
                m.moveTo(111, 147).quadTo(128, 150, 145, 147).quadTo(143, 167, 128, 167);
                m.quadTo(113, 167, 111, 147).close();
                fill(m, rgb(0x6E1E26));
                Mask mm = mask(m);
                // Teeth and tongue are simple shapes cut with the mouth's mask. The tooth block is
                // wider than the mouth and the tongue's ellipse reaches y 172, below the mouth's
                // edge at 167, so without the cut both would spill onto the face.
                cv_.fill(intersect(mm, mask(Path().addRect(100, 140, 56, 14))), rgb(0xFFFFFF));
                cv_.fill(intersect(mm, mask(Path().addEllipse(128, 166, 10, 6))), rgb(0xE8707A));
                break;
            }
            case Mouth::Lips: {
                Path m;
                // The upper edge dips to 146.5 at the middle between two control points at 143.5,
                // which gives the bow of the lip.
                m.moveTo(113, 148).quadTo(120, 143.5f, 128, 146.5f).quadTo(136, 143.5f, 143, 148);
                m.quadTo(137, 161, 128, 161).quadTo(119, 161, 113, 148).close();
                fill(m, accent_);
                Path seam;
                seam.moveTo(114, 149).quadTo(128, 155, 142, 149);
                line(seam, 2, darken(accent_, 0.45f));
                fill(Path().addEllipse(131, 156, 4, 1.6f), Color{1, 1, 1, 1}, 0.35f);
                break;
            }
        }
        // Last of the features, so its lower edge lies over the upper lip and the corners of the
        // mouth.
        if (l_.extras & kMoustache) {
            Path t;
            t.moveTo(128, 141)
                .cubicTo(120, 137, 110, 139, 106, 147)
                .cubicTo(114, 145, 122, 146, 128, 146);
            t.cubicTo(134, 146, 142, 145, 150, 147).cubicTo(146, 139, 136, 137, 128, 141).close();
            fill(t, hair_);
        }
    }

    // One closed band: down the inner edge to y 156, up to the right temple, then back along an
    // outer edge that reaches y 186, 15 below the chin. The sideburns start at y 112, and the
    // fringe of a Bald head ends at 124, so the two overlap and join.
    void beard() {
        Path b;
        b.moveTo(82, 112).lineTo(88, 112);
        b.cubicTo(90, 146, 104, 156, 128, 156);
        b.cubicTo(152, 156, 166, 146, 168, 112).lineTo(174, 112);
        b.cubicTo(177, 160, 156, 186, 128, 186);
        b.cubicTo(100, 186, 79, 160, 82, 112).close();
        fill(b, hair_);
        Path shine;
        shine.moveTo(100, 170).quadTo(112, 180, 126, 181);
        line(shine, 3, lighten(hair_, 0.25f), 0.5f);
    }

    // Draws a highlight along part of a circle, with angles in radians. As y grows downwards, 1.15
    // pi to 1.4 pi is the upper left, the side most styles use. The tint comes from hair_, so this
    // suits only strokes that lie on hair.
    void shineArc(float cx, float cy, float r, float a0, float a1, float w = 5) {
        Path p;
        for (int i = 0; i <= 24; ++i) {
            float a = a0 + (a1 - a0) * i / 24;
            float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
            if (i == 0)
                p.moveTo(x, y);
            else
                p.lineTo(x, y);
        }
        line(p, w, lighten(hair_, 0.28f), 0.55f);
    }

    void hairBack() {
        // Hair that hangs behind is a little darker, to set it apart from the front. Bun, Updo and
        // Afro use the plain hair colour because their back part must look like one mass with the
        // front.
        Color c = darken(hair_, 0.12f);
        switch (l_.style) {
            case Hair::Long: {
                Path p;
                p.moveTo(128, 48).cubicTo(174, 48, 194, 84, 192, 128);
                p.cubicTo(191, 168, 196, 196, 204, 220).cubicTo(176, 232, 80, 232, 52, 220);
                p.cubicTo(60, 196, 65, 168, 64, 128).cubicTo(62, 84, 82, 48, 128, 48).close();
                fill(p, c);
                break;
            }
            case Hair::Wavy: {
                Path p;
                p.moveTo(128, 48).cubicTo(176, 48, 196, 84, 194, 128);
                p.cubicTo(192, 160, 206, 180, 200, 200).cubicTo(214, 214, 204, 230, 190, 228);
                p.cubicTo(176, 240, 160, 230, 150, 226).lineTo(106, 226);
                p.cubicTo(96, 230, 80, 240, 66, 228).cubicTo(52, 230, 42, 214, 56, 200);
                p.cubicTo(50, 180, 64, 160, 62, 128).cubicTo(60, 84, 80, 48, 128, 48).close();
                fill(p, c);
                break;
            }
            case Hair::Bob:
            case Hair::BobSide: {
                Path p;
                p.moveTo(128, 48).cubicTo(176, 48, 194, 88, 190, 132);
                p.cubicTo(188, 156, 192, 170, 196, 180).cubicTo(170, 190, 86, 190, 60, 180);
                p.cubicTo(64, 170, 68, 156, 66, 132).cubicTo(62, 88, 80, 48, 128, 48).close();
                fill(p, c);
                break;
            }
            case Hair::Bun:
                // The knot spans y 19 to 65. The front hair starts at y 52 and hides its lower
                // part, so the circle seems to sit behind the crown.
                fill(Path().addCircle(128, 42, 23), hair_);
                shineArc(128, 42, 15, kPi * 1.1f, kPi * 1.5f, 4);
                break;
            case Hair::Updo:
                fill(Path().addCircle(128, 42, 26), hair_);
                shineArc(128, 42, 18, kPi * 1.1f, kPi * 1.5f, 4);
                break;
            case Hair::Ponytail: {
                Path p;
                p.moveTo(160, 62).cubicTo(208, 68, 216, 130, 200, 178);
                p.cubicTo(194, 198, 178, 210, 168, 204)
                    .cubicTo(184, 172, 186, 122, 162, 94)
                    .close();
                fill(p, c);
                break;
            }
            case Hair::Afro: {
                Path p;
                p.addCircle(128, 100, 68);
                // Puffs stand every 20 degrees on an ellipse. With y downwards, 90 degrees points
                // to the chin, so the test drops those at 60, 80, 100 and 120 and keeps 40 and
                // 140; 14 of 18 remain.
                for (int i = 0; i < 18; ++i) {
                    float a = 2 * kPi * i / 18;
                    float deg = a * 180 / kPi;
                    if (deg > 45 && deg < 135) continue;  // keep clear under the chin
                    p.addCircle(128 + 66 * std::cos(a), 100 + 62 * std::sin(a), 24);
                }
                fill(p, hair_);
                break;
            }
            case Hair::Beanie: {
                Path p;
                // The hair begins at y 60 and needs no crown, as the hat drawn in hairFront covers
                // the top of the head.
                p.moveTo(128, 60).cubicTo(172, 60, 190, 90, 188, 128);
                p.cubicTo(187, 160, 192, 186, 198, 204).cubicTo(172, 214, 84, 214, 58, 204);
                p.cubicTo(64, 186, 69, 160, 68, 128).cubicTo(66, 90, 84, 60, 128, 60).close();
                fill(p, c);
                break;
            }
            case Hair::Braids: {
                Path p;
                p.moveTo(128, 50).cubicTo(170, 50, 186, 80, 184, 120).lineTo(72, 120);
                p.cubicTo(70, 80, 86, 50, 128, 50).close();
                fill(p, c);
                break;
            }
            default:
                break;
        }
    }

    // Most shapes follow one plan: the outer edge goes up over the head, and the way back traces
    // the hairline across the forehead. The second half of such a path therefore decides how much
    // forehead shows.
    void hairFront() {
        switch (l_.style) {
            case Hair::Crop: {
                Path p;
                p.moveTo(80, 120)
                    .cubicTo(72, 68, 98, 46, 128, 46)
                    .cubicTo(158, 46, 184, 68, 176, 120);
                p.cubicTo(173, 104, 170, 92, 162, 86).cubicTo(150, 80, 140, 88, 128, 86);
                p.cubicTo(114, 84, 104, 80, 94, 86).cubicTo(86, 92, 83, 104, 80, 120).close();
                fill(p, hair_);
                shineArc(128, 100, 44, kPi * 1.15f, kPi * 1.4f);
                break;
            }
            case Hair::SidePart: {
                Path p;
                p.moveTo(80, 122)
                    .cubicTo(70, 66, 100, 42, 132, 44)
                    .cubicTo(168, 46, 188, 70, 176, 122);
                p.cubicTo(174, 104, 170, 92, 164, 84).cubicTo(150, 96, 118, 100, 92, 96);
                p.cubicTo(86, 102, 83, 110, 80, 122).close();
                fill(p, hair_);
                shineArc(128, 100, 46, kPi * 1.15f, kPi * 1.4f);
                break;
            }
            case Hair::Spiky: {
                Path p;
                p.moveTo(80, 120).lineTo(78, 92);
                const int n = 7;
                for (int i = 0; i <= 2 * n; ++i) {
                    // Multiplying 0.9f by i first keeps the sum in floats; i / (2 * n) alone would
                    // be a whole-number division. Even points lie at radius 50 and odd ones at 66,
                    // so the 15 points give 7 spikes between 1.05 pi and 1.95 pi.
                    float a = kPi * (1.05f + 0.9f * i / (2 * n));
                    float r = (i % 2) ? 66 : 50;
                    p.lineTo(128 + r * std::cos(a), 104 + r * std::sin(a));
                }
                p.lineTo(178, 92).lineTo(176, 120);
                p.cubicTo(173, 104, 170, 92, 162, 86).cubicTo(148, 92, 110, 92, 94, 86);
                p.cubicTo(86, 92, 83, 104, 80, 120).close();
                fill(p, hair_);
                break;
            }
            case Hair::Bald: {
                Path p;
                p.moveTo(81, 124).cubicTo(79, 104, 82, 94, 88, 88).lineTo(93, 92);
                p.cubicTo(89, 102, 87, 112, 87, 124).close();
                // Only the left fringe is described; its mirror image is added to the same path,
                // so both sides stay alike.
                fill(bothSides(p), hair_);
                // A little shine on the head.
                Path s;
                s.moveTo(104, 74).quadTo(114, 68, 126, 67);
                // White instead of shineArc, because this gleam lies on bare skin and not on hair.
                line(s, 5, Color{1, 1, 1, 1}, 0.28f);
                break;
            }
            case Hair::Long: {
                Path p;
                p.moveTo(128, 56).cubicTo(98, 52, 76, 76, 76, 116);
                p.cubicTo(76, 146, 74, 172, 70, 198).cubicTo(78, 202, 86, 200, 92, 194);
                // The inner edge passes x 92 at y 106, 10 pixels inside the face's outline, so the
                // locks frame the cheeks and leave no strip of backdrop beside them.
                p.cubicTo(88, 160, 86, 128, 92, 106).cubicTo(100, 84, 114, 72, 128, 68);
                p.cubicTo(142, 72, 156, 84, 164, 106).cubicTo(170, 128, 168, 160, 164, 194);
                p.cubicTo(170, 200, 178, 202, 186, 198).cubicTo(182, 172, 180, 146, 180, 116);
                p.cubicTo(180, 76, 158, 52, 128, 56).close();
                fill(p, hair_);
                shineArc(128, 108, 48, kPi * 1.15f, kPi * 1.38f);
                Path part;
                part.moveTo(128, 57).lineTo(128, 66);
                line(part, 2, darken(hair_, 0.3f), 0.6f);
                if (l_.extras & kHeadband) {
                    Path band;
                    for (int i = 0; i <= 30; ++i) {
                        // The band ends at about x 76 and 180, the outer edges of this hair, so it
                        // seems to pass round behind the head. Another style would need its own
                        // arc.
                        float a = kPi * (1.07f + 0.86f * i / 30);
                        float x = 128 + 53 * std::cos(a), y = 110 + 50 * std::sin(a);
                        if (i == 0)
                            band.moveTo(x, y);
                        else
                            band.lineTo(x, y);
                    }
                    line(band, 9, accent_);
                    line(band, 2, lighten(accent_, 0.4f), 0.6f);
                }
                break;
            }
            case Hair::Wavy: {
                Path p;
                // The parting is at x 150 instead of the middle, so the left sweep is the larger
                // one and neither side can be made with mirror.
                p.moveTo(150, 54).cubicTo(100, 48, 74, 80, 76, 120);
                p.cubicTo(76, 150, 70, 176, 64, 202).cubicTo(76, 208, 86, 206, 94, 198);
                p.cubicTo(86, 168, 86, 132, 94, 110).cubicTo(106, 88, 130, 78, 150, 68);
                p.cubicTo(162, 80, 168, 96, 170, 120).cubicTo(170, 150, 168, 176, 164, 198);
                p.cubicTo(172, 204, 182, 204, 190, 200).cubicTo(182, 172, 182, 146, 182, 118);
                p.cubicTo(182, 80, 170, 58, 150, 54).close();
                fill(p, hair_);
                // A wave line through the big sweep.
                Path w;
                w.moveTo(140, 60).cubicTo(112, 66, 92, 84, 86, 118);
                line(w, 3, darken(hair_, 0.35f), 0.5f);
                shineArc(128, 108, 48, kPi * 1.2f, kPi * 1.4f);
                break;
            }
            case Hair::Bob: {
                Path p;
                p.moveTo(128, 50).cubicTo(90, 50, 70, 80, 70, 120);
                p.cubicTo(70, 146, 66, 166, 62, 180).cubicTo(72, 186, 82, 184, 90, 178);
                p.cubicTo(86, 150, 86, 122, 88, 98).cubicTo(110, 91, 146, 91, 168, 98);
                p.cubicTo(170, 122, 170, 150, 166, 178).cubicTo(174, 184, 184, 186, 194, 180);
                p.cubicTo(190, 166, 186, 146, 186, 120).cubicTo(186, 80, 166, 50, 128, 50).close();
                fill(p, hair_);
                shineArc(128, 104, 46, kPi * 1.15f, kPi * 1.4f);
                break;
            }
            case Hair::BobSide: {
                Path p;
                p.moveTo(128, 50).cubicTo(90, 50, 70, 80, 70, 120);
                p.cubicTo(70, 146, 66, 166, 62, 180).cubicTo(72, 186, 82, 184, 90, 178);
                // The hairline climbs from y 112 at the left to 90 at the right, which makes the
                // slanted fringe that sets this style apart from Bob.
                p.cubicTo(86, 154, 86, 130, 90, 112).cubicTo(112, 102, 142, 80, 166, 90);
                p.cubicTo(170, 118, 170, 150, 166, 178).cubicTo(174, 184, 184, 186, 194, 180);
                p.cubicTo(190, 166, 186, 146, 186, 120).cubicTo(186, 80, 166, 50, 128, 50).close();
                fill(p, hair_);
                Path w;
                w.moveTo(150, 58).cubicTo(130, 70, 108, 86, 94, 104);
                line(w, 3, darken(hair_, 0.3f), 0.5f);
                shineArc(128, 104, 46, kPi * 1.15f, kPi * 1.38f);
                break;
            }
            case Hair::Bun:
            // The two styles share the cap and combed lines; the size of the knot differs in
            // hairBack.
            case Hair::Updo: {
                if (l_.style == Hair::Bun)
                    fill(Path().addEllipse(128, 60, 15, 5.5f), lighten(shirt_, 0.1f));
                Path p;
                p.moveTo(82, 118)
                    .cubicTo(76, 70, 100, 52, 128, 52)
                    .cubicTo(156, 52, 180, 70, 174, 118);
                p.cubicTo(170, 96, 158, 78, 128, 76).cubicTo(98, 78, 86, 96, 82, 118).close();
                fill(p, hair_);
                Path comb;
                comb.moveTo(128, 55).quadTo(110, 60, 96, 80);
                line(comb, 2.5f, darken(hair_, 0.35f), 0.5f);
                line(mirror(comb), 2.5f, darken(hair_, 0.35f), 0.5f);
                shineArc(128, 104, 46, kPi * 1.2f, kPi * 1.4f);
                break;
            }
            case Hair::Ponytail: {
                Path p;
                p.moveTo(82, 118)
                    .cubicTo(76, 70, 100, 50, 130, 50)
                    .cubicTo(158, 50, 180, 70, 175, 116);
                p.cubicTo(170, 98, 160, 84, 146, 80).cubicTo(126, 88, 104, 90, 90, 100);
                p.cubicTo(86, 104, 84, 110, 82, 118).close();
                fill(p, hair_);
                // The tie is built round the origin, turned, and only then moved to (190, 82).
                // Moving it first would swing it round the canvas corner instead of turning it in
                // place.
                fill(Path()
                         .addEllipse(0, 0, 5, 11)
                         .transformed(Affine::rotate(-0.9f).then(Affine::translate(190, 82))),
                     accent2_);
                shineArc(128, 104, 46, kPi * 1.2f, kPi * 1.42f);
                break;
            }
            case Hair::Afro: {
                Path p;
                p.moveTo(80, 118)
                    .cubicTo(74, 76, 98, 56, 128, 56)
                    .cubicTo(158, 56, 182, 76, 176, 118);
                p.cubicTo(174, 100, 166, 90, 156, 86).lineTo(100, 86);
                p.cubicTo(90, 90, 82, 100, 80, 118).close();
                for (int i = 0; i < 6; ++i) {
                    float x = 96 + i * 12.8f;
                    // A parabola lets the hairline sink towards the temples: y is about 86.3 for
                    // the two middle puffs and about 93.1 at x = 96 and x = 160.
                    float y = 86 + std::pow((x - 128) / 34, 2.0f) * 8;
                    p.addCircle(x, y, 10);
                }
                fill(p, hair_);
                // Curl marks.
                for (auto [x, y] : {std::pair{90.0f, 60.0f},
                                    {120, 44},
                                    {156, 50},
                                    {176, 72},
                                    {72, 84},
                                    {186, 104},
                                    {66, 112},
                                    {140, 64},
                                    {104, 66}}) {
                    Path c;
                    c.moveTo(x - 5, y).quadTo(x, y - 6, x + 5, y);
                    line(c, 2.2f, lighten(hair_, 0.2f), 0.6f);
                }
                break;
            }
            case Hair::Braids: {
                Path p;
                p.moveTo(128, 56).cubicTo(98, 52, 78, 74, 78, 112);
                p.lineTo(78, 128).lineTo(92, 128);
                p.cubicTo(90, 110, 100, 80, 128, 68);
                p.cubicTo(156, 80, 166, 110, 164, 128).lineTo(178, 128).lineTo(178, 112);
                p.cubicTo(178, 74, 158, 52, 128, 56).close();
                fill(p, hair_);
                Path part;
                part.moveTo(128, 57).lineTo(128, 67);
                line(part, 2, lighten(hair_, 0.25f), 0.6f);
                for (int side = 0; side < 2; ++side) {
                    for (int k = 0; k < 7; ++k) {
                        // Segments are 15 apart but 19 high, so each overlaps the next by 4 and
                        // the braid has no gaps. Both braids drift outwards by 1.6 a step, from x
                        // 84 to 74.4 on the left. They are painted after the torso and so lie on
                        // the shoulders.
                        float x = 84 - k * 1.6f, y = 132 + k * 15.0f;
                        if (side) x = S - x;
                        Path seg = Path().addEllipse(x, y, 10.5f, 9.5f);
                        fill(seg, hair_);
                        Path mark;
                        // The mark stays above y + 5.5, where the next segment begins, so that
                        // segment doesn't paint over it.
                        mark.moveTo(x - 8, y - 4).quadTo(x, y + 2, x + 8, y - 4);
                        line(mark, 1.8f, lighten(hair_, 0.22f), 0.7f);
                    }
                    float x = side ? S - 73.0f : 73.0f;
                    fill(Path().addRoundRect(x - 7, 236, 14, 6, 3), accent2_);
                }
                shineArc(128, 108, 44, kPi * 1.2f, kPi * 1.4f);
                break;
            }
            case Hair::Pixie: {
                Path p;
                p.moveTo(82, 122)
                    .cubicTo(74, 70, 100, 46, 130, 46)
                    .cubicTo(162, 46, 184, 70, 177, 114);
                // The fringe falls from y 86 on the right to 110 on the left and hides the left
                // brow, which works because the features are already painted.
                p.cubicTo(173, 100, 168, 92, 162, 86).cubicTo(146, 102, 116, 112, 92, 110);
                p.cubicTo(88, 112, 86, 118, 86, 128).close();
                fill(p, hair_);
                Path w;
                w.moveTo(150, 56).cubicTo(136, 74, 118, 90, 100, 100);
                line(w, 2.5f, lighten(hair_, 0.22f), 0.6f);
                shineArc(128, 100, 44, kPi * 1.15f, kPi * 1.38f);
                break;
            }
            case Hair::GreyCurls: {
                Path p;
                p.moveTo(80, 116)
                    .cubicTo(76, 76, 98, 58, 128, 58)
                    .cubicTo(158, 58, 180, 76, 176, 116);
                p.cubicTo(172, 100, 164, 90, 152, 88).lineTo(104, 88);
                p.cubicTo(92, 90, 84, 100, 80, 116).close();
                // Nine puffs follow the crown, five soften the hairline from x 102 to 154, and one
                // covers each temple. They join the cap in one path, so no edges show between
                // them.
                for (int i = 0; i <= 8; ++i) {
                    float a = kPi * (1.02f + 0.96f * i / 8);
                    p.addCircle(128 + 54 * std::cos(a), 106 + 52 * std::sin(a), 16);
                }
                for (int i = 0; i < 5; ++i) p.addCircle(102 + i * 13, 88, 10);
                p.addCircle(80, 118, 11);
                p.addCircle(176, 118, 11);
                fill(p, hair_);
                for (auto [x, y] : {std::pair{92.0f, 64.0f},
                                    {118, 52},
                                    {146, 54},
                                    {170, 70},
                                    {76, 92},
                                    {182, 94},
                                    {128, 72},
                                    {108, 80},
                                    {150, 80}}) {
                    Path c;
                    c.moveTo(x - 5, y + 1).quadTo(x, y - 5, x + 5, y + 1);
                    line(c, 2.2f, darken(hair_, 0.2f), 0.7f);
                }
                break;
            }
            case Hair::Beanie: {
                Path side;
                // The side hair starts at y 96, beneath the brim that spans 84 to 112, so its cut
                // top never shows.
                side.moveTo(78, 96).lineTo(94, 96).cubicTo(90, 120, 90, 150, 94, 186);
                side.cubicTo(86, 192, 76, 192, 70, 188).cubicTo(74, 160, 76, 120, 78, 96).close();
                fill(side, hair_);
                fill(mirror(side), hair_);
                Color hat = accent_;
                Path dome;
                dome.moveTo(74, 100)
                    .cubicTo(72, 52, 100, 34, 128, 34)
                    .cubicTo(156, 34, 184, 52, 182, 100);
                dome.close();
                fill(dome, vgrad(lighten(hat, 0.12f), hat, 34, 100));
                for (float x = 92; x <= 164; x += 18) {
                    Path k;
                    // The knit lines start lower the further they are from the middle, at y 46 for
                    // x = 128 and 53.2 for x = 92, to follow the dome. They also bend outwards in
                    // proportion to that distance.
                    k.moveTo(x, 46 + std::fabs(x - 128) * 0.2f)
                        .quadTo(x + (x - 128) * 0.1f, 70, x + (x - 128) * 0.06f, 92);
                    line(k, 2, darken(hat, 0.2f), 0.5f);
                }
                // Painted after the dome and its knit lines, to cover their lower ends at y 100
                // and 92. It reaches down to y 112, over the brows but just short of the eyes.
                Path brim = Path().addRoundRect(70, 84, 116, 28, 13);
                fill(brim, darken(hat, 0.12f));
                for (float x = 80; x <= 178; x += 7) {
                    Path r;
                    r.moveTo(x, 88).lineTo(x, 108);
                    line(r, 2, darken(hat, 0.3f), 0.35f);
                }
                fill(Path().addCircle(128, 34, 14), accent2_);
                fill(Path().addCircle(124, 30, 5), Color{1, 1, 1, 1}, 0.5f);
                break;
            }
            default:
                break;
        }
    }

    // One piece of cloth covers head, neck and shoulders and runs off the canvas at y 262. The
    // face is painted over it later, which saves cutting an opening.
    void hijabBack() {
        Color cloth = accent_;
        Path p;
        p.moveTo(128, 40).cubicTo(182, 40, 198, 86, 196, 132).cubicTo(194, 170, 190, 188, 206, 206);
        p.cubicTo(216, 218, 220, 236, 220, 262).lineTo(36, 262);
        p.cubicTo(36, 236, 40, 218, 50, 206).cubicTo(66, 188, 62, 170, 60, 132);
        p.cubicTo(58, 86, 74, 40, 128, 40).close();
        fill(p, vgrad(lighten(cloth, 0.1f), darken(cloth, 0.12f), 40, 250));
        // Folds falling from the chin.
        for (float dx : {-30.0f, 30.0f}) {
            Path f;
            f.moveTo(128 + dx * 0.6f, 196).quadTo(128 + dx, 220, 128 + dx * 1.3f, 252);
            line(f, 3, darken(cloth, 0.2f), 0.5f);
        }
    }

    void hijabFront() {
        Color cloth = accent_;
        Path band;
        for (int i = 0; i <= 40; ++i) {
            // Sweeps 1.24 pi, from the left cheek over the forehead to the right cheek. At the top
            // the band covers about y 52.5 to 63.5 and so hides the upper edge of the face at 62;
            // this is why it is drawn after the face.
            float a = kPi * (0.88f + 1.24f * i / 40);
            float x = 128 + 50 * std::cos(a), y = 116 + 58 * std::sin(a);
            if (i == 0)
                band.moveTo(x, y);
            else
                band.lineTo(x, y);
        }
        line(band, 11, lighten(cloth, 0.14f));
        Path chin;
        chin.moveTo(94, 170).cubicTo(108, 186, 148, 186, 162, 170);
        line(chin, 5, darken(cloth, 0.18f), 0.7f);
        // A small pin at the side.
        fill(Path().addCircle(170, 158, 4.5f), rgb(0xF4C542));
    }

    void glasses() {
        Color c = accent_;
        for (float x : {110.0f, 146.0f}) {
            // The faint white inside the lens leaves the eyes visible, as they are already painted
            // underneath.
            fill(Path().addCircle(x, 118, 14.5f), Color{1, 1, 1, 1}, 0.14f);
            line(Path().addCircle(x, 118, 14.5f), 3.4f, c);
        }
        Path bridge;
        bridge.moveTo(124, 116).quadTo(128, 112, 132, 116);
        line(bridge, 3, c);
        Path arm;
        // The arm starts at 95.5, the lens's outer edge, which is 110 less its radius of 14.5. A
        // change of lens size has to be carried over here and to the bridge.
        arm.moveTo(95.5f, 115).lineTo(84, 111);
        line(arm, 3, c);
        line(mirror(arm), 3, c);
    }

    // Eleven pearls hang along half a sine wave: the ends are at (104, 198) and (152, 198), and
    // the sixth is lowest at (128, 214). Their colour is fixed and takes nothing from the row's
    // accents.
    void necklace() {
        for (int i = 0; i <= 10; ++i) {
            float t = i / 10.0f;
            float x = 104 + 48 * t, y = 198 + 16 * std::sin(t * kPi);
            fill(Path().addCircle(x, y, 3.3f), rgb(0xF7F3EA));
            fill(Path().addCircle(x - 1, y - 1, 1.1f), Color{1, 1, 1, 1});
        }
    }

    void flower(float cx, float cy) {
        for (int i = 0; i < 5; ++i) {
            // Starting at -pi / 2 points the first petal straight up; the others follow every 72
            // degrees. The yellow middle comes last and covers the place where the petals meet.
            float a = -kPi / 2 + 2 * kPi * i / 5;
            fill(Path().addCircle(cx + 8 * std::cos(a), cy + 8 * std::sin(a), 7.5f), accent2_);
        }
        fill(Path().addCircle(cx, cy, 5), rgb(0xFFD54A));
    }

    // A reference, not a copy: fields are read from the row throughout the drawing.
    const Look& l_;
    Canvas cv_;
    Color skin_, neck_, hair_, shirt_, accent_, accent2_, brow_;
};

}  // namespace

int avatarCount() {
    return kLookCount;
}

// The index isn't checked and must be from 0 to avatarCount() - 1. The portrait is a temporary
// that refers to the static table, and the canvas is returned by value, so the caller holds
// nothing that depends on it.
Canvas drawAvatar(int i) {
    return Portrait(kLooks[i]).draw();
}

// Needs an index in the same range as drawAvatar. The words are written by hand in the table and
// must be changed with the row's drawing values.
std::string avatarLook(int i) {
    return kLooks[i].text;
}

// A plain grey head and shoulders, made without a Portrait because no row applies. The backdrop
// uses the same centre and reach as the portraits', and frame gives it the same circle, with a
// silver rim instead of gold.
Canvas drawAvatarPlaceholder() {
    Canvas cv(S, S);
    cv.fillAll([](float x, float y) {
        float r = std::hypot(x - kC, y - 96) / 150;
        return mix(rgb(0x8A989E), rgb(0x56636A), std::clamp(r, 0.0f, 1.0f));
    });
    // The shade depends on the height in the whole canvas, not in each shape, so head and
    // shoulders share one gradient and look like one body.
    Paint body = [](float, float y) { return mix(rgb(0xDCE3E6), rgb(0xB3BEC3), y / S); };
    fillPath(cv, Path().addCircle(kC, 104, 42), body);
    Path torso;
    // As with the portraits' torso, the outline ends at y 262, below the canvas, so its lower edge
    // stays out of sight.
    torso.moveTo(36, 262).cubicTo(38, 200, 80, 172, 128, 172).cubicTo(176, 172, 218, 200, 220, 262);
    fillPath(cv, torso.close(), body);
    return Portrait::frame(cv, /*gold=*/false);
}

}  // namespace art
