/*
 * Plays a card game on a table of hands, a stock and an open pile, and turns moves and tables into
 * text and back. A move comes from a factory or from TableMove::parse(), and apply() tests it
 * against the phase and the turn. Moves that name cards change a copy of the hand, which replaces
 * the real one once nothing was refused. Discards, declarations and passes finish in endTurn(),
 * which picks the next seat and phase and refills the stock. handPoints() serves the scores, the
 * test of a declaration and legalMoves() alike.
 */
#include "model/table_model.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "rules/hand_rules.h"
#include "rules/notation.h"
#include "rules/seats.h"

namespace rummy {
namespace {

template <class T, int N>
void eraseAt(FixedList<T, N>& list, int index) {
    list.erase(index);
}

// Grows the list by one, then shifts the tail right, starting at the end so no element is
// overwritten before it is copied. A full list is left as it was. `value` must not refer to an
// element behind `index`, as the shift would change it.
template <class T, int N>
bool insertAt(FixedList<T, N>& list, int index, const T& value) {
    if (list.full()) return false;
    list.push_back(value);
    for (int i = list.size() - 1; i > index; --i) list[i] = list[i - 1];
    list[index] = value;
    return true;
}

template <class T, int N>
bool sameList(const FixedList<T, N>& a, const FixedList<T, N>& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

// Order counts: the same cards in another order are a different pile or hand.
template <int N>
bool sameCards(const FixedList<CardValue, N>& a, const FixedList<CardValue, N>& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (!sameCard(a[i], b[i])) return false;
    return true;
}

// The first card equal to `card` (suit and rank) in the given group (1-based), the loose cards
// (-1) or anywhere (0): the groups in order, then the loose cards. -1 when none.
int findCard(const SeatHand& h, const CardValue& card, int from) {
    // The groups lie before the loose cards in `cards`, so a plain scan of the whole row for 0
    // already gives the promised order.
    int begin = 0, end = h.size();
    if (from > 0) {
        if (from > h.groupCount()) return -1;
        begin = h.groupStart(from - 1);
        end = h.groupStart(from);
    } else if (from < 0) {
        begin = h.groupStart(h.groupCount());
    }
    for (int i = begin; i < end; ++i)
        if (h.cards[i].equals(card)) return i;
    return -1;
}

// Takes the card at `index` out of the hand; a group left empty goes. Returns the card.
CardValue removeAt(SeatHand& h, int index) {
    const CardValue card = h.cards[index];
    // Looked up before the erase, while `index` still points at this card.
    const int g = h.groupOf(index);
    eraseAt(h.cards, index);
    // When a group goes, the groups to its right move down one number; callers holding a group
    // index must allow for that.
    if (g >= 0 && --h.groups[g] == 0) eraseAt(h.groups, g);
    return card;
}

// A new group at the right end of the row, before the loose cards.
bool appendGroup(SeatHand& h, std::span<const CardValue> cards) {
    if (cards.empty()) return true;
    // Tested before the first insert, so a refusal leaves the hand untouched.
    if (h.size() + static_cast<int>(cards.size()) > kMaxSeatCards || h.groups.full()) return false;
    // The end of the last group is where the loose cards begin. Inserting there and then adding
    // the new size as the last group keeps the sizes in step with the row.
    int at = h.groupStart(h.groupCount());
    for (const CardValue& c : cards) insertAt(h.cards, at++, c);
    h.groups.push_back(static_cast<std::uint8_t>(cards.size()));
    return true;
}

// A result that carries a reason tests as false in the callers' `!r`; an empty `{}` is success.
MoveResult refuse(std::string why) {
    return MoveResult{std::move(why)};
}

std::string seatText(int seat) {
    return "seat " + std::to_string(seat);
}

// Points of a laid-out hand: with the required melding the cards outside melds, else every
// card; at most 80. The rules' CalculatePoints without its log line and the declare button.
int handPoints(const SeatHand& h) {
    // updateGroup() takes pointers to cards that are not const, so it works on copies and the hand
    // itself stays as it is.
    std::array<CardValue, kMaxSeatCards> values;
    std::array<CardValue*, kMaxSeatCards> ptrs;
    for (int i = 0; i < h.size(); ++i) {
        values[i] = h.cards[i];
        ptrs[i] = &values[i];
    }
    FixedList<HandGroup, kMaxSeatCards> groups;
    for (int g = 0; g < h.groupCount(); ++g) {
        const int start = h.groupStart(g);
        // The spans in `groups` point into `ptrs`, which therefore has to live as long as they do.
        std::span<CardValue*> span(ptrs.data() + start, h.groups[g]);
        const MeldResult r = updateGroup(span, GroupRules::Bot);
        groups.push_back(HandGroup{span, r.meld, r.points});
    }
    const bool required = hasRequiredMelding(groups.span()).required;
    int total = 0;
    // With the required melding a meld adds nothing and the other groups add their points. Without
    // it the melds count too, so a hand of good sets alone may still be expensive.
    for (const HandGroup& g : groups)
        if (!required || !g.isMeld()) total += g.points;
    // Loose cards count in both cases. A hand therefore reaches 0 only when nothing outside its
    // melds has points.
    for (const CardValue& c : h.loose()) total += c.GetPoints();
    return std::min(total, kMaxHandPoints);
}

bool anyCardsIn(const TableMove& m) {
    return !m.cards.empty();
}

// TableMove::parse() reads these words back, "draw stock" and "draw waste" as two words each, so a
// change here needs the same change there.
const char* kindWord(TableMove::Kind k) {
    switch (k) {
        case TableMove::Kind::DrawStock:
            return "draw stock";
        case TableMove::Kind::DrawWaste:
            return "draw waste";
        case TableMove::Kind::Group:
            return "group";
        case TableMove::Kind::MoveCard:
            return "move";
        case TableMove::Kind::Arrange:
            return "arrange";
        case TableMove::Kind::Discard:
            return "discard";
        case TableMove::Kind::Declare:
            return "declare";
        case TableMove::Kind::Show:
            return "show";
        case TableMove::Kind::Pass:
            return "pass";
        case TableMove::Kind::Drop:
            return "drop";
    }
    return "?";
}

// The reverse of parseCardWord(): 2 adds "@2", -1 adds "@loose", and 0, anywhere in the hand, adds
// nothing.
std::string cardWord(const CardValue& c, int from) {
    std::string s = cardText(c);
    if (from > 0) s += "@" + std::to_string(from);
    if (from < 0) s += "@loose";
    return s;
}

// The words are views into `s`, whose text must outlive them. '\r' counts as a blank, so lines
// ending in "\r\n" read the same.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The number must fill the word: "12x" and an empty word give nothing. "-3" does pass, so callers
// test the range themselves.
std::optional<int> number(std::string_view w) {
    int v = 0;
    const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size()) return std::nullopt;
    return v;
}

// "7H", "7H*", "7H@2", "7H@loose".
bool parseCardWord(std::string_view w, CardValue& card, int& from) {
    from = 0;
    if (const size_t at = w.find('@'); at != std::string_view::npos) {
        const std::string_view where = w.substr(at + 1);
        w = w.substr(0, at);
        if (where == "loose") {
            from = -1;
        } else {
            // Groups are numbered from 1 in the text. "7H@0" is refused, since 0 means anywhere
            // and is written without a mark.
            const auto n = number(where);
            if (!n || *n < 1) return false;
            from = *n;
        }
    }
    const auto c = parseCard(w);
    if (!c) return false;
    card = *c;
    return true;
}

}  // namespace

// --- SeatHand ----------------------------------------------------------------------------------

int SeatHand::groupStart(int g) const {
    // `groups` holds sizes, not positions. With sizes 3 and 4 in a hand of ten, the groups start
    // at 0 and 3, and groupStart(2) is 7, where the loose cards begin.
    int start = 0;
    for (int i = 0; i < g && i < groups.size(); ++i) start += groups[i];
    return start;
}

std::span<const CardValue> SeatHand::group(int g) const {
    // `g` counts from 0 here, unlike the group numbers in moves, and must be below groupCount().
    return cards.span().subspan(groupStart(g), groups[g]);
}

std::span<const CardValue> SeatHand::loose() const {
    return cards.span().subspan(groupStart(groupCount()));
}

int SeatHand::groupOf(int index) const {
    // `end` runs along the ends of the groups. With sizes 3 and 4, index 5 is past 3 but below 7,
    // so it is in group 1; index 8 is past both and is loose.
    int end = 0;
    for (int g = 0; g < groups.size(); ++g) {
        end += groups[g];
        if (index < end) return g;
    }
    return -1;
}

bool operator==(const SeatHand& a, const SeatHand& b) {
    return a.shown == b.shown && a.dropped == b.dropped && sameCards(a.cards, b.cards) && sameList(a.groups, b.groups);
}

// TableModel::print() writes these words and TableModel::parse() compares against them, so a new
// phase also has to join the list that parse() tries.
std::string_view phaseName(TurnPhase p) {
    switch (p) {
        case TurnPhase::Draw:
            return "draw";
        case TurnPhase::Discard:
            return "discard";
        case TurnPhase::Showing:
            return "showing";
        case TurnPhase::Over:
            return "over";
    }
    return "";
}

// --- TableMove ---------------------------------------------------------------------------------

TableMove TableMove::discard(int seat, const CardValue& card, int fromGroup) {
    // `from` runs beside `cards`, one entry per card: a group number from 1, -1 for the loose
    // cards, 0 for anywhere.
    TableMove m = make(Kind::Discard, seat);
    m.cards.push_back(card);
    m.from.push_back(static_cast<std::int8_t>(fromGroup));
    return m;
}

TableMove TableMove::declare(int seat, const CardValue& giveUp, int fromGroup) {
    // A declaration with a card names it just as a discard does, so only the kind differs.
    TableMove m = discard(seat, giveUp, fromGroup);
    m.kind = Kind::Declare;
    return m;
}

TableMove TableMove::group(int seat, std::span<const CardValue> cards) {
    TableMove m = make(Kind::Group, seat);
    for (const CardValue& c : cards) {
        m.cards.push_back(c);
        m.from.push_back(0);
    }
    return m;
}

TableMove TableMove::moveCard(int seat, const CardValue& card, int toGroup, int fromGroup) {
    // Here `from` tells where the card is taken and `toGroup` where it goes, both counted from 1;
    // a `toGroup` of 0 asks for a new group.
    TableMove m = discard(seat, card, fromGroup);
    m.kind = Kind::MoveCard;
    m.toGroup = toGroup;
    return m;
}

TableMove TableMove::arrange(int seat, const std::vector<std::vector<CardValue>>& layout,
                             std::span<const CardValue> loose) {
    TableMove m = make(Kind::Arrange, seat);
    for (const auto& g : layout) {
        // apply() refuses an arrangement with a group of size 0, so empty ones are left out here.
        if (g.empty()) continue;
        for (const CardValue& c : g) {
            m.cards.push_back(c);
            m.from.push_back(0);
        }
        m.groups.push_back(static_cast<std::uint8_t>(g.size()));
    }
    // The loose cards get no size of their own. With sizes 3 and 4 and ten cards, the last three
    // are the loose ones.
    for (const CardValue& c : loose) {
        m.cards.push_back(c);
        m.from.push_back(0);
    }
    return m;
}

std::string TableMove::text() const {
    std::string s = std::to_string(seat) + " " + kindWord(kind);
    // `from` may be shorter than `cards`; a missing entry reads as 0, as it does in takeCards()
    // and in the comparison.
    auto fromOf = [&](int i) { return i < from.size() ? from[i] : 0; };
    // Sizes 3 and 3 with one card over print as "1 arrange 7H 8H 9H | 2C 2D 2S || KS". Without
    // groups the cards follow "||" at once, a form parse() accepts.
    if (kind == Kind::Arrange) {
        int i = 0;
        for (int g = 0; g < groups.size(); ++g) {
            if (g) s += " |";
            for (int k = 0; k < groups[g]; ++k, ++i) s += " " + cardText(cards[i]);
        }
        if (i < cards.size()) {
            s += " ||";
            for (; i < cards.size(); ++i) s += " " + cardText(cards[i]);
        }
        return s;
    }
    for (int i = 0; i < cards.size(); ++i) s += " " + cardWord(cards[i], fromOf(i));
    if (kind == Kind::MoveCard) s += " to " + std::to_string(toGroup);
    return s;
}

// Reads what text() writes and judges the form alone: whether the seat is at this table, holds the
// cards or may move now is left to apply(). `why` may be null and is written only on failure.
std::optional<TableMove> TableMove::parse(std::string_view text, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<TableMove> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    const std::vector<std::string_view> w = words(text);
    if (w.size() < 2) return fail("a move is a seat and what it does");
    const auto seat = number(w[0]);
    if (!seat || *seat < 1 || *seat > kMaxSeats) return fail("no seat '" + std::string(w[0]) + "'");
    TableMove m;
    m.seat = *seat;
    size_t next = 2;
    const std::string_view verb = w[1];
    if (verb == "draw") {
        // Draws, shows, passes and drops name no cards, so they return before the card loop.
        if (w.size() != 3 || (w[2] != "stock" && w[2] != "waste"))
            return fail("draw takes 'stock' or 'waste'");
        m.kind = w[2] == "stock" ? Kind::DrawStock : Kind::DrawWaste;
        return m;
    }
    if (verb == "show" || verb == "pass" || verb == "drop") {
        if (w.size() != 2) return fail(std::string(verb) + " takes nothing more");
        m.kind = verb == "show" ? Kind::Show : verb == "pass" ? Kind::Pass : Kind::Drop;
        return m;
    }
    if (verb == "group") m.kind = Kind::Group;
    else if (verb == "move") m.kind = Kind::MoveCard;
    else if (verb == "arrange") m.kind = Kind::Arrange;
    else if (verb == "discard") m.kind = Kind::Discard;
    else if (verb == "declare") m.kind = Kind::Declare;
    else return fail("no move '" + std::string(verb) + "'");

    // Counts the cards since the last separator; on reaching one, the count becomes the size of a
    // group.
    int inGroup = 0;
    bool loose = false;
    for (; next < w.size(); ++next) {
        const std::string_view word = w[next];
        // "to" is looked for before the word is tried as a card. It must have exactly one word
        // after it.
        if (m.kind == Kind::MoveCard && word == "to") {
            if (next + 2 != w.size()) return fail("move ends with 'to GROUP'");
            const auto g = number(w[next + 1]);
            // 0 is allowed and means a new group.
            if (!g || *g < 0) return fail("no group '" + std::string(w[next + 1]) + "'");
            m.toGroup = *g;
            // Leaves `next` at "to", short of the end. The last check of this function tells by
            // that whether a target was given.
            break;
        }
        if (m.kind == Kind::Arrange && (word == "|" || word == "||")) {
            if (loose) return fail("the loose cards come last");
            // "||" alone first: no groups, every card loose.
            const bool noGroups = word == "||" && m.cards.empty();
            // This refuses "|" at the start, two separators in a row, and "||" straight after "|".
            if (inGroup == 0 && !noGroups) return fail("an empty group");
            if (inGroup > 0) m.groups.push_back(static_cast<std::uint8_t>(inGroup));
            inGroup = 0;
            // From here on the cards go into `cards` without a size, which is what makes them
            // loose.
            loose = word == "||";
            continue;
        }
        CardValue card;
        int from = 0;
        if (!parseCardWord(word, card, from)) return fail("unknown card '" + std::string(word) + "'");
        if (m.cards.full()) return fail("too many cards");
        m.cards.push_back(card);
        // Stored for each card, also when no place was named, so `from` stays as long as `cards`.
        m.from.push_back(static_cast<std::int8_t>(from));
        ++inGroup;
    }
    // The last group has no separator behind it. In "7H 8H 9H | 2C 2D 2S" the first size is stored
    // at "|" and the second here.
    if (m.kind == Kind::Arrange && !loose && inGroup > 0)
        m.groups.push_back(static_cast<std::uint8_t>(inGroup));
    const int n = m.cards.size();
    if ((m.kind == Kind::Discard || m.kind == Kind::MoveCard) && n != 1)
        return fail(std::string(verb) + " takes one card");
    // No card at all is a valid declaration, for a hand that counts 0 as it stands.
    if (m.kind == Kind::Declare && n > 1) return fail("declare gives up one card or none");
    if (m.kind == Kind::Group && n == 0) return fail("group takes its cards");
    // The loop ran to its end, so it met no "to".
    if (m.kind == Kind::MoveCard && next >= w.size()) return fail("move ends with 'to GROUP'");
    return m;
}

bool operator==(const TableMove& a, const TableMove& b) {
    if (a.kind != b.kind || a.seat != b.seat || a.toGroup != b.toGroup) return false;
    if (!sameList(a.groups, b.groups) || a.cards.size() != b.cards.size()) return false;
    for (int i = 0; i < a.cards.size(); ++i) {
        if (!a.cards[i].equals(b.cards[i])) return false;
        // A missing entry equals a written 0, so a move built without places equals one that says
        // anywhere.
        const int fa = i < a.from.size() ? a.from[i] : 0, fb = i < b.from.size() ? b.from[i] : 0;
        if (fa != fb) return false;
    }
    return true;
}

// --- TableModel: the deal ----------------------------------------------------------------------

TableModel TableModel::deal(Deck& deck, int players, int stake) {
    TableModel t;
    const DealResult d = dealGame(deck, players);
    t.players = d.players;
    t.stake = stake;
    t.turn = t.players;  // the human plays first
    // No group sizes are set, so the dealt cards all start out loose.
    for (int seat = 1; seat <= t.players; ++seat)
        for (const CardValue* c : d.hand(seat)) t.hand(seat).cards.push_back(*c);
    if (d.openCard) t.waste.push_back(*d.openCard);
    if (d.joker.card) t.joker = *d.joker.card;
    // Copied in the deck's order: the first card here is the first one drawn from the stock.
    for (const CardValue* c : deck.cardValuesList()) t.stock.push_back(*c);
    return t;
}

TableModel TableModel::deal(eng::RandomStream& rng, int players, int stake) {
    // The dealer's packs in the order createDeck lays them, then its one shuffle.
    std::vector<CardValue> packs;
    // The shuffle starts from this order, so changing the loops would change the deal a given
    // random stream produces.
    for (int pack = 0; pack < kDeckCount; ++pack) {
        for (int suit = kClub; suit <= kSpade; ++suit)
            for (int rank = 2; rank <= kAce; ++rank) packs.emplace_back(suit, rank);
        packs.push_back(CardValue::printedJoker());
        packs.push_back(CardValue::printedJoker());
    }
    Deck deck = Deck::fromOrder(packs);
    deck.shuffleDeck(rng);
    return deal(deck, players, stake);
}

// --- TableModel: the rules ---------------------------------------------------------------------

MoveResult TableModel::takeCards(SeatHand& h, const TableMove& m, SeatCards& taken) const {
    // The cards are taken one by one from what is left of the hand. A card named twice must
    // therefore be there twice, and a group emptied on the way renumbers those after it for the
    // next `from`. A refusal leaves `h` half emptied, which is why callers pass a copy.
    for (int i = 0; i < m.cards.size(); ++i) {
        const int from = i < m.from.size() ? m.from[i] : 0;
        const int at = findCard(h, m.cards[i], from);
        if (at < 0)
            return refuse(seatText(m.seat) + " holds no " + cardWord(m.cards[i], from));
        // `taken` keeps the order of the move; Group and Arrange lay the cards out in it.
        taken.push_back(removeAt(h, at));
    }
    return {};
}

MoveResult TableModel::check(const TableMove& move) const {
    // Runs the whole of apply() on a copy of the table, so a check cannot differ from the move
    // itself.
    TableModel copy = *this;
    return copy.apply(move);
}

MoveResult TableModel::apply(const TableMove& m) {
    using K = TableMove::Kind;
    if (m.seat < 1 || m.seat > players) return refuse("no " + seatText(m.seat) + " at this table");
    if (phase == TurnPhase::Over) return refuse("the game is over");
    SeatHand& h = hand(m.seat);
    // Shows, drops and arrangements are not bound to the turn and are tested in their own cases.
    const bool turnMove = m.kind == K::DrawStock || m.kind == K::DrawWaste ||
                          m.kind == K::Discard || m.kind == K::Declare || m.kind == K::Pass;
    if (turnMove) {
        if (phase == TurnPhase::Showing) return refuse("the game is declared: only shows are left");
        if (m.seat != turn) return refuse("it is seat " + std::to_string(turn) + "'s turn");
    }
    // A seat that dropped may not even rearrange its cards.
    if (h.dropped) return refuse(seatText(m.seat) + " has dropped");
    switch (m.kind) {
        case K::DrawStock:
        case K::DrawWaste: {
            if (phase != TurnPhase::Draw) return refuse(seatText(m.seat) + " has drawn already");
            auto& pile = m.kind == K::DrawStock ? stock : waste;
            if (pile.empty()) return refuse(m.kind == K::DrawStock ? "the stock is empty"
                                                                   : "the open pile is empty");
            // Tested before a card leaves the pile, so a refused draw changes nothing.
            if (h.size() >= kMaxSeatCards) return refuse(seatText(m.seat) + " has no room");
            CardValue card;
            if (m.kind == K::DrawStock) {
                // The stock is drawn from its front and the open pile from its back, where
                // discards are added.
                card = stock[0];
                eraseAt(stock, 0);
            } else {
                card = waste.back();
                eraseAt(waste, waste.size() - 1);
            }
            // A group of its own at the right end, as the player's hand lays a drawn card.
            appendGroup(h, std::span<const CardValue>(&card, 1));
            // The turn stays with the same seat, which now has to discard or declare.
            phase = TurnPhase::Discard;
            return {};
        }
        case K::Pass:
            if (phase != TurnPhase::Draw) return refuse(seatText(m.seat) + " has drawn already");
            if (!stock.empty() || !waste.empty())
                return refuse("a seat passes only when both piles are empty");
            endTurn();
            return {};
        case K::Discard: {
            if (phase != TurnPhase::Discard) return refuse(seatText(m.seat) + " has not drawn");
            if (m.cards.size() != 1) return refuse("a discard is one card");
            // takeCards() may fail after it has begun, so it works on a copy that replaces the
            // hand on success.
            SeatHand after = h;
            SeatCards taken;
            if (MoveResult r = takeCards(after, m, taken); !r) return r;
            h = after;
            waste.push_back(taken[0]);
            endTurn();
            return {};
        }
        case K::Declare: {
            if (m.cards.size() > 1) return refuse("a declaration gives up one card or none");
            // A declaration without a card is accepted before the draw and after it.
            if (anyCardsIn(m) && phase != TurnPhase::Discard)
                return refuse(seatText(m.seat) + " has no card to give up before the draw");
            SeatHand after = h;
            SeatCards taken;
            if (MoveResult r = takeCards(after, m, taken); !r) return r;
            // Counted without the card given up. Since `after` is a copy, a refused declaration
            // leaves the card in the hand.
            if (const int p = handPoints(after); p != 0)
                return refuse(seatText(m.seat) + "'s hand counts " + std::to_string(p) +
                              " points: it does not declare");
            h = after;
            h.shown = true;
            if (!taken.empty()) waste.push_back(taken[0]);
            // Set, like `shown`, before endTurn(), which reads both to choose between further
            // play, shows and the end.
            winner = m.seat;
            endTurn();
            return {};
        }
        case K::Show:
            if (phase != TurnPhase::Showing) return refuse("nobody has declared");
            if (h.shown) return refuse(seatText(m.seat) + " has shown its hand already");
            h.shown = true;
            // The game ends with the last show of the seats still in play.
            if (allShown()) phase = TurnPhase::Over;
            return {};
        case K::Drop: {
            if (phase == TurnPhase::Showing) return refuse("the game is declared: only shows are left");
            if (h.shown) return refuse(seatText(m.seat) + " has shown its hand");
            // A seat may drop out of turn, but on its own turn only until it draws.
            if (m.seat == turn && phase != TurnPhase::Draw)
                return refuse(seatText(m.seat) + " has drawn: it may not drop now");
            h.dropped = true;
            // `last` ends as the highest seat still in play; when `left` is 1, that is the
            // remaining one.
            int left = 0, last = 0;
            for (int s = 1; s <= players; ++s)
                if (hand(s).inPlay()) ++left, last = s;
            if (left <= 1) {
                // The last seat in play wins with nothing to show.
                winner = last;
                // `last` is 0 when no seat is left in play, and then there is no hand to mark.
                if (last) hand(last).shown = true;
                phase = TurnPhase::Over;
                return {};
            }
            // A drop out of turn leaves turn and phase alone. On its own turn the seat hands on
            // directly, without endTurn(), so `turns` does not grow.
            if (m.seat == turn) {
                turn = nextInPlay(turn);
                phase = TurnPhase::Draw;
            }
            return {};
        }
        case K::Group:
        case K::MoveCard:
        case K::Arrange:
            break;
    }


    // The arrangement of a hand: any seat that has not shown, at any time before the end.
    if (h.shown) return refuse(seatText(m.seat) + " has shown its hand: it holds still");
    SeatHand after = h;
    SeatCards taken;
    if (m.kind == K::MoveCard) {
        if (m.cards.size() != 1) return refuse("a move is one card");
        // Searched in the copy before anything is taken, so a card already in its target group can
        // stay where it is.
        const int at = findCard(after, m.cards[0], m.from.empty() ? 0 : m.from[0]);
        if (at < 0) return refuse(seatText(m.seat) + " holds no " + cardText(m.cards[0]));
        const int fromGroup = after.groupOf(at);
        int target = m.toGroup - 1;  // -1: a new group
        // Compared with the groups as they are before the card leaves, which is how the move
        // numbers them.
        if (m.toGroup > after.groupCount())
            return refuse(seatText(m.seat) + " has no group " + std::to_string(m.toGroup));
        // The test for `target >= 0` matters: a loose card has group -1 and so does the wish for a
        // new group, yet that move is a real one.
        if (target >= 0 && target == fromGroup) return {};  // already there
        const int groupsBefore = after.groupCount();
        const CardValue card = removeAt(after, at);
        // Taking the last card of a group moves the groups behind it down by one. With sizes 1, 3
        // and 4, moving the single card to group 3 starts with target 2; the sizes become 3 and 4,
        // and target 1 is the same group of four.
        if (after.groupCount() < groupsBefore && fromGroup < target) --target;
        if (target < 0) {
            appendGroup(after, std::span<const CardValue>(&card, 1));
        } else {
            // The card goes behind the last one of the group. In that example it lands at 3 + 4 =
            // 7, and the size grows to 5.
            insertAt(after.cards, after.groupStart(target) + after.groups[target], card);
            ++after.groups[target];
        }
        h = after;
        return {};
    }
    if (MoveResult r = takeCards(after, m, taken); !r) return r;
    if (m.kind == K::Group) {
        // The cards were just taken out of this hand, so putting them back as one group leaves its
        // size as it was.
        appendGroup(after, taken.span());
        h = after;
        return {};
    }
    // Arrange: the move names every card of the hand.
    if (after.size() != 0)
        return refuse("an arrangement lays out every card: " + seatText(m.seat) + " also holds " +
                      cardText(after.cards[0]));
    // The sum may be smaller than the number of cards; the rest are the loose ones. With sizes 3
    // and 4 and ten cards taken, three stay loose.
    int grouped = 0;
    for (std::uint8_t n : m.groups) {
        if (n == 0) return refuse("an arrangement has no empty group");
        grouped += n;
    }
    if (grouped > taken.size()) return refuse("the groups hold more cards than the move names");
    // `taken` is in the order of the move, so it can stand as the new row as it is.
    after.cards = taken;
    after.groups = m.groups;
    h = after;
    return {};
}

int TableModel::nextInPlay(int seat) const {
    // The search starts behind `seat` and takes at most one step per seat, so it ends even when
    // nobody is in play.
    for (int i = 0; i < players; ++i) {
        seat = MathUtil::getNextPlayerId(seat, players);
        if (hand(seat).inPlay()) return seat;
    }
    return seat;
}

bool TableModel::allShown() const {
    // Seats out of play are not waited for.
    for (int s = 1; s <= players; ++s)
        if (hand(s).inPlay() && !hand(s).shown) return false;
    return true;
}

void TableModel::endTurn() {
    ++turns;
    // The turn moves on after a declaration too, though shows do not depend on it.
    turn = nextInPlay(turn);
    // `winner` is 0 until somebody wins, so a declaration turns the next phase into Showing.
    phase = winner ? TurnPhase::Showing : TurnPhase::Draw;
    // With an open pile of 5C 9D KH and no stock, the stock becomes 9D 5C and KH opens the pile
    // again. A pile of one card ends as it was, with the stock still empty.
    if (stock.empty() && !waste.empty()) {
        // The pile turned over, top first, so the last discard is the next card dealt; that card
        // opens the pile again.
        for (int i = waste.size() - 1; i >= 0; --i) stock.push_back(waste[i]);
        waste.clear();
        waste.push_back(stock[0]);
        eraseAt(stock, 0);
    }
    if (winner && allShown()) phase = TurnPhase::Over;
}

// Lists draws, passes, discards, declarations and shows. Drops and arrangements are left out
// although apply() takes them, so a missing entry does not prove a move illegal.
std::vector<TableMove> TableModel::legalMoves() const {
    std::vector<TableMove> out;
    if (phase == TurnPhase::Over) return out;
    if (phase == TurnPhase::Showing) {
        // Shows have no order, so each seat that still owes one is listed, whoever has the turn.
        for (int s = 1; s <= players; ++s)
            if (hand(s).inPlay() && !hand(s).shown) out.push_back(TableMove::show(s));
        return out;
    }
    const SeatHand& h = hand(turn);
    if (phase == TurnPhase::Draw) {
        if (!stock.empty()) out.push_back(TableMove::drawStock(turn));
        if (!waste.empty()) out.push_back(TableMove::drawWaste(turn));
        if (stock.empty() && waste.empty()) out.push_back(TableMove::pass(turn));
        // Before the draw there is no card to give up, so the hand has to count 0 as it is.
        if (handPoints(h) == 0) out.push_back(TableMove::declare(turn));
        return out;
    }
    // After the draw: each card, named with its group so twins elsewhere are not confused.
    if (handPoints(h) == 0) out.push_back(TableMove::declare(turn));
    for (int i = 0; i < h.size(); ++i) {
        const int g = h.groupOf(i);
        // Groups count from 0 in the hand and from 1 in a move; a loose card is named by -1.
        const int from = g >= 0 ? g + 1 : -1;
        // Equal cards in one group give equal entries.
        out.push_back(TableMove::discard(turn, h.cards[i], from));
        // The hand is counted again without this card, the same test apply() makes when the
        // declaration comes.
        SeatHand after = h;
        removeAt(after, i);
        if (handPoints(after) == 0) out.push_back(TableMove::declare(turn, h.cards[i], from));
    }
    return out;
}

// --- TableModel: points ------------------------------------------------------------------------

MeldResult TableModel::groupMeld(int seat, int g) const {
    // Judges one group, counted from 0, on copies of its cards and under the same rules as
    // handPoints(), so the two agree on what is a meld.
    const SeatHand& h = hand(seat);
    std::array<CardValue, kMaxSeatCards> values;
    std::array<CardValue*, kMaxSeatCards> ptrs;
    const auto cards = h.group(g);
    for (size_t i = 0; i < cards.size(); ++i) {
        values[i] = cards[i];
        ptrs[i] = &values[i];
    }
    return updateGroup(std::span<CardValue*>(ptrs.data(), cards.size()), GroupRules::Bot);
}

int TableModel::points(int seat) const {
    // A seat that won because the others dropped may hold cards outside melds, yet it counts 0.
    if (seat == winner) return 0;
    return handPoints(hand(seat));
}

std::vector<int> TableModel::allPoints() const {
    // Seat 1 is at index 0, so a seat's points stand one place below its number.
    std::vector<int> out;
    for (int s = 1; s <= players; ++s) out.push_back(points(s));
    return out;
}

Settlement TableModel::settle(std::int64_t purse) const {
    return settleGame(allPoints(), winner, humanSeat(), stake, purse);
}

// --- TableModel: the text form -----------------------------------------------------------------

namespace {

template <int N>
void appendCards(std::string& out, const FixedList<CardValue, N>& cards) {
    for (const CardValue& c : cards) out += " " + cardText(c);
}

void appendCards(std::string& out, std::span<const CardValue> cards) {
    for (const CardValue& c : cards) out += " " + cardText(c);
}

}  // namespace

// Writes the lines in the fixed order parse() expects: table, joker, stock, waste, then each seat
// with its cards. The two functions have to change together.
std::string TableModel::print() const {
    std::string out = "table players " + std::to_string(players) + " stake " +
                      std::to_string(stake) + " turn " + std::to_string(turn) + " phase " +
                      std::string(phaseName(phase)) + " winner " + std::to_string(winner) +
                      " turns " + std::to_string(turns) + "\n";
    out += "joker " + (joker ? cardText(*joker) : std::string("-")) + "\n";
    out += "stock " + std::to_string(stock.size()) + ":";
    appendCards(out, stock);
    out += "\nwaste " + std::to_string(waste.size()) + ":";
    appendCards(out, waste);
    out += "\n";
    for (int s = 1; s <= players; ++s) {
        const SeatHand& h = hand(s);
        out += "seat " + std::to_string(s) + (h.shown ? " shown" : "") +
               (h.dropped ? " dropped" : "") + "\n";
        for (int g = 0; g < h.groupCount(); ++g) {
            out += "  group:";
            appendCards(out, h.group(g));
            out += "\n";
        }
        // A hand without loose cards gets no such line, and parse() does not ask for one.
        if (!h.loose().empty()) {
            out += "  loose:";
            appendCards(out, h.loose());
            out += "\n";
        }
    }
    return out;
}

std::optional<TableModel> TableModel::parse(std::string_view text, std::string* why) {
    std::vector<std::string_view> lines;
    // Blank lines inside the text are kept, so line numbers in the reasons match what the reader
    // sees. A final newline adds no line, and text without one still gives its last line.
    for (size_t i = 0; i <= text.size();) {
        const size_t j = std::min(text.find('\n', i), text.size());
        if (j > i || j < text.size()) lines.push_back(text.substr(i, j - i));
        i = j + 1;
    }
    while (!lines.empty() && words(lines.back()).empty()) lines.pop_back();
    int lineNo = 0;
    // `lineNo` is shared with the steps below, which set it before they can fail.
    auto fail = [&](const std::string& reason) -> std::optional<TableModel> {
        if (why) *why = "line " + std::to_string(lineNo) + ": " + reason;
        return std::nullopt;
    };
    // Cards after "NAME COUNT:" or "NAME:" into `into`; false with a reason on a bad word.
    std::string bad;
    // Takes lists of different capacity, hence the `auto&`. On failure the cards read so far stay
    // in `into`, but the caller then gives up the whole table.
    auto readCards = [&](std::span<const std::string_view> ws, auto& into) {
        for (std::string_view w : ws) {
            const auto c = parseCard(w);
            if (!c) {
                bad = "unknown card '" + std::string(w) + "'";
                return false;
            }
            if (into.full()) {
                bad = "too many cards";
                return false;
            }
            into.push_back(*c);
        }
        return true;
    };

    TableModel t;
    size_t li = 0;
    auto nextWords = [&]() {
        // Past the end it returns no words, so a text cut short fails the caller's count of words
        // instead of reading beyond `lines`.
        lineNo = static_cast<int>(li) + 1;
        return li < lines.size() ? words(lines[li++]) : std::vector<std::string_view>{};
    };

    {
        const auto w = nextWords();
        const char* keys[] = {"table", "players", "stake", "turn", "phase", "winner", "turns"};
        // Thirteen words: "table" and six pairs of a key and its value.
        if (w.size() != 13 || w[0] != keys[0]) return fail("expected 'table players N stake N ...'");
        int values[6] = {};
        for (int k = 1; k < 7; ++k) {
            // Key k is word 2k - 1 and its value word 2k, so "phase", with k = 4, is word 7 and
            // its name word 8.
            const std::string_view key = w[2 * k - 1], value = w[2 * k];
            if (key != keys[k]) return fail("expected '" + std::string(keys[k]) + "'");
            // The phase is a word and not a number. Its place in `values` stays unused, which is
            // why the winner comes from values[4].
            if (k == 4) {
                bool known = false;
                for (TurnPhase p : {TurnPhase::Draw, TurnPhase::Discard, TurnPhase::Showing,
                                    TurnPhase::Over})
                    if (phaseName(p) == value) {
                        t.phase = p;
                        known = true;
                    }
                if (!known) return fail("no phase '" + std::string(value) + "'");
                continue;
            }
            const auto n = number(value);
            if (!n || *n < 0) return fail("'" + std::string(value) + "' is no count");
            values[k - 1] = *n;
        }
        t.players = values[0];
        t.stake = values[1];
        t.turn = values[2];
        t.winner = values[4];
        t.turns = values[5];
        if (t.players < 2 || t.players > kMaxSeats) return fail("a table seats 2 to 4");
        if (t.turn < 1 || t.turn > t.players) return fail("the turn is no seat");
        // 0 passes and means that nobody has won yet.
        if (t.winner > t.players) return fail("the winner is no seat");
    }
    {
        const auto w = nextWords();
        if (w.size() != 2 || w[0] != "joker") return fail("expected 'joker CARD' or 'joker -'");
        // "-" stands for a table without a joker card.
        if (w[1] != "-") {
            const auto c = parseCard(w[1]);
            if (!c) return fail("unknown card '" + std::string(w[1]) + "'");
            t.joker = *c;
        }
    }
    for (const char* pile : {"stock", "waste"}) {
        const auto w = nextWords();
        if (w.size() < 2 || w[0] != pile) return fail("expected '" + std::string(pile) + " N:'");
        std::string_view count = w[1];
        if (count.empty() || count.back() != ':') return fail("expected the count and ':'");
        const auto n = number(count.substr(0, count.size() - 1));
        auto& into = std::string_view(pile) == "stock" ? t.stock : t.waste;
        if (!readCards(std::span(w).subspan(2), into)) return fail(bad);
        // Compared after the cards are read, so a pile with a card lost or added is refused. A
        // count that is no number fails here as well.
        if (!n || *n != into.size()) return fail("the count is not the number of cards");
    }
    for (int s = 1; s <= t.players; ++s) {
        const auto w = nextWords();
        // number() gives nothing for a bad word, and nothing differs from `s`, so one comparison
        // covers both cases. The seats have to come in order, none left out.
        if (w.size() < 2 || w.size() > 4 || w[0] != "seat" || number(w[1]) != s)
            return fail("expected 'seat " + std::to_string(s) + "'");
        SeatHand& h = t.hand(s);
        for (size_t k = 2; k < w.size(); ++k) {
            // Each mark may stand once, and "shown" has to come before "dropped", as print()
            // writes them.
            if (w[k] == "shown" && !h.shown && !h.dropped) h.shown = true;
            else if (w[k] == "dropped" && !h.dropped) h.dropped = true;
            else return fail("expected 'seat " + std::to_string(s) + " [shown] [dropped]'");
        }
        bool loose = false;
        // Looks at the line before taking it: one that is neither a group nor loose cards belongs
        // to the next seat or is left for the check at the end.
        while (li < lines.size()) {
            const auto cw = words(lines[li]);
            if (cw.empty() || (cw[0] != "group:" && cw[0] != "loose:")) break;
            lineNo = static_cast<int>(++li);
            // The cards go straight into one row in which the loose ones lie last, so a group
            // after them could not be told by its size.
            if (loose) return fail("the loose cards come last");
            const int before = h.size();
            if (!readCards(std::span(cw).subspan(1), h.cards)) return fail(bad);
            if (cw[0] == "loose:") {
                loose = true;
            } else {
                if (h.size() == before) return fail("an empty group");
                // The size is what this line added: three cards before and seven after make a
                // group of four.
                h.groups.push_back(static_cast<std::uint8_t>(h.size() - before));
            }
        }
    }
    if (li < lines.size()) {
        lineNo = static_cast<int>(li) + 1;
        return fail("more than the table");
    }
    // The winner stands in the first line, so the reason points there.
    lineNo = 1;
    // Both ways of winning in apply() mark the winner's hand as shown, and a table read from text
    // has to agree.
    if (t.winner && !t.hand(t.winner).shown) return fail("the winner has not shown its hand");
    return t;
}

bool operator==(const TableModel& a, const TableModel& b) {
    if (a.players != b.players || a.stake != b.stake || a.turn != b.turn || a.phase != b.phase ||
        a.winner != b.winner || a.turns != b.turns)
        return false;
    // The cards are compared only when both tables have one; two tables without a joker agree.
    if (a.joker.has_value() != b.joker.has_value() || (a.joker && !sameCard(*a.joker, *b.joker)))
        return false;
    if (!sameCards(a.stock, b.stock) || !sameCards(a.waste, b.waste)) return false;
    // Goes over the seats beyond `players` as well.
    for (int s = 0; s < kMaxSeats; ++s)
        if (!(a.seats[s] == b.seats[s])) return false;
    return true;
}

}  // namespace rummy
