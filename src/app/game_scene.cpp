#include "app/game_scene.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "bots/bot.h"
#include "cards/board_manager.h"
#include "cards/card.h"
#include "cards/card_art.h"
#include "cards/card_drag.h"
#include "cards/card_group.h"
#include "cards/card_sprites.h"
#include "cards/dealer.h"
#include "cards/game_table.h"
#include "cards/match_rules.h"
#include "cards/score_board.h"
#include "cards/setup_scene.h"
#include "cards/user.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "progress/user_prefs.h"
#include "services/sound_manager.h"
#include "services/ui_shapes.h"

namespace rummy {
namespace {
using eng::Color;
using eng::Label;
using eng::Node;
using eng::Picture;
using eng::Vec2;
using eng::Vec3;
using ui::PanelStyle;

// --- layout of the 1280 x 720 table (y up) ---------------------------------------------------
constexpr float kPileY = 440;
constexpr Vec3 kStockPos{585, kPileY, 0};
constexpr Vec3 kWastePos{725, kPileY, 0};
constexpr Vec3 kJokerRest{525, kPileY, 0};  // sideways, under the stock
constexpr Vec3 kJokerFace{445, kPileY, 0};  // where it is first shown, upright
constexpr Vec3 kHandPos{640, 150, 0};
constexpr Vec3 kPlayerPos{78, 186, 0};
constexpr float kButtonRowY = 322;
// Spawn points: 0 left, 1 top, 2 right.
constexpr std::array<Vec3, 3> kSpawn{Vec3{92, 440, 0}, Vec3{640, 632, 0}, Vec3{1188, 440, 0}};

// --- colours -------------------------------------------------------------------------------
constexpr Color kGold = Color::bytes(246, 196, 72);
constexpr Color kPlateTop = Color::bytes(38, 44, 58, 235);
constexpr Color kPlateBottom = Color::bytes(18, 22, 32, 235);
constexpr Color kCream = Color::bytes(255, 244, 220);

// --- small builders ------------------------------------------------------------------------
Node* node(Node* parent, const std::string& name, Vec3 pos, Vec2 size = {0, 0}) {
    Node* n = parent->addChild(name);
    n->setLocalPosition(pos);
    if (size.x > 0) n->setSize(size);
    return n;
}

Picture* picture(Node* n, eng::SpritePtr sprite, Color c = Color::white(), bool hits = false) {
    auto* p = n->add<Picture>();
    p->sprite = std::move(sprite);
    p->color = c;
    p->raycastTarget = hits;
    return p;
}

Label* text(Node* parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& s,
            int px, Color c = Color::white(), bool bold = false,
            eng::Align align = eng::Align::Center) {
    Node* n = node(parent, name, pos, size);
    auto* l = n->add<Label>();
    l->setText(s);
    l->setFontSize(px);
    l->color = c;
    l->align = align;
    if (bold) l->setStyle(eng::FontStyle::Bold);
    return l;
}

PanelStyle plate(float radius = 12) {
    PanelStyle st;
    st.top = kPlateTop;
    st.bottom = kPlateBottom;
    st.radius = radius;
    st.border = 1.5f;
    st.borderColor = Color::bytes(255, 255, 255, 60);
    return st;
}

PanelStyle buttonStyle(Color top, Color bottom) {
    PanelStyle st;
    st.top = top;
    st.bottom = bottom;
    st.radius = 14;
    st.border = 2;
    st.borderColor = Color::bytes(255, 255, 255, 150);
    return st;
}

Node* panelNode(Node* parent, const std::string& name, Vec3 pos, int w, int h, const PanelStyle& st,
                bool hits = false) {
    Node* n = node(parent, name, pos, {static_cast<float>(w), static_cast<float>(h)});
    picture(n, ui::panel(w, h, st), Color::white(), hits);
    return n;
}

eng::Button* button(Node* parent, const std::string& name, Vec3 pos, int w, int h,
                    const std::string& caption, const PanelStyle& st, int px = 22) {
    Node* n = panelNode(parent, name, pos, w, h, st, true);
    auto* b = n->add<eng::Button>();
    text(n, "Text", {0, 0, 0}, {static_cast<float>(w), static_cast<float>(h)}, caption, px,
         Color::white(), true);
    return b;
}

eng::SpritePtr fileSprite(const std::string& path, int w, int h) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return nullptr;
    return eng::Sprite::fromFile(path, path, w, h);
}

// --- the opponents' seats --------------------------------------------------------------------

// The face-down hand of an opponent, fanned beside its avatar: one back per card it holds.
class SeatFan : public eng::Behaviour {
  public:
    SeatFan(Bot* bot, float sideways) : bot_(bot), sideways_(sideways) {}

