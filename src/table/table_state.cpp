/*
 * Gathers the match on screen into a plain snapshot and prints a snapshot as line-based text. The
 * gathering half first pushes every seat's hand into the board's model, then reads piles, phase
 * and groups from the model, and names and points from the seated players. The printing half reads
 * nothing but the snapshot it is given, so a snapshot filled by hand prints in the same form.
 */
#include "table/table_state.h"

#include "rules/notation.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"
#include "table/dealer.h"
#include "table/opponent.h"
#include "table/user.h"

namespace rummy {
namespace {

void appendCards(std::string& out, const std::vector<CardValue>& cards) {
    for (const CardValue& c : cards) out += " " + cardText(c);
}

// Keeps a name on one line and inside its quotes: a quote or backslash gets a backslash before it,
// and a newline becomes a space. The name A"B comes out as "A\"B".
std::string quoted(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        q += c == '\n' ? ' ' : c;
    }
    return q + "\"";
}

}  // namespace

std::string tableStateText(const TableSnapshot& t) {
    std::string out = "table players " + std::to_string(t.players) + " stake " +
                      std::to_string(t.stake) + " turn " + std::to_string(t.turn) + " winner " +
                      std::to_string(t.winner) + " purse " +
                      (t.purse ? std::to_string(*t.purse) : std::string("-")) + "\n";
    out += "phase " + t.phase + " level " + std::to_string(t.level) + " shown";
    if (t.shown.empty()) out += " -";
    for (int seat : t.shown) out += " " + std::to_string(seat);
    out += "\n";
    out += "joker " + (t.joker ? cardText(*t.joker) : std::string("-")) + "\n";
    out += "stock " + std::to_string(t.stock.size()) + ":";
    appendCards(out, t.stock);
    out += "\nwaste " + std::to_string(t.waste.size()) + ":";
    appendCards(out, t.waste);
    out += "\n";
    for (const SeatSnapshot& s : t.seats) {
        out += "seat " + std::to_string(s.seat) + (s.human ? " human " : " bot ") + quoted(s.name) +
               " points " + std::to_string(s.points) + "\n";
        for (const GroupSnapshot& g : s.groups) {
            out += "  " + std::string(meldName(g.meld)) + " " + std::to_string(g.points) + ":";
            appendCards(out, g.cards);
            out += "\n";
        }
        if (!s.loose.empty()) {
            out += "  loose:";
            appendCards(out, s.loose);
            out += "\n";
        }
    }
    return out;
}

TableSnapshot snapshotTable() {
    TableSnapshot t;
    BoardManager* board = BoardManager::instance;
    // Without a board the snapshot keeps its defaults, so its text still has the table, phase,
    // joker, stock and waste lines but no seats.
    if (!board) return t;
    t.players = board->seats();
    t.stake = BoardManager::betPoints;
    t.purse = UserPrefs::Coins;
    const User* human = board->user();
    // The hands as they lie now, then the table as the model holds it.
    for (int seat = 1; seat <= board->seats(); ++seat) board->syncModelHand(seat);
    const TableModel& m = board->model();
    // Before the deal the model has no turn or winner to report: the turn comes from the board,
    // the winner is 0, the phase stays "-" and the seats carry no cards.
    const bool dealt = board->modelDealt();
    t.turn = dealt ? m.turn : board->currentTurn;
    t.winner = dealt ? m.winner : 0;
    t.level = BoardManager::opponentLevel;
    if (dealt) {
        t.phase = std::string(phaseName(m.phase));
        for (int seat = 1; seat <= m.players; ++seat)
            if (m.hand(seat).shown) t.shown.push_back(seat);
    }
    // The joker shows once the dealer has turned it.
    const Dealer* d = Dealer::instance;
    // The model may know the joker before the table has opened, so it is held back until then.
    // With no dealer at all it is given at once.
    if (m.joker && (!d || d->tableOpened())) t.joker = *m.joker;
    for (const CardValue& c : m.stock) t.stock.push_back(c);
    for (const CardValue& c : m.waste) t.waste.push_back(c);
    for (int seat = 1; seat <= board->seats(); ++seat) {
        SeatSnapshot s;
        s.seat = seat;
        // A seat that is neither an opponent nor the human's keeps an empty name and 0 points, but
        // still gets its line.
        if (const Opponent* o = board->opponent(seat)) {
            s.name = o->name();
            s.points = o->handPoints();
        } else if (human && human->playerID == seat) {
            s.human = true;
            s.name = human->userName ? human->userName->text() : UserPrefs::UserName.get();
            s.points = human->points;
        }
        if (dealt && seat <= m.players) {
            const SeatHand& h = m.hand(seat);
            // Each group's verdict as the seat last worked it out (a bot keeps its analysis from
            // before the joker was turned until its next turn); the model's when it has none.
            const SeatSnapshot screen = board->seatOnScreen(seat);
            // Screen and model groups are paired by index, which relies on both listing them in
            // the same order. If the screen has two groups and the model three, the third takes
            // its verdict from groupMeld. The cards themselves come from the model in either case.
            for (int g = 0; g < h.groupCount(); ++g) {
                GroupSnapshot out;
                if (g < static_cast<int>(screen.groups.size())) {
                    out.meld = screen.groups[g].meld;
                    out.points = screen.groups[g].points;
                } else {
                    const MeldResult r = m.groupMeld(seat, g);
                    out.meld = r.meld;
                    out.points = r.points;
                }
                const auto cards = h.group(g);
                out.cards.assign(cards.begin(), cards.end());
                s.groups.push_back(std::move(out));
            }
            const auto loose = h.loose();
            s.loose.assign(loose.begin(), loose.end());
        }
        t.seats.push_back(std::move(s));
    }
    return t;
}

}  // namespace rummy
