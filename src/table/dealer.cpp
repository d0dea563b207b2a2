/*
 * Runs the deal as a chain of coroutines and keeps the stock and waste piles. Dealer owns the
 * deck: it gives out the hands, opens the first waste card, then turns the joker. It raises one
 * event after the hands and another after the joker, by which the seats and Waste update their
 * cards. What changes hands is CardValue pointers; the cards seen flying are temporary objects
 * with no value. Stock draws from the dealer's deck, and an empty deck is refilled from the waste.
 */
#include "table/dealer.h"

#include <string>

#include "art/card_sprites.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "motion/move_object.h"
#include "rules/notation.h"
#include "services/sound_manager.h"
#include "table/card.h"
#include "table/table_sound.h"

namespace rummy {

using eng::Node;
using eng::NodeRef;
using eng::Routine;
using eng::Vec3;
using MoveType = MoveObject::MoveType;

namespace {
constexpr const char* kNoMoreCards = "No More Cards";

// A move of MoveObject, or nothing to wait for when the scene has no MoveObject (the object
// then lands at once).
Routine dealtFlight(NodeRef card, Vec3 to, float seconds) {
    if (MoveObject* mo = MoveObject::instance)
        return mo->TranslateDealerCardTo(card, to, seconds, MoveType::Time);
    if (card) card->setPosition(to);
    return {};
}
Routine flight(NodeRef card, Vec3 to, float seconds) {
    if (MoveObject* mo = MoveObject::instance)
        return mo->TranslateTo2(card, to, seconds, MoveType::Time);
    if (card) card->setPosition(to);
    return {};
}
// Starts a turn on the MoveObject, not waited for.
void startTurn(NodeRef card, Vec3 degrees, float seconds) {
    // The turn is started on the MoveObject, so it runs beside a flight the caller waits for:
    // dealToWaste turns for 0.4 s within a flight of 0.45 s.
    if (MoveObject* mo = MoveObject::instance) {
        mo->startRoutine(mo->Rotation(card, degrees, seconds));
    } else if (card) {
        card->rotate(degrees);
    }
}
void startFlight(NodeRef card, Vec3 to, float seconds) {
    if (MoveObject* mo = MoveObject::instance) {
        mo->startRoutine(mo->TranslateTo2(card, to, seconds, MoveType::Time));
    } else if (card) {
        card->setPosition(to);
    }
}
// A flown stand-in card: its picture hidden now, the object gone after `delay` seconds.
void retire(const NodeRef& card, float delay) {
    Node* n = card.get();
    if (!n) return;
    if (Node* image = n->find("card_image")) image->setActive(false);
    eng::destroy(n, delay);
}
}  // namespace

// --- Dealer ------------------------------------------------------------------------------------

Dealer* Dealer::instance = nullptr;

void Dealer::awake() {
    eng::SingleInstance<Dealer>::claim(this);
}
void Dealer::onDestroy() {
    eng::SingleInstance<Dealer>::release(this);
}

// Seats count from 1, so seat 4 is players[3]; 0 and anything above kMaxSeats give null instead of
// reading outside the array.
TablePlayer* Dealer::player(int seat) const {
    return (seat >= 1 && seat <= kMaxSeats) ? players[seat - 1] : nullptr;
}

void Dealer::DistributeToAll() {
    DistributeToAll(Deck(deckCount));
}

void Dealer::DistributeToAll(Deck prepared) {
    deck = std::move(prepared);
    tableOpened_ = false;
    // Set after the assignment above, which replaces the whole deck. It reports later changes
    // only, so the starting count is written separately below.
    deck.onCountChanged = [this](int left) {
        if (cardsCounter) cardsCounter->setText(std::to_string(left));
    };
    if (cardsCounter) cardsCounter->setText(std::to_string(deck.getDeckCount()));
    startRoutine(dealCards());
}

Routine Dealer::dealCards() {
    co_await eng::seconds(1.5f);
    // Each pass starts with the seat after the dealer and ends with the dealer.
    const auto pass = dealingPass(noOfPlayer);
    for (int round = 0; round < kCardsPerHand; ++round) {
        for (int seat : pass) {
            CardValue* cv = deck.dealCardValue();
            if (!cv) break;  // no deck runs out here with two packs; never deal a missing card
            // The value is in the player's hand before the animation starts; showAnimation only
            // moves a picture. Waiting for it makes the cards go out one at a time: with a
            // MoveObject, four seats at 0.075 s each take about 0.3 s a round.
            if (TablePlayer* p = player(seat)) p->addCard(cv);
            co_await showAnimation(seat);
            TableSound::Play(Sound::CardDeal);
        }
    }
    if (Node* n = standIn_.get()) eng::destroy(n);  // the deal is over
    standIn_ = {};
    OnCardDealt.raise();
    co_await eng::seconds(0.5f);
    // The waste card comes off the deck before the joker, so Waste already holds it when
    // OnJokerSelected goes out and can mark it.
    co_await dealToWaste();
    co_await choosJoker();
    tableOpened_ = true;
}

// One card object serves the flights to the hands, hidden between them. Each reuse shows it, moves
// it to the front of its layer and puts it back on the deck, since the last flight left it at a
// player's hand.
Card* Dealer::dealtStandIn() {
    Node* n = standIn_.get();
    Card* card = n ? n->get<Card>() : nullptr;
    if (!card) {
        card = createCard();
        standIn_ = &card->node();
        return card;
    }
    n->setActive(true);
    n->setAsLastSibling();
    if (deckTransform) n->setPosition(deckTransform->position());
    return card;
}

Routine Dealer::showAnimation(int playerID) {
    Card* card = dealtStandIn();
    // Held through a NodeRef, because the node may be destroyed during the wait; the ref then
    // gives null, where the raw pointer would dangle.
    NodeRef ref = &card->node();
    TablePlayer* p = player(playerID);
    if (Node* holder = p ? p->handCard : nullptr)
        co_await dealtFlight(ref, holder->position(), 0.075f);
    // The real card object was made by the player's addCard; this one only flew.
    if (Node* n = ref.get()) n->setActive(false);
}

Routine Dealer::dealToWaste() {
    Card* card = createCard();
    NodeRef ref = &card->node();
    Node* pile = Waste::instance ? Waste::instance->wastePileTransform : nullptr;
    const Vec3 to = pile ? pile->position() : ref->position();
    startTurn(ref, {0, 180, 0}, 0.4f);
    co_await flight(ref, to, 0.45f);
    retire(ref, 0.5f);
    // The value is taken only after the flight, so the counter drops and the open card appears as
    // the flying one vanishes. Waste makes its own card object for it.
    if (CardValue* cv = deck.dealCardValue()) {
        if (Waste::instance) Waste::instance->addCard(cv);
        TableSound::Play(Sound::CardFlick);
    }
}

Routine Dealer::choosJoker() {
    // Printed jokers go to the bottom of the stock until an ordinary card comes up.
    const TurnedJoker turned = turnJoker(deck);
    CardValue* cv = turned.card;
    if (!cv) {
        // Only a deck of nothing but printed jokers gets here; there is no joker to turn.
        co_await eng::endOfFrame();
        co_return;
    }
    Card* card = createCard();
    NodeRef ref = &card->node();
    NodeRef display = joker ? &joker->node() : nullptr;
    const Vec3 to = display ? display->position() : ref->position();
    startTurn(ref, {0, -180, 0}, 0.4f);
    co_await flight(ref, to, 0.45f);
    retire(ref, 0.5f);

    // display is tested again because it turns null if the joker's node was destroyed during the
    // flight, while the joker pointer would not.
    if (display && joker) {
        joker->cardValue = cv;
        joker->isFaceUp = true;
        cv->setIsJoker(true);
        joker->ViewCard();
        display->setActive(true);
        if (jokerTrans) startTurn(display, jokerTrans->localEuler(), 0.4f);
        TableSound::Play(Sound::CardFlick);
        if (jokerTrans) startFlight(display, jokerTrans->position(), 0.45f);
    } else {
        cv->setIsJoker(true);
        TableSound::Play(Sound::CardFlick);
    }
    OnJokerSelected.raise(*cv);
    deck.setJoker(*cv);
    // A card drawn while the joker was turning may be in flight, held by nobody yet.
    deck.markWildEverywhere(*cv);
    co_await eng::endOfFrame();
}

void Dealer::restoreStockCards() {
    TableSound::Play(Sound::CardShuffleCut);
    if (deck.hasCardValues()) return;
    Waste* waste = Waste::instance;
    if (!waste || waste->wastePile.empty()) return;  // nothing to turn over: the stock stays hidden
    // Top card first, so the last discard is the next card dealt; no shuffle, marks kept.
    while (!waste->wastePile.empty()) deck.addCardValue(waste->drawCard());
    startRoutine(dealToWaste());
    if (Stock::instance && Stock::instance->stock) Stock::instance->stock->setActive(true);
}

Card* Dealer::createCard() {
    Node* layer = cardLayer ? cardLayer : (node().parent() ? node().parent() : &node());
    Card* card = makeCard(layer, nullptr, false);
    // A card in flight takes no taps and hides nothing under it from the pointer.
    card->setClickable(false);
    card->setDraggable(false);
    if (card->picture()) card->picture()->raycastTarget = false;
    if (deckTransform) card->node().setPosition(deckTransform->position());
    return card;
}

// --- Stock -------------------------------------------------------------------------------------

Stock* Stock::instance = nullptr;

void Stock::awake() {
    eng::SingleInstance<Stock>::claim(this);
}
void Stock::onDestroy() {
    eng::SingleInstance<Stock>::release(this);
}

namespace {
eng::Label* counterOf(Node* stock) {
    if (Dealer::instance && Dealer::instance->cardsCounter) return Dealer::instance->cardsCounter;
    return stock ? stock->getInChildren<eng::Label>(true) : nullptr;
}
}  // namespace

void Stock::start() {
    if (!stock) return;
    // Only the picture and the counter are hidden; the stock node stays active. showStock brings
    // them back after 1 s, ahead of the 1.5 s that dealCards waits before its first card, when
    // both start together.
    if (auto* pic = stock->get<eng::Picture>()) pic->setEnabled(false);
    if (eng::Label* counter = counterOf(stock)) counter->node().setActive(false);
    startRoutine(showStock());
}

Routine Stock::showStock() {
    co_await eng::realtimeSeconds(1);
    if (!stock) co_return;
    if (auto* pic = stock->get<eng::Picture>()) {
        if (CardModel::instance) pic->sprite = CardModel::instance->getCardBack();
        pic->setEnabled(true);
    }
    if (eng::Label* counter = counterOf(stock)) counter->node().setActive(true);
}

CardValue* Stock::drawCard() {
    Dealer* d = Dealer::instance;
    if (!d || !d->deck.hasCardValues()) {
        eng::Log::write(kNoMoreCards);
        if (stock) stock->setActive(false);
        return nullptr;
    }
    CardValue* cv = d->deck.dealCardValue();
    // The stock disappears together with its last card, which is still returned; the next call
    // finds the deck empty and gives null.
    if (!d->deck.hasCardValues() && stock) stock->setActive(false);
    return cv;
}

// --- Waste -------------------------------------------------------------------------------------

Waste* Waste::instance = nullptr;

void Waste::awake() {
    eng::SingleInstance<Waste>::claim(this);
}
void Waste::onDestroy() {
    jokerSub_.reset();
    eng::SingleInstance<Waste>::release(this);
}

void Waste::onEnable() {
    jokerSub_ =
        Dealer::OnJokerSelected.subscribe([this](const CardValue& cv) { onJokerSelected(cv); });
}
void Waste::onDisable() {
    jokerSub_.reset();
}

// wastePile and wastePileObjects grow together, with the open card at the back of both. A null
// value is turned away before either is touched, so they stay in step.
void Waste::addCard(CardValue* cardValue) {
    if (!cardValue) return;
    wastePile.push_back(cardValue);
    Card* card = makeCard(wastePileTransform ? wastePileTransform : &node(), cardValue, true);
    card->node().setName(cardName(*cardValue));  // scripts find the open card by it
    card->ViewCard();
    card->setClickable(false);
    card->setDraggable(false);
    wastePileObjects.push_back(card);
}

CardValue* Waste::getCardValue() const {
    return wastePile.empty() ? nullptr : wastePile.back();
}

// Removes the card object as well, but the value itself lives on and passes to the caller. To look
// at the open card without taking it, use getCardValue().
CardValue* Waste::drawCard() {
    if (wastePile.empty()) {
        eng::Log::write(kNoMoreCards);
        return nullptr;
    }
    CardValue* cv = wastePile.back();
    wastePile.pop_back();
    removeCard();
    return cv;
}

// Takes off only the object; drawCard() has already popped the value. Called alone it would leave
// wastePile one longer than wastePileObjects.
void Waste::removeCard() {
    if (wastePileObjects.empty()) return;
    Card* card = wastePileObjects.back();
    wastePileObjects.pop_back();
    dropCard(card);
}

void Waste::onJokerSelected(const CardValue& cv) {
    for (CardValue* v : wastePile)
        if (v->rank == cv.rank) v->setIsJoker(true);
    // Marking a value does not change the screen, so the matching cards are also drawn again,
    // after the mark. The suit plays no part: a turned 7H affects every seven in the pile.
    for (Card* card : wastePileObjects) {
        if (!card->cardValue || card->cardValue->rank != cv.rank) continue;
        card->cardValue->setIsJoker(true);
        card->ViewCard();
    }
}

// --- the table ---------------------------------------------------------------------------------

namespace {
template <class T>
T* manager(Node* managers, const char* name) {
    if (T::instance) return T::instance;
    return managers->addChild(name)->add<T>();
}
}  // namespace

DealerTable buildDealerTable(Node& parent) {
    DealerTable t;
    Node* managers = parent.addChild("Managers");
    manager<CardSpriteHolder>(managers, "CardSpriteHolder");
    manager<CardModel>(managers, "CardModel");
    manager<MoveObject>(managers, "MoveObject");
    manager<SoundManager>(managers, "SoundManager");
    manager<CardStore>(managers, "CardStore");

    Node* table = t.root = parent.addChild("Table");
    Node* felt = table->addChild("tablePicture");
    felt->setLocalPosition({640, 360, 0});
    felt->setSize({eng::Engine::kWidth, eng::Engine::kHeight});
    auto* feltPic = felt->add<eng::Picture>();
    feltPic->sprite = CardSpriteHolder::getTableSprite();
    feltPic->raycastTarget = false;

    // The joker lies sideways under the stock with its index and badge showing.
    const Vec3 stockPos{560, 400, 0};
    Node* jokerTrans = table->addChild("jokerTrans");
    jokerTrans->setLocalPosition({500, 400, 0});
    jokerTrans->setLocalEuler({0, 0, 90});
    // Made empty and then set inactive; choosJoker gives it its value and shows it. It is added
    // before the stock, so that the stock lies over it.
    Card* jokerCard = makeCard(table, nullptr, true);
    jokerCard->node().setName("joker");
    jokerCard->node().setLocalPosition({420, 400, 0});
    jokerCard->setClickable(false);
    jokerCard->setDraggable(false);
    jokerCard->node().setActive(false);

    Node* stock = table->addChild("stock");
    stock->setLocalPosition(stockPos);
    stock->setSize({Card::kWidth, Card::kHeight});
    stock->add<eng::Picture>();
    Node* counter = stock->addChild("cardsCounter");
    counter->setSize({52, 30});
    counter->add<eng::Picture>()->color = eng::Color::bytes(0, 0, 0, 160);
    auto* counterText = counter->add<eng::Label>();
    counterText->setFontSize(22);
    counterText->setText("0");

    Node* pile = table->addChild("wastePile");
    pile->setLocalPosition({700, 400, 0});
    pile->setSize({Card::kWidth + 6, Card::kHeight + 6});
    auto* pilePic = pile->add<eng::Picture>();
    pilePic->color = eng::Color::bytes(255, 255, 255, 40);

    Node* flights = table->addChild("flights");

    t.dealer = manager<Dealer>(managers, "Dealer");
    t.stock = manager<Stock>(managers, "Stock");
    t.waste = manager<Waste>(managers, "Waste");
    t.dealer->deckTransform = stock;
    t.dealer->cardsCounter = counterText;
    t.dealer->joker = jokerCard;
    t.dealer->jokerTrans = jokerTrans;
    t.dealer->cardLayer = flights;
    // Stock::start() returns at once when this is null, leaving the stock without its card back,
    // so it must be set before start() runs.
    t.stock->stock = stock;
    t.waste->wastePileTransform = pile;
    return t;
}

}  // namespace rummy