  protected:
    void awake() override {
        for (int i = 0; i < kMax; ++i) {
            Node* c = node().addChild("back");
            c->setSize({40, 56});
            backs_[i] = picture(c, nullptr);
            c->setActive(false);
        }
        Node* badge = node().addChild("count");
        badge->setLocalPosition({0, -40, 0});
        badge->setSize({34, 22});
        picture(badge, ui::panel(34, 22, plate(11)));
        count_ = text(badge, "Text", {0, 0, 0}, {34, 22}, "0", 15, Color::white(), true);
    }
    void update() override {
        if (!bot_) return;
        int n = static_cast<int>(bot_->cardsObj.size());
        if (n > kMax) n = kMax;
        if (n == shown_) return;
        shown_ = n;
        const eng::SpritePtr back =
            CardModel::instance ? CardModel::instance->getCardBack() : nullptr;
        // A fan about a point below the cards; the spread widens with the count.
        const float spread = 4.5f;
        for (int i = 0; i < kMax; ++i) {
            Node& c = backs_[i]->node();
            c.setActive(i < n);
            if (i >= n) continue;
            backs_[i]->sprite = back;
            const float a = (i - (n - 1) / 2.f) * spread;
            const float rad = a * 3.14159265f / 180.f;
            constexpr float r = 70;
            c.setLocalPosition({std::sin(rad) * r + sideways_, std::cos(rad) * r - r, 0});
            c.setLocalEuler({0, 0, -a});
        }
        count_->setText(std::to_string(bot_->cardsObj.size()));
    }

