/*
 * Plays one game at the table, from the deal to its settlement. SetupComplete deals the cards on
 * screen and the same order into a table model; the dealer's event then starts StartGame, a
 * routine that waits on one turn at a time until isDecalred is set, has the hands shown and calls
 * FinishGame. The loop is steered by currentTurn, isDecalred and winner, and a drop can change all
 * three. Moves passed to applyToModel keep the model in step with the screen, and modelDifference
 * compares the two. At a variant table, seats that are out or have dropped are passed over.
 */
#include "table/board_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "rules/best_arrangement.h"
#include "rules/match_rules.h"
#include "rules/notation.h"
#include "rules/seats.h"
#include "services/admanager.h"
#include "store/achievements.h"
#include "store/user_prefs.h"
#include "table/card.h"
#include "table/card_group.h"
#include "table/dealer.h"
#include "table/opponent.h"
#include "table/score_board.h"
#include "table/table_sound.h"
#include "table/user.h"
#include "ui/coin_text.h"

namespace rummy {

using eng::Routine;

BoardManager* BoardManager::instance = nullptr;

void BoardManager::awake() {
    eng::SingleInstance<BoardManager>::claim(this);
}

// In playback the purse label uses playbackPurse; its default of -1 means the log gave none, and
// the stored purse is shown instead. Playback requests no banner, which is why onDestroy has none
// to take down for it.
void BoardManager::start() {
    if (betPointsText) betPointsText->setText(std::to_string(betPoints) + "* pt");
    // Shown once; the purse only changes at the score board, which shows its own figures.
    // A game played back shows the purse it had then.
    if (userCoinsText)
        userCoinsText->setText(GetStringFromCoin(
            playback && playbackPurse >= 0 ? playbackPurse : UserPrefs::Coins.get()));
    if (rateUsPopup) rateUsPopup->setActive(false);
    if (warningPopup) warningPopup->setActive(false);
    // The game's banner, at the top right.
    Admanager& ads = *Admanager::Instance;
    if (ads.Adsenabled && !playback) {
        ads.bannerpos = Admanager::AdPosition::TopRight;
        ads.bannersize = Admanager::AdSize::Banner;
        ads.RequestBanner();
    }
}

void BoardManager::onEnable() {
    dealtSub_ = Dealer::OnCardDealt.subscribe([this] { OnCardDealt(); });
}

void BoardManager::onDisable() {
    dealtSub_.reset();
}

void BoardManager::onDestroy() {
    dealtSub_.reset();
    if (!playback) Admanager::Instance->DestroyBanner();
    eng::SingleInstance<BoardManager>::release(this);
}

// The human sits in the last place of Players, so an empty table is the case to guard before
// back().
User* BoardManager::user() const {
    return Players.empty() ? nullptr : Players.back()->get<User>();
}

Opponent* BoardManager::opponent(int seat) const {
    if (seat < 1 || seat > seats()) return nullptr;
    return Players[seat - 1]->get<Opponent>();
}

void BoardManager::OnCardDealt() {
    // One turn loop per game, even if a test raises the event twice.
    if (started_) return;
    started_ = true;
    startRoutine(StartGame());
}

// A routine, so it keeps its place across frames: open the table, loop over turns, show the hands,
// settle. It ends early, without settling, when the seat to play has neither a human nor an
// opponent.
Routine BoardManager::StartGame() {
    ChangeTurn();
    // The hands are dealt but the open card and the joker are still being turned: a draw now
    // would take one of them from the stock.
    co_await eng::until([] { return !Dealer::instance || Dealer::instance->tableOpened(); });
    // Until this runs, dropped_ is empty and its size differs from seats(), which makes canDrop
    // and dropSeat refuse.
    sizeSeats();
    // Seats out of the match sit the hand out: their cards are not in play.
    if (variant && match)
        for (int seat = 1; seat <= seats() && seat <= match->seatCount(); ++seat)
            if (match->seats[seat - 1].out) {
                // Only the model records this as a drop. dropped_ stays None for such a seat,
                // since inHand already reads the match's out flag, so countedPoints charges it no
                // drop cost.
                applyToModel(TableMove::drop(seat));
                if (Opponent* o = opponent(seat))
                    if (eng::Node* h = o->handNode()) h->setActive(false);
                if (User* u = user(); u && seat == u->playerID) u->giveUp();
            }
    // The condition is tested again after every pass, including the ones that only skip a seat,
    // because a drop that leaves one seat in sets isDecalred without a turn being played.
    while (!isDecalred) {
        User* human = user();
        if (variant && !inHand(currentTurn)) {
            ChangeTurn();
            continue;
        }
        // A drop has already moved currentTurn on through dropSeat, so the loop starts over
        // without another ChangeTurn; a second one would skip a seat.
        if (variant && opponent(currentTurn) && opponentDropsNow(currentTurn)) continue;
        eng::RoutineHandle turn;
        if (human && currentTurn == human->playerID) {
            turn = human->startRoutine(human->TurnHandler());
        } else if (Opponent* o = opponent(currentTurn)) {
            turn = o->startTurn();
        } else {
            // Nobody sits there (a table without players): nothing can be played.
            co_return;
        }
        // Kept from before the wait: currentTurn can change while the turn runs, as dropSeat does,
        // and the counts below belong to the seat that played.
        const int played = currentTurn;
        co_await turn;
        if (variant && played >= 1 && played <= static_cast<int>(ownTurns_.size()))
            ++ownTurns_[played - 1];
        // A player who gave up the hand in its turn made no move to record.
        if (variant && !inHand(played)) continue;
        ++turns_;
        // The order matters: listeners read turnMoves_ and the piles as the turn left them, so the
        // moves are cleared and an empty stock refilled only afterwards.
        onTurnEnded.raise();
        turnMoves_.clear();
        if (Dealer* d = Dealer::instance)
            if (!d->deck.hasCardValues()) d->restoreStockCards();
    }

    TableSound::Play(Sound::GameDeclare);
    for (int seat = 1; seat <= seats(); ++seat) {
        Opponent* o = opponent(seat);
        // Opponents that have declared already, and seats out of the hand at a variant table, are
        // passed over without the pause.
        if (!o || o->hasDeclared() || (variant && !inHand(seat))) continue;
        co_await eng::realtimeSeconds(kShowSeconds);
        // Looked up again because the routine was suspended in between; the pointer from before
        // the wait is not relied on.
        if ((o = opponent(seat))) o->showHand();
    }
    const auto humanShown = [this] {
        User* u = user();
        return !u || u->declared;
    };
    // The settlement waits for the human's own show, however long it takes, because FinishGame
    // refuses while human->declared is false.
    co_await eng::until(humanShown);
    co_await eng::realtimeSeconds(kScoreBoardSeconds);
    FinishGame();
}

void BoardManager::sizeSeats() {
    dropped_.assign(seats(), DropKind::None);
    ownTurns_.assign(seats(), 0);
}

// A seat beyond the end of dropped_ counts as in, so before sizeSeats has run only the match's out
// flag can exclude a seat.
bool BoardManager::inHand(int seat) const {
    if (seat < 1 || seat > seats()) return false;
    if (variant && match && seat <= match->seatCount() && match->seats[seat - 1].out) return false;
    return seat > static_cast<int>(dropped_.size()) || dropped_[seat - 1] == DropKind::None;
}

int BoardManager::seatsInHand() const {
    int n = 0;
    for (int seat = 1; seat <= seats(); ++seat) n += inHand(seat);
    return n;
}

int BoardManager::ownTurns(int seat) const {
    return seat >= 1 && seat <= static_cast<int>(ownTurns_.size()) ? ownTurns_[seat - 1] : 0;
}

// The count rises only when a turn has ended. During a seat's first turn it is 0 and a drop is
// First; during its second it is 1 and a drop is Middle.
DropKind BoardManager::dropKindFor(int seat) const {
    return ownTurns(seat) == 0 ? DropKind::First : DropKind::Middle;
}

int BoardManager::dropCostFor(int seat) const {
    return variant ? dropCost(*variant, dropKindFor(seat)) : 0;
}

bool BoardManager::canDrop(int seat) const {
    if (!variant || isDecalred || gameOver_ || playback || seat != currentTurn || !inHand(seat))
        return false;
    if (static_cast<int>(dropped_.size()) != seats()) return false;  // the hand has not begun
    // The human may drop only while a draw is still open; once canDrawCard is false the chance has
    // passed for this turn.
    if (User* u = user(); u && seat == u->playerID && !u->canDrawCard) return false;
    return dropAllowed(*variant, seatsInHand());
}

DropKind BoardManager::droppedAs(int seat) const {
    return seat >= 1 && seat <= static_cast<int>(dropped_.size()) ? dropped_[seat - 1]
                                                                  : DropKind::None;
}

// The cases are tried in order: the winner counts 0 whatever it holds, a dropped seat its fixed
// cost, and the rest the points of their hands. An unknown seat counts 0.
int BoardManager::countedPoints(int seat) const {
    if (isDecalred && seat == winner) return 0;
    if (variant && droppedAs(seat) != DropKind::None) return dropCost(*variant, droppedAs(seat));
    if (User* u = user(); u && seat == u->playerID) return u->points;
    if (Opponent* o = opponent(seat)) return o->handPoints();
    return 0;
}

// Does nothing outside a variant table, for a seat no longer in the hand, or before sizeSeats has
// run, so a repeated call for the same seat has no effect. It does not check whose turn it is;
// canDrop does.
void BoardManager::dropSeat(int seat) {
    if (!variant || !inHand(seat) || static_cast<int>(dropped_.size()) != seats()) return;
    applyToModel(TableMove::drop(seat));
    dropped_[seat - 1] = dropKindFor(seat);
    User* human = user();
    if (human && seat == human->playerID) {
        human->giveUp();
        // dropped_ is marked above, so countedPoints already gives the drop's cost here and not
        // the value of the cards.
        if (human->pointsText) human->pointsText->setText(std::to_string(countedPoints(seat)));
    } else if (Opponent* o = opponent(seat)) {
        if (eng::Node* h = o->handNode()) h->setActive(false);
    }
    // The turn passes the dropped seat by.
    if (currentTurn == seat) ChangeTurn();
    // Listeners find the seat marked and the turn passed on, but isDecalred and winner are not yet
    // set by this drop, even when it ends the hand.
    onDropped.raise(seat);
    if (seatsInHand() == 1) {
        // The last seat left wins the hand, with nothing to show.
        for (int s = 1; s <= seats(); ++s)
            if (inHand(s)) winner = s;
        isDecalred = true;
        if (human && winner == human->playerID) human->winByDrops();
    }
}

// The caller must have checked that variant is set, since it is dereferenced here. The best
// arrangement of the held cards supplies two figures, pure and outside, which the drop rule weighs
// with the level, the seat's own turns and the seats left.
bool BoardManager::opponentDropsNow(int seat) {
    Opponent* o = opponent(seat);
    if (!o || !dropAllowed(*variant, seatsInHand())) return false;
    const std::vector<CardValue*> cards = o->heldCards();
    // A hand that is empty or larger than kMaxArrangedCards is not arranged, and the opponent
    // plays on.
    if (cards.empty() || cards.size() > static_cast<size_t>(kMaxArrangedCards)) return false;
    const Arrangement best = bestArrangement(cards);
    const DropKind d = opponentDrop(*variant, opponentLevel, best.pure, best.outside,
                                    ownTurns(seat), seatsInHand());
    if (d == DropKind::None) return false;
    dropSeat(seat);
    return true;
}

bool BoardManager::FinishGame() {
    User* human = user();
    // settling_ turns away a call made from inside the batch, for example by a listener, while
    // gameOver_ is still false. It is not reset, so a game settles at most once.
    if (gameOver_ || settling_ || !isDecalred || (human && !human->declared)) return false;
    settling_ = true;
    // The purse, the games won and played, the goals and the game's log (whose listeners write
    // it and record its name) are one transaction: a stop part-way leaves all or none of them.
    eng::Prefs::global().batch([&] {
        if (ScoreBoard::instance) ScoreBoard::instance->ShowScoreBoard();
        // The return leaves only the batch's function: a playback shows its score board and raises
        // the event, then still reaches gameOver_ = true below.
        if (playback) {
            onGameSettled.raise();
            return;
        }
        Admanager& ads = *Admanager::Instance;
        ads.HideBanner();
        if (ads.Adsenabled) ads.ShowInterstitial(nullptr);
        AchievementInterface::Increment("welcome");
        // Counted before the rate-us decision, which therefore sees this game in the total.
        UserPrefs::GamesPlayed.increment();
        const bool internet =
            ports.internetAvailable ? ports.internetAvailable() : ads.isInternetAvailabel();
        const RateUsDecision rate =
            rateUsAfterGame(UserPrefs::GamesPlayed, UserPrefs::RateUs, internet);
        if (rate.show && rateUsPopup) rateUsPopup->setActive(true);
        if (rate.rateUs != UserPrefs::RateUs) UserPrefs::RateUs = rate.rateUs;
        onGameSettled.raise();
    });
    gameOver_ = true;
    return true;
}

// Seats that are out or have dropped are not skipped here; the loop in StartGame calls this again
// until it reaches one that is in.
void BoardManager::ChangeTurn() {
    // Before the first turn nobody has played: the human, in the last seat, begins.
    currentTurn = currentTurn == 0 ? Dealer::noOfPlayer : MathUtil::getNextPlayerId(currentTurn);
}

void BoardManager::SetupComplete() {
    Dealer* d = Dealer::instance;
    if (!d) return;
    if (preparedDeck) {
        // Moved out and reset before the deal, because the static outlives the scene and would
        // otherwise be used again for the next game.
        Deck deck = std::move(*preparedDeck);
        preparedDeck.reset();
        d->DistributeToAll(std::move(deck));
    } else {
        d->DistributeToAll();
    }
    // The deal waits before its first card, so the deck is still whole here: the model deals
    // the same cards at once.
    std::vector<CardValue> order;
    // The cards are copied by value, so the model's deck shares none of the dealer's card objects.
    for (const CardValue* cv : d->deck.cardValuesList()) order.push_back(*cv);
    Deck copy = Deck::fromOrder(order);
    // The dealer says it itself when it turns a printed joker.
    const bool logging = eng::Log::enabled();
    eng::Log::setEnabled(false);
    model_ = TableModel::deal(copy, Dealer::noOfPlayer, betPoints);
    // Restores the setting found above, so a log that was switched off stays off.
    eng::Log::setEnabled(logging);
    modelDealt_ = true;
}

// False means either that no model has been dealt or that the move was refused; only a refusal is
// logged and counted. A refused move stays out of turnMoves_, and the text of the first one is
// kept.
bool BoardManager::applyToModel(const TableMove& move) {
    if (!modelDealt_) return false;
    const MoveResult r = model_.apply(move);
    if (r) {
        turnMoves_.push_back(move);
        return true;
    }
    const std::string line = "Table model refused \"" + move.text() + "\": " + r.refused;
    eng::Log::write(line);
    if (modelRefusals_++ == 0) firstRefusal_ = line;
    return false;
}

// For a seat with no player the snapshot comes back holding just the seat number.
SeatSnapshot BoardManager::seatOnScreen(int seat) const {
    SeatSnapshot s;
    s.seat = seat;
    if (const Opponent* o = opponent(seat)) {
        o->snapshotHand(s);
    } else if (const User* human = user(); human && human->playerID == seat) {
        s.human = true;
        for (const CardGroup* g : human->groupedCards) {
            GroupSnapshot out;
            out.meld = g->meld;
            out.points = g->points;
            for (const Card* c : g->group) out.cards.push_back(*c->cardValue);
            s.groups.push_back(std::move(out));
        }
        for (const Card* c : human->looseCards()) s.loose.push_back(*c->cardValue);
    }
    return s;
}

void BoardManager::syncModelHand(int seat, const CardValue* alsoHeld) {
    if (!modelDealt_ || seat < 1 || seat > model_.players) return;
    // A hand that was shown or dropped is final in the model, so later rearranging on screen is
    // not passed on.
    if (model_.hand(seat).shown || model_.hand(seat).dropped) return;  // it holds still
    SeatSnapshot s = seatOnScreen(seat);
    if (alsoHeld) s.loose.push_back(*alsoHeld);
    std::vector<std::vector<CardValue>> layout;
    for (const GroupSnapshot& g : s.groups)
        if (!g.cards.empty()) layout.push_back(g.cards);
    const TableMove m = TableMove::arrange(seat, layout, s.loose);
    applyToModel(m);
}

namespace {

// Takes its own copy so it can sort it. Two hands with the same cards in a different order give
// the same text, while a duplicate card still counts twice.
std::string cardsOf(std::vector<std::pair<int, int>> cards) {
    std::sort(cards.begin(), cards.end());
    std::string out;
    for (auto [suit, rank] : cards) out += " " + cardText(CardValue(suit, rank));
    return out;
}

}  // namespace

std::string BoardManager::modelDifference() const {
    if (!modelDealt_) return "";
    using Cards = std::vector<std::pair<int, int>>;
    // Only suit and rank are compared; the open card's other marks are left to the sameCard check
    // at the end.
    auto add = [](Cards& to, const CardValue& c) { to.emplace_back(c.suit, c.rank); };
    for (int seat = 1; seat <= seats() && seat <= model_.players; ++seat) {
        Cards screen, model;
        const SeatSnapshot s = seatOnScreen(seat);
        for (const GroupSnapshot& g : s.groups)
            for (const CardValue& c : g.cards) add(screen, c);
        for (const CardValue& c : s.loose) add(screen, c);
        for (const CardValue& c : model_.hand(seat).cards) add(model, c);
        const std::string a = cardsOf(screen), b = cardsOf(model);
        if (a != b)
            return "seat " + std::to_string(seat) + " holds" + a + " on screen," + b +
                   " in the model";
    }
    const Dealer* d = Dealer::instance;
    const Waste* w = Waste::instance;
    if (!d || !w) return "";
    Cards stock, waste, mStock, mWaste;
    for (const CardValue* c : d->deck.cardValuesList()) add(stock, *c);
    for (const CardValue* c : w->wastePile) add(waste, *c);
    for (const CardValue& c : model_.stock) add(mStock, c);
    for (const CardValue& c : model_.waste) add(mWaste, c);
    // Both model piles are pooled and order is ignored. With an empty stock and 5 open cards on
    // screen, a model holding 4 in stock and 1 open agrees if the same five cards are there.
    if (stock.empty()) {
        // Turned over after the turn on screen, at once in the model.
        Cards all = mStock;
        all.insert(all.end(), mWaste.begin(), mWaste.end());
        if (cardsOf(waste) != cardsOf(all)) return "the open pile differs from the model's piles";
        return "";
    }
    // Unlike the hands, the piles must match in order as well.
    if (stock != mStock) return "the stock differs:" + cardsOf(stock) + " /" + cardsOf(mStock);
    if (waste != mWaste) return "the open pile differs:" + cardsOf(waste) + " /" + cardsOf(mWaste);
    // The autopilot weighs its draw on the model's open card, wild mark and all.
    const CardValue* open = w->getCardValue();
    const CardValue* mOpen = model_.openCard();
    if (open && mOpen && !sameCard(*open, *mOpen))
        return "the open card is " + cardText(*open) + " on screen, " + cardText(*mOpen) + " in the model";
    return "";
}

void BoardManager::OnRestartClick() {
    // When the scene has set onNextHand, it takes over completely and the purse is not checked
    // here.
    if (onNextHand) {
        onNextHand();
        return;
    }
    // With a stake of 10 the purse must hold 10 * 80 = 800 coins: 799 brings the warning, 800
    // reloads the scene. The product is taken in 64 bits so a large stake cannot overflow an int.
    if (UserPrefs::Coins < static_cast<std::int64_t>(betPoints) * kRestartFactor) {
        if (warningPopup) warningPopup->setActive(true);
        return;
    }
    eng::Engine& e = eng::Engine::current();
    e.loadScene(e.sceneName());
}

std::string BoardManager::GetStringFromCoin(std::int64_t pcoins) {
    // The namespace is needed: without it the name would find this member and the call would
    // recurse.
    return rummy::GetStringFromCoin(pcoins);
}

eng::Node* BoardManager::makeDeclareBanner(eng::Node* parent) {
    if (!parent || !declareBannerTemplate) return nullptr;
    return declareBannerTemplate(*parent);
}

}  // namespace rummy
