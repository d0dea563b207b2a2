/*
 * Builds the extra parts of a variant table and carries a pool or deals match from the menu
 * through its hands. BoardManager::variant and BoardManager::match are shared statics:
 * startVariantTable or resumeStoredMatch must set them, with Seats::noOfPlayer, before the Game
 * scene loads, because addVariantTable reads them to decide what to build. When a hand settles,
 * MatchStep copies the score board's standing, and the next-hand handler turns that copy into a
 * result board, a rejoin offer or a reloaded scene. The VariantMatch preference keeps the match
 * between runs, and storedMatch is where it is read back.
 */
#include "app/variant_table.h"

#include <algorithm>
#include <array>

#include "art/ui_art.h"
#include "art/ui_shapes.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/routine.h"
#include "engine/wall_clock.h"
#include "progress/menu_ports.h"
#include "rules/match_rules.h"
#include "rules/seats.h"
#include "services/localization_manager.h"
#include "services/toast.h"
#include "store/achievements.h"
#include "store/purse.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"
#include "table/opponent.h"
#include "table/score_board.h"
#include "table/user.h"
#include "ui/coin_text.h"
#include "ui/kit.h"

namespace rummy {

using eng::Node;
using eng::Vec3;
using P = UiPiece;

namespace {

// Seats count from 1. The player's own seat falls back to "You" when it has no name label, and a
// seat with no opponent behind it gets a plain number, so the strip and the result board have some
// text for it.
std::string seatName(const BoardManager& board, int seat) {
    if (User* u = board.user(); u && seat == u->playerID)
        return u->userName ? u->userName->text() : std::string("You");
    if (Opponent* o = board.opponent(seat)) return o->name();
    return "Seat " + std::to_string(seat);
}

// True for pool and deals tables. The null test comes first because variant is null at an ordinary
// table.
bool matchTable() {
    return BoardManager::variant && BoardManager::variant->kind != VariantKind::Points;
}

// The hand or deal line of the strip and the board.
std::string handLine(const VariantRules& rules, int hand) {
    // A table that is not a deals table has no fixed length, so only the hand number is shown.
    if (!rules.isDeals())
        return LocalizationManager::Format("variant.hand", {std::to_string(hand)});
    // Hands past the agreed number count again from 1: with rules.deals at 2, hand 3 reads as
    // extra deal 1, while hand 2 still reads as deal 2 of 2.
    if (hand > rules.deals)
        return LocalizationManager::Format("variant.extra_deal",
                                           {std::to_string(hand - rules.deals)});
    return LocalizationManager::Format("variant.deal",
                                       {std::to_string(hand), std::to_string(rules.deals)});
}

// The DROP button: shown while the player may drop, with what it costs now.
class DropView : public eng::Behaviour {
  public:
    // The view sits on a node of its own, apart from the button it shows and hides, so switching
    // the button off does not switch off the code that brings it back.
    DropView(BoardManager* board, eng::Button* drop, eng::Label* caption, eng::Label* message)
        : board_(board), drop_(drop), caption_(caption), message_(message) {}

  protected:
    void update() override {
        User* u = board_->user();
        // The user is tested before anything is asked of it. A player who is busy or revealing
        // gets no button even if the board would allow the drop.
        const bool can = u && board_->canDrop(u->playerID) && !u->busy() && !u->revealing();
        drop_->node().setActive(can);
        if (!can) return;
        const std::string cost = std::to_string(board_->dropCostFor(u->playerID));
        // The button's caption and the popup's message quote the same cost and change together.
        // shown_ starts empty, so the first time the button shows both are written; after that
        // only a new cost touches the labels.
        if (cost != shown_) {
            shown_ = cost;
            caption_->setText(LocalizationManager::Format("variant.drop", {cost}));
            message_->setText(LocalizationManager::Format("variant.drop_message", {cost}));
        }
    }

  private:
    BoardManager* board_;
    eng::Button* drop_;
    eng::Label* caption_;
    eng::Label* message_;
    std::string shown_;
};

// The strip: the table's name, the hand (or deal) and every seat's score or chips.
class StripView : public eng::Behaviour {
  public:
    StripView(BoardManager* board, eng::Label* text) : board_(board), text_(text) {}

