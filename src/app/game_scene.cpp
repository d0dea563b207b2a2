#include "app/game_scene.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "app/ad_screen.h"
#include "app/autopilot.h"
#include "app/game_recorder.h"
#include "app/game_settings_panel.h"
#include "app/game_table.h"
#include "app/guided_game.h"
#include "app/table_comfort.h"
#include "app/help_panels.h"
#include "app/pile_history.h"
#include "app/replay.h"
#include "app/shell.h"
#include "app/table_setup.h"
#include "app/variant_table.h"
#include "art/card_art.h"
#include "art/card_sprites.h"
#include "art/table_sprites.h"
#include "art/ui_shapes.h"
#include "bots/bot.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "progress/media_selector.h"
#include "progress/menu_behavior.h"
#include "progress/menu_ports.h"
#include "rules/match_rules.h"
#include "rules/notation.h"
#include "services/localization_manager.h"
#include "services/scene_controller.h"
#include "services/sound_manager.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/card_drag.h"
#include "table/card_group.h"
#include "table/dealer.h"
#include "table/hand_row.h"
#include "table/opponent.h"
#include "table/score_board.h"
#include "table/setup_scene.h"
#include "table/table_keys.h"
#include "table/user.h"
#include "ui/coin_text.h"
#include "ui/kit.h"

namespace rummy {
namespace {
using eng::Color;
using eng::Label;
using eng::Node;
using eng::Picture;
using eng::Vec2;
using eng::Vec3;
using P = UiPiece;

// --- layout of the 1280 x 720 table (y up) ---------------------------------------------------
constexpr float kPileY = 436;
constexpr Vec3 kStockPos{590, kPileY, 0};
constexpr Vec3 kWastePos{730, kPileY, 0};
// The turned joker comes to rest upright, half under the stock with its index and badge in
// view (a quarter turn would cost the software renderer as much as five upright cards).
constexpr Vec3 kJokerRest{536, kPileY + 6, 0};
constexpr Vec3 kJokerFace{450, kPileY, 0};  // where it is first shown
constexpr Vec3 kHandPos{630, 150, 0};
constexpr Vec3 kPlayerPos{80, 214, 0};
constexpr float kButtonsX = 1186;
// Spawn points: 0 left, 1 top, 2 right.
constexpr std::array<Vec3, 3> kSpawn{Vec3{96, 452, 0}, Vec3{640, 646, 0}, Vec3{1184, 452, 0}};
constexpr float kSeatAvatar = 84;
constexpr float kPlayerAvatar = 96;

// The widgets come from the kit; the table's icon buttons are its art a little smaller.
using ui::button;
using ui::fileSprite;
using ui::infoPlate;
using ui::kCream;
using ui::Keep;
using ui::keyedText;
using ui::kGold;
using ui::kSoft;
using ui::node;
using ui::picture;
using ui::piece;
using ui::Popup;
using ui::Room;
using ui::text;

eng::Button* iconButton(Node* parent, const std::string& name, Vec3 pos, P look) {
    return ui::iconButton(parent, name, pos, look, uiLogicalSize(look) * 0.85f);
}

// --- the opponents' seats --------------------------------------------------------------------

// An opponent's face-down hand fanned beside its avatar, one back per card it holds, and the
// second line of its plate: the cards it holds, its points once it has shown them.
class SeatFan : public eng::Behaviour {
  public:
    SeatFan(Bot* bot, Label* status) : bot_(bot), status_(status) {}

  protected:
    void awake() override {
        for (int i = 0; i < kMax; ++i) {
            Node* c = node().addChild("back");
            c->setSize({40, 56});
            backs_[i] = picture(c, nullptr);
            c->setActive(false);
        }
    }
    void update() override {
        if (!bot_) return;
        const int held = static_cast<int>(bot_->cardsObj.size());
        // The line is made again only when what it says changes (this runs every frame).
        const int said = bot_->declared ? bot_->points : held;
        if (status_ && (said != said_ || bot_->declared != saidPoints_)) {
            said_ = said;
            saidPoints_ = bot_->declared;
            const std::string n = std::to_string(said);
            status_->setText(LocalizationManager::Format(
                bot_->declared ? "table.seat_points" : "table.seat_cards", {n}));
        }
        const int n = std::min(held, kMax);
        if (n == shown_) return;
        shown_ = n;
        const eng::SpritePtr back =
            CardModel::instance ? CardModel::instance->getCardBack() : nullptr;
        // Overlapped along a shallow arc, upright: turned quads cost the software renderer
        // several times an upright one, and there are up to 42 of these on the table.
        constexpr float kStep = 6, kRise = 8;
        for (int i = 0; i < kMax; ++i) {
            Node& c = backs_[i]->node();
            c.setActive(i < n);
            if (i >= n) continue;
            backs_[i]->sprite = back;
            const float u = n > 1 ? (2.f * i / (n - 1) - 1) : 0;  // -1 .. 1
            c.setLocalPosition({(i - (n - 1) / 2.f) * kStep, kRise * (1 - u * u), 0});
        }
    }

