/*
 * Plays a whole game of one seed without a scene, through to its settlement. Two records run side
 * by side: the card pointers in the deck, the open pile and the hands, which the bots reason over,
 * and a TableModel that is told of the play as TableMoves and may refuse them. play() seeds the
 * generator, deals, then runs turns until a declaration, a player left without a card or the turn
 * limit. Each completed turn adds a move to the log; a finished game has its hands shown, counted
 * and settled. With checking on, disagreements between the two records become faults.
 */
#include "app/table_simulation.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "bots/bot_hand.h"
#include "engine/random.h"
#include "model/table_model.h"
#include "rules/deal.h"
#include "rules/deck.h"
#include "rules/hand_rules.h"
#include "rules/match_rules.h"
#include "rules/notation.h"

namespace rummy {

// Tells whether the options ask for more than playTableGame offers. TableGame only tells level 1
// from the rest, so an opponent of level 2 would play there as level 0 does. A stopAtTurn of 0
// already counts as set; only a negative one means no stop.
bool needsScene(const SimulationOptions& o) {
    return o.level == 2 || o.playerLevel == 2 || o.variant || o.replay || o.stopAtTurn >= 0 ||
           o.afterTurn || !o.logDir.empty();
}

namespace {

// The game of one seed: the dealer's deck (its card values are the ones every hand points at),
// the piles as the screen holds them (the same card objects, so a bot can tell its own throw
// from its twin), the model beside them, the opponents' hands and the player's cards.
class TableGame {
  public:
    // The options are kept by reference, so they must outlive the game. The player takes the
    // highest seat: with 3 players the bots sit at 1 and 2 and the player at 3.
    TableGame(const SimulationOptions& o, std::uint64_t seed) : o_(o), seed_(seed) {
        players_ = std::clamp(o.players, 2, 4);
        human_ = players_;
        strong_ = o.level == 1;
    }

    GameResult play();

  private:
    struct Seat {
        std::unique_ptr<BotHand> hand;
        std::optional<CardValue> thrown;  // its throw, made on the model with the turn's end
    };

    void deal();
    void setTurn(int seat);
    // Seats count from 1, so the remainder wraps the last seat to the first: with 4 players, 2 % 4
    // + 1 = 3 and 4 % 4 + 1 = 1.
    void changeTurn() { setTurn(currentTurn_ % players_ + 1); }
    bool apply(const TableMove& m);
    // The seat's hand laid on the model as it lies (a bot's groups in display order, the
    // player's as its shadow groups them), with `alsoHeld` loose.
    void layBot(int seat, const CardValue* alsoHeld = nullptr);
    void layHuman(const BotHand& shadow);
    // The player's hand as the model holds it, counted as the hand rules count it.
    HandPoints humanCount(const HandTurn& turn);
    std::unique_ptr<BotHand> shadow(CardValue* drawn);
    CardValue* takeWaste();
    CardValue* takeStock();
    void botTurn(int seat);
    // False when neither pile gave the player a card (the scene waits for ever then).
    bool humanTurn();
    void endOfTurn(int mover);
    void showHands();