  private:
    static constexpr int kMax = 14;
    Bot* bot_;
    float sideways_;
    std::array<Picture*, kMax> backs_{};
    Label* count_ = nullptr;
    int shown_ = -1;
};

// Dresses the parts a Bot makes for itself into a seat: avatar in a ring, a name plate, the
// turn glow, the fanned backs, and the real hand holder kept out of sight until the score board.
Bot* makeBotSeat(BotTable& table, Node& spawn, int seat, int spawnIndex) {
    Node* s = spawn.addChild("Seat" + std::to_string(seat));
    Bot* bot = s->add<Bot>(table, seat);

    bot->turnStatus->setSize({120, 120});
    picture(bot->turnStatus, ui::glow(120, 22, kGold));
    bot->turnStatus->setSiblingIndex(0);

    Node* frame = node(s, "Frame", {0, 8, 0}, {84, 84});
    picture(frame, ui::disc(84, Color::bytes(250, 250, 250)));
    Node* avatar = &bot->playerImage->node();
    avatar->setParent(frame);
    avatar->setLocalPosition({0, 0, 0});
    avatar->setSize({76, 76});
    bot->playerImage->raycastTarget = false;

    Node* namePlate = panelNode(s, "NamePlate", {0, -44, 0}, 128, 28, plate(14));
    Node* name = &bot->playerNameText->node();
    name->setParent(namePlate);
    name->setLocalPosition({0, 0, 0});
    name->setSize({124, 28});
    bot->playerNameText->setFontSize(17);
    bot->playerNameText->setStyle(eng::FontStyle::Bold);
    bot->playerNameText->color = kCream;

    // The fan leans towards the middle of the table.
    const float fanX = spawnIndex == 0 ? 112.f : spawnIndex == 2 ? -112.f : 150.f;
    Node* fan = node(s, "Fan", {fanX, 16, 0});
    fan->add<SeatFan>(bot, 0.f);

    // The real cards: where the dealt and drawn cards fly, unseen until the score board.
    bot->handCard->setLocalPosition({fanX, 10, 0});
    bot->handCard->setLocalScale(0.45f);
    auto* fade = bot->handCard->add<eng::CanvasGroup>();
    fade->alpha = 0;
    fade->blocksRaycasts = false;
    bot->handCard->get<eng::HorizontalLayout>()->spacing = 5;

    s->add<BotSeat>(bot);
    return bot;
}

// --- panels --------------------------------------------------------------------------------

Node* makeDeclareBanner(Node& parent) {
    PanelStyle st = buttonStyle(Color::bytes(255, 214, 102), Color::bytes(214, 140, 30));
    st.radius = 20;
    st.border = 3;
    st.borderColor = Color::bytes(255, 250, 230);
    Node* b = panelNode(&parent, "DeclareBanner", {0, 0, 0}, 380, 92, st);
    text(b, "Text", {0, 4, 0}, {380, 70}, "DECLARED!", 44, Color::bytes(90, 40, 10), true);
    return b;
}

ScoreItem* makeScoreRow(Node& content) {
    const int index = static_cast<int>(content.childCount());
    Node* row = node(&content, "Row" + std::to_string(index + 1), {0, 0, 0}, {1000, 108});
    PanelStyle st;
    st.top = Color::bytes(255, 255, 255, 26);
    st.bottom = Color::bytes(255, 255, 255, 14);
    st.radius = 14;
    picture(row, ui::panel(1000, 108, st));
    auto* item = row->add<ScoreItem>();

    item->outerRing = node(row, "outerRing", {-448, 6, 0}, {86, 86});
    picture(item->outerRing, ui::glow(86, 14, kGold));
    item->outerRing->setActive(false);
    Node* frame = node(row, "Frame", {-448, 6, 0}, {70, 70});
    picture(frame, ui::disc(70, Color::white()));
    Node* pic = node(frame, "userPic", {0, 0, 0}, {64, 64});
    item->userPic = picture(pic, nullptr);
    item->userName = text(row, "userName", {-448, -42, 0}, {140, 22}, "", 16, kCream, true);
    item->cards = node(row, "cards", {-40, 8, 0});
    item->points = text(row, "points", {330, 0, 0}, {120, 40}, "", 30, Color::white(), true);
    item->chips = text(row, "chips", {445, 0, 0}, {130, 40}, "", 28, kGold, true);
    return item;
}

void makeScoreBoard(Node* game, ScoreBoard* board) {
    Node* root = node(game, "ScoreBoard", {0, 0, 0});
    Node* dim = node(root, "Dim", {640, 360, 0}, {1280, 720});
    picture(dim, nullptr, Color::bytes(0, 0, 0, 170), true);  // the table below takes no taps
    PanelStyle st;
    st.top = Color::bytes(34, 56, 86, 250);
    st.bottom = Color::bytes(14, 24, 42, 250);
    st.radius = 26;
    st.border = 3;
    st.borderColor = kGold;
    Node* panel = panelNode(root, "Panel", {640, 360, 0}, 1080, 660, st);
    text(panel, "Title", {0, 292, 0}, {600, 50}, "Round Result", 36, kGold, true);
    const Color head = Color::bytes(200, 210, 230);
    text(panel, "HeadPlayer", {-448, 250, 0}, {160, 26}, "Player", 18, head, true);
    text(panel, "HeadHand", {-40, 250, 0}, {200, 26}, "Hand", 18, head, true);
    text(panel, "HeadPoints", {330, 250, 0}, {120, 26}, "Points", 18, head, true);
    text(panel, "HeadChips", {445, 250, 0}, {130, 26}, "Chips", 18, head, true);
    board->content = node(panel, "Content", {0, 10, 0}, {1000, 452});
    board->rowTemplate = makeScoreRow;

    Node* next = &button(panel, "NextRound", {330, -288, 0}, 240, 58, "Next Game",
                         buttonStyle(Color::bytes(90, 200, 90), Color::bytes(30, 130, 50)), 26)
                      ->node();
    board->nextRound = next;
    Node* purse = node(panel, "Purse", {-300, -288, 0}, {420, 40});
    auto* purseText = purse->add<Label>();
    purseText->setFontSize(24);
    purseText->color = kCream;
    purseText->setStyle(eng::FontStyle::Bold);

    // The winner display: the player's avatar under a ribbon, shown two seconds after a win.
    Node* win = node(root, "Winner", {640, 676, 0});
    PanelStyle ribbon = buttonStyle(Color::bytes(255, 214, 102), Color::bytes(214, 140, 30));
    ribbon.radius = 22;
    panelNode(win, "Ribbon", {0, 0, 0}, 420, 64, ribbon);
    Node* wp = node(win, "Avatar", {-170, 0, 0}, {74, 74});
    picture(wp, ui::disc(74, Color::white()));
    Node* wpic = node(wp, "winnerPlayerImage", {0, 0, 0}, {68, 68});
    picture(wpic, nullptr);
    text(win, "Text", {30, 2, 0}, {320, 56}, "YOU WON!", 38, Color::bytes(90, 40, 10), true);
    board->userWinnerAnimation = win;
    board->scoreBoard = root;
    // Hidden from the first frame (the board hides them again when it starts).
    win->setActive(false);
    next->setActive(false);
    root->setActive(false);
}

// Shows the purse on the score board once it has been settled.
class PurseLine : public eng::Behaviour {
  public:
    PurseLine(Label* l, Node* board) : label_(l), board_(board) {}