  private:
    static constexpr int kMax = 8;  // the plate tells the exact count
    Bot* bot_;
    Label* status_;
    std::array<Picture*, kMax> backs_{};
    int shown_ = -1;
    int said_ = -1;
    bool saidPoints_ = false;
};

// Dresses the parts a Bot makes for itself into a seat: avatar, turn marker, name plate, the
// fanned backs, and the real hand holder kept out of sight until the score board.
Bot* makeBotSeat(BotTable& table, Node& spawn, int seat, int spawnIndex) {
    Node* s = spawn.addChild("Seat" + std::to_string(seat));
    Bot* bot = s->add<Bot>(table, seat);
    constexpr float kMarker = kSeatAvatar * kTurnMarkerSize / kAvatarSize;

    Node* turn = bot->turnStatus;
    turn->setLocalPosition({0, 10, 0});
    turn->setSize({kMarker, kMarker});
    picture(turn, uiSprite(P::TurnMarker));
    turn->setSiblingIndex(0);

    Node* avatar = &bot->playerImage->node();
    avatar->setLocalPosition({0, 10, 0});
    avatar->setSize({kSeatAvatar, kSeatAvatar});
    bot->playerImage->raycastTarget = false;

    Node* plate = piece(s, "NamePlate", {0, -50, 0}, P::SeatPlate);
    Node* name = &bot->playerNameText->node();
    name->setParent(plate);
    name->setLocalPosition({0, 9, 0});
    name->setSize({140, 24});
    bot->playerNameText->setFontSize(18);
    bot->playerNameText->setStyle(eng::FontStyle::Bold);
    bot->playerNameText->color = kCream;
    Label* status = text(plate, "Status", {0, -12, 0}, {140, 20}, "", 14, kGold, true);

    // The fan leans towards the middle of the table.
    const float fanX = spawnIndex == 0 ? 118.f : spawnIndex == 2 ? -118.f : 150.f;
    Node* fan = node(s, "Fan", {fanX, 18, 0});
    fan->add<SeatFan>(bot, status);

    // The real cards: where the dealt and drawn cards fly, unseen until the score board.
    bot->handCard->setLocalPosition({fanX, 10, 0});
    bot->handCard->setLocalScale(0.45f);
    auto* fade = bot->handCard->add<eng::CanvasGroup>();
    fade->alpha = 0;
    fade->blocksRaycasts = false;
    bot->handCard->get<eng::HorizontalLayout>()->setSpacing(5);

    s->add<BotSeat>(bot);
    return bot;
}

// --- what the player is asked to do ----------------------------------------------------------

class TurnHint : public eng::Behaviour {
  public:
    TurnHint(Label* label, Node* plate) : label_(label), plate_(plate) {}

  protected:
    void update() override {
        const User* u = User::instance;
        const BoardManager* b = BoardManager::instance;
        // Asked every frame: the line is written only when it changes.
        const char* key = nullptr;
        std::string name;
        if (u && b && !u->declared) {
            if (b->isDecalred && b->winner != u->playerID) {
                const Opponent* o = b->opponent(b->winner);
                key = o ? "hint.declare_now" : nullptr;
                if (o) name = o->name();
            } else if (u->canDrawCard) {
                key = u->hintAdvice().empty() ? "hint.draw" : kAdvice;
            } else if (u->canDiscardCard && !u->busy()) {
                // A finished hand is declared, not discarded from.
                key = u->declareButton && u->declareButton->node().activeSelf()
                          ? "hint.declare_ready"
                      : !u->hintAdvice().empty() ? kAdvice
                                                 : discardHint(*u);
            } else if (b->currentTurn != 0 && b->currentTurn != u->playerID) {
                if (const Opponent* o = b->opponent(b->currentTurn)) {
                    key = kTheirTurn;
                    name = o->name();
                }
            }
        }
        // The hint's advice is its own text, already in the player's language.
        if (key == kAdvice) name = u->hintAdvice();
        if (key != key_ || name != name_ || !said_) {
            key_ = key;
            name_ = name;
            said_ = true;
            label_->setText(!key             ? std::string()
                            : key == kAdvice ? name
                            : !name.empty()  ? LocalizationManager::Format(key, {name})
                                             : LocalizationManager::Text(key));
        }
        plate_->setActive(key != nullptr);
    }

