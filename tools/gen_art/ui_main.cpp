// gen_ui: draws the avatars and the table's pieces into the card folder at build time.
//   gen_ui --out DIR [--stamp FILE]
// Writes avatars/, ui/, ui_manifest.json and ui_sheet.png (every picture, and a mock-up of the
// table and the score board put together from them). Same code and fonts, same files.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "art/card_art.h"
#include "art/ui_art.h"
#include "avatars.h"
#include "faces.h"
#include "image_io.h"
#include "jobs.h"
#include "scenery.h"
#include "ui_pieces.h"

namespace {

using namespace art;
using rummy::UiPiece;
using Json = nlohmann::ordered_json;


// Holds the drawn pictures from the first round of jobs to the mock-ups, the sheet and the
// manifest. run() gives the vectors their final length before the jobs start, and each job then
// assigns its own elements, so the vectors never grow while jobs write to them. The canvases start
// at 0 x 0 and stay empty until their job has run.
struct Art {
    std::vector<Canvas> avatars;
    Canvas placeholder{0, 0};
    std::vector<Canvas> pieces;
    // For the mock-up of the table.
    Canvas background{0, 0}, table{0, 0}, back{0, 0};
    std::vector<Canvas> cards;  // the faces listed in kMockCards
    // The enum value is the index, so pieces must already hold kUiPieceCount entries, and
    // UiPiece::Count itself would be one past the end.
    const Canvas& piece(UiPiece p) const { return pieces[size_t(p)]; }
};

// Faces used by the mock-up: the player's hand, the waste pile and the turned joker.
constexpr int kMockCards[] = {31, 32, 33, 34, 14, 15, 16, 42, 45, 8, 21, 47, 25, 5};

// ---------------------------------------------------------------- lettering

struct Pen {
    // Both members are references, so a Pen must not outlive the canvas it draws on or the fonts
    // it draws with.
    Canvas& cv;
    Fonts& fonts;