  protected:
    // The whole line is put together at each update and compared with the last one, so a changed
    // score, name or hand shows up without any event being wired to it.
    void update() override {
        const VariantRules* v = BoardManager::variant;
        if (!v) return;
        std::string line = LocalizationManager::Text(v->title);
        // A match standing selects the hand and scores; without one the stake is shown. That is
        // why startVariantTable clears the match for a points table.
        if (const auto& m = BoardManager::match) {
            line += "  ·  " + handLine(*v, m->hand);
            // Bounded by both the standing and the board, so neither is asked for a seat it does
            // not have. Seats count from 1 and the standing's list from 0: seat 1 reads seats[0].
            for (int seat = 1; seat <= m->seatCount() && seat <= board_->seats(); ++seat) {
                line += "  ·  " + seatName(*board_, seat) + " ";
                line += m->seats[seat - 1].out ? LocalizationManager::Text("variant.out")
                                               : std::to_string(m->seats[seat - 1].score);
            }
        } else {
            line += "  ·  " + LocalizationManager::Text("table.stake") + " " +
                    std::to_string(BoardManager::betPoints);
        }
        // The assignment inside the call keeps shown_ equal to what the label was last given.
        if (line != shown_) text_->setText(shown_ = line);
    }

  private:
    BoardManager* board_;
    eng::Label* text_;
    std::string shown_;
};

// A few seconds of "NAME DROPPED" over the table.
class DropNote : public eng::Behaviour {
  public:
    DropNote(BoardManager* board, eng::Label* text) : board_(board), text_(text) {}

  protected:
    void awake() override {
        sub_ = board_->onDropped.subscribe([this](int seat) {
            User* u = board_->user();
            text_->setText(
                u && seat == u->playerID
                    ? LocalizationManager::Text("variant.you_dropped")
                    : LocalizationManager::Format("variant.dropped", {seatName(*board_, seat)}));
            // The label's parent is the note's plate, which addVariantTable leaves switched off.
            text_->node().parent()->setActive(true);
            // The earlier timer has to go before a new one starts, or it would hide the newer note
            // too soon. With drops at 0 and 1.5 seconds the note stays until 3.5, not 2.
            stopRoutine(hide_);
            hide_ = startRoutine(hideLater());
        });
    }
    // The handler captures this view, so the subscription must end with it; otherwise the board
    // would call into a destroyed object.
    void onDestroy() override { sub_.reset(); }

  private:
    eng::Routine hideLater() {
        co_await eng::realtimeSeconds(2.0f);
        text_->node().parent()->setActive(false);
    }
    BoardManager* board_;
    eng::Label* text_;
    eng::Subscription sub_;
    eng::RoutineHandle hide_;
};

// The match after the hand, as the score board settled it (ScoreBoard::matchAfter), for the
// next-hand button.
class MatchStep : public eng::Behaviour {
  public:
    MatchStep(BoardManager* board, ScoreBoard* scores) : board_(board), scores_(scores) {}
    // Empty until a hand has settled, and left empty during playback, so readers have to test it
    // before use.
    std::optional<MatchStanding> after;

  protected:
    void awake() override {
        // The standing is copied once, at this event, so the score board must have filled
        // matchAfter by the time this handler runs.
        sub_ = board_->onGameSettled.subscribe([this] {
            if (!board_->playback) after = scores_->matchAfter;
        });
    }
    void onDestroy() override { sub_.reset(); }