  protected:
    void update() override {
        if (!board_ || !board_->activeSelf() || done_) return;
        done_ = true;
        const long long change = ScoreBoard::instance ? ScoreBoard::instance->purseChange() : 0;
        std::string s = "Coins " + GetStringFromCoin(UserPrefs::Coins);
        if (change > 0) s += "  (+" + std::to_string(change) + ")";
        if (change < 0) s += "  (" + std::to_string(change) + ")";
        label_->setText(s);
    }

  private:
    Label* label_;
    Node* board_;
    bool done_ = false;
};

Node* makePopup(Node* game, const std::string& name, const std::string& title,
                const std::string& message, const std::string& okText) {
    Node* root = node(game, name, {0, 0, 0});
    Node* dim = node(root, "Dim", {640, 360, 0}, {1280, 720});
    picture(dim, nullptr, Color::bytes(0, 0, 0, 150), true);
    PanelStyle st = plate(22);
    st.border = 3;
    st.borderColor = kGold;
    Node* panel = panelNode(root, "Panel", {640, 380, 0}, 560, 260, st);
    text(panel, "Title", {0, 88, 0}, {500, 40}, title, 30, kGold, true);
    Label* msg = text(panel, "Message", {0, 14, 0}, {500, 90}, message, 21, kCream);
    msg->wrap = true;
    eng::Button* ok = button(panel, "OK", {0, -86, 0}, 180, 52, okText,
                             buttonStyle(Color::bytes(80, 150, 240), Color::bytes(30, 80, 180)));
    struct Closer : eng::Behaviour {
        eng::Subscription sub;
    };
    auto* closer = root->add<Closer>();
    closer->sub = ok->onClick.subscribe([root] { root->setActive(false); });
    root->setActive(false);
    return root;
}

// Keeps Stake, coins and the like readable over any table: a plate with a caption and a value.
Label* infoPlate(Node* parent, const std::string& name, Vec3 pos, const std::string& caption,
                 int w = 150) {
    Node* p = panelNode(parent, name, pos, w, 50, plate(12));
    text(p, "Caption", {0, 12, 0}, {static_cast<float>(w), 18}, caption, 13,
         Color::bytes(190, 200, 215), true);
    return text(p, "Value", {0, -8, 0}, {static_cast<float>(w), 26}, "", 21, kGold, true);
}

}  // namespace

