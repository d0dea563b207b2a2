// gen_icon: draws the program's icon at build time, with the card faces of the game itself.
//   gen_icon --out DIR [--stamp FILE]
// Writes DIR/hicolor/NxN/apps/RUMMY_APP_ID.png for each size desktops ask for: one drawing at
// 512 pixels, area-averaged down so the small ones stay clean.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "faces.h"
#include "image_io.h"
#include "jobs.h"
#include "shapes.h"

#ifndef RUMMY_APP_ID
#error "RUMMY_APP_ID names the icon files"
#endif

namespace {

using namespace art;

constexpr int kMaster = 512;
constexpr int kSizes[] = {32, 48, 64, 128, 256, 512};

// Bilinear sample of a premultiplied canvas, as straight alpha; clear outside it.
Color sample(const Canvas& src, float u, float v) {
    u -= 0.5f;
    v -= 0.5f;
    const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
    const float fx = u - x0, fy = v - y0;
    float acc[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const int x = x0 + (k & 1), y = y0 + (k >> 1);
        if (x < 0 || y < 0 || x >= src.width() || y >= src.height()) continue;
        const float w = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        const float* p = src.px(x, y);
        for (int c = 0; c < 4; ++c) acc[c] += p[c] * w;
    }
    if (acc[3] <= 1e-6f) return Color{0, 0, 0, 0};
    return Color{acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]};
}

// `card` drawn `height` pixels tall, centred on (cx, cy) and turned by `angle`, over its shadow.
void dealCard(Canvas& cv, const Canvas& card, float cx, float cy, float height, float angle) {
    const float s = height / card.height();
    const Affine toDevice = Affine::translate(-card.width() / 2.0f, -card.height() / 2.0f)
                                .then(Affine::scale(s))
                                .then(Affine::rotate(angle))
                                .then(Affine::translate(cx, cy));
    Path outline;
    outline.addRoundRect(0, 0, float(card.width()), float(card.height()), kCardRadius);
    const Mask m = fillMask(outline.transformed(toDevice), cv.width(), cv.height());
    cv.fill(shifted(blurMask(m, 7, cv.width(), cv.height()), 4, 9), Color{0, 0, 0, 1}, 0.45f);
    // Device to card: undo the turn, the scale and the move.
    const float cs = std::cos(-angle), sn = std::sin(-angle);
    cv.fill(m, [&](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float u = (dx * cs - dy * sn) / s + card.width() / 2.0f;
        const float v = (dx * sn + dy * cs) / s + card.height() / 2.0f;
        return sample(card, u, v);
    });
}

Canvas drawIcon(Fonts& fonts) {
    Canvas cv(kMaster, kMaster);
    const float inset = 24, r = 96, side = kMaster - 2 * inset;
    Path tile;
    tile.addRoundRect(inset, inset, side, side, r);
    const Mask tileM = fillMask(tile, kMaster, kMaster);
    cv.fill(shifted(blurMask(tileM, 8, kMaster, kMaster), 0, 8), Color{0, 0, 0, 1}, 0.35f);
    // Felt: the green of the first table, lit from above the middle.
    cv.fill(tileM, [&](float x, float y) {
        const float d = std::hypot((x - 256) / 300.0f, (y - 200) / 330.0f);
        Color c = mix(rgb(0x2A9A52), rgb(0x0E4A26), std::min(1.0f, d));
        return darken(c, (fbm(x / 2.5f, y / 2.5f, 11, 2) - 0.5f) * 0.10f);
    });
    Path rim;
    rim.addRoundRect(inset + 10, inset + 10, side - 20, side - 20, r - 10);
    cv.fill(strokeMask(rim, 6, kMaster, kMaster), rgb(0xC9A544), 0.9f);

    // A pure run of hearts fanned in the hand, the ace on top: the meld every player wants.
    const FaceStyle st = faceStyles(fonts)[0];
    const Canvas blank = blankCard(st);
    const int run[] = {35, 36, 38};  // J, Q and A of hearts
    const float height = 290, fan = 0.30f;
    for (int k = 0; k < 3; ++k) {
        const float a = (k - 1) * fan;
        // Each card turns about a point below the hand, as held cards do.
        const float px = 256, py = 520, arm = 250;
        dealCard(cv, drawFace(st, run[k], fonts, blank), px + arm * std::sin(a),
                 py - arm * std::cos(a), height, a);
    }
    // Keep the shadows inside the tile's outer edge.
    Mask keep = fillMask(Path().addRoundRect(inset - 12, inset - 8, side + 24, side + 28, r + 8),
                         kMaster, kMaster);
    cv.clipTo(keep);
    return cv;
}

int run(const Args& args) {
    Fonts fonts;
    const Canvas icon = drawIcon(fonts);
    for (int n : kSizes) {
        const std::string dir =
            args.out + "/hicolor/" + std::to_string(n) + "x" + std::to_string(n) + "/apps";
        std::filesystem::create_directories(dir);
        Canvas out(n, n);
        out.draw(icon, 0, 0, float(n), float(n));
        savePng(out, dir + "/" RUMMY_APP_ID ".png", 9);
    }
    std::printf("gen_icon: %zu sizes of the icon\n", std::size(kSizes));
    if (!args.stamp.empty()) {
        std::ofstream st(args.stamp);
        st << "icon\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(parseArgs(argc, argv, "gen_icon"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_icon: %s\n", e.what());
        return 1;
    }
}