  private:
    BoardManager* board_;
    ScoreBoard* scores_;
    eng::Subscription sub_;
};

// A popup asking yes or no; a Yes without a key has its caption written when it opens.
ui::Popup twoButtonPopup(Node* game, const std::string& name, const char* title, P sign,
                         eng::Label** message, const char* yes, const char* no) {
    // The caller gets the message label through `message`, which must not be null. addVariantTable
    // later finds the buttons by the names "Yes" and "No", so those names have to stay as they
    // are.
    ui::Popup p = ui::popup(game, name, title, sign, {640, 380, 0}, 150);
    *message = ui::popupMessage(p.panel, "", 21);
    // A keyed "Yes" gives something up (red, the other way green); an unkeyed one is an offer
    // whose caption is written when shown, so leaving is the red one.
    if (yes)
        ui::button(p.panel, "Yes", {-120, -104, 0}, P::ButtonRed, yes, 22, {200, 56});
    else
        ui::plainButton(p.panel, "Yes", {-120, -104, 0}, P::ButtonGreen, "", 22, {200, 56});
    ui::button(p.panel, "No", {120, -104, 0}, yes ? P::ButtonGreen : P::ButtonRed, no, 22,
               {200, 56});
    // Handed back hidden; the caller shows it through root.
    p.root->setActive(false);
    return p;
}

// The match's result board: every seat's final score or chips, the winner, the prize.
Node* buildResultBoard(Node* game, ui::Keep* keep) {
    // Built once with empty lines and kept hidden. showResult finds the lines by path
    // ("Panel/Winner", "Panel/Row1", "Panel/Prize") and uses them without a null test, so a name
    // changed here must change there too.
    ui::Popup p =
        ui::popup(game, "MatchResult", "variant.result_title", P::RateStar, {640, 380, 0}, 170);
    // The star, the lines and the button all inside the plate: the button sat on its border.
    if (Node* sign = p.panel->find("Sign")) sign->setLocalPosition({0, 72, 0});
    ui::text(p.panel, "Winner", {0, 36, 0}, {480, 30}, "", 22, ui::kGold, true)->shrinkToFit = true;
    // Four rows match the four seats startVariantTable allows at most. They sit at y 10, -12, -34
    // and -56, which leaves room for the prize line at -80.
    for (int i = 0; i < 4; ++i)
        ui::text(p.panel, "Row" + std::to_string(i + 1), {0, 10 - i * 22.f, 0}, {440, 22}, "", 17,
                 ui::kCream, false)
            ->shrinkToFit = true;
    ui::text(p.panel, "Prize", {0, -80, 0}, {440, 24}, "", 17, ui::kGold, true);
    eng::Button* menu = ui::button(p.panel, "Menu", {0, -114, 0}, P::ButtonGold,
                                   "variant.back_to_menu", 20, {180, 44});
    // The subscription is stored in `keep`, so the button goes on working after this function
    // returns.
    keep->subs.push_back(menu->onClick.subscribe([] { MenuPorts::LoadScene("MainMenu"); }));
    p.root->setActive(false);
    return p.root;
}

// Also called for a match that is not over: the player is out and either declined to rejoin or was
// offered no way back. The headline then says so instead of naming a winner.
void showResult(Node* board, const BoardManager& table, const VariantRules& v,
                const MatchStanding& m) {
    User* u = table.user();
    // Seats count from 1, so 0 stands for no seat when there is no user.
    const int me = u ? u->playerID : 0;
    auto* winner = board->find("Panel/Winner")->get<eng::Label>();
    if (m.over)
        winner->setText(m.winner == me ? LocalizationManager::Text("variant.you_won")
                                       : LocalizationManager::Format("variant.winner",
                                                                     {seatName(table, m.winner)}));
    else
        winner->setText(LocalizationManager::Text("variant.out"));
    for (int i = 0; i < 4; ++i) {
        auto* row = board->find("Panel/Row" + std::to_string(i + 1))->get<eng::Label>();
        // The board always has four rows. A three-seat match blanks Row4 so that no old text stays
        // in it.
        if (i >= m.seatCount()) {
            row->setText("");
            continue;
        }
        const SeatStanding& s = m.seats[i];
        // Row i belongs to seat i + 1. The "out" mark is added in a pool only, whatever a deals
        // standing holds in that field.
        row->setText(seatName(table, i + 1) + "   " + std::to_string(s.score) +
                     (v.isPool() && s.out ? "  " + LocalizationManager::Text("variant.out") : ""));
    }
    // The prize is named only when the match is over and the player won it. Otherwise the line
    // tells how many hands were played, taken as one less than the standing's hand number: 5 gives
    // 4.
    board->find("Panel/Prize")
        ->get<eng::Label>()
        ->setText(m.over && m.winner == me
                      ? LocalizationManager::Format("variant.prize",
                                                    {GetStringFromCoin(matchPrize(v, m))})
                      : LocalizationManager::Format("variant.hands_played",
                                                    {std::to_string(m.hand - 1)}));
    board->setActive(true);
}

// The seats a new variant table is played with, chosen on the menu's panel.
int chosenSeats = 3;

// The panel's seat marks and the resume row follow the choice and the store.
class VariantsPanelView : public eng::Behaviour {
  public:
    // Index 0 marks two players and index 2 marks four. buildVariantsPanel fills these pointers
    // after it has added the view, so refresh tests each one for null.
    std::array<Node*, 3> on{};
    Node* resume = nullptr;
    eng::Label* resumeText = nullptr;

  protected:
    // Refreshed on enabling as well as on each update, so the marks and the resume row are brought
    // up to date when the panel opens.
    void onEnable() override { refresh(); }
    void update() override { refresh(); }