void buildGameScene(Node& root) {
    // The profile manager of the menu writes the first-launch purse and name; with no menu
    // yet, a first start at the table does it.
    UserPrefs::WriteFirstLaunchValues("Guest");
    Node* game = root.addChild("Game");

    // --- background and the table with its piles (the dealer's own layout, moved into place)
    Node* bg = node(game, "Background", {640, 360, 0}, {1280, 720});
    picture(bg, fileSprite(cardBackgroundPath(UserPrefs::Background), 1280, 720),
            Color::bytes(255, 255, 255));
    if (!bg->get<Picture>()->sprite) bg->get<Picture>()->color = Color::bytes(16, 40, 36);

    DealerTable t = buildDealerTable(*game);
    Node* managers = game->find("Managers");
    Node* table = t.root;
    if (Node* felt = table->find("tablePicture"))
        if (auto sprite = fileSprite(cardTablePath(UserPrefs::Tabel), 1280, 720))
            felt->get<Picture>()->sprite = sprite;
    Node* stock = t.stock->stock;
    stock->setLocalPosition(kStockPos);
    if (Node* counter = stock->find("cardsCounter")) {
        counter->setLocalPosition({0, -48, 0});
        counter->setSize({46, 26});
        counter->get<Picture>()->sprite = ui::panel(46, 26, plate(13));
        counter->get<Picture>()->color = Color::white();
        counter->get<Label>()->setFontSize(18);
    }
    t.dealer->jokerTrans->setLocalPosition(kJokerRest);
    t.dealer->joker->node().setLocalPosition(kJokerFace);
    Node* pile = t.waste->wastePileTransform;
    pile->setLocalPosition(kWastePos);
    {
        PanelStyle outline;
        outline.top = Color::bytes(255, 255, 255, 26);
        outline.bottom = Color::bytes(255, 255, 255, 26);
        outline.radius = 10;
        outline.border = 2;
        outline.borderColor = Color::bytes(255, 255, 255, 110);
        pile->setSize({102, 138});
        pile->get<Picture>()->sprite = ui::panel(102, 138, outline);
        pile->get<Picture>()->color = Color::white();
        pile->get<Picture>()->raycastTarget = false;
    }
    text(table, "StockCaption", kStockPos + Vec3{0, 84, 0}, {120, 24}, "STOCK", 15,
         Color::bytes(230, 240, 230, 200), true);
    text(table, "WasteCaption", kWastePos + Vec3{0, 84, 0}, {120, 24}, "DISCARDS", 15,
         Color::bytes(230, 240, 230, 200), true);
    text(table, "JokerCaption", kJokerFace + Vec3{0, 84, 0}, {120, 24}, "JOKER", 15,
         Color::bytes(230, 240, 230, 200), true);

    // --- the managers of the match
    auto* board = managers->addChild("BoardManager")->add<BoardManager>();
    auto* gameTable = managers->addChild("GameTable")->add<GameTable>();
    auto* names = managers->addChild("RandomPlayerManager")->add<RandomPlayerManager>();
    names->avatarCount = ui::avatarCount();

    // --- the opponents' seats
    Node* seats = game->addChild("Seats");
    auto* setup = managers->addChild("SetupScene")->add<SetupScene>();
    for (int i = 0; i < 3; ++i)
        setup->spawnPoints[i] = node(seats, "Spawn" + std::to_string(i), kSpawn[i]);
    setup->botTemplate = [gameTable](Node& spawn, int seat) {
        int index = 0;
        for (int i = 0; i < 3; ++i)
            if (SetupScene::instance && SetupScene::instance->spawnPoints[i] == &spawn) index = i;
        return makeBotSeat(*gameTable, spawn, seat, index);
    };

    // --- stake, sound and the rules button
    Node* hud = game->addChild("HUD");
    board->betPointsText = infoPlate(hud, "Stake", {88, 688, 0}, "POINT VALUE", 150);
    Node* sound = node(hud, "Sound", {1238, 688, 0}, {50, 50});
    picture(sound, ui::disc(50, Color::bytes(30, 36, 50, 230)), Color::white(), true);
    Node* soundIcon = node(sound, "Icon", {0, 0, 0}, {30, 30});
    picture(soundIcon, ui::icon(ui::Icon::SoundOn, 30));
    if (SoundManager* sm = SoundManager::instance) {
        sm->volumeSprite = {ui::icon(ui::Icon::SoundOff, 30), ui::icon(ui::Icon::SoundOn, 30)};
        sm->volumeImage = soundIcon;
        sm->showIcon();
        struct Keep : eng::Behaviour {
            eng::Subscription sub;
        };
        sound->add<Keep>()->sub = sound->add<eng::Button>()->onClick.subscribe([] {
            if (SoundManager::instance) SoundManager::instance->changeStatus();
        });
    }
    Node* info = node(hud, "Info", {1180, 688, 0}, {50, 50});
    picture(info, ui::disc(50, Color::bytes(30, 36, 50, 230)), Color::white(), true);
    picture(node(info, "Icon", {0, 0, 0}, {30, 30}), ui::icon(ui::Icon::Info, 30));
    auto* infoButton = info->add<eng::Button>();

    // --- the discard area: over the waste pile, so a card let go there lands on it
    Node* discard = node(game, "DiscardArea", kWastePos, {150, 186});
    picture(discard, nullptr, Color::clear(), true);
    discard->add<DropZone>();
    board->discardTransform = discard;

    // --- the player's hand: groups side by side; a dragged card rides above them
    Node* handCards = node(game, "HandCards", {0, 0, 0});
    Node* handCard = node(handCards, "handCard", kHandPos, {1000, Card::kHeight});
    handCard->add<eng::HorizontalLayout>()->spacing = groupSpacing(0);

    // --- the player's corner
    Node* playerNode = node(game, "Player", kPlayerPos);
    auto* user = playerNode->add<User>();
    user->handCard = handCard;
    user->dragLayer = handCards;
    Node* turn = node(playerNode, "TurnStatus", {0, 0, 0}, {128, 128});
    picture(turn, ui::glow(128, 24, kGold));
    text(turn, "Text", {0, 84, 0}, {160, 26}, "YOUR TURN", 18, kGold, true);
    user->turnStatus = turn;
    Node* frame = node(playerNode, "Frame", {0, 0, 0}, {92, 92});
    picture(frame, ui::disc(92, Color::white()));
    user->playerImage = picture(node(frame, "Avatar", {0, 0, 0}, {84, 84}), nullptr);
    Node* namePlate = panelNode(playerNode, "NamePlate", {0, -62, 0}, 140, 30, plate(15));
    user->userName = text(namePlate, "Name", {0, 0, 0}, {136, 30}, "", 18, kCream, true);
    panelNode(playerNode, "CoinsPlate", {0, -96, 0}, 140, 30, plate(15));
    board->userCoinsText = text(playerNode, "Coins", {0, -96, 0}, {136, 30}, "", 18, kGold, true);

    Node* pts = panelNode(playerNode, "Points", {1112, 22, 0}, 150, 60, plate(14));
    text(pts, "Caption", {0, 15, 0}, {150, 20}, "YOUR POINTS", 13, Color::bytes(190, 200, 215),
         true);
    user->pointsText = text(pts, "Value", {0, -9, 0}, {150, 34}, "80", 28, Color::white(), true);
    auto indicator = [&](const char* name, float y, const char* caption) {
        Node* row = node(playerNode, name, {1060, y, 0}, {26, 26});
        Picture* p = picture(row, ui::disc(26, Color::white()));
        picture(node(row, "Check", {0, 0, 0}, {20, 20}), ui::icon(ui::Icon::Check, 20),
                Color::bytes(20, 40, 20));
        text(row, "Caption", {74, 0, 0}, {120, 24}, caption, 15, kCream, true, eng::Align::Left);
        return p;
    };
    user->pureRunCheckbox = indicator("PureSeq", -34, "Pure sequence");
    user->seconRunCheckbox = indicator("SecondSeq", -66, "2nd sequence");

    // --- the player's buttons, each shown only while it can be pressed
    Node* buttons = game->addChild("Buttons");
    PanelStyle drawStyle;
    drawStyle.top = Color::bytes(255, 230, 140, 60);
    drawStyle.bottom = Color::bytes(255, 200, 60, 60);
    drawStyle.radius = 10;
    drawStyle.border = 4;
    drawStyle.borderColor = kGold;
    user->newCardButton = button(buttons, "DrawStock", kStockPos, 104, 140, "", drawStyle);
    text(&user->newCardButton->node(), "Tag", {0, -92, 0}, {110, 26}, "TAP TO DRAW", 14, kGold,
         true);
    user->faceupCardButton = button(buttons, "DrawWaste", kWastePos, 104, 140, "", drawStyle);
    text(&user->faceupCardButton->node(), "Tag", {0, -92, 0}, {110, 26}, "TAP TO PICK", 14, kGold,
         true);
    user->GroupCardButton =
        button(buttons, "Group", {470, kButtonRowY, 0}, 150, 46, "GROUP",
               buttonStyle(Color::bytes(90, 160, 250), Color::bytes(30, 90, 200)));
    user->discardCardButton =
        button(buttons, "Discard", {640, kButtonRowY, 0}, 150, 46, "DISCARD",
               buttonStyle(Color::bytes(255, 150, 80), Color::bytes(210, 70, 30)));
    user->declareButton =
        button(buttons, "Declare", {810, kButtonRowY, 0}, 150, 46, "DECLARE",
               buttonStyle(Color::bytes(110, 220, 110), Color::bytes(30, 150, 60)));
    user->meldInfoButton = infoButton;

    // Flying cards go over everything but the panels.
    t.dealer->cardLayer = game->addChild("Flights");

    // --- the meld rules, three seconds at a press of the info button
    {
        PanelStyle st = plate(22);
        st.border = 3;
        st.borderColor = kGold;
        Node* meld = panelNode(game, "MeldInfo", {640, 420, 0}, 640, 300, st);
        text(meld, "Title", {0, 115, 0}, {600, 40}, "How to declare", 28, kGold, true);
        Label* body = text(meld, "Text", {0, -10, 0}, {580, 200},
                           "Arrange all 13 cards in sequences and sets. You need at least two "
                           "sequences, one of them pure (no joker). A set is three or four cards "
                           "of one rank in different suits. Jokers stand in for any card. Draw a "
                           "card, discard one, and declare when your hand is complete.",
                           19, kCream);
        body->wrap = true;
        user->meldInfoPanel = meld;
        meld->setActive(false);
    }

    board->warningPopup = makePopup(
        game, "WarningPopup", "Not enough coins",
        "You need " + std::to_string(BoardManager::betPoints * BoardManager::kRestartFactor) +
            " coins to play another game at this table.",
        "OK");
    board->rateUsPopup = makePopup(game, "RateUsPopup", "Enjoying the game?",
                                   "Tell others what you think: rate us on the store.", "Later");

    // --- the score board
    auto* scores = managers->addChild("ScoreBoard")->add<ScoreBoard>();
    makeScoreBoard(game, scores);
    user->winnerPlayerImage =
        scores->userWinnerAnimation->find("Avatar/winnerPlayerImage")->get<Picture>();
    if (Node* purse = scores->scoreBoard->find("Panel/Purse"))
        purse->add<PurseLine>(purse->get<Label>(), scores->scoreBoard);

    // --- the banner and the screen root it flies to
    board->declareBannerTemplate = makeDeclareBanner;
    Node* canvas = node(game, "Canvas", {640, 360, 0});
    board->canvas = canvas;
    gameTable->canvasNode = canvas;

    // The human sits last; SetupScene puts the opponents in front (it starts after the
    // RandomPlayerManager, which was made first).
    board->Players = {playerNode};

    if (Autopilot::enabled) managers->addChild("Autopilot")->add<Autopilot>();
}

}  // namespace rummy