    const SimulationOptions& o_;
    std::uint64_t seed_;
    int players_ = 4, human_ = 4;
    bool strong_ = false;
    Deck deck_;
    std::vector<CardValue*> waste_;  // bottom first
    TableModel model_;
    std::array<Seat, kMaxSeats> bots_{};  // seat k at k - 1; the player's stays empty
    std::vector<CardValue*> humanCards_;  // in the order they joined the hand
    int currentTurn_ = 0;
    bool declared_ = false;
    int winner_ = 0;
    int humanPoints_ = 80;  // counted when the hands are shown
    int refusals_ = 0;
    std::string firstRefusal_;
    // The moves the model accepted in this turn; endOfTurn reads the log's entry from them and
    // empties the list.
    std::vector<TableMove> turnMoves_;
    GameResult r_;
};

// Each bot hand keeps its own copy of whose turn it is, so the turn has to change through here;
// writing currentTurn_ alone would leave the bots with the old seat.
void TableGame::setTurn(int seat) {
    currentTurn_ = seat;
    for (Seat& s : bots_)
        if (s.hand) s.hand->currentTurn = seat;
}

// A refusal does not stop the game. It is counted and the first one's text is kept for the check
// at the end, and the refused move stays out of turnMoves_ and so out of the log.
bool TableGame::apply(const TableMove& m) {
    const MoveResult res = model_.apply(m);
    if (res) {
        turnMoves_.push_back(m);
        return true;
    }
    if (refusals_++ == 0) firstRefusal_ = "\"" + m.text() + "\": " + res.refused;
    return false;
}

void TableGame::deal() {
    // The dealer's deck, shuffled as it is, and the model dealt the same cards at once.
    deck_ = Deck(kDeckCount);
    std::vector<CardValue> order;
    for (const CardValue* cv : deck_.cardValuesList()) order.push_back(*cv);
    // The model is dealt from this copy while the loop below deals from deck_, so both must give
    // the cards out in the same order. A change to one side alone would leave the model holding
    // other cards than the hands do.
    Deck copy = Deck::fromOrder(order);
    model_ = TableModel::deal(copy, players_, o_.stake);
    for (int seat = 1; seat < players_; ++seat) {
        bots_[seat - 1].hand = std::make_unique<BotHand>();
        bots_[seat - 1].hand->playerID = seat;
    }
    const auto pass = dealingPass(players_);
    for (int round = 0; round < kCardsPerHand; ++round)
        for (int seat : pass) {
            CardValue* cv = deck_.dealCardValue();
            if (!cv) break;
            if (seat == human_)
                humanCards_.push_back(cv);
            else
                bots_[seat - 1].hand->addCard(cv);
        }
    // The bots group what they were dealt before the joker is turned.
    for (Seat& s : bots_)
        if (s.hand) s.hand->OnCardDealt();
    if (CardValue* cv = deck_.dealCardValue()) waste_.push_back(cv);
    if (CardValue* cv = turnJoker(deck_).card) {
        cv->setIsJoker(true);
        for (Seat& s : bots_)
            if (s.hand) s.hand->OnJokerSelected(*cv);
        deck_.setJoker(*cv);
        deck_.markWildEverywhere(*cv);
    }
    setTurn(human_);
}

// A hand already shown or dropped keeps its layout. alsoHeld is for a card the bot has given up
// while the model still counts it in the hand, because the throw reaches the model later than the
// pile.
void TableGame::layBot(int seat, const CardValue* alsoHeld) {
    if (model_.hand(seat).shown || model_.hand(seat).dropped) return;
    const BotHand& b = *bots_[seat - 1].hand;
    std::vector<std::vector<CardValue>> layout;
    for (const BotCardGroup* g : b.displayOrder) {
        std::vector<CardValue> cards;
        // Cards are taken by displayPos, not by their order in the group: three cards at positions
        // 2, 0 and 1 are laid as second, third, first.
        for (int pos = 0; pos < g->GetCardsCount(); ++pos)
            for (const BotCard* c : g->group)
                if (c->displayPos == pos) cards.push_back(*c->cardValue);
        if (!cards.empty()) layout.push_back(std::move(cards));
    }
    // A card held in no group (a joker kept to throw back) lies loose.
    std::vector<CardValue> loose;
    for (const BotCard* c : b.cardsObj)
        if (!c->groupParent) loose.push_back(*c->cardValue);
    if (alsoHeld) loose.push_back(*alsoHeld);
    apply(TableMove::arrange(seat, layout, loose));
}

// Cards are matched by pointer and ticked off in placed, so two equal cards cannot stand in for
// each other and none is laid twice. What the shadow left ungrouped goes loose, in the order it
// joined the hand.
void TableGame::layHuman(const BotHand& shadow) {
    if (model_.hand(human_).shown) return;
    std::vector<std::vector<CardValue>> layout;
    std::vector<bool> placed(humanCards_.size(), false);
    for (const BotCardGroup* g : shadow.displayOrder) {
        std::vector<CardValue> cards;
        for (const BotCard* c : g->group)
            for (size_t k = 0; k < humanCards_.size(); ++k)
                if (!placed[k] && humanCards_[k] == c->cardValue) {
                    placed[k] = true;
                    cards.push_back(*c->cardValue);
                    break;
                }
        if (!cards.empty()) layout.push_back(std::move(cards));
    }
    std::vector<CardValue> loose;
    for (size_t k = 0; k < humanCards_.size(); ++k)
        if (!placed[k]) loose.push_back(*humanCards_[k]);
    apply(TableMove::arrange(human_, layout, loose));
}

// The hand rules want pointers and the model holds values, so the hand is copied into arrays local
// to this call. The spans in groups point into ptrs and must not be kept after it returns.
HandPoints TableGame::humanCount(const HandTurn& turn) {
    const SeatHand& h = model_.hand(human_);
    std::array<CardValue, kMaxSeatCards> values{};
    std::array<CardValue*, kMaxSeatCards> ptrs{};
    for (int i = 0; i < h.size(); ++i) {
        values[i] = h.cards[i];
        ptrs[i] = &values[i];
    }
    std::vector<HandGroup> groups;
    for (int g = 0; g < h.groupCount(); ++g) {
        const MeldResult m = model_.groupMeld(human_, g);
        const int at = h.groupStart(g);
        groups.push_back({CardSpan(ptrs.data() + at, h.group(g).size()), m.meld, m.points});
    }
    // The model's hand is one row, groups first and loose cards after, so the start of the group
    // past the last is where the loose ones begin. With 13 cards in groups of 3 and 4, looseAt is
    // 7 and 6 cards are loose.
    const int looseAt = h.groupStart(h.groupCount());
    const CardSpan loose(ptrs.data() + looseAt, static_cast<size_t>(h.size() - looseAt));
    return CalculatePoints(groups, loose, turn);
}

// Lends the player's cards to a BotHand, so the bots' own reasoning groups and chooses for the
// player. It points at the same card objects, which is how layHuman and humanTurn find its cards
// again in humanCards_. With drawn null, the whole hand goes in as dealt.
std::unique_ptr<BotHand> TableGame::shadow(CardValue* drawn) {
    std::array<CardValue*, BotHand::kCardStore> dealt{};
    size_t n = 0;
    for (CardValue* v : humanCards_)
        if (v != drawn && n < dealt.size()) dealt[n++] = v;
    return BotHand::arranged(std::span(dealt.data(), n), drawn, human_, currentTurn_);
}

CardValue* TableGame::takeWaste() {
    if (waste_.empty()) return nullptr;
    CardValue* cv = waste_.back();
    waste_.pop_back();
    apply(TableMove::drawWaste(currentTurn_));
    return cv;
}

// An empty stock gives null and sends no move, so the caller can still try the open pile in the
// same turn.
CardValue* TableGame::takeStock() {
    CardValue* cv = deck_.dealCardValue();
    if (cv) apply(TableMove::drawStock(currentTurn_));
    return cv;
}

// The screen bot's turn (Bot::TurnHandler) without its waits and flights.
void TableGame::botTurn(int seat) {
    Seat& s = bots_[seat - 1];
    BotHand& b = *s.hand;
    // These two flags allow one draw and one throw a turn: take() spends the first and grants the
    // second, and the discard below spends that.
    b.canDrawCard = true;
    b.canDiscardCard = false;
    const CardValue* top = waste_.empty() ? nullptr : waste_.back();
    DrawChoice choice = b.chooseDraw(top, o_.stake);
    // The search compares pointers: once the bot's last throw itself has left the pile, a top card
    // that looks the same must be its twin. This is worked out for two players only; with more it
    // stays false.
    const bool copyFromItsTaker =
        players_ == 2 && b.lastThrown &&
        std::find(waste_.begin(), waste_.end(), b.lastThrown) == waste_.end();
    if (b.isOwnThrowBack(top, copyFromItsTaker)) choice = DrawChoice::StockPile;
    // The strong level does not draw a card just to throw it back. Here that choice becomes a
    // plain draw, and fromStock skips throwsBackFromStock for the same reason.
    if (strong_ && choice == DrawChoice::WastePileAndThrow) choice = DrawChoice::WastePile;

    // A drawn card joins the hand: kept and fitted into the groups, or held to throw back.
    auto take = [&](CardValue* cv, bool throwBack) {
        b.canDrawCard = false;
        b.canDiscardCard = true;
        b.clearSelectedCards();
        BotCard* card = b.createCard(cv);
        if (!card) {
            waste_.push_back(cv);
            return;
        }
        if (throwBack) {
            b.keepToThrowBack(card);
        } else {
            b.addCard(card);
            b.ShowCards();
            b.PutInToGroup(card);
        }
    };
    auto fromWaste = [&](bool throwBack) {
        if (!b.canDrawCard) return false;
        CardValue* cv = takeWaste();
        if (!cv) return false;
        take(cv, throwBack);
        return true;
    };
    auto fromStock = [&] {
        if (!b.canDrawCard) return false;
        CardValue* cv = takeStock();
        if (!cv) return false;
        take(cv, !strong_ && BotHand::throwsBackFromStock(*cv, o_.stake));
        return true;
    };
    bool drew = false;
    switch (choice) {
        // The other pile stands in when the chosen one gives nothing. An open card taken as such a
        // substitute is kept, not held to throw back.
        case DrawChoice::WastePile: drew = fromWaste(false) || fromStock(); break;
        case DrawChoice::WastePileAndThrow: drew = fromWaste(true) || fromStock(); break;
        case DrawChoice::StockPile: drew = fromStock() || fromWaste(false); break;
    }
    if (drew) {
        b.CalculatePoints();
        // A hand that counts zero throws nothing and goes on whole to the declaration test below.
        if (b.points != 0) {
            BotCard* pick = b.GetDiscadableCard();
            // The strong level avoids giving up a joker: it asks a second time, then falls back to
            // the first card that is not one. In a hand of nothing but jokers the pick stands.
            if (strong_ && pick && pick->cardValue->isJoker()) {
                pick = b.GetDiscadableCard();
                if (pick && pick->cardValue->isJoker())
                    for (BotCard* c : b.cardsObj)
                        if (!c->cardValue->isJoker()) {
                            pick = c;
                            break;
                        }
            }
            if (pick) b.addSelectedCards(pick);
            if (b.canDiscardCard && b.selectedCards.size() == 1) {
                b.canDiscardCard = false;
                BotCard* g = b.selectedCards[0];
                b.clearSelectedCards();
                waste_.push_back(g->cardValue);
                // The open pile changes now, but the model is told only after the declaration
                // test, because a declaration carries the thrown card in its own move instead of a
                // discard.
                s.thrown = *g->cardValue;
                b.lastThrown = g->cardValue;
                b.removeCard(g);
                b.UpdateRequiredCards();
            }
        }
    } else {
        b.canDrawCard = false;
    }
    if (b.canDeclare() && !declared_) {
        // The hand as the bot keeps it, with the card it has just thrown given up.
        const std::optional<CardValue> thrown = std::exchange(s.thrown, std::nullopt);
        layBot(seat, thrown ? &*thrown : nullptr);
        // layBot has just laid the thrown card loose, hence -1 for no group.
        apply(thrown ? TableMove::declare(seat, *thrown, -1) : TableMove::declare(seat));
        declared_ = true;
        winner_ = seat;
        b.declared = true;
    }
    b.UpdateRequiredCards();
    b.CalculatePoints();
    b.canDrawCard = false;
    b.canDiscardCard = false;
    const std::optional<CardValue> thrown = std::exchange(s.thrown, std::nullopt);
    // Closes the turn on the model too: a card drawn is followed by the pending throw, and a seat
    // that found both piles empty passes. A declaration has already emptied thrown, so its card is
    // not discarded a second time.
    if (model_.turn == seat) {
        if (model_.phase == TurnPhase::Discard && thrown)
            apply(TableMove::discard(seat, *thrown));
        else if (model_.phase == TurnPhase::Draw)
            apply(TableMove::pass(seat));
    }
    changeTurn();
}

// The autopilot's turn (Autopilot::play) without its presses and waits.
bool TableGame::humanTurn() {
    HandTurn turn;
    turn.myTurn = true;
    std::unique_ptr<BotHand> before = shadow(nullptr);
    layHuman(*before);
    // Nothing is drawn yet, so a declaration here gives up no card. The test is repeated after the
    // draw, with canDiscardCard set.
    if (humanCount(turn).declareButton) {
        apply(TableMove::declare(human_));
        declared_ = true;
        winner_ = human_;
        humanPoints_ = 0;
        return true;  // the turn ends without passing it on
    }
    const CardValue* top = waste_.empty() ? nullptr : waste_.back();
    // Either open-pile choice takes the card. The throw-back half of WastePileAndThrow is not
    // followed, since the discard is picked afresh below.
    const bool wantWaste = top && before->chooseDraw(top, o_.stake) != DrawChoice::StockPile;
    CardValue* drawn = wantWaste ? takeWaste() : takeStock();
    if (!drawn) drawn = wantWaste ? takeStock() : takeWaste();
    if (!drawn) return false;
    humanCards_.push_back(drawn);

    std::unique_ptr<BotHand> after = std::move(before);
    after->takeDrawnCard(drawn);
    after->CalculatePoints();
    layHuman(*after);
    turn.canDiscardCard = true;
    const HandPoints count = humanCount(turn);
    // The drawn card goes out again if the shadow picks nothing, or picks a card that is not among
    // the player's.
    CardValue* discard = drawn;
    if (count.declareButton) {
        // The declaration gives up the one card outside the melds, if there is one.
        const SeatHand& h = model_.hand(human_);
        // Built again as in humanCount, whose arrays are gone once it returns; these must last
        // until the given-up card has been moved to the pile.
        std::array<CardValue, kMaxSeatCards> values{};
        std::array<CardValue*, kMaxSeatCards> ptrs{};
        for (int i = 0; i < h.size(); ++i) ptrs[i] = &(values[i] = h.cards[i]);
        std::vector<HandGroup> groups;
        for (int g = 0; g < h.groupCount(); ++g) {
            const MeldResult m = model_.groupMeld(human_, g);
            groups.push_back({CardSpan(ptrs.data() + h.groupStart(g), h.group(g).size()), m.meld,
                              m.points});
        }
        const int looseAt = h.groupStart(h.groupCount());
        const UnmeldedCard u = findUnmeldedCard(
            groups, CardSpan(ptrs.data() + looseAt, static_cast<size_t>(h.size() - looseAt)));
        declared_ = true;
        winner_ = human_;
        humanPoints_ = 0;
        if (!u.card) {
            apply(TableMove::declare(human_));
            return true;
        }
        // Groups are sent to the model counted from 1: a card in the first group, index 0, goes as
        // 1, and a loose one as -1.
        apply(TableMove::declare(human_, *u.card, u.group >= 0 ? u.group + 1 : -1));
        // The card given up goes to the pile as a discard does, and the turn passes on.
        for (size_t k = humanCards_.size(); k-- > 0;)
            if (sameCard(*humanCards_[k], *u.card)) {
                // The card to give up comes from copied values, so it is matched by value, newest
                // first: of two equal cards the later to join the hand goes.
                waste_.push_back(humanCards_[k]);
                humanCards_.erase(humanCards_.begin() + static_cast<long>(k));
                break;
            }
        changeTurn();
        return true;
    }
    BotCard* pick = after->GetDiscadableCard();
    // The player avoids throwing a joker whatever the opponents' level, by the same steps as the
    // strong bot.
    if (pick && pick->cardValue->isJoker()) pick = after->GetDiscadableCard();
    if (pick && pick->cardValue->isJoker())
        for (BotCard* c : after->cardsObj)
            if (!c->cardValue->isJoker()) {
                pick = c;
                break;
            }
    if (pick && std::find(humanCards_.begin(), humanCards_.end(), pick->cardValue) !=
                    humanCards_.end())
        discard = pick->cardValue;
    apply(TableMove::discard(human_, *discard));
    // Erases by pointer, so an equal card stays in the hand.
    std::erase(humanCards_, discard);
    waste_.push_back(discard);
    changeTurn();
    return true;
}

void TableGame::endOfTurn(int mover) {
    ++r_.turns;
    GameLogMove m;
    m.turn = r_.turns;
    m.seat = mover;
    // Holds unless an accepted draw from the stock is found among the turn's moves.
    m.pile = 'W';
    for (const TableMove& t : turnMoves_) {
        if (t.seat != mover) continue;
        if (t.kind == TableMove::Kind::DrawStock) m.pile = 'S';
        if ((t.kind == TableMove::Kind::Discard || t.kind == TableMove::Kind::Declare) &&
            !t.cards.empty())
            m.discard = cardText(t.cards[0]);
    }
    // When the mover's moves name no card given up, as in a declaration without one, the log shows
    // the model's top open card.
    if (m.discard.empty() && !model_.waste.empty()) m.discard = cardText(model_.waste.back());
    r_.log.moves.push_back(std::move(m));
    turnMoves_.clear();
    // An empty stock takes the open pile, top first, and opens its top card again.
    if (!deck_.hasCardValues() && !waste_.empty()) {
        while (!waste_.empty()) {
            deck_.addCardValue(waste_.back());
            waste_.pop_back();
        }
        if (CardValue* cv = deck_.dealCardValue()) waste_.push_back(cv);
    }
}

void TableGame::showHands() {
    for (int seat = 1; seat < players_; ++seat) {
        BotHand& b = *bots_[seat - 1].hand;
        if (!b.declared) {
            // The jokers are grouped before both the count and layBot, so the bot's points and the
            // model's come from the same groups; otherwise the check at the end would compare two
            // different layouts.
            b.groupJokers();
            b.CalculatePoints();
            b.declared = true;
        }
        if (!model_.hand(seat).shown) {
            layBot(seat);
            apply(TableMove::show(seat));
        }
    }
    if (winner_ != human_) {
        std::unique_ptr<BotHand> s = shadow(nullptr);
        layHuman(*s);
        HandTurn turn;
        // Can be true although a bot declared, because botTurn passes the turn on even then: with
        // 3 players, a declaration by seat 2 leaves the turn at 3, the player's.
        turn.myTurn = currentTurn_ == human_;
        turn.otherDeclared = true;
        humanPoints_ = humanCount(turn).points;
        apply(TableMove::show(human_));
    }
}

GameResult TableGame::play() {
    // Must come before deal(), so that the shuffle follows from the seed.
    eng::Random::seed(seed_);
    r_.log.seed = seed_;
    r_.humanSeat = human_;
    deal();
    bool stuck = false;
    while (!declared_) {
        // Kept because the turn usually passes on inside the two turn functions, while endOfTurn
        // needs the seat that has just played.
        const int mover = currentTurn_;
        if (mover == human_) {
            if (!humanTurn()) {
                stuck = true;
                break;
            }
        } else {
            botTurn(mover);
        }
        endOfTurn(mover);
        // Tested after the turn is counted, so with maxTurns at 100 the game breaks off after turn
        // 101. A declaration made on that very turn still finishes it.
        if (r_.turns > o_.maxTurns) break;
    }
    r_.finished = declared_ && !stuck;
    r_.winner = declared_ ? winner_ : 0;
    r_.purseBefore = r_.purseAfter = o_.purse;
    // An unfinished game returns with winner 0, the purse unchanged and no points or chips filled
    // in.
    if (!r_.finished) return r_;
    showHands();
    for (int seat = 1; seat <= players_; ++seat)
        r_.points.push_back(seat == human_ ? humanPoints_ : bots_[seat - 1].hand->points);
    const Settlement s = settleGame(r_.points, winner_, human_, o_.stake, o_.purse);
    r_.chips = s.chips;
    // The purse stops at zero: 50 with chips of -80 ends at 0, while the chips keep their -80.
    r_.purseAfter = std::max<long long>(0, o_.purse + r_.chips[human_ - 1]);
    if (o_.check) {
        auto fault = [this](std::string line) {
            if (r_.faults.size() < 20) r_.faults.push_back(std::move(line));
        };
        if (refusals_ > 0)
            fault(std::to_string(refusals_) + " moves the model refused, the first: " +
                  firstRefusal_);
        // Points are compared only when the winners agree, and only the first differing seat is
        // reported.
        if (!model_.over() || model_.winner != r_.winner)
            fault("the model's game is not over with the same winner: " + model_.print());
        else
            // The declarer counts nothing on the model; the bot's own count may have moved
            // with the pass after its declaration.
            for (int seat = 1; seat <= players_; ++seat)
                if (seat != winner_ && model_.points(seat) != r_.points[seat - 1]) {
                    fault("seat " + std::to_string(seat) + " counts " +
                          std::to_string(r_.points[seat - 1]) + " points, the model " +
                          std::to_string(model_.points(seat)));
                    break;
                }
        long long sum = 0;
        for (std::int64_t c : r_.chips) sum += c;
        if (sum != 0) fault("the chips of the game do not sum to zero");
    }
    return r_;
}

}  // namespace

// A TableGame plays once, as its hands, declared_ and result are not reset; each call therefore
// makes a new one.
GameResult playTableGame(const SimulationOptions& o, std::uint64_t seed) {
    TableGame g(o, seed);
    return g.play();
}

}  // namespace rummy
