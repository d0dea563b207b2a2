#include "shapes.h"

#include <cmath>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

Path heart() {
    Path p;
    p.moveTo(0, 0.47f);
    p.cubicTo(-0.20f, 0.27f, -0.50f, 0.06f, -0.50f, -0.17f);
    p.cubicTo(-0.50f, -0.36f, -0.37f, -0.47f, -0.24f, -0.47f);
    p.cubicTo(-0.12f, -0.47f, -0.03f, -0.39f, 0, -0.28f);
    p.cubicTo(0.03f, -0.39f, 0.12f, -0.47f, 0.24f, -0.47f);
    p.cubicTo(0.37f, -0.47f, 0.50f, -0.36f, 0.50f, -0.17f);
    p.cubicTo(0.50f, 0.06f, 0.20f, 0.27f, 0, 0.47f);
    return p.close();
}

Path diamond() {
    Path p;
    p.moveTo(0, -0.5f);
    p.quadTo(0.16f, -0.23f, 0.40f, 0);
    p.quadTo(0.16f, 0.23f, 0, 0.5f);
    p.quadTo(-0.16f, 0.23f, -0.40f, 0);
    p.quadTo(-0.16f, -0.23f, 0, -0.5f);
    return p.close();
}

// The flared stem shared by clubs and spades, from the body at y0 down to the foot.
void stem(Path& p, float y0) {
    p.moveTo(-0.045f, y0);
    p.lineTo(0.045f, y0);
    p.cubicTo(0.05f, 0.33f, 0.10f, 0.44f, 0.20f, 0.49f);
    p.lineTo(-0.20f, 0.49f);
    p.cubicTo(-0.10f, 0.44f, -0.05f, 0.33f, -0.045f, y0);
    p.close();
}

Path spade() {
    Path p;
    p.moveTo(0, -0.49f);
    p.cubicTo(0.16f, -0.30f, 0.50f, -0.12f, 0.50f, 0.12f);
    p.cubicTo(0.50f, 0.29f, 0.38f, 0.37f, 0.26f, 0.37f);
    p.cubicTo(0.15f, 0.37f, 0.07f, 0.31f, 0.03f, 0.22f);
    p.lineTo(-0.03f, 0.22f);
    p.cubicTo(-0.07f, 0.31f, -0.15f, 0.37f, -0.26f, 0.37f);
    p.cubicTo(-0.38f, 0.37f, -0.50f, 0.29f, -0.50f, 0.12f);
    p.cubicTo(-0.50f, -0.12f, -0.16f, -0.30f, 0, -0.49f);
    p.close();
    stem(p, 0.10f);
    return p;
}

Path club() {
    Path p;
    const float r = 0.215f;
    p.addCircle(0, -0.265f, r);
    p.addCircle(-0.27f, 0.08f, r);
    p.addCircle(0.27f, 0.08f, r);
    // The knot that joins the three leaves.
    p.moveTo(-0.10f, -0.12f)
        .lineTo(0.10f, -0.12f)
        .lineTo(0.14f, 0.10f)
        .lineTo(0, 0.20f)
        .lineTo(-0.14f, 0.10f)
        .close();
    stem(p, 0.08f);
    return p;
}

}  // namespace

Path suitShape(int suit) {
    switch (suit) {
        case kClubs:
            return club();
        case kDiamonds:
            return diamond();
        case kHearts:
            return heart();
        case kSpades:
            return spade();
        default:
            return starShape(5, 0.2f);
    }
}

Path starShape(int points, float inner) {
    std::vector<Vec> pts;
    for (int i = 0; i < points * 2; ++i) {
        float ang = -kPi / 2 + i * kPi / points;
        float r = (i % 2 == 0) ? 0.5f : inner;
        pts.push_back({r * std::cos(ang), r * std::sin(ang)});
    }
    Path p;
    return p.addPolygon(pts);
}

Path crownShape(int points) {
    Path p;
    p.addRoundRect(-0.42f, 0.16f, 0.84f, 0.24f, 0.04f);  // the band
    // Straight tips rising from the band, the middle one tallest.
    auto tipY = [points](int i) {
        float d = std::fabs(i - (points - 1) / 2.0f) / ((points - 1) / 2.0f);  // 0 centre, 1 ends
        return -0.40f + 0.10f * d;
    };
    std::vector<Vec> z;
    z.push_back({-0.42f, 0.20f});
    for (int i = 0; i < points; ++i) {
        float x = -0.42f + 0.84f * i / (points - 1);
        z.push_back({x, tipY(i)});
        if (i < points - 1) z.push_back({x + 0.42f / (points - 1), -0.02f});
    }
    z.push_back({0.42f, 0.20f});
    p.addPolygon(z);
    for (int i = 0; i < points; ++i)
        p.addCircle(-0.42f + 0.84f * i / (points - 1), tipY(i) - 0.04f, 0.055f);
    return p;
}

Path tiaraShape() {
    Path p;
    p.addRoundRect(-0.40f, 0.18f, 0.80f, 0.16f, 0.08f);  // the band
    // Three open arches on the band, the middle one tallest, with pearls on top.
    struct Arch {
        float cx, ro, ri;
    };
    for (Arch a : {Arch{-0.25f, 0.15f, 0.08f}, Arch{0, 0.22f, 0.13f}, Arch{0.25f, 0.15f, 0.08f}}) {
        std::vector<Vec> ring;
        const int n = 24;
        for (int i = 0; i <= n; ++i) {  // outer arc, left to right over the top
            float t = kPi + kPi * i / n;
            ring.push_back({a.cx + a.ro * std::cos(t), 0.20f + a.ro * std::sin(t)});
        }
        for (int i = n; i >= 0; --i) {  // inner arc back
            float t = kPi + kPi * i / n;
            ring.push_back({a.cx + a.ri * std::cos(t), 0.20f + a.ri * std::sin(t)});
        }
        p.addPolygon(ring);
        p.addCircle(a.cx, 0.20f - a.ro - 0.045f, a.cx == 0 ? 0.065f : 0.05f);
    }
    // A jewel hanging in the middle arch.
    p.addPolygon({{0, 0.02f}, {0.06f, 0.11f}, {0, 0.20f}, {-0.06f, 0.11f}});
    return p;
}

Path jesterCapShape() {
    Path p;
    // Three floppy points that spring from a band across the brow.
    p.moveTo(-0.34f, 0.30f);
    p.cubicTo(-0.42f, 0.05f, -0.50f, -0.05f, -0.46f, -0.30f);  // left point, out and up
    p.cubicTo(-0.30f, -0.18f, -0.20f, -0.05f, -0.14f, 0.05f);
    p.cubicTo(-0.12f, -0.20f, -0.06f, -0.36f, 0, -0.46f);  // middle point
    p.cubicTo(0.06f, -0.36f, 0.12f, -0.20f, 0.14f, 0.05f);
    p.cubicTo(0.20f, -0.05f, 0.30f, -0.18f, 0.46f, -0.30f);  // right point
    p.cubicTo(0.50f, -0.05f, 0.42f, 0.05f, 0.34f, 0.30f);
    p.close();
    return p;
}

Path jesterBellsShape() {
    Path p;
    p.addCircle(-0.46f, -0.36f, 0.07f);
    p.addCircle(0, -0.50f, 0.07f);
    p.addCircle(0.46f, -0.36f, 0.07f);
    return p;
}

}  // namespace art
