#include "app/pile_history.h"

#include <algorithm>

#include "art/ui_shapes.h"
#include "rules/notation.h"
#include "services/localization_manager.h"
#include "table/board_manager.h"
#include "table/dealer.h"
#include "table/opponent.h"
#include "table/user.h"
#include "ui/kit.h"

namespace rummy {
namespace {
using eng::Color;
using eng::Node;

constexpr int kRows = 10;
constexpr float kRowStep = 34;

std::string seatName(int seat) {
    if (const User* u = User::instance; u && u->playerID == seat) return "";
    if (const BoardManager* b = BoardManager::instance)
        if (const Opponent* o = b->opponent(seat)) return o->name();
    return "?";
}

// Follows the open pile frame by frame: a card put on it was thrown by the seat whose turn it is,
// one taken off was drawn by it. A pile emptied into the stock keeps its entries.
class PileHistory final : public eng::Behaviour {
  public:
    static inline PileHistory* instance = nullptr;
    std::vector<PileEntry> entries;  // oldest first
    Node* panel = nullptr;
    Node* plate = nullptr;
    std::vector<Node*> marks;  // by seat - 1; null for the player's own

    void showList() {
        panel->setActive(true);
        fill();
    }

  protected:
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void start() override {
        // The player's own discard reaches the pile at the end of its flight, when the turn may
        // have moved on: it is the player's, whoever's turn it is by then.
        if (User* u = User::instance)
            moveSub_ = u->onMove.subscribe([this](char m) {
                if (m == 'D' || m == 'C') ++playerThrows_;
            });
    }
    void update() override {
        const Waste* w = Waste::instance;
        const BoardManager* b = BoardManager::instance;
        if (!w || !b) return;
        if (marks.size() != static_cast<size_t>(b->seats())) makeMarks(*b);
        const std::vector<CardValue*>& pile = w->wastePile;
        // What lies on the pile now that was there before.
        size_t same = 0;
        while (same < pile.size() && same < seen_.size() && pile[same] == seen_[same].value) ++same;
        if (same == pile.size() && same == seen_.size()) return;
        const int turn = b->currentTurn;
        // The pile turned over into the stock: the card that opens it again is no one's throw.
        if (seen_.size() > same + 1) turnedOver_ = true;
        if (same + 1 == seen_.size() && pile.size() == same) {
            // The top card drawn back up.
            PileEntry& e = entries[seen_.back().entry];
            e.takenBy = turn;
            markTaken(turn, e.card);
        }
        seen_.resize(std::min(same, seen_.size()));
        // A turn-over leaves the pile short of what was seen: only the new top is new.
        for (size_t i = same; i < pile.size(); ++i) {
            const bool dealt =
                (entries.empty() && b->turnsPlayed() == 0 && playerThrows_ == 0) || turnedOver_;
            turnedOver_ = false;
            int by = dealt ? 0 : turn;
            if (!dealt && playerThrows_ > 0) {
                --playerThrows_;
                if (const User* u = User::instance) by = u->playerID;
            }
            entries.push_back({*pile[i], by, 0});
            seen_.push_back({pile[i], entries.size() - 1});
        }
        if (panel->activeSelf()) fill();
    }

  private:
    // A small card on the corner of each opponent's picture, hidden until it takes one.
    void makeMarks(const BoardManager& b) {
        for (Node* m : marks)
            if (m) eng::destroy(m);
        marks.clear();
        const User* u = User::instance;
        for (int seat = 1; seat <= b.seats(); ++seat) {
            Node* seatNode = b.Players[static_cast<size_t>(seat - 1)];
            if (!seatNode || (u && u->playerID == seat)) {
                marks.push_back(nullptr);
                continue;
            }
            Node* mark = ui::node(seatNode, "TookMark", {40, 46, 0}, {38, 50});
            ui::picture(mark, ui::panel(38, 50, {Color::white(), Color::bytes(236, 236, 228), 6,
                                                 2, ui::kGold}));
            ui::text(mark, "Card", {0, 0, 0}, {36, 30}, "", 15, Color::bytes(20, 20, 20), true);
            mark->setActive(false);
            marks.push_back(mark);
        }
    }

    void markTaken(int seat, const CardValue& cv) {
        if (seat < 1 || seat > static_cast<int>(marks.size()) || !marks[seat - 1]) return;
        Node* mark = marks[seat - 1];
        if (auto* l = mark->find("Card")->get<eng::Label>()) l->setText(pileCardText(cv));
        mark->setActive(true);
    }