  private:
    static constexpr const char* kTheirTurn = "hint.their_turn";
    static constexpr const char* kAdvice = "(advice)";
    // After the draw: what stands between the player and the discard button.
    static const char* discardHint(const User& u) {
        const size_t n = u.selectedCards.size();
        if (n == 1) return "hint.discard_one";
        if (n == 0) return "hint.discard";
        // Several selected: the player may be grouping them, or have tapped a second card to
        // throw while the drawn one was still up. Both ways out are named.
        return "hint.group_or_one";
    }

    Label* label_;
    Node* plate_;
    const char* key_ = nullptr;
    std::string name_;
    bool said_ = false;
};

// The two sequence indicators: the hand tints the glyph green or yellow; the check shows on green.
class IndicatorView : public eng::Behaviour {
  public:
    IndicatorView(Picture* glyph, Node* check) : glyph_(glyph), check_(check) {}

  protected:
    void update() override {
        check_->setActive(glyph_->color.g > 0.99f && glyph_->color.r < 0.01f);
    }

  private:
    Picture* glyph_;
    Node* check_;
};

// Shows its object exactly while another one is hidden (the board's title gives way to the
// winner's ribbon).
class ShownUnless : public eng::Behaviour {
  public:
    ShownUnless(Node* target, Node* other) : target_(target), other_(other) {}

  protected:
    void update() override { target_->setActive(!other_->activeSelf()); }

  private:
    Node* target_;
    Node* other_;
};

// --- banners, the score board and the popups -------------------------------------------------

// The face of the ribbon (DeclaredBannerBlank at its own size): the room for words between
// the seams, inside the folds.
struct RibbonFace {
    Vec3 pos;
    Vec2 size;
};
constexpr RibbonFace kRibbonFace{{0, 2, 0}, {270, 40}};

Node* makeDeclareBanner(Node& parent) {
    // Only the first hand laid down is a declaration: every later one is a show, and the
    // player who shows has lost. An opponent's banner carries its name.
    const Bot* bot = parent.get<Bot>();
    const User* user = parent.get<User>();
    const int seat = bot ? bot->playerID : user ? user->playerID : 0;
    const bool declared = BoardManager::instance && BoardManager::instance->winner == seat;
    Node* b = piece(&parent, "DeclareBanner", {0, 0, 0}, P::DeclaredBannerBlank);
    // A show is no celebration: the ribbon goes grey.
    if (!declared) b->get<Picture>()->color = Color::bytes(150, 160, 170);
    // The words stay on the ribbon's face, between its stitched seams, clear of the folded
    // tails: a long name or a longer translation is drawn smaller.
    if (bot) {
        std::string name = bot->playerName;
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        text(b, "Text", kRibbonFace.pos, kRibbonFace.size,
             LocalizationManager::Format(declared ? "table.declared_by" : "table.shows_by", {name}),
             30, Color::white(), true)
            ->shrinkToFit = true;
    } else {
        keyedText(b, "Text", kRibbonFace.pos, kRibbonFace.size,
                  declared ? "table.you_declared" : "table.you_lost", 36, Color::white(), true,
                  Room::Fixed);
    }
    return b;
}

ScoreItem* makeScoreRow(Node& content) {
    const int index = static_cast<int>(content.childCount());
    Node* row = piece(&content, "Row" + std::to_string(index + 1), {0, 0, 0}, P::ScoreRow);
    auto* item = row->add<ScoreItem>();
    // The winner's row: its own background and a ring with a crown round the avatar.
    Node* ring = node(row, "outerRing", {0, 0, 0});
    piece(ring, "Background", {0, 0, 0}, P::ScoreRowWinner);
    constexpr float kAvatar = 70;
    piece(ring, "Ring", {-404, 4, 0}, P::WinnerRing, kAvatar / (kAvatarSize / 2.f));
    ring->setActive(false);
    item->outerRing = ring;
    item->userPic = picture(node(row, "userPic", {-404, 4, 0}, {kAvatar, kAvatar}), nullptr);
    item->userName =
        text(row, "userName", {-300, 4, 0}, {130, 26}, "", 18, kCream, true, eng::Align::Left);
    item->userName->shrinkToFit = true;
    item->cards = node(row, "cards", {-10, 6, 0});
    item->points = text(row, "points", {268, 2, 0}, {80, 40}, "", 28, Color::white(), true);
    // The chips end short of the row's edge, whatever their length.
    piece(row, "Coin", {318, 2, 0}, P::Coin, 0.6f);
    item->chips =
        text(row, "chips", {386, 2, 0}, {100, 40}, "", 24, kGold, true, eng::Align::Right);
    item->chips->shrinkToFit = true;  // a high stake's millions
    return item;
}

// Shows the purse on the score board once it has been settled.
// The stake and purse plates sit in the top-right corner, where the banner shows: while a
// banner covers them they step down under it, so the player can still read both.
class ClearOfBanner : public eng::Behaviour {
  public:
    explicit ClearOfBanner(std::vector<Node*> plates) {
        for (Node* p : plates) plates_.push_back({p, p->localPosition()});
    }

