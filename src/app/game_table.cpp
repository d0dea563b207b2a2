/*
 * Passes what the bots ask of the table on to the objects that run the match, and keeps two things
 * of its own between calls: a snapshot of the piles as a turn begins, and the last card thrown.
 * The snapshot is taken when the joker is chosen and again as each turn ends; turnEnded() compares
 * the piles with it to tell its listeners what the mover did. A throw enters through addToWaste()
 * and reaches the model later, in ChangeTurn() or setDeclared(), whichever comes first. BotSeat
 * carries the match's requests the other way, to its Bot.
 */
#include "app/game_table.h"

#include <algorithm>
#include <utility>

#include "art/table_sprites.h"
#include "bots/bot.h"
#include "bots/bot_card.h"
#include "motion/move_object.h"
#include "rules/seats.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/table_sound.h"
#include "table/user.h"

namespace rummy {

using eng::Node;

GameTable* GameTable::instance = nullptr;

void GameTable::awake() {
    eng::SingleInstance<GameTable>::claim(this);
}

void GameTable::onDestroy() {
    eng::SingleInstance<GameTable>::release(this);
}

void GameTable::start() {
    if (BoardManager* b = BoardManager::instance)
        turnSub_ = b->onTurnEnded.subscribe([this] { turnEnded(); });
    // The open card of the deal lies turned once the joker is chosen.
    jokerSub_ = Dealer::OnJokerSelected.subscribe([this](const CardValue&) {
        // The face is kept beside the pointer because the card may have left the pile by the
        // turn's end; turnEnded() then compares the pointer only and reads the face from here.
        top_ = wasteTop();
        topFace_ = top_ ? faceOf(*top_) : -1;
        stockBefore_ = Dealer::instance ? Dealer::instance->deck.getDeckCount() : 0;
        mover_ = BoardManager::instance ? BoardManager::instance->currentTurn : 0;
    });
}

// Works from differences, so every path that gets past the first check must end by renewing the
// snapshot for the next turn.
void GameTable::turnEnded() {
    const BoardManager* b = BoardManager::instance;
    const Dealer* d = Dealer::instance;
    if (!b || !d || !Waste::instance) return;
    const int stock = d->deck.getDeckCount();
    const CardValue* top = wasteTop();
    SeenTurn t;
    // The seat remembered when the turn began; currentTurn is read further down as the seat that
    // moves next.
    t.seat = mover_;
    // A declaration's throw lands after the turn has ended; the game is over then anyway.
    if (!b->isDecalred && mover_ > 0) {
        // The open card left the pile, or came straight back onto it: it was taken.
        t.tookOpen = top_ && (top == top_ || !wasteHolds(top_)) && stock == stockBefore_;
        // With 30 in the stock and a seven open, a mover who takes the seven and throws a king
        // leaves 30 and no seven in the pile: taken. A draw from the stock leaves 29 and the seven
        // still under the king: not taken.
        if (t.tookOpen) t.taken = topFace_;
        if (top && top != top_) t.thrown = faceOf(*top);
        // The same card is back on top, so the throw has the face that was taken.
        if (top && top == top_ && t.tookOpen) t.thrown = topFace_;
        // The match turns the pile over into an empty stock once this turn has ended.
        t.refilled = stock == 0;
        onTurnSeen.raise(t);
    }
    mover_ = b->currentTurn;
    top_ = top;
    topFace_ = top ? faceOf(*top) : -1;
    // A pile turned over leaves its top open and the rest in the stock.
    const int pile = static_cast<int>(Waste::instance->wastePile.size());
    // The refill comes after this handler, so its result is worked out ahead: an empty stock and a
    // pile of 12 give 11. Keeping 0 here would make the next turn's stock comparison fail and hide
    // a taken open card.
    stockBefore_ = stock == 0 && pile > 0 ? pile - 1 : stock;
}

eng::Subscription GameTable::subscribeTurnSeen(std::function<void(const SeenTurn&)> handler) {
    return onTurnSeen.subscribe(std::move(handler));
}

eng::Subscription GameTable::subscribeCardDealt(std::function<void()> handler) {
    return Dealer::OnCardDealt.subscribe(std::move(handler));
}

eng::Subscription GameTable::subscribeJokerSelected(std::function<void(const CardValue&)> handler) {
    return Dealer::OnJokerSelected.subscribe(std::move(handler));
}

const CardValue* GameTable::wasteTop() const {
    return Waste::instance ? Waste::instance->getCardValue() : nullptr;
}

// Looks for this very card by its address; another card of the same face does not count.
bool GameTable::wasteHolds(const CardValue* cv) const {
    if (!Waste::instance) return false;
    const auto& pile = Waste::instance->wastePile;
    return std::find(pile.begin(), pile.end(), cv) != pile.end();
}

// The model is told only when a card really came, so an empty pile leaves it in the draw phase and
// ChangeTurn() can pass.
CardValue* GameTable::drawFromWaste() {
    CardValue* cv = Waste::instance ? Waste::instance->drawCard() : nullptr;
    if (BoardManager* b = BoardManager::instance; cv && b)
        b->applyToModel(TableMove::drawWaste(b->currentTurn));
    return cv;
}

void GameTable::addToWaste(CardValue* cv) {
    if (Waste::instance) Waste::instance->addCard(cv);
    // Kept as a copy, so it does not depend on what becomes of the card on the pile. It waits here
    // until the turn ends or the seat declares.
    if (cv) thrown_ = *cv;
}

Node* GameTable::wastePileTransform() {
    return Waste::instance ? Waste::instance->wastePileTransform : nullptr;
}

CardValue* GameTable::drawFromStock() {
    CardValue* cv = Stock::instance ? Stock::instance->drawCard() : nullptr;
    if (BoardManager* b = BoardManager::instance; cv && b)
        b->applyToModel(TableMove::drawStock(b->currentTurn));
    return cv;
}

Node* GameTable::stockTransform() {
    return Stock::instance ? Stock::instance->stock : nullptr;
}

int GameTable::currentTurn() const {
    return BoardManager::instance ? BoardManager::instance->currentTurn : 0;
}

int GameTable::seats() const {
    return BoardManager::instance ? BoardManager::instance->seats() : Seats::noOfPlayer;
}

bool GameTable::isDecalred() const {
    return BoardManager::instance && BoardManager::instance->isDecalred;
}

void GameTable::setDeclared(int winnerSeat) {
    if (BoardManager* b = BoardManager::instance) {
        // The hand as the bot keeps it, with the card it has just thrown, if any, given up.
        const std::optional<CardValue> thrown = std::exchange(thrown_, std::nullopt);
        b->syncModelHand(winnerSeat, thrown ? &*thrown : nullptr);
        b->applyToModel(thrown ? TableMove::declare(winnerSeat, *thrown, -1)
                               : TableMove::declare(winnerSeat));
        // Set after the model has the hand and the declaration. From here on turnEnded() reports
        // no more turns.
        b->isDecalred = true;
        b->winner = winnerSeat;
    }
}

void GameTable::ChangeTurn() {
    BoardManager* b = BoardManager::instance;
    if (!b) return;
    const int seat = b->currentTurn;
    const TableModel& m = b->model();
    // Emptied whether or not the model takes the move, so a throw cannot be counted again in a
    // later turn.
    const std::optional<CardValue> thrown = std::exchange(thrown_, std::nullopt);
    // The model is moved only while it agrees with the board about whose turn it is.
    if (b->modelDealt() && m.turn == seat) {
        if (m.phase == TurnPhase::Discard && thrown) {
            b->applyToModel(TableMove::discard(seat, *thrown));
            b->syncModelHand(seat);
        } else if (m.phase == TurnPhase::Draw) {
            b->applyToModel(TableMove::pass(seat));  // neither pile gave a card
        }
    }
    // Comes last: the moves above belong to the seat whose turn is ending.
    b->ChangeTurn();
}

void GameTable::OnBotDecalredGame() {
    if (User::instance) User::instance->OnBotDecalredGame();
}

int GameTable::betPoints() const {
    return BoardManager::betPoints;
}

Node* GameTable::createCard(Node* parent, CardValue* cv) {
    Card* card = makeCard(parent, cv, false);
    // The player never taps or drags an opponent's card.
    card->setClickable(false);
    card->setDraggable(false);
    if (card->picture()) card->picture()->raycastTarget = false;
    return &card->node();
}

// A node with a Card goes through the free function of the same name, which needs the rummy::
// because this method hides it.
void GameTable::dropCard(Node* node) {
    if (Card* card = node ? node->get<Card>() : nullptr)
        rummy::dropCard(card);
    else
        eng::destroy(node);
}

namespace {
bool onWastePile(const Node* n) {
    const Node* pile = Waste::instance ? Waste::instance->wastePileTransform : nullptr;
    return pile && n->isChildOf(pile);
}
}  // namespace

void GameTable::showCard(Node* node, const BotCard& state, bool handShown) {
    Card* card = node ? node->get<Card>() : nullptr;
    if (!card) return;
    // An opponent's cards stay hidden until it shows its hand; the open card is seen by all.
    card->isFaceUp = handShown || onWastePile(node);
    // Called after isFaceUp is set, so that the card is drawn with the new side.
    card->ViewCard();
    if (card->card_image)
        card->card_image->setLocalPosition({0, state.raised ? Card::kLift : 0.f, 0});
    if (card->picture())
        card->picture()->color = state.tinted ? eng::Color(0, 1, 1, 1) : eng::Color::white();
    card->setClickable(false);
    card->setDraggable(false);
}

Node* GameTable::createDeclareBanner(Node* parent) {
    return BoardManager::instance ? BoardManager::instance->makeDeclareBanner(parent) : nullptr;
}

eng::SpritePtr GameTable::avatar(int dp) {
    return avatarSprite(dp);
}

void GameTable::Play(Sound sound) {
    TableSound::Play(sound);
}

// The node is held by reference and looked up again after the wait, since it may be destroyed
// while the routine sleeps. Without a MoveObject the card jumps to its end after the same time, so
// the caller's timing stays the same.
eng::Routine GameTable::TranslateTo2(eng::NodeRef object, eng::Vec3 endPos, float seconds) {
    // A thrown card turns face up as it leaves the seat for the waste pile.
    if (Node* n = object.get(); n && onWastePile(n))
        if (Card* card = n->get<Card>()) {
            card->isFaceUp = true;
            card->ViewCard();
        }
    if (MoveObject* mo = MoveObject::instance) {
        co_await mo->TranslateTo2(object, endPos, seconds, MoveObject::MoveType::Time);
        co_return;
    }
    co_await eng::seconds(seconds);
    if (object) object->setPosition(endPos);
}

// --- BotSeat -------------------------------------------------------------------------------

void BotSeat::awake() {
    if (bot_) handCard = bot_->handCard;
}

void BotSeat::addCard(CardValue* cardValue) {
    if (!bot_) return;
    bot_->addCard(cardValue);
    handCard = bot_->handCard;
}

// Unlike addCard(), this and the methods below use the bot without a check, so the seat must have
// been made with one.
eng::RoutineHandle BotSeat::startTurn() {
    return bot_->startRoutine(bot_->TurnHandler());
}

bool BotSeat::hasDeclared() const {
    return bot_->declared;
}

void BotSeat::showHand() {
    bot_->DeclaredGame();
    // The last seat left after the others dropped wins with nothing to show.
    if (BoardManager* b = BoardManager::instance; b && !b->model().hand(bot_->playerID).shown) {
        // The hand is copied first, so that the show is made with the cards the bot now holds.
        b->syncModelHand(bot_->playerID);
        b->applyToModel(TableMove::show(bot_->playerID));
    }
}

void BotSeat::seatAs(std::string name, int avatar) {
    bot_->updatePlayer(std::move(name), avatar);
}

int BotSeat::handPoints() const {
    return bot_->points;
}

const std::string& BotSeat::name() const {
    return bot_->playerName;
}

const eng::Picture* BotSeat::avatar() const {
    return bot_->playerImage;
}

eng::Node* BotSeat::handNode() const {
    return bot_->handCard;
}

// Adds to the seat's groups and loose cards without clearing them, so the caller passes an empty
// snapshot.
void BotSeat::snapshotHand(SeatSnapshot& seat) const {
    for (const BotCardGroup* g : bot_->displayOrder) {
        GroupSnapshot out;
        out.meld = g->meld;
        out.points = g->points;
        // Puts the cards in shown order by looking for each place in turn: cards with places 2, 0,
        // 1 come out as 0, 1, 2.
        for (int pos = 0; pos < g->GetCardsCount(); ++pos)
            for (const BotCard* c : g->group)
                if (c->displayPos == pos) out.cards.push_back(*c->cardValue);
        seat.groups.push_back(std::move(out));
    }
    // A card held in no group (a joker kept to throw back) lies loose.
    for (const BotCard* c : bot_->cardsObj)
        if (!c->groupParent) seat.loose.push_back(*c->cardValue);
}

std::vector<CardValue*> BotSeat::heldCards() const {
    return std::vector<CardValue*>(bot_->myHand.begin(), bot_->myHand.end());
}

// Seats count from 1 and Players from 0, so seat 2 is Players[1]. Seat 0, or seat 3 at a table of
// two, gives nullptr.
Bot* botAt(const BoardManager& board, int seat) {
    if (seat < 1 || seat > board.seats()) return nullptr;
    return board.Players[seat - 1]->get<Bot>();
}

}  // namespace rummy