    void fill() {
        const int n = static_cast<int>(entries.size());
        for (int i = 0; i < kRows; ++i) {
            Node* row = plate->find("Row" + std::to_string(i + 1));
            const bool used = i < n;
            row->setActive(used);
            if (!used) continue;
            const PileEntry& e = entries[static_cast<size_t>(n - 1 - i)];  // newest first
            row->find("Card")->get<eng::Label>()->setText(pileCardText(e.card));
            std::string who;
            if (e.thrownBy == 0) {
                who = LocalizationManager::Text("history.turned_up");
            } else {
                const std::string by = seatName(e.thrownBy);
                who = by.empty() ? LocalizationManager::Text("history.thrown_you")
                                 : LocalizationManager::Format("history.thrown_by", {by});
            }
            if (e.takenBy != 0) {
                const std::string by = seatName(e.takenBy);
                who += " · " + (by.empty() ? LocalizationManager::Text("history.taken_you")
                                           : LocalizationManager::Format("history.taken_by", {by}));
            }
            row->find("Who")->get<eng::Label>()->setText(who);
        }
        plate->find("Empty")->setActive(n == 0);
        Node* more = plate->find("More");
        more->setActive(n > kRows);
        if (n > kRows)
            more->get<eng::Label>()->setText(
                LocalizationManager::Format("history.more", {std::to_string(n - kRows)}));
    }

    struct Seen {
        const CardValue* value;
        size_t entry;
    };
    std::vector<Seen> seen_;
    int playerThrows_ = 0;  // the player's discards on their way to the pile
    bool turnedOver_ = false;
    eng::Subscription moveSub_;
};
}  // namespace

std::vector<PileEntry> pileHistoryNow() {
    return PileHistory::instance ? PileHistory::instance->entries : std::vector<PileEntry>{};
}

std::string pileCardText(const CardValue& cv) {
    if (cv.suit == kJokerSuit) return "JK";
    std::string t = cardName(cv);  // "10H"
    const char suit = t.back();
    t.pop_back();
    switch (suit) {
        case 'C': return t + "♣";
        case 'S': return t + "♠";
        case 'H': return "<color=#E03C3C>" + t + "♥</color>";
        case 'D': return "<color=#E03C3C>" + t + "♦</color>";
        default: return t;
    }
}

void addPileHistory(Node& game) {
    Node* root = ui::node(&game, "PileHistory", {0, 0, 0});
    // Under the score board (the button sat on its rows), so under the popups and the settings
    // panel drawn after the board too.
    if (Node* board = game.find("ScoreBoard"))
        root->setSiblingIndex(board->siblingIndex());
    else if (Node* settings = game.find("Settings"))
        root->setSiblingIndex(settings->siblingIndex());
    auto* keep = root->add<ui::Keep>();
    auto* history = root->add<PileHistory>();

    // Beside the open pile, under its PICK tag's row: the pile itself stays a draw.
    eng::Button* button = ui::button(root, "Button", {838, 392, 0}, UiPiece::ButtonBlue,
                                     "history.button", 15, {118, 36});

    Node* panel = ui::node(root, "Panel", {0, 0, 0});
    ui::picture(ui::node(panel, "Dim", {640, 360, 0}, {1280, 720}), nullptr,
                Color::bytes(0, 0, 0, 150), true);
    constexpr eng::Vec2 kSize{600, 500};
    Node* plate = ui::node(panel, "Plate", {640, 370, 0}, kSize);
    ui::picture(plate,
                ui::panel(static_cast<int>(kSize.x), static_cast<int>(kSize.y),
                          {Color::bytes(12, 40, 28), Color::bytes(8, 28, 22), 20, 3, ui::kGold}),
                Color::white(), true);
    ui::keyedText(plate, "Title", {0, kSize.y / 2 - 36, 0}, {400, 40}, "history.title", 26,
                  ui::kGold, true);
    ui::keyedText(plate, "Order", {0, kSize.y / 2 - 68, 0}, {400, 24}, "history.newest", 15,
                  ui::kSoft, false, ui::Room::Fixed);
    ui::clicks(ui::iconButton(plate, "Close", {kSize.x / 2 - 34, kSize.y / 2 - 34, 0},
                              UiPiece::IconClose, {44, 44}),
               keep, [panel] { panel->setActive(false); });
    for (int i = 0; i < kRows; ++i) {
        Node* row = ui::node(plate, "Row" + std::to_string(i + 1),
                             {0, kSize.y / 2 - 110 - kRowStep * static_cast<float>(i), 0},
                             {kSize.x - 60, kRowStep});
        ui::text(row, "Card", {-220, 0, 0}, {80, 30}, "", 20, ui::kCream, true);
        ui::text(row, "Who", {50, 0, 0}, {440, 30}, "", 17, ui::kCream, false, eng::Align::Left);
        row->setActive(false);
    }
    ui::keyedText(plate, "Empty", {0, 20, 0}, {500, 30}, "history.empty", 18, ui::kSoft, false,
                  ui::Room::Fixed);
    ui::text(plate, "More", {0, -kSize.y / 2 + 28, 0}, {500, 26}, "", 15, ui::kSoft);
    panel->setActive(false);
    history->panel = panel;
    history->plate = plate;
    ui::clicks(button, keep, [history] { history->showList(); });
}

}  // namespace rummy