    // (x, y) is the top-left corner of the inked box, not a point on the baseline. A string with
    // no tall letters therefore also starts with its ink at y.
    void text(const std::string& s, float x, float y, float cap, Color c = rgb(0xF2F2F2),
              Font* f = nullptr) {
        cv.fill(textMask(f ? *f : *fonts.sans, s, cap, x, y, cv.width(), cv.height()), c);
    }
    // Centred on cx with its capitals centred on cy, with a dark shadow under it.
    void label(const std::string& s, float cx, float cy, float cap, Color c = rgb(0xFFFFFF),
               float maxW = 0, Font* f = nullptr) {
        Font& font = f ? *f : *fonts.sans;
        // Turns the wanted centre into the top edge that textMaskCentred expects: capitals 19 tall
        // centred on 468 start at 458.5. A maxW of 0 sets no width limit; otherwise long text is
        // squeezed across.
        Mask m = textMaskCentred(font, s, cap, cx, cy - cap / 2, cv.width(), cv.height(), maxW);
        // The shadow goes on before the letters so that it stays under them. Its drop grows with
        // the lettering but is at least one pixel: capitals of 44 give 44 / 14 = 3.1, cut to 3,
        // while capitals of 11 give 0.8, raised to 1.
        cv.fill(blurMask(shifted(m, 0, int(std::max(1.0f, cap / 14))), 1, cv.width(), cv.height()),
                Color{0, 0, 0, 1}, 0.55f);
        cv.fill(m, c);
    }
    void heading(const std::string& s, float x, float y) { text(s, x, y, 22, rgb(kUiGoldLight)); }
    void put(const Canvas& src, float x, float y, float scale = 1) {
        cv.draw(src, x, y, src.width() * scale, src.height() * scale);
    }
    // The offset uses the scaled size, so the same centre point holds at every scale. That lets an
    // avatar and the ring round it share one pair of coordinates.
    void putCentred(const Canvas& src, float cx, float cy, float scale = 1) {
        put(src, cx - src.width() * scale / 2, cy - src.height() * scale / 2, scale);
    }
};

// A tinted copy of a white piece, as the game's picture tint will show it.
Canvas tinted(const Canvas& src, Color t) {
    // Pixels are read as colour already multiplied by alpha, and a Color is handed back with plain
    // colour. So the alpha is divided out before the tint goes in: a stored 0.4 at alpha 0.5 is a
    // shade of 0.8, and a tint channel of 0.5 makes it 0.4. The tint's own alpha is not used.
    Canvas out(src.width(), src.height());
    out.fillAll([&](float x, float y) {
        const float* p = src.px(int(x), int(y));
        float a = p[3];
        // Fully clear pixels leave early, because the division below would be by zero.
        if (a <= 0) return Color{0, 0, 0, 0};
        return Color{p[0] / a * t.r, p[1] / a * t.g, p[2] / a * t.b, a};
    });
    return out;
}

// ---------------------------------------------------------------- mock-ups

// The table at its logical size (1280 × 720), with every piece at half its pixel size.
Canvas tableMockup(const Art& a, Fonts& fonts) {
    // Positions below are logical units, and things are painted from back to front, so the order
    // of the calls decides what covers what.
    Canvas cv(1280, 720);
    Pen pen{cv, fonts};
    const float h = 0.5f;  // pixels to logical units
    cv.draw(a.background, 0, 0, 1280, 720);
    cv.draw(a.table, 0, 0, 1280, 720);

    // Top bar: back and sound on the left, the stake and the purse on the right.
    pen.putCentred(a.piece(UiPiece::IconBack), 44, 40, h);
    pen.putCentred(a.piece(UiPiece::IconSoundOn), 108, 40, h);
    pen.putCentred(a.piece(UiPiece::IconSettings), 172, 40, h);
    {
        const Canvas& plate = a.piece(UiPiece::SeatPlate);
        pen.putCentred(plate, 1150, 40, h);
        pen.putCentred(a.piece(UiPiece::Coin), 1100, 40, 0.42f);
        pen.label("$ 12.5 K", 1168, 40, 17, rgb(kUiGoldLight));
        pen.putCentred(plate, 980, 40, h);
        pen.label("10 * pt", 980, 40, 17);
    }

    // Three opponents round the table, the middle one on turn.
    struct Seat {
        float x, y;
        int avatar;
        const char* name;
        const char* points;
    };
    // The avatar number also marks the seat on turn: the loop tests for 9, so changing Harper's
    // avatar here means changing that test too.
    const Seat seats[] = {{150, 250, 6, "Amelia", "Cards 13"},
                          {640, 112, 9, "Harper", "Cards 13"},
                          {1130, 250, 14, "Scarlett", "Cards 13"}};
    for (const Seat& s : seats) {
        const float av = 84;  // avatar size on screen
        // The marker goes under the avatar and takes the avatar's scale, not its own. At 84 / 256
        // the 320 pixel marker comes out 105 wide, which leaves its ring just outside the 84 wide
        // avatar.
        if (s.avatar == 9)
            pen.putCentred(a.piece(UiPiece::TurnMarker), s.x, s.y, av / rummy::kAvatarSize);
        pen.putCentred(a.avatars[size_t(s.avatar)], s.x, s.y, av / rummy::kAvatarSize);
        // The plate's centre lies 24 below the avatar's lower edge: for a seat at y 250 that is
        // 250 + 42 + 24 = 316. Name and points are then placed 9 above and 11 below that line.
        float py = s.y + av / 2 + 24;
        pen.putCentred(a.piece(UiPiece::SeatPlate), s.x, py, h * 0.9f);
        pen.label(s.name, s.x, py - 9, 14);
        pen.label(s.points, s.x, py + 11, 11, rgb(kUiGoldLight));
        // Their cards face down beside them.
        for (int k = 0; k < 3; ++k)
            cv.draw(a.back,
                    s.x +
                        (s.x < 640   ? 64
                         : s.x > 640 ? -100
                                     : 66) +
                        k * 6,
                    s.y - 30 + k, 36, 50);
    }

    // Stock, waste pile and the turned joker in the middle.
    const float cw = 90, ch = 126, my = 318;
    pen.putCentred(a.piece(UiPiece::StockPlate), 560, my, h);
    // The last entry of kMockCards is the joker. It starts at x 510 and the stock at 546, so 36 of
    // its 90 units stay in view, provided it is drawn before the stock.
    cv.draw(a.cards.back(), 510, my - ch / 2 + 4, cw, ch);  // the joker, half under the stock
    // Four backs, each 1.2 further right and 1.2 higher than the one before, give the pile its
    // thickness.
    for (int k = 0; k < 4; ++k) cv.draw(a.back, 546 + k * 1.2f, my - ch / 2 - k * 1.2f, cw, ch);
    pen.label("52", 592, my + ch / 2 + 14, 13);
    pen.putCentred(a.piece(UiPiece::DiscardOutline), 720, my, h);
    // The last entry but one is the waste card; x 675 is 720 less half the card width, which
    // centres it in the outline.
    cv.draw(a.cards[a.cards.size() - 2], 675, my - ch / 2, cw, ch);

    // The player's hand: groups with their stripes, the third offered to add to, one card lifted.
    struct Group {
        int first, count;
        uint32_t tint;
    };
    // The counts add up to 12, which uses entries 0 to 11 of kMockCards and leaves the last two
    // for the waste pile and the joker. Adding a card to a group means adding one to that list
    // ahead of those two.
    const Group groups[] = {{0, 4, 0x39C14F}, {4, 3, 0x39C14F}, {7, 2, 0xE8453C}, {9, 3, 0x3B8BEB}};
    const float step = 34, gap = 18, handY = 566;
    // Starts one gap short because the loop adds a gap after each group, the last included. Here
    // the groups are 192, 158, 124 and 158 wide, and with three gaps of 18 the hand is 686.
    float handW = -gap;
    for (const Group& g : groups) handW += cw + (g.count - 1) * step + gap;
    // Centres the hand, then moves it 20 to the left: (1280 - 686) / 2 - 20 = 277.
    float x = (1280 - handW) / 2 - 20;
    // Runs on across the groups instead of restarting, so the hand takes its faces from the list
    // in order.
    int cardIndex = 0;
    for (size_t gi = 0; gi < std::size(groups); ++gi) {
        const Group& g = groups[gi];
        // Cards overlap and show a strip of 34 each, apart from the last, which shows its full
        // width: four cards take 90 + 3 * 34 = 192.
        float w = cw + (g.count - 1) * step;
        Canvas stripe = tinted(a.piece(UiPiece::GroupStripe), rgb(g.tint));
        cv.draw(stripe, x + 4, handY - 14, w - 8, 8);
        if (gi == 2) pen.putCentred(a.piece(UiPiece::AddHere), x + w / 2, handY - 38, h);
        for (int k = 0; k < g.count; ++k, ++cardIndex) {
            // The last card of the last group stands 20 higher, as a selected card would.
            float lift = (gi == 3 && k == 2) ? 20 : 0;
            cv.draw(a.cards[size_t(cardIndex)], x + k * step, handY - lift, cw, ch);
        }
        x += w + gap;
    }
    // The player on the left: avatar on turn, name and points, the two indicators and the meld
    // information button.
    pen.putCentred(a.piece(UiPiece::TurnMarker), 84, 590, 92.0f / rummy::kAvatarSize);
    pen.putCentred(a.avatars[1], 84, 590, 92.0f / rummy::kAvatarSize);
    pen.putCentred(a.piece(UiPiece::SeatPlate), 84, 674, h * 0.9f);
    pen.label("Guest", 84, 665, 14);
    pen.label("Points 38", 84, 685, 11, rgb(kUiGoldLight));
    pen.putCentred(a.piece(UiPiece::SequenceDone), 296, 498, h * 0.8f);
    pen.text("Pure sequence", 312, 492, 12);
    pen.putCentred(a.piece(UiPiece::SequencePending), 470, 498, h * 0.8f);
    pen.text("Second sequence", 486, 492, 12);
    pen.putCentred(a.piece(UiPiece::IconInfo), 672, 498, h * 0.6f);

    // The buttons on the right: declare, group, discard (disabled while nothing is drawn).
    pen.putCentred(a.piece(UiPiece::ButtonGold), 1170, 470, h);
    pen.label("DECLARE", 1170, 468, 19);
    pen.putCentred(a.piece(UiPiece::ButtonBlue), 1170, 540, h);
    pen.label("GROUP", 1170, 538, 19);
    pen.putCentred(a.piece(UiPiece::ButtonGreen), 1170, 610, h);
    pen.label("DISCARD", 1170, 608, 19);
    pen.putCentred(a.piece(UiPiece::ButtonGrey), 1170, 680, h);
    pen.label("SORT", 1170, 678, 19, rgb(0xE6E9EA));

    // A toast, and the declaration banner in flight.
    pen.putCentred(a.piece(UiPiece::Toast), 640, 430, h);
    pen.label("Select one card to discard", 640, 430, 14);
    pen.putCentred(a.piece(UiPiece::DeclaredBanner), 900, 190, h * 0.8f);
    return cv;
}

// The score board at its logical size (980 × 600), rows filled in.
Canvas scoreMockup(const Art& a, Fonts& fonts) {
    const float h = 0.5f;
    const Canvas& board = a.piece(UiPiece::ScoreBoardPanel);
    // The canvas takes its size from the panel, so the mock-up follows the panel if its size
    // changes: 1960 x 1200 gives 980 x 600.
    Canvas cv(int(board.width() * h), int(board.height() * h));
    Pen pen{cv, fonts};
    pen.put(board, 0, 0, h);
    pen.label("SCORE BOARD", cv.width() / 2.0f, 40, 28);
    struct Row {
        int avatar;
        const char* name;
        int cards;
        const char* points;
        const char* chips;
        bool winner;
    };
    const Row rows[] = {{1, "Guest", 4, "0", "+920", true},
                        {6, "Amelia", 5, "12", "-120", false},
                        {9, "Harper", 6, "80", "-800", false},
                        {14, "Scarlett", 4, "0", "0", false}};
    // Rows are 100 high at half size and 104 apart, so the four of them run from 92 to 504 and end
    // just above the button centred on 538.
    float y = 92;
    for (const Row& r : rows) {
        const Canvas& bg = a.piece(r.winner ? UiPiece::ScoreRowWinner : UiPiece::ScoreRow);
        float x = (cv.width() - bg.width() * h) / 2;
        pen.put(bg, x, y, h);
        float cy = y + 48;
        const float av = 72;
        pen.putCentred(a.avatars[size_t(r.avatar)], x + 56, cy, av / rummy::kAvatarSize);
        // Unlike the turn marker, the ring goes on after the avatar, because its crown hangs down
        // over the top of the picture.
        if (r.winner)
            pen.putCentred(a.piece(UiPiece::WinnerRing), x + 56, cy, av / rummy::kAvatarSize);
        pen.text(r.name, x + 104, cy - 8, 16);
        // The hand as left, at 0.6 of its size: 13 cards in r.cards groups.
        for (int k = 0; k < 13; ++k) {
            // Whole-number division spreads 13 cards over the groups as evenly as it can. With 4
            // groups, cards 0 to 3 fall in group 0, 4 to 6 in group 1, 7 to 9 in group 2 and 10 to
            // 12 in group 3.
            int group = k * r.cards / 13;
            // Cards advance by 25 and each new group adds another 12, which opens the gap between
            // groups. The remainder keeps the index valid should the list of faces become shorter
            // than 13.
            cv.draw(a.cards[size_t(k) % a.cards.size()], x + 228 + k * 25 + group * 12, cy - 38, 54,
                    76);
        }
        pen.label(r.points, x + 700, cy, 20);
        pen.putCentred(a.piece(UiPiece::Coin), x + 770, cy, 0.36f);
        pen.label(r.chips, x + 836, cy, 20, r.winner ? rgb(kUiGoldLight) : rgb(0xFFFFFF));
        y += 104;
    }
    pen.putCentred(a.piece(UiPiece::ButtonGreen), cv.width() / 2.0f, 538, h);
    pen.label("NEXT GAME", cv.width() / 2.0f, 536, 19);
    return cv;
}

// ---------------------------------------------------------------- the sheet

Canvas uiSheet(const Art& a, const Canvas& table, const Canvas& score, Fonts& fonts) {
    // The layout is fixed by hand. The terms of the height follow the steps that y takes below, so
    // a block that is added or made taller has to be changed in both places or the bottom of the
    // sheet is cut off.
    const int W = 2080, pad = 24;
    // The avatar is drawn 208 high and the other 44 hold its caption and the space under it.
    const int avatarRowH = 208 + 44;
    const int height = pad + 34 + 2 * avatarRowH + 34 + 130 + 34 + 130 + 34 + 400 + 34 + 260 + 34 +
                       744 + 34 + 600 + pad;
    Canvas sheet(W, height);
    sheet.fillAll([](float x, float y) {
        return mix(rgb(0x174541), rgb(0x0C2624), std::min(1.0f, y / 3000.0f));
    });
    Pen pen{sheet, fonts};
    float y = pad;

    pen.heading("Avatars 0-15 (256 px, drawn here at 208); 0-3 the player's, 4-15 the opponents'",
                pad, y);
    y += 34;
    // Goes one step past the last avatar on purpose: the extra cell shows the placeholder. Nine
    // cells of 228 fill the width, and two rows hold 18 cells, enough for 16 avatars and the
    // placeholder.
    for (int i = 0; i <= rummy::kAvatarCount; ++i) {
        float x = pad + (i % 9) * 228, yy = y + (i / 9) * avatarRowH;
        const Canvas& av = i < rummy::kAvatarCount ? a.avatars[size_t(i)] : a.placeholder;
        pen.put(av, x, yy, 208.0f / rummy::kAvatarSize);
        pen.label(i < rummy::kAvatarCount ? std::to_string(i) : "no picture", x + 104, yy + 226,
                  16);
    }
    y += 2 * avatarRowH;

    pen.heading("Buttons (320 x 110, 160 x 55 logical)", pad, y);
    y += 34;
    const char* labels[] = {"PLAY", "DECLARE", "GROUP", "DISCARD", "DISABLED"};
    // Pieces are picked by number, so the five buttons must be the first five values of UiPiece,
    // in the order of the labels, with the disabled one last for its greyer lettering.
    for (int k = 0; k < 5; ++k) {
        float x = pad + k * 344;
        pen.put(a.piece(UiPiece(k)), x, y);
        pen.label(labels[k], x + 160, y + 47, 34, k == 4 ? rgb(0xE6E9EA) : rgb(0xFFFFFF));
    }
    y += 130;

    pen.heading("Icon buttons (112), sequence indicators (64), coin, stars, warning", pad, y);
    y += 34;
    {
        float x = pad;
        // Walks the enum from one icon to the other, both included. An icon numbered outside that
        // range does not appear on the sheet.
        for (int k = int(UiPiece::IconSoundOn); k <= int(UiPiece::IconClose); ++k) {
            pen.put(a.piece(UiPiece(k)), x, y);
            x += 132;
        }
        for (UiPiece p :
             {UiPiece::SequenceDone, UiPiece::SequencePending, UiPiece::SequenceGlyph}) {
            // The 24 centres a 64 pixel indicator in a row of 112 pixel buttons: (112 - 64) / 2.
            pen.put(a.piece(p), x, y + 24);
            x += 84;
        }
        pen.put(tinted(a.piece(UiPiece::SequenceGlyph), rgb(0x45D36A)), x, y + 24);
        x += 100;
        pen.put(a.piece(UiPiece::Coin), x, y + 8);
        x += 116;
        pen.put(a.piece(UiPiece::RateStar), x, y + 8);
        x += 104;
        pen.put(a.piece(UiPiece::RateStar), x, y + 8);
        x += 104;
        pen.put(a.piece(UiPiece::RateStarEmpty), x, y + 8);
        x += 116;
        pen.put(a.piece(UiPiece::WarningSign), x, y);
    }
    y += 130;

    pen.heading("Turn marker (320) and winner ring (384) round 256 avatars; seat plate (300 x 104)",
                pad, y);
    y += 34;
    {
        // Half the height of the 384 pixel winner ring, the tallest thing in this block, so the
        // ring starts exactly at y.
        float cy = y + 192;
        pen.putCentred(a.piece(UiPiece::TurnMarker), pad + 192, cy);
        pen.putCentred(a.avatars[4], pad + 192, cy);
        pen.putCentred(a.avatars[12], pad + 592, cy);
        pen.putCentred(a.piece(UiPiece::WinnerRing), pad + 592, cy);
        float px = pad + 830;
        pen.put(a.piece(UiPiece::SeatPlate), px, y + 60);
        pen.label("Charlotte", px + 150, y + 60 + 34, 26);
        pen.label("Points 42", px + 150, y + 60 + 72, 20, rgb(kUiGoldLight));
        pen.put(a.piece(UiPiece::SeatPlate), px, y + 200);
        pen.putCentred(a.placeholder, px + 520, cy);
        pen.put(a.piece(UiPiece::StockPlate), px + 700, y + 40);
        pen.put(a.back, px + 722, y + 62);
        pen.put(a.piece(UiPiece::DiscardOutline), px + 960, y + 50);
    }
    y += 400;

    pen.heading("Group stripes (240 x 16, tinted), add here (220 x 72), toast (760 x 84)", pad, y);
    y += 34;
    {
        float x = pad;
        // White comes first: it multiplies by one, so that stripe shows the piece as drawn, beside
        // its tinted copies.
        for (uint32_t t : {0xFFFFFFu, 0x39C14Fu, 0x3B8BEBu, 0xF2B33Au, 0xE8453Cu}) {
            pen.put(tinted(a.piece(UiPiece::GroupStripe), rgb(t)), x, y + 10);
            x += 260;
        }
        pen.put(a.piece(UiPiece::AddHere), pad, y + 60);
        pen.put(a.piece(UiPiece::AddHereBlank), pad + 260, y + 60);
        // Same centre, capital height, width limit and font as the lettering built into the
        // AddHere piece, so the two pills can be compared side by side.
        pen.label("AJOUTER", pad + 260 + 133, y + 60 + 32, 19, rgb(0x5A2E00), 130,
                  fonts.sansCond.get());
        pen.put(a.piece(UiPiece::Toast), pad + 560, y + 70);
        pen.label("Not enough coins for this table", pad + 560 + 380, y + 70 + 41, 28);
        pen.put(a.piece(UiPiece::Toast), pad + 560, y + 170);
    }
    y += 260;

    // The table with the popups beside it.
    pen.heading(
        "The table put together (1280 x 720 logical); popup (1040 x 640) and meld "
        "information (800 x 440) at half size",
        pad, y);
    y += 34;
    pen.put(table, pad, y);
    {
        float x = pad + table.width() + 40;
        const Canvas& pop = a.piece(UiPiece::PopupPanel);
        pen.put(pop, x, y, 0.5f);
        pen.label("NOT ENOUGH COINS", x + 260, y + 28, 22);
        pen.putCentred(a.piece(UiPiece::IconClose), x + 480, y + 30, 0.5f);
        pen.putCentred(a.piece(UiPiece::WarningSign), x + 260, y + 110, 0.6f);
        pen.label("You need $ 800 to play again.", x + 260, y + 170, 17);
        pen.putCentred(a.piece(UiPiece::ButtonGold), x + 260, y + 240, 0.5f);
        pen.label("OK", x + 260, y + 238, 19);
        float my = y + 360;
        pen.put(a.piece(UiPiece::MeldInfoPanel), x + 30, my, 0.5f);
        pen.label("HOW TO DECLARE", x + 230, my + 21, 16);
        pen.text("1. A pure sequence, no joker", x + 50, my + 58, 12);
        pen.text("2. A second sequence, jokers allowed", x + 50, my + 84, 12);
        pen.text("3. The rest in sets or sequences", x + 50, my + 110, 12);
        pen.text("Points: unmelded cards, at most 80", x + 50, my + 148, 12, rgb(kUiGoldLight));
    }
    // Together these are the 744 in the sum for the sheet's height.
    y += 720 + 24;

    // The score board with the banners beside it.
    pen.heading(
        "Score board (1960 x 1200) with rows (1840 x 200) at half size; declaration banners "
        "(800 x 240)",
        pad, y);
    y += 34;
    pen.put(score, pad, y);
    {
        float x = pad + score.width() + 40;
        pen.put(a.piece(UiPiece::DeclaredBanner), x, y + 20);
        pen.put(a.piece(UiPiece::DeclaredBannerBlank), x, y + 300);
        pen.label("HARPER DECLARED", x + 400, y + 300 + 110, 44, rgb(0xFFFFFF), 520);
    }
    return sheet;
}

// Gives the pixel size and the size on screen, which is smaller by the art scale: a button of 320
// x 110 is listed with 160 x 55. Callers merge the two keys into an entry they have already begun.
Json sizeJson(int w, int h) {
    return Json{{"size", {w, h}},
                {"logicalSize", {w / rummy::kUiArtScale, h / rummy::kUiArtScale}}};
}

// Works in stages that must keep their order: draw and save the single pictures, check their
// sizes, build the mock-ups from them, save the sheet, then write the manifest and last the stamp.
// A failure on the way throws out to main, so the later files are not written.
int run(const Args& args) {
    auto t0 = std::chrono::steady_clock::now();
    const std::string dir = args.out;
    auto path = [&](const std::string& rel) { return dir + "/" + rel; };
    if (art::avatarCount() != rummy::kAvatarCount)
        throw std::runtime_error("avatar list and art/ui_art.h count disagree");

    Fonts fonts;
    Art a;
    // Full length from the start: the jobs assign to elements by index and never append, so no job
    // can move an element another one is writing.
    a.avatars.assign(size_t(rummy::kAvatarCount), Canvas(0, 0));
    a.pieces.assign(size_t(rummy::kUiPieceCount), Canvas(0, 0));
    a.cards.assign(std::size(kMockCards), Canvas(0, 0));
    std::vector<std::function<void()>> jobs;
    // The large ones first, so the small ones fill in round them.
    for (UiPiece p : {UiPiece::ScoreBoardPanel, UiPiece::PopupPanel, UiPiece::ScoreRow,
                      UiPiece::ScoreRowWinner})
        jobs.push_back([&, p] {
            // The piece is captured by value because the loop variable has changed or gone by the
            // time the job runs. The canvases, fonts and path helper are captured by reference and
            // live until run() returns.
            a.pieces[size_t(p)] = drawUiPiece(p, fonts);
            savePng(a.pieces[size_t(p)], path(rummy::uiPieceFile(p)));
        });
    jobs.push_back([&] { a.table = drawTable(0); });
    jobs.push_back([&] { a.background = drawBackground(0); });
    jobs.push_back([&] {
        // The mock-up faces share one job so that the blank card is drawn once and reused for each
        // of them.
        FaceStyle st = faceStyles(fonts)[0];
        Canvas blank = blankCard(st);
        for (size_t k = 0; k < std::size(kMockCards); ++k)
            a.cards[k] = drawFace(st, kMockCards[k], fonts, blank);
        a.back = drawBack(0);
    });
    // The remaining pieces. The four queued above are skipped, as a second job for one of them
    // would write the same canvas and the same file.
    for (int k = 0; k < rummy::kUiPieceCount; ++k) {
        UiPiece p = UiPiece(k);
        if (p == UiPiece::ScoreBoardPanel || p == UiPiece::PopupPanel || p == UiPiece::ScoreRow ||
            p == UiPiece::ScoreRowWinner)
            continue;
        jobs.push_back([&, p] {
            a.pieces[size_t(p)] = drawUiPiece(p, fonts);
            savePng(a.pieces[size_t(p)], path(rummy::uiPieceFile(p)));
        });
    }
    for (int i = 0; i < rummy::kAvatarCount; ++i)
        jobs.push_back([&, i] {
            a.avatars[size_t(i)] = drawAvatar(i);
            savePng(a.avatars[size_t(i)], path(rummy::avatarFile(i)));
        });
    jobs.push_back([&] {
        a.placeholder = drawAvatarPlaceholder();
        savePng(a.placeholder, path(rummy::avatarPlaceholderFile()));
    });
    // The code from here on reads the pictures without a lock, so it depends on the jobs being
    // finished when this call returns.
    runJobs(jobs);
    // Compares what was drawn with the size promised to the users of the art. It also catches a
    // piece that drawUiPiece has no case for, since that comes back as 0 x 0.
    for (int k = 0; k < rummy::kUiPieceCount; ++k) {
        rummy::UiSize want = rummy::uiPieceSize(UiPiece(k));
        const Canvas& got = a.pieces[size_t(k)];
        if (got.width() != want.width || got.height() != want.height)
            throw std::runtime_error("wrong size drawn for " + rummy::uiPieceId(UiPiece(k)));
    }
    // The two mock-ups side by side, then the sheet round them.
    Canvas table(0, 0), score(0, 0);
    // Both mock-ups read the finished pictures and write to a canvas of their own. The fonts they
    // share do their own locking.
    std::vector<std::function<void()>> mockups = {[&] { table = tableMockup(a, fonts); },
                                                  [&] { score = scoreMockup(a, fonts); }};
    runJobs(mockups);
    savePng(uiSheet(a, table, score, fonts), path(rummy::uiSheetFile()), 1);

    // The ordered JSON type keeps keys in the order they are added, so the same art gives the same
    // manifest text.
    Json m;
    m["scale"] = rummy::kUiArtScale;
    Json avatars = Json::array();
    for (int i = 0; i < rummy::kAvatarCount; ++i) {
        Json e = {{"index", i}, {"file", rummy::avatarFile(i)}, {"look", avatarLook(i)}};
        e.update(sizeJson(rummy::kAvatarSize, rummy::kAvatarSize));
        avatars.push_back(e);
    }
    m["avatars"] = avatars;
    m["avatarPlaceholder"] = {{"file", rummy::avatarPlaceholderFile()}};
    m["avatarPlaceholder"].update(sizeJson(rummy::kAvatarSize, rummy::kAvatarSize));
    Json pieces = Json::array();
    for (int k = 0; k < rummy::kUiPieceCount; ++k) {
        UiPiece p = UiPiece(k);
        rummy::UiSize s = rummy::uiPieceSize(p);
        // The index is the enum value, so reordering UiPiece changes the manifest.
        Json e = {{"index", k},
                  {"id", rummy::uiPieceId(p)},
                  {"file", rummy::uiPieceFile(p)},
                  {"use", uiPieceUse(p)}};
        e.update(sizeJson(s.width, s.height));
        pieces.push_back(e);
    }
    m["pieces"] = pieces;
    m["sheet"] = rummy::uiSheetFile();
    {
        // Written under a temporary name and renamed when complete, so a reader of the manifest
        // does not meet a half-written one.
        std::string tmp = path(rummy::uiManifestFile()) + ".tmp";
        std::ofstream f(tmp, std::ios::binary);
        f << m.dump(2) << "\n";
        if (!f) throw std::runtime_error("cannot write the manifest");
        // Closing flushes the buffered text, so it has to come before the rename.
        f.close();
        std::filesystem::rename(tmp, path(rummy::uiManifestFile()));
    }

    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("gen_ui: %d avatars, the placeholder and %d table pieces in %.2f s\n",
                rummy::kAvatarCount, rummy::kUiPieceCount, secs);
    // Left until the end, so a new stamp means that the pictures, sheet and manifest were written.
    // Without --stamp nothing is written here.
    if (!args.stamp.empty()) {
        std::ofstream st(args.stamp);
        st << "avatars and table pieces\n";
    }
    return 0;
}

}  // namespace

// Exceptions from the arguments or from the run end here as one line on stderr and exit code 1,
// which makes the build step fail.
int main(int argc, char** argv) {
    // Masks and canvases come and go by the hundred; keep freed memory for the next one instead
    // of handing it back and faulting it in again.
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    try {
        return run(parseArgs(argc, argv, "gen_ui"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_ui: %s\n", e.what());
        return 1;
    }
}