  protected:
    void update() override {
        const auto box = bannerBox();
        for (const auto& [plate, home] : plates_) {
            const float half = plate->size().y / 2, halfW = plate->size().x / 2;
            eng::Vec3 at = home;
            const bool covered = box && home.x + halfW > box->left && home.x - halfW < box->right &&
                                 home.y + half > box->bottom && home.y - half < box->top;
            if (covered) at.y = box->bottom - kGap - half;
            if (plate->localPosition().y != at.y) plate->setLocalPosition(at);
        }
    }

  private:
    static constexpr float kGap = 8;
    std::vector<std::pair<Node*, eng::Vec3>> plates_;
};

class PurseLine : public eng::Behaviour {
  public:
    PurseLine(Label* l, Label* note, Node* board) : label_(l), note_(note), board_(board) {}

  protected:
    void update() override {
        if (!board_ || !board_->activeSelf() || done_) return;
        done_ = true;
        const ScoreBoard* sb = ScoreBoard::instance;
        // A game played back whose log has no purse shows none.
        if (sb && sb->purseAfter() < 0) {
            label_->setText("");
            return;
        }
        const long long change = sb ? sb->purseChange() : 0;
        std::string s = GetStringFromCoin(sb ? sb->purseAfter() : UserPrefs::Coins.get());
        if (change > 0) s += "   (+" + std::to_string(change) + ")";
        if (change < 0) s += "   (" + std::to_string(change) + ")";
        label_->setText(s);
        // The purse never goes below 0: a loss it could not cover took all it held.
        const User* u = User::instance;
        const int seat = u ? u->playerID : 0;
        const long long lost = sb && seat >= 1 && seat <= static_cast<int>(sb->chips.size())
                                   ? -sb->chips[seat - 1]
                                   : 0;
        if (sb && sb->lossCapped())
            note_->setText(LocalizationManager::Format(
                "score.loss_capped", {std::to_string(lost), std::to_string(-change)}));
    }

  private:
    Label* label_;
    Label* note_;
    Node* board_;
    bool done_ = false;
};

void makeScoreBoard(Node* game, ScoreBoard* board, Picture** winnerImage) {
    Node* root = node(game, "ScoreBoard", {0, 0, 0});
    picture(node(root, "Dim", {640, 360, 0}, {1280, 720}), nullptr, Color::bytes(0, 0, 0, 170),
            true);  // the table below takes no taps
    Node* panel = piece(root, "Panel", {640, 356, 0}, P::ScoreBoardPanel);
    Label* title = keyedText(panel, "Title", {0, 262, 0}, {600, 50}, "score.title", 34, kCream,
                             true, Room::Grows);
    keyedText(panel, "HeadPlayer", {-350, 206, 0}, {200, 24}, "score.player", 16, kSoft, true,
              Room::Grows);
    keyedText(panel, "HeadHand", {-10, 206, 0}, {200, 24}, "score.hand", 16, kSoft, true,
              Room::Grows);
    keyedText(panel, "HeadPoints", {290, 206, 0}, {120, 24}, "score.points", 16, kSoft, true,
              Room::Grows);
    keyedText(panel, "HeadChips", {410, 206, 0}, {120, 24}, "score.chips", 16, kSoft, true,
              Room::Grows);
    board->content = node(panel, "Content", {0, -16, 0}, {920, 416});
    board->rowTemplate = makeScoreRow;

    eng::Button* next =
        button(panel, "NextRound", {300, -262, 0}, P::ButtonGreen, "score.next_game", 22);
    board->nextRound = &next->node();
    piece(panel, "Coin", {-420, -262, 0}, P::Coin, 0.7f);
    Label* purse =
        text(panel, "Purse", {-240, -262, 0}, {320, 36}, "", 24, kGold, true, eng::Align::Left);
    Label* capped =
        text(panel, "PurseNote", {70, -256, 0}, {280, 36}, "", 14, kSoft, false, eng::Align::Left);
    capped->wrap = true;
    capped->shrinkToFit = true;  // two lines of Gujarati are taller than two of English
    panel->add<PurseLine>(purse, capped, root);

    // The winner display: a ribbon over the board, the player's avatar in the winner's ring.
    // It sits on the board's title band, over the title.
    Node* win = node(root, "Winner", {640, 628, 0});
    constexpr float kWinRibbon = 0.85f;
    Node* ribbon = piece(win, "Ribbon", {30, 0, 0}, P::DeclaredBannerBlank, kWinRibbon);
    keyedText(ribbon, "Text", kRibbonFace.pos * kWinRibbon, kRibbonFace.size * kWinRibbon,
              "score.you_won", 36, Color::white(), true, Room::Grows);
    piece(win, "Ring", {-190, 0, 0}, P::WinnerRing, 70.f / (kAvatarSize / 2.f));
    *winnerImage = picture(node(win, "winnerPlayerImage", {-190, 0, 0}, {70, 70}), nullptr);
    board->userWinnerAnimation = win;
    root->add<ShownUnless>(&title->node(), win);
    board->scoreBoard = root;
    // Hidden from the first frame (the board hides them again when it starts).
    win->setActive(false);
    board->nextRound->setActive(false);
    root->setActive(false);
}

Node* makePopup(Node* game, const std::string& name, const char* title, const std::string& message,
                P sign, const char* okText) {
    const Popup p = ui::popup(game, name, title, sign, {640, 380, 0}, 150);
    ui::popupMessage(p.panel, message, 21);
    eng::Button* ok = button(p.panel, "OK", {0, -104, 0}, P::ButtonGold, okText);
    eng::Button* close = iconButton(p.panel, "Close", {232, 132, 0}, P::IconClose);
    close->node().setLocalScale(0.7f);
    auto* keep = p.root->add<Keep>();
    Node* root = p.root;
    for (eng::Button* b : {ok, close})
        keep->subs.push_back(b->onClick.subscribe([root] { root->setActive(false); }));
    root->setActive(false);
    return root;
}

// The not-enough-coins message, written when the popup opens: the purse has changed since the
// scene was made.
class NoCoinsText : public eng::Behaviour {
  public:
    explicit NoCoinsText(Label* l) : label_(l) {}

