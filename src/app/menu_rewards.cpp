/*
 * Builds two parts of the main menu as node trees, each with an opener in the top bar and a window
 * over a dim. Each build function lays out its nodes first, then adds one behaviour to its root,
 * MagicChest or FortuneWheelManager, and gives it pointers to the parts it works on. Button clicks
 * go through a shared helper to that behaviour's methods, with the subscriptions stored in the
 * caller's Keep. The chest must be built before the wheel, because the wheel's opener looks up the
 * chest's window by its path under the menu.
 */
#include "app/menu_rewards.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art/table_sprites.h"
#include "art/ui_art.h"
#include "art/ui_shapes.h"
#include "engine/components.h"
#include "motion/coin_burst.h"
#include "progress/fortune_wheel.h"
#include "progress/magic_chest.h"
#include "rules/wheel_rules.h"

namespace rummy {
namespace {
using eng::Color;
using eng::Node;
using eng::Vec2;
using eng::Vec3;
using P = UiPiece;
using ui::kCream;
using ui::kGold;
using ui::kSoft;
using ui::node;
using ui::picture;
using ui::piece;
using ui::text;

// Shared by both openers, so the two stay on one line of the top bar.
constexpr float kTopY = 668;

// The subscription goes into keep->subs, so the handler's life is tied to the Keep and not to the
// function that wired it. The click sound comes before f, so it is heard whatever f then does.
void onClick(eng::Button* b, ui::Keep* keep, std::function<void()> f) {
    keep->subs.push_back(b->onClick.subscribe([f = std::move(f)] {
        ui::clickSound();
        f();
    }));
}

// The chest drawn from plates: a lid and a body, gold when full, wood when empty.
eng::SpritePtr chestPicture(bool full, int w, int h) {
    const Color a = full ? Color::bytes(255, 214, 90) : Color::bytes(150, 92, 46);
    const Color b = full ? Color::bytes(214, 140, 30) : Color::bytes(92, 52, 24);
    // The third value grows with the height, 6.4 for the 32-high icon and 28 for the 140-high
    // chest, so the small and the large picture keep the same shape.
    return ui::panel(w, h, {a, b, h / 5.f, 3, full ? Color::bytes(255, 246, 200) : kGold});
}

// A plate with a dark inside and a gold edge, for the top bar's controls.
eng::SpritePtr plate(int w, int h) {
    return ui::panel(
        w, h, {Color::bytes(10, 30, 28, 240), Color::bytes(4, 14, 13, 240), h / 2.f, 2, kGold});
}
}  // namespace

void buildMagicChest(Node* menu, ui::Keep* keep) {
    Node* root = node(menu, "MagicChest", {0, 0, 0});

    // The top bar's control: the count-down, or the amount to collect once full.
    Node* opener = node(root, "ChestButton", {442, kTopY, 0}, {124, 56});
    picture(opener, plate(124, 56), Color::white(), true);
    eng::Button* open = ui::makeButton(opener);
    Node* icon = node(opener, "Icon", {-38, 1, 0}, {38, 32});
    picture(icon, chestPicture(false, 38, 32));
    // The timer and the collect amount take the same spot on the opener, so they are meant to show
    // in turn; collect starts hidden at the end of this function.
    Node* timer = node(opener, "TimerButon", {18, 0, 0}, {80, 40});
    text(timer, "text", {0, 0, 0}, {80, 36}, "", 22, kCream, true);
    Node* collect = node(opener, "CollectButton", {18, 0, 0}, {80, 40});
    piece(collect, "Coin", {-24, 0, 0}, P::Coin, {24, 24});
    text(collect, "text", {14, 0, 0}, {56, 36}, "", 22, kGold, true);

    // The window.
    Node* window = node(root, "ChestWindow", {0, 0, 0});
    picture(node(window, "Dim", {640, 360, 0}, {1280, 720}), nullptr, Color::bytes(0, 0, 0, 160),
            true);
    Node* panel = ui::piece(window, "Panel", {640, 350, 0}, P::MenuPanel, {640, 460});
    ui::keyedText(panel, "Title", {0, 202, 0}, {480, 40}, "chest.title", 28, kCream, true);
    Node* chestNode = node(panel, "Chest", {-170, 60, 0}, {180, 140});
    auto* chest = picture(chestNode, chestPicture(false, 180, 140));
    Node* lid = node(chestNode, "Lid", {0, 30, 0}, {188, 14});
    picture(lid, ui::panel(188, 14, {kGold, Color::bytes(200, 140, 40), 4, 0, Color::clear()}));
    piece(chestNode, "Lock", {0, 10, 0}, P::Coin, {36, 36});

    Node* lock = piece(chestNode, "Lock", {0, 10, 0}, P::Coin, {36, 36});
    (void)lock;
    auto* info = text(panel, "Info", {-170, -40, 0}, {260, 40}, "", 22, kGold, true);
    ui::keyedText(panel, "Hint", {0, -196, 0}, {560, 26}, "chest.hint", 16, kSoft, false,
                  TextRoom::Fixed);

    // The six stages, two columns of three: time and pay, the current one lit.
    std::vector<Node*> stages;
    for (int i = 0; i < ChestRules::kStages; ++i) {
        // The remainder picks the column and the whole-number division picks the row. For i = 3
        // that gives x = 60 + 150 = 210 and y = 110 - 84 = 26, the right column of the second row.
        const Vec3 pos{60 + (i % 2) * 150.f, 110 - (i / 2) * 84.f, 0};
        Node* s = node(panel, "Stage" + std::to_string(i + 1), pos, {136, 72});
        picture(s, ui::panel(136, 72,
                             {Color::white(), Color::bytes(226, 226, 226), 14, 0, Color::clear()}));
        // Eight units smaller each way than the plate under it, so the pale plate shows as a rim
        // four units wide around the dark inside.
        Node* inner = node(s, "Inner", {0, 0, 0}, {128, 64});
        picture(inner, ui::panel(128, 64, {ui::kPanelInk, ui::kPanelInk, 12, 0, Color::clear()}));
        Node* t = node(s, "Timer", {0, 14, 0}, {120, 28});
        text(t, "text", {0, 0, 0}, {120, 28}, "", 20, kCream, true);
        Node* coins = node(s, "Coins", {8, -14, 0}, {120, 28});
        piece(coins, "Coin", {-30, 0, 0}, P::Coin, {22, 22});
        text(coins, "text", {10, 0, 0}, {70, 28}, "", 20, kGold, true);
        // Kept in stage order: index 0 is Stage1. MagicChest receives the vector in this order as
        // rewardsGameObj.
        stages.push_back(s);
    }

    eng::Button* collectWindow = ui::button(panel, "Collect", {-170, -110, 0}, P::ButtonGreen,
                                            "chest.collect", 22, {200, 56});
    eng::Button* close = ui::iconButton(panel, "Close", {280, 200, 0}, P::IconClose, {44, 44});

    Node* burstNode = node(window, "CoinBurst", {640, 380, 0});
    auto* burst = burstNode->add<CoinBurst>();
    burst->sprite = uiSprite(P::Coin);

    auto* m = root->add<MagicChest>();
    m->Panel = window;
    m->chestFull = chestPicture(true, 180, 140);
    // Reuses the sprite the picture was created with, so the empty chest need not be drawn a
    // second time. It has to be read while the picture still shows the empty chest.
    m->chestEmpty = chest->sprite;
    m->chest = chest;
    m->infoText = info;
    m->rewardsGameObj = stages;
    m->TimerButon = timer;
    m->collectButton = collect;
    m->collectWindowButton = &collectWindow->node();
    m->closeWindowButton = &close->node();
    m->coinExplosion = burst;
    onClick(open, keep, [m] { m->ShowWindow(true); });
    onClick(collectWindow, keep, [m] { m->OnCollectTreaure(); });
    onClick(close, keep, [m] { m->ShowWindow(false); });
    // Both collect controls, the one in the window and the one on the opener, start hidden;
    // MagicChest has been given both nodes.
    collectWindow->node().setActive(false);
    collect->setActive(false);
}

// Call this after buildMagicChest on the same menu. Otherwise the lookup of the chest's window has
// nothing to find, and the wheel's opener would stay clickable while that window is open.
void buildFortuneWheel(Node* menu, ui::Keep* keep) {
    Node* root = node(menu, "FortuneWheel", {0, 0, 0});
    const Color red = Color::bytes(196, 44, 52), deep = Color::bytes(28, 74, 132);

    Node* opener = node(root, "WheelButton", {815, kTopY, 0}, {68, 56});
    picture(opener, plate(68, 56), Color::white(), true);
    eng::Button* open = ui::makeButton(opener);
    // Drawn after the chest's window and its dim: greyed and deaf while that window is open.
    struct QuietUnderChest : eng::Behaviour {
        eng::Button* button = nullptr;
        Node* chestWindow = nullptr;
        void update() override {
            // Worked out afresh on every update, so no event from the chest is needed. With no
            // chest window the result is true and the button simply works.
            button->interactable = !(chestWindow && chestWindow->activeInHierarchy());
        }
    };
    auto* quiet = opener->add<QuietUnderChest>();
    quiet->button = open;
    quiet->chestWindow = menu->find("MagicChest/ChestWindow");
    picture(node(opener, "Icon", {0, 0, 0}, {44, 44}),
            ui::wheel(44, WheelRules::kSectors, red, deep, kGold));

    Node* window = node(root, "WheelWindow", {0, 0, 0});
    picture(node(window, "Dim", {640, 360, 0}, {1280, 720}), nullptr, Color::bytes(0, 0, 0, 160),
            true);
    Node* panel = ui::piece(window, "Panel", {640, 350, 0}, P::MenuPanel, {620, 600});
    ui::keyedText(panel, "Title", {0, 272, 0}, {480, 40}, "wheel.title", 28, kCream, true);
    eng::Button* close = ui::iconButton(panel, "Close", {270, 270, 0}, P::IconClose, {44, 44});

    // The wheel: rim, turning disc with its labels (the disc's first child), hub and pointer.
    constexpr float kWheel = 400, kLabelRadius = 146;
    const Vec3 centre{0, 16, 0};
    // The rim is a full disc of 424 placed before the wheel of 400, which covers all but a gold
    // ring 12 wide.
    picture(node(panel, "Rim", centre, {kWheel + 24, kWheel + 24}), ui::disc(424, kGold));
    Node* circle = node(panel, "Circle", centre, {kWheel, kWheel});
    picture(circle, ui::wheel(400, WheelRules::kSectors, red, deep, kGold));
    // Labels has to stay the first child of Circle, so add anything else on the disc after it.
    Node* labels = node(circle, "Labels", {0, 0, 0});
    for (int i = 0; i < WheelRules::kSectors; ++i) {
        // Prize i sits where the pointer stands when the wheel rests at the angle paying it.
        const float deg = 90 - WheelRules::kSectorDegrees * i;
        // Angles run anticlockwise from the right, so Prize0 at 90 degrees lands at (0, 146),
        // straight under the pointer. Each further prize sits one sector clockwise.
        const float rad = deg * 3.14159265f / 180;
        Node* l = node(labels, "Prize" + std::to_string(i),
                       {kLabelRadius * std::cos(rad), kLabelRadius * std::sin(rad), 0}, {90, 34});
        // Turns each label with its place on the disc, so its top faces outwards: Prize0 is
        // upright and Prize1 leans clockwise by one sector.
        l->setLocalEuler({0, 0, deg - 90});
        text(l, "text", {0, 0, 0}, {90, 34}, "", 24, kCream, true);
    }
    picture(node(panel, "Hub", centre, {70, 70}), ui::disc(70, kGold));
    piece(panel, "HubCoin", centre, P::Coin, {56, 56});
    // The centre is at 16 + 200 + 2 = 218, two units above the wheel's top edge at 216. Turned by
    // 45 degrees, the 34-unit square becomes a diamond whose lower tip reaches about 24 units
    // down, onto the disc.
    Node* pointer = node(panel, "Pointer", {0, centre.y + kWheel / 2 + 2, 0}, {34, 34});
    pointer->setLocalEuler({0, 0, 45});
    picture(pointer, ui::panel(34, 34, {kCream, kGold, 4, 2, Color::bytes(120, 70, 20)}));

    // Spin and WatchVideo share one position and size, so only one should be visible at a time.
    // FortuneWheelManager gets both nodes.
    eng::Button* spin =
        ui::button(panel, "Spin", {-110, -238, 0}, P::ButtonGreen, "wheel.spin", 24, {220, 60});
    eng::Button* watch = ui::button(panel, "WatchVideo", {-110, -238, 0}, P::ButtonGold,
                                    "wheel.watch", 22, {220, 60});
    ui::keyedText(panel, "WonCaption", {110, -224, 0}, {160, 24}, "wheel.won", 18, kSoft, false);
    Node* won = node(panel, "Won", {124, -252, 0}, {160, 36});
    piece(won, "Coin", {-60, 0, 0}, P::Coin, {30, 30});
    eng::Label* wonText = text(won, "text", {10, 0, 0}, {120, 36}, "0", 28, kGold, true);

    auto* w = root->add<FortuneWheelManager>();
    w->Spinner = window;
    w->spinnButton = &spin->node();
    w->watchVideo = &watch->node();
    w->Circle = circle;
    w->RewardedCoinText = wonText;
    onClick(open, keep, [w] {
        w->ShowWheel(true);
        w->OnClickSpinner();
    });
    onClick(close, keep, [w] { w->ShowWheel(false); });
    onClick(spin, keep, [w] { w->TurnWheel(); });
    onClick(watch, keep, [w] { w->WatchAd(); });
    // Hidden only after everything is wired, so the menu opens with just the top bar's button
    // showing.
    window->setActive(false);
}

}  // namespace rummy
