/*
 * Records the table as plain data and writes that data as text. snapshotTable copies card values,
 * points and names out of the board, the dealer, the waste pile and the players, changing none of
 * them; tableStateText works from the copy alone, so it needs no live table. The score board logs
 * the two together when a game ends.
 */
#include "table/table_state.h"

#include "rules/notation.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/card_group.h"
#include "table/dealer.h"
#include "table/opponent.h"
#include "table/user.h"

namespace rummy {
namespace {

// The space goes before each card, so an empty pile ends cleanly at its colon, as in "stock 0:".
void appendCards(std::string& out, const std::vector<CardValue>& cards) {
    for (const CardValue& c : cards) out += " " + cardText(c);
}

// Keeps a name on one line and its end recognisable: quotes and backslashes get a backslash in
// front, and a line break becomes a space.
std::string quoted(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        q += c == '\n' ? ' ' : c;
    }
    return q + "\"";
}

}  // namespace

// One line each for the table, joker, stock, waste and seat, with a seat's groups indented below
// it. An unknown purse or joker is written as "-".
std::string tableStateText(const TableSnapshot& t) {
    std::string out = "table players " + std::to_string(t.players) + " stake " +
                      std::to_string(t.stake) + " turn " + std::to_string(t.turn) + " winner " +
                      std::to_string(t.winner) + " purse " +
                      (t.purse ? std::to_string(*t.purse) : std::string("-")) + "\n";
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
        // Unlike the piles, loose cards get no line when there are none.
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
    const BoardManager* board = BoardManager::instance;
    // Without a board the snapshot keeps its default values.
    if (!board) return t;
    t.players = board->seats();
    t.stake = BoardManager::betPoints;
    t.turn = board->currentTurn;
    // The winner is reported only once someone has declared; until then it is 0.
    t.winner = board->isDecalred ? board->winner : 0;
    t.purse = UserPrefs::Coins;
    if (const Dealer* d = Dealer::instance) {
        // The joker display stays hidden until the joker is turned, so a hidden one means there is
        // no joker to report yet.
        if (d->joker && d->joker->node().activeSelf() && d->joker->cardValue)
            t.joker = *d->joker->cardValue;
        for (const CardValue* cv : d->deck.cardValuesList()) t.stock.push_back(*cv);
    }
    if (const Waste* w = Waste::instance)
        for (const CardValue* cv : w->wastePile) t.waste.push_back(*cv);
    const User* human = board->user();
    for (int seat = 1; seat <= board->seats(); ++seat) {
        SeatSnapshot s;
        s.seat = seat;
        // An opponent fills in its own groups; the human's are copied below from the groups and
        // loose cards.
        if (const Opponent* o = board->opponent(seat)) {
            s.name = o->name();
            s.points = o->handPoints();
            o->snapshotHand(s);
        } else if (human && human->playerID == seat) {
            s.human = true;
            s.name = human->userName ? human->userName->text() : UserPrefs::UserName.get();
            s.points = human->points;
            for (const CardGroup* g : human->groupedCards) {
                GroupSnapshot out;
                out.meld = g->meld;
                out.points = g->points;
                for (const Card* c : g->group) out.cards.push_back(*c->cardValue);
                s.groups.push_back(std::move(out));
            }
            for (const Card* c : human->looseCards()) s.loose.push_back(*c->cardValue);
        }
        // Added even when nobody was found for the seat, so seat k stays at index k - 1.
        t.seats.push_back(std::move(s));
    }
    return t;
}

}  // namespace rummy