  protected:
    void onEnable() override {
        const auto needed =
            static_cast<std::int64_t>(BoardManager::betPoints) * BoardManager::kRestartFactor;
        label_->setText(LocalizationManager::Format(
            "popup.no_coins", {GetStringFromCoin(UserPrefs::Coins), GetStringFromCoin(needed)}));
    }

  private:
    Label* label_;
};

}  // namespace

void buildGameScene(Node& root) {
    // A game played back sets the table and every random stream as they were; either way the
    // streams are taken now, before anything of the scene draws from them, for the game's log.
    std::optional<GameLog> playback = takePlayback();
    const std::vector<std::uint64_t> streams = eng::Random::states();
    // The table's set-up, handed over or as the menus left the statics, sets them for the scene.
    TableSetup tableSetup = takeTableSetup();
    if (playback) {
        // The game played back sets the table as it was; who plays the seat stays as asked.
        TableSetup asLogged = TableSetup::current();
        asLogged.autopilot = tableSetup.autopilot;
        asLogged.autopilotExpert = tableSetup.autopilotExpert;
        asLogged.level = playback->level;
        tableSetup = std::move(asLogged);
    }
    applyTableSetup(tableSetup);
    // A replay plays the table it recorded: the points game, or a variant's hand from the
    // standing it began with.
    if (playback) {
        BoardManager::variant = findVariant(playback->variant);
        BoardManager::match = parseStanding(playback->standing);
    }
    BoardManager::opponentLevel = static_cast<int>(Bot::level);
    addSceneController(root);
    Node* game = root.addChild("Game");
    game->addChild("Localization")->add<LocalizationManager>();

    // --- background and the table with its piles (the dealer's own layout, moved into place)
    Node* bg = node(game, "Background", {640, 360, 0}, {1280, 720});
    bg->setTag(SceneController::BackTag);
    picture(bg,
            fileSprite(cardBackgroundPath(UserPrefs::Background), kSceneArtWidth, kSceneArtHeight));
    if (!bg->get<Picture>()->sprite) bg->get<Picture>()->color = Color::bytes(16, 40, 36);

    DealerTable t = buildDealerTable(*game);
    Node* managers = game->find("Managers");
    Node* table = t.root;
    if (Node* felt = table->find("tablePicture")) felt->setTag(SceneController::TableTag);
    Node* stock = t.stock->stock;
    // Plates under the two piles, then the piles in place.
    Node* stockPlate = piece(table, "stockPlate", kStockPos + Vec3{0, -2, 0}, P::StockPlate);
    stockPlate->setSiblingIndex(1);  // over the felt, under the joker and the stock
    stock->setLocalPosition(kStockPos);
    if (Node* counter = stock->find("cardsCounter")) {
        counter->setLocalPosition({0, -50, 0});
        counter->setSize({50, 26});
        counter->get<Picture>()->sprite =
            ui::panel(50, 26,
                      {Color::bytes(12, 20, 20, 220), Color::bytes(12, 20, 20, 220), 13, 1.5f,
                       Color::bytes(250, 204, 92, 200)});
        counter->get<Picture>()->color = Color::white();
        counter->get<Label>()->setFontSize(17);
        counter->get<Label>()->setStyle(eng::FontStyle::Bold);
    }
    t.dealer->jokerTrans->setLocalPosition(kJokerRest);
    t.dealer->jokerTrans->setLocalEuler({0, 0, 0});
    t.dealer->joker->node().setLocalPosition(kJokerFace);
    Node* pile = t.waste->wastePileTransform;
    pile->setLocalPosition(kWastePos);
    pile->setSize(uiLogicalSize(P::DiscardOutline));
    pile->get<Picture>()->sprite = uiSprite(P::DiscardOutline);
    pile->get<Picture>()->color = Color::white();
    pile->get<Picture>()->raycastTarget = false;

    // --- the managers of the match
    auto* board = managers->addChild("BoardManager")->add<BoardManager>();
    // The guided first game plays like a replay: it pays, counts and logs nothing.
    const bool guided = !playback && takeGuidedGame();
    board->playback = playback.has_value() || guided;
    if (playback && playback->purseBefore > 0) board->playbackPurse = playback->purseBefore;
    auto* gameTable = managers->addChild("GameTable")->add<GameTable>();
    auto* names = managers->addChild("RandomPlayerManager")->add<RandomPlayerManager>();
    names->avatarCount = avatarCount();

    // --- the opponents' seats
    Node* seats = game->addChild("Seats");
    auto* setup = managers->addChild("SetupScene")->add<SetupScene>();
    for (int i = 0; i < 3; ++i)
        setup->spawnPoints[i] = node(seats, "Spawn" + std::to_string(i), kSpawn[i]);
    setup->botTemplate = [gameTable](Node& spawn, int seat) {
        int index = 0;
        for (int i = 0; i < 3; ++i)
            if (SetupScene::instance && SetupScene::instance->spawnPoints[i] == &spawn) index = i;
        return &makeBotSeat(*gameTable, spawn, seat, index)->node();
    };

    // --- sound, rules, stake and purse along the top
    Node* hud = game->addChild("HUD");
    eng::Button* sound = iconButton(hud, "Sound", {42, 680, 0}, P::IconSoundOn);
    if (SoundManager* sm = SoundManager::instance) {
        sm->volumeSprite = {uiSprite(P::IconSoundOff), uiSprite(P::IconSoundOn)};
        sm->volumeImage = &sound->node();
        sm->showIcon();
    }
    hud->add<Keep>()->subs.push_back(sound->onClick.subscribe([] {
        if (SoundManager::instance) SoundManager::instance->changeStatus();
    }));
    eng::Button* infoButton = iconButton(hud, "Info", {100, 680, 0}, P::IconInfo);
    // How to play has a control of its own; the info button keeps the meld rules.
    eng::Button* howToButton =
        ui::button(hud, "HowToPlay", {268, 680, 0}, P::ButtonBlue, "howto.button", 17, {150, 44});
    board->betPointsText = infoPlate(hud, "Stake", {1038, 684, 0}, "table.stake");
    Node* purse = piece(hud, "Purse", {1196, 684, 0}, P::SeatPlate);
    piece(purse, "Coin", {-54, 0, 0}, P::Coin, 0.66f);
    board->userCoinsText = text(purse, "Coins", {16, 0, 0}, {110, 30}, "", 20, kGold, true);
    hud->add<ClearOfBanner>(std::vector<Node*>{board->betPointsText->node().parent(), purse});

    // --- the discard area: over the waste pile, so a card let go there lands on it
    Node* discard = node(game, "DiscardArea", kWastePos, {150, 190});
    picture(discard, nullptr, Color::clear(), true);
    discard->add<DropZone>();
    board->discardTransform = discard;

    // --- the player's hand: groups side by side; a dragged card rides above them
    Node* handCards = node(game, "HandCards", {0, 0, 0});
    Node* handCard = node(handCards, "handCard", kHandPos, {1000, Card::kHeight});
    handCard->add<eng::HorizontalLayout>()->setSpacing(kDealtGroupGap);

    // --- the player's corner
    Node* playerNode = node(game, "Player", kPlayerPos);
    // The player's gallery picture comes from the profile, with its failure toast.
    board->ports.galleryPicture = [](std::vector<eng::Picture*> holders) {
        MediaSelector::ShowStoredPicture(std::move(holders));
    };
    auto* user = playerNode->add<User>();
    user->handCard = handCard;
    user->dragLayer = handCards;
    constexpr float kMarker = kPlayerAvatar * kTurnMarkerSize / kAvatarSize;
    Node* turn = piece(playerNode, "TurnStatus", {0, 0, 0}, P::TurnMarker,
                       kMarker / uiLogicalSize(P::TurnMarker).x);
    user->turnStatus = turn;
    user->playerImage =
        picture(node(playerNode, "Avatar", {0, 0, 0}, {kPlayerAvatar, kPlayerAvatar}), nullptr);
    Node* plate = piece(playerNode, "Plate", {0, -70, 0}, P::SeatPlate);
    user->userName = text(plate, "Name", {0, 10, 0}, {140, 24}, "", 18, kCream, true);
    user->userName->shrinkToFit = true;  // the player's own name may be long
    keyedText(plate, "PointsCaption", {-24, -12, 0}, {80, 20}, "table.points", 14, kGold, true,
              Room::Fixed, eng::Align::Right);
    user->pointsText =
        text(plate, "Points", {44, -12, 0}, {44, 20}, "80", 15, kGold, true, eng::Align::Left);

    // --- what to do now, under the piles
    Node* hintPlate = node(game, "Hint", {640, 335, 0}, {460, 30});
    picture(hintPlate, ui::panel(460, 30,
                                 {Color::bytes(8, 16, 16, 190), Color::bytes(8, 16, 16, 190), 15, 0,
                                  Color::clear()}));
    Label* hint = text(hintPlate, "Text", {0, 0, 0}, {450, 30}, "", 17, kCream, true);
    hint->shrinkToFit = true;  // the longest Hindi and Gujarati hints fill more than the plate
    // Watched from a node of its own: the plate hides itself when there is nothing to say.
    game->addChild("HintView")->add<TurnHint>(hint, hintPlate);

    // --- the two sequence indicators
    auto indicator = [&](const char* name, float y, const char* caption) {
        Node* row = node(game, name, {1112, y, 0}, {26, 26});
        Picture* glyph = picture(row, uiSprite(P::SequenceGlyph));
        Node* check = piece(row, "Done", {0, 0, 0}, P::SequenceDone, 26.f / 32.f);
        row->add<IndicatorView>(glyph, check);
        keyedText(row, "Caption", {78, 0, 0}, {130, 22}, caption, 15, kCream, true, Room::Fixed,
                  eng::Align::Left);
        return glyph;
    };
    user->pureRunCheckbox = indicator("PureSeq", 108, "table.pure_sequence");
    user->seconRunCheckbox = indicator("SecondSeq", 76, "table.second_sequence");

    // --- the player's buttons, each shown only while it can be pressed
    Node* buttons = game->addChild("Buttons");
    ui::PanelStyle drawStyle{Color::bytes(255, 230, 140, 50), Color::bytes(255, 200, 60, 50), 10, 4,
                             kGold};
    for (const auto& [name, pos, tag] : {std::tuple{"DrawStock", kStockPos, "table.draw"},
                                         std::tuple{"DrawWaste", kWastePos, "table.pick"}}) {
        Node* n = node(buttons, name, pos, {104, 142});
        picture(n, ui::panel(104, 142, drawStyle), Color::white(), true);
        auto* b = n->add<eng::Button>();
        Node* tagPlate = node(n, "Tag", {0, 88, 0}, {76, 26});
        picture(tagPlate,
                ui::panel(76, 26, {kGold, Color::bytes(214, 150, 40), 13, 0, Color::clear()}));
        keyedText(tagPlate, "Text", {0, 0, 0}, {76, 26}, tag, 15, Color::bytes(70, 40, 10), true,
                  Room::Fixed);
        (std::string(name) == "DrawStock" ? user->newCardButton : user->faceupCardButton) = b;
    }
    user->declareButton =
        button(buttons, "Declare", {kButtonsX, 318, 0}, P::ButtonGold, "table.declare");
    user->GroupCardButton =
        button(buttons, "Group", {kButtonsX, 256, 0}, P::ButtonBlue, "table.group");
    user->discardCardButton =
        button(buttons, "Discard", {kButtonsX, 194, 0}, P::ButtonRed, "table.discard");
    // Sorting and taking back, small, left of the hint line: the right column is the seat's.
    user->sortButton =
        button(buttons, "Sort", {196, 335, 0}, P::ButtonGreen, "table.sort", 18, {112, 44});
    user->undoButton =
        button(buttons, "Undo", {318, 335, 0}, P::ButtonBlue, "table.undo", 18, {112, 44});
    // The hint, right of the hint line where it speaks.
    user->hintButton =
        button(buttons, "HintButton", {962, 335, 0}, P::ButtonGold, "table.hint", 18, {112, 44});
    user->meldInfoButton = infoButton;
    // Play by keyboard; its focus frame is drawn over the hand.
    game->addChild("KeyFocus")->add<TableKeys>();
    // Hidden from the first frame; the hand shows each one when it can be pressed.
    for (eng::Button* b :
         {user->newCardButton, user->faceupCardButton, user->declareButton, user->GroupCardButton,
          user->discardCardButton, user->sortButton, user->undoButton, user->hintButton})
        b->node().setActive(false);
    turn->setActive(false);

    // Flying cards go over everything but the panels.
    t.dealer->cardLayer = game->addChild("Flights");

    // --- the meld rules, three seconds at a press of the info button
    {
        Node* meld = piece(game, "MeldInfo", {640, 430, 0}, P::MeldInfoPanel, 1.2f);
        keyedText(meld, "Title", {0, 104, 0}, {440, 32}, "rules.title", 22, kCream, true,
                  Room::Grows);
        const char* lines[] = {"rules.line1", "rules.line2", "rules.line3", "rules.points"};
        for (int i = 0; i < 4; ++i) {
            // The points line says how counting works, on two lines.
            const bool points = i == 3;
            Label* l = keyedText(meld, "Line" + std::to_string(i + 1),
                                 {0, points ? -64.f : 52 - i * 34.f, 0}, {440, points ? 52.f : 28},
                                 lines[i], points ? 17 : 18, points ? kGold : kCream, points,
                                 Room::Fixed, eng::Align::Left);
            l->wrap = points;
        }
        user->meldInfoPanel = meld;
        meld->setActive(false);
    }

    // --- the score board, under the popups that may open over it
    auto* scores = managers->addChild("ScoreBoard")->add<ScoreBoard>();
    makeScoreBoard(game, scores, &user->winnerPlayerImage);

    board->warningPopup =
        makePopup(game, "WarningPopup", "popup.no_coins_title", "", P::WarningSign, "popup.ok");
    board->warningPopup->add<NoCoinsText>(board->warningPopup->find("Panel/Message")->get<Label>());
    // Too few coins to play here again: back to the menu, which opens on its notice with the
    // ways to coins (the video, the wheel, the chest, the calendar).
    {
        auto* keep = board->warningPopup->add<Keep>();
        for (const char* path : {"Panel/OK", "Panel/Close"})
            if (Node* n = board->warningPopup->find(path))
                keep->subs.push_back(n->get<eng::Button>()->onClick.subscribe([] {
                    MenuBehavior::noticeOnStart = true;
                    MenuPorts::LoadScene("MainMenu");
                }));
    }
    board->rateUsPopup =
        makePopup(game, "RateUsPopup", "popup.rate_title", LocalizationManager::Text("popup.rate"),
                  P::RateStar, "popup.later");

    // --- the banner and the screen root it flies to
    board->declareBannerTemplate = makeDeclareBanner;
    Node* canvas = node(game, "Canvas", {640, 380, 0});
    board->canvas = canvas;
    gameTable->canvasNode = canvas;

    // The human sits last; SetupScene puts the opponents in front (it starts after the
    // RandomPlayerManager, which was made first).
    board->Players = {playerNode};

    // How to play, over the table; the settings panel stays above it.
    {
        auto* keep = hud->get<Keep>();
        Node* howTo = buildHowToPlayPanel(game, keep);
        keep->subs.push_back(howToButton->onClick.subscribe([howTo] { howTo->setActive(true); }));
    }

    // The settings panel and its quit confirmation, over everything of the table.
    buildGameSettingsPanel(*game);

    // The log of the game, written at settlement; a replay keeps one only to compare.
    auto* recorder = managers->addChild("GameRecorder")->add<GameRecorder>();
    // A simulated game's log replays from its seed alone, and so is compared.
    if (!playback || !playback->streams.empty()) recorder->streams = streams;
    for (const CardValue& cv : tableSetup.preparedDeal) recorder->dealt.push_back(cardName(cv));
    if (playback)
        addPlaybackParts(*game, std::move(*playback));
    else if (guided)
        addGuideParts(*game);
    else
        recorder->saveInDataDir = true;

    // The drop, the strip and the match's steps at a variant table (nothing at a points table).
    addVariantTable(game, board, user, scores);
    // The open pile's history, and the marks of what each opponent took from it.
    addPileHistory(*game);

    if (tableSetup.autopilot && !board->playback) managers->addChild("Autopilot")->add<Autopilot>();
    // A seat that plays itself (the autopilot, a replay) is given no hints: nobody reads them,
    // and weighing the open card at every draw would slow simulated games.
    user->hintsWanted = !tableSetup.autopilot && !board->playback;
    // Large cards and the left-handed layout, when the player has them on.
    applyTableComfort(*game);
}

}  // namespace rummy