  private:
    void refresh() {
        for (int i = 0; i < 3; ++i)
            if (on[i]) on[i]->setActive(chosenSeats == i + 2);
        // The store is read again at each refresh, so the resume row follows a match that is
        // started, given up or finished without being told.
        const auto m = storedMatch();
        if (resume) resume->setActive(m.has_value());
        if (m && resumeText) {
            // Not null here: storedMatch returns only a match whose variant findVariant knows.
            const VariantRules* v = findVariant(m->variant);
            const std::string line =
                LocalizationManager::Text(v->title) + "  ·  " + handLine(*v, m->hand);
            if (resumeText->text() != line) resumeText->setText(line);
        }
    }
};

// Runs the whole PLAY click: refuse while a match is stored, try to set up the table, then load
// the scene. Each refusal explains itself in a toast and leaves the menu where it is.
void playVariant(const VariantRules& rules) {
    // A match under way is resumed, never paid for twice.
    if (storedMatch()) {
        Toast::ShowToast(LocalizationManager::Text("variant.resume"), Toast::POSITION::BOTTOM,
                         Toast::LENGTH::SHORT);
        return;
    }
    if (!startVariantTable(rules, chosenSeats)) {
        // Repeats the threshold startVariantTable tests, so the two must change together. A points
        // table asks for the stake times kRestartFactor, widened to 64 bits before multiplying; a
        // match asks for its entry.
        const std::int64_t need =
            rules.kind == VariantKind::Points
                ? static_cast<std::int64_t>(rules.stake) * BoardManager::kRestartFactor
                : rules.entry;
        Toast::ShowToast(
            LocalizationManager::Format(
                "variant.no_coins", {LocalizationManager::Text(rules.title), std::to_string(need),
                                     std::to_string(UserPrefs::Coins.get())}),
            Toast::POSITION::BOTTOM, Toast::LENGTH::LONG);
        return;
    }
    // Comes last because the scene is built from the statics startVariantTable has just set.
    MenuPorts::LoadScene("Game");
}

}  // namespace

void buildVariantsPanel(Node* menu, ui::Keep* keep) {
    Node* root = ui::node(menu, "VariantsPanel", {0, 0, 0});
    Node* dim = ui::node(root, "Overlay", {640, 360, 0}, {1280, 720});
    ui::picture(dim, nullptr, eng::Color::bytes(0, 0, 0, 150), true);
    Node* panel = ui::piece(root, "Panel", {640, 330, 0}, P::MenuPanel, {600, 560});
    auto* view = root->add<VariantsPanelView>();
    ui::keyedText(panel, "Title", {0, 252, 0}, {480, 40}, "variant.section", 28, ui::kCream, true);
    eng::Button* close = ui::iconButton(panel, "Close", {272, 252, 0}, P::IconClose, {44, 44});
    keep->subs.push_back(close->onClick.subscribe([root] { root->setActive(false); }));

    // The seats
    Node* seats = ui::node(panel, "Seats", {0, 184, 0});
    ui::keyedText(seats, "Caption", {-150, 0, 0}, {150, 30}, "menu.seats", 18, ui::kSoft, true,
                  ui::Room::Grows, eng::Align::Right);
    // Three choices, for 2, 3 and 4 players, centred at x -20, 64 and 148.
    for (int i = 0; i < 3; ++i) {
        const int players = i + 2;
        Node* t =
            ui::node(seats, "Seats" + std::to_string(players), {-20 + i * 84.f, 0, 0}, {72, 38});
        ui::picture(t, ui::panel(72, 38, {ui::kPanelInk, ui::kPanelInk, 19, 1.5f, ui::kSoft}),
                    eng::Color::white(), true);
        // The click only records the number. The panel's view moves the gold mark at its next
        // refresh, so exactly one choice is lit.
        ui::clicks(ui::makeButton(t), keep, [players] { chosenSeats = players; });
        Node* on = ui::node(t, "On", {0, 0, 0}, {72, 38});
        ui::picture(on, ui::panel(72, 38,
                                  {ui::kGold, eng::Color::bytes(214, 150, 40), 19, 0,
                                   eng::Color::clear()}));
        view->on[i] = on;
        ui::text(t, "Text", {0, 1, 0}, {72, 34}, std::to_string(players), 20, ui::kCream, true);
    }

    // A row a table
    const auto& tables = variantTables();
    // Rows step down by 62 from y 118, which puts a fifth at -130. A sixth would be centred at
    // -192 and run into the resume row at -204.
    for (size_t k = 0; k < tables.size(); ++k) {
        const VariantRules& r = tables[k];
        Node* row = ui::piece(panel, r.variant, {0, 118 - static_cast<float>(k) * 62, 0},
                              P::TableRow, {540, 56});
        ui::keyedText(row, "Title", {-142, 0, 0}, {220, 30}, r.title, 20, ui::kCream, true,
                      ui::Room::Fixed, eng::Align::Left);
        const std::string detail =
            r.kind == VariantKind::Points
                ? LocalizationManager::Format("menu.table.points", {std::to_string(r.stake)})
                : LocalizationManager::Format("variant.entry", {GetStringFromCoin(r.entry)});
        ui::text(row, "Detail", {58, 0, 0}, {170, 24}, detail, 16, ui::kGold, true,
                 eng::Align::Left)
            ->shrinkToFit = true;
        // The click handler keeps this pointer after the function returns, and startVariantTable
        // stores the same address in BoardManager::variant, so the list must stay in place for as
        // long as either is used.
        const VariantRules* rules = &r;
        ui::clicks(ui::button(row, "Play", {212, 1, 0}, P::ButtonGold, "menu.play", 18, {100, 40}),
                   keep, [rules] { playVariant(*rules); });
    }

    // The match under way
    Node* resume = ui::piece(panel, "Resume", {0, -204, 0}, P::TableRow, {540, 56});
    view->resume = resume;
    view->resumeText = ui::text(resume, "Text", {-60, 0, 0}, {380, 28}, "", 18, ui::kCream, true,
                                eng::Align::Left);
    view->resumeText->shrinkToFit = true;
    ui::clicks(
        ui::button(resume, "Play", {200, 1, 0}, P::ButtonGreen, "variant.resume", 17, {130, 40}),
        keep, [] {
            // The match is looked up again at the click; the scene loads only if it is still
            // there.
            if (resumeStoredMatch()) MenuPorts::LoadScene("Game");
        });
    root->setActive(false);
}

// Gives nothing when the stored text does not parse, when the match is over, or when its variant
// is not among the known tables. Callers rely on the last test and use findVariant's result
// without checking it.
std::optional<MatchStanding> storedMatch() {
    auto m = parseStanding(eng::Prefs::global().getString(PrefKeys::VariantMatch));
    if (!m || m->over || !findVariant(m->variant)) return std::nullopt;
    return m;
}

bool startVariantTable(const VariantRules& rules, int seats) {
    // A count outside the range is moved to the nearest end: 1 becomes 2 and 6 becomes 4.
    seats = std::clamp(seats, 2, 4);
    // A points table takes no coins here. The purse only has to cover the stake times
    // kRestartFactor, and nothing is changed when it does not.
    if (rules.kind == VariantKind::Points) {
        if (UserPrefs::Coins <
            static_cast<std::int64_t>(rules.stake) * BoardManager::kRestartFactor)
            return false;
        BoardManager::variant = &rules;
        // A standing left by an earlier match would make the strip show that match's hand and
        // scores at this table.
        BoardManager::match.reset();
        BoardManager::betPoints = rules.stake;
        Seats::noOfPlayer = seats;
        return true;
    }
    // Tested before anything is written, so a refusal leaves the purse, the stored match and the
    // statics as they were.
    if (UserPrefs::Coins < rules.entry) return false;
    const MatchStanding m = startMatch(rules, seats);
    // The entry and the match it buys, together.
    eng::Prefs::global().batch([&] {
        Purse::add(-rules.entry);
        eng::Prefs::global().setString(PrefKeys::VariantMatch, standingText(m));
        // Set only when a match is started. Resuming or rejoining leaves it alone, so the number
        // stays the same through the whole match.
        eng::Prefs::global().setInt(PrefKeys::VariantMatchId,
                                    static_cast<int>(eng::WallClock::unixTime()));
    });
    BoardManager::variant = &rules;
    BoardManager::match = m;
    Seats::noOfPlayer = seats;
    return true;
}

// Takes no coins, as the entry was paid when the match was started. When nothing usable is stored
// the statics are left untouched.
bool resumeStoredMatch() {
    const auto m = storedMatch();
    if (!m) return false;
    BoardManager::variant = findVariant(m->variant);
    BoardManager::match = *m;
    // The seats come from the standing and not from the menu's current choice, which may have
    // changed since.
    Seats::noOfPlayer = m->seatCount();
    return true;
}

// Does nothing without a variant. A points variant gets the strip, the drop note and the drop
// button; a pool or deals match also gets its result board, the rejoin popup and its own next-hand
// step.
void addVariantTable(Node* game, BoardManager* board, User* user, ScoreBoard* scores) {
    const VariantRules* v = BoardManager::variant;
    if (!v) return;
    // Owns the button subscriptions made below. It hangs under the game node, so they belong to
    // this scene and not to the menu.
    auto* keep = game->addChild("VariantKeep")->add<ui::Keep>();

    // --- the strip along the top left
    Node* strip = ui::node(game, "ScoreStrip", {300, 628, 0}, {520, 32});
    ui::picture(strip,
                ui::panel(520, 32,
                          {eng::Color::bytes(8, 16, 16, 200), eng::Color::bytes(8, 16, 16, 200), 16,
                           1.5f, eng::Color::bytes(250, 204, 92, 160)}));
    eng::Label* stripText = ui::text(strip, "Text", {0, 0, 0}, {504, 28}, "", 16, ui::kCream, true);
    stripText->shrinkToFit = true;
    strip->add<StripView>(board, stripText);
    // Under the score board and the popups, as the rest of the table.
    if (Node* sb = game->find("ScoreBoard")) strip->setSiblingIndex(sb->siblingIndex());

    // --- the drop note
    Node* note = ui::node(game, "DropNote", {640, 520, 0}, {420, 44});
    ui::picture(note, ui::panel(420, 44,
                                {eng::Color::bytes(110, 30, 24, 230),
                                 eng::Color::bytes(110, 30, 24, 230), 22, 2, ui::kGold}));
    eng::Label* noteText = ui::text(note, "Text", {0, 0, 0}, {400, 38}, "", 22, ui::kCream, true);
    noteText->shrinkToFit = true;
    note->setActive(false);
    // Placed on a separate, active node because the note itself starts switched off and the view
    // has to be listening before the first drop.
    game->addChild("DropNoteView")->add<DropNote>(board, noteText);

    // --- the drop button and its confirmation
    eng::Label* dropMessage = nullptr;
    ui::Popup confirm = twoButtonPopup(game, "DropPopup", "variant.drop_title", P::WarningSign,
                                       &dropMessage, "variant.drop_yes", "variant.drop_no");
    Node* buttons = game->find("Buttons");
    // Its caption carries the cost, written as it shows.
    eng::Button* drop = ui::plainButton(buttons ? buttons : game, "Drop", {1186, 318, 0},
                                        P::ButtonRed, "", 20, {150, 52});
    // The caption is the button's "Text" child. DropView writes the cost into it and into the
    // popup's message.
    eng::Label* dropCaption = drop->node().find("Text")->get<eng::Label>();
    drop->node().setActive(false);
    game->addChild("DropView")->add<DropView>(board, drop, dropCaption, dropMessage);
    Node* confirmRoot = confirm.root;
    keep->subs.push_back(drop->onClick.subscribe([confirmRoot] { confirmRoot->setActive(true); }));
    keep->subs.push_back(confirm.panel->find("No")->get<eng::Button>()->onClick.subscribe(
        [confirmRoot] { confirmRoot->setActive(false); }));
    keep->subs.push_back(confirm.panel->find("Yes")->get<eng::Button>()->onClick.subscribe(
        [confirmRoot, board, user] {
            // The popup closes first, then the board is asked again: the drop may have stopped
            // being allowed while the question was open.
            confirmRoot->setActive(false);
            if (board->canDrop(user->playerID)) board->dropSeat(user->playerID);
        }));

    // A points table ends here, so board->onNextHand is not replaced for it.
    if (!matchTable()) return;
    // A match plays for its entry, not a point value: the strip names the table instead.
    if (board->betPointsText) board->betPointsText->node().parent()->setActive(false);
    // A pool hand's last column is the running score; a deals hand's stays the chips it moved.
    if (v->isPool())
        if (Node* head = game->find("ScoreBoard/Panel/HeadChips"))
            if (auto* l = head->get<eng::Label>()) ui::keyed(l, "variant.score", ui::Room::Fixed);
    if (Node* next = game->find("ScoreBoard/Panel/NextRound/Text"))
        if (auto* l = next->get<eng::Label>()) ui::keyed(l, "variant.next_hand", ui::Room::Fixed);

    // --- the match: stored after each hand, its next hand, the rejoin and the result board
    auto* step = game->addChild("MatchStep")->add<MatchStep>(board, scores);
    Node* result = buildResultBoard(game, keep);
    eng::Label* rejoinMessage = nullptr;
    // The null key for Yes selects the unkeyed green button, whose caption is written with the
    // entry when the offer is shown.
    ui::Popup rejoinPopup =
        twoButtonPopup(game, "RejoinPopup", "variant.out", P::WarningSign, &rejoinMessage,
                       nullptr, "variant.back_to_menu");
    Node* rejoinRoot = rejoinPopup.root;
    keep->subs.push_back(rejoinPopup.panel->find("No")->get<eng::Button>()->onClick.subscribe(
        [board, rejoinRoot, result, step] {
            // Declined: the match is over for the player; its entry stays in the pot.
            eng::Prefs::global().setString(PrefKeys::VariantMatch, "");
            rejoinRoot->setActive(false);
            // The standing shown is the one from the settled hand, in which the player is already
            // out.
            if (step->after) showResult(result, *board, *BoardManager::variant, *step->after);
        }));
    keep->subs.push_back(rejoinPopup.panel->find("Yes")->get<eng::Button>()->onClick.subscribe(
        [board, rejoinRoot, step] {
            const VariantRules& rules = *BoardManager::variant;
            User* u = board->user();
            // The coins are tested again at the click, because the button's state was set when the
            // popup opened. Without a settled standing or a user there is no seat to put back.
            if (!step->after || !u || UserPrefs::Coins < rules.entry) return;
            const MatchStanding back = rejoin(rules, *step->after, u->playerID);
            // The entry again and the seat back in, together.
            eng::Prefs::global().batch([&] {
                Purse::add(-rules.entry);
                eng::Prefs::global().setString(PrefKeys::VariantMatch, standingText(back));
            });
            rejoinRoot->setActive(false);
            // Must precede the reload: the new scene starts its hand from this standing.
            BoardManager::match = back;
            eng::Engine& e = eng::Engine::current();
            // Loading the current scene again by its own name is how the next hand begins.
            e.loadScene(e.sceneName());
        }));
    if (board->playback) return;  // a replay's next button watches it again
    // Decides what follows a hand, in this order: a finished match shows its result, a player who
    // is out gets the rejoin offer or the result, and otherwise the next hand is played.
    board->onNextHand = [board, step, result, rejoinRoot, rejoinMessage] {
        const VariantRules& rules = *BoardManager::variant;
        // Before a hand has settled there is no standing to go on from, so the call does nothing.
        if (!step->after) return;
        const MatchStanding& m = *step->after;
        User* u = board->user();
        const int me = u ? u->playerID : 0;
        // Tested before the player's own state, so someone knocked out by the last hand of a match
        // sees the result and no rejoin offer.
        if (m.over) {
            showResult(result, *board, rules, m);
            return;
        }
        // The range test guards the index: with no user, me is 0 and would read seats[-1].
        if (me >= 1 && me <= m.seatCount() && m.seats[me - 1].out) {
            // Offers may name other seats too; only the player's own opens the popup. If none
            // matches, the code falls through to the result.
            for (const RejoinOffer& o : rejoinOffers(rules, m))
                if (o.seat == me) {
                    rejoinMessage->setText(LocalizationManager::Format(
                        "variant.rejoin_message",
                        {std::to_string(o.score), std::to_string(rules.entry)}));
                    // A player who cannot pay still sees the offer and its price, but Yes is
                    // disabled.
                    rejoinRoot->find("Panel/Yes")->get<eng::Button>()->interactable =
                        UserPrefs::Coins >= rules.entry;
                    rejoinRoot->find("Panel/Yes/Text")
                        ->get<eng::Label>()
                        ->setText(LocalizationManager::Format("variant.rejoin",
                                                              {GetStringFromCoin(rules.entry)}));
                    rejoinRoot->setActive(true);
                    return;
                }
            showResult(result, *board, rules, m);
            return;
        }
        // The settled standing becomes the current one before the scene is loaded again; reversed,
        // the hand just played would be set up once more.
        BoardManager::match = m;
        eng::Engine& e = eng::Engine::current();
        e.loadScene(e.sceneName());
    };
}

}  // namespace rummy
