#pragma once
// What a computer opponent needs of the table it plays at: the dealer's events, the two piles,
// the match's turn and declaration, the stake, card objects, sound and motion. The game table
// implements it with one adapter over Dealer, Stock, Waste, BoardManager, User, SoundManager
// and MoveObject; tests and rummy-tool use ScriptedTable (scripted_table.h).
//
// Every call runs on the main thread, from the bot's handlers and routines.
#include <functional>

#include "bots/card_memory.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/render_list.h"
#include "engine/routine.h"
#include "rules/card_value.h"
#include "services/sounds.h"

namespace rummy {

struct BotCard;

class BotTable {
  public:
    virtual ~BotTable() = default;

    // --- the dealer's two events (Dealer::OnCardDealt, Dealer::OnJokerSelected)
    virtual eng::Subscription subscribeCardDealt(std::function<void()> handler) = 0;
    virtual eng::Subscription subscribeJokerSelected(
        std::function<void(const CardValue&)> handler) = 0;

    // Each seat's turn as the table saw it, told as the turn ends (what the expert opponents
    // remember). A table that tells nothing leaves them to remember only the open card.
    virtual eng::Subscription subscribeTurnSeen(std::function<void(const SeenTurn&)> handler) {
        (void)handler;
        return {};
    }

    // --- the waste pile (Waste)
    // The open card without taking it (getCardValue); nullptr when the pile is empty.
    virtual const CardValue* wasteTop() const = 0;
    // Whether that card (itself, not an equal one) lies anywhere in the pile.
    virtual bool wasteHolds(const CardValue* cv) const = 0;
    // Takes the open card (drawCard); nullptr when the pile is empty.
    virtual CardValue* drawFromWaste() = 0;
    // Puts a thrown card on top and shows it (addCard).
    virtual void addToWaste(CardValue* cv) = 0;
    virtual eng::Node* wastePileTransform() = 0;

    // --- the stock (Stock)
    // The next card of the deck (drawCard); nullptr when the deck is empty.
    virtual CardValue* drawFromStock() = 0;
    // The stock's object on screen (Stock::stock): flights from the stock start here.
    virtual eng::Node* stockTransform() = 0;

    // --- the match (BoardManager, User)
    virtual int currentTurn() const = 0;
    // The number of seats at the table.
    virtual int seats() const = 0;
    virtual bool isDecalred() const = 0;
    // The first declaration: isDecalred = true, winner = seat.
    virtual void setDeclared(int winnerSeat) = 0;
    // Passes the turn to the next seat (BoardManager::ChangeTurn).
    virtual void ChangeTurn() = 0;
    // Tells the human that a bot has declared (User::OnBotDecalredGame).
    virtual void OnBotDecalredGame() = 0;
    // The stake, BoardManager::betPoints.
    virtual int betPoints() const = 0;

    // --- screen objects
    // A card object from the dealer's card template under `parent`, showing cv, face down.
    virtual eng::Node* createCard(eng::Node* parent, CardValue* cv) = 0;
    // Takes a card object made by createCard off the table at the end of the frame (destroyed,
    // or kept for a later createCard).
    virtual void dropCard(eng::Node* card) { eng::destroy(card); }
    // Shows a bot card as its rule state says: face, selection lift, joker badge, tint, whether
    // it can be dragged or tapped (Card::ViewCard and the card's drag and button parts).
    // `handShown`: the bot has shown its hand (declared), so its cards lie face up.
    virtual void showCard(eng::Node* card, const BotCard& state, bool handShown) = 0;
    // The match's declaration banner, made under `parent`.
    virtual eng::Node* createDeclareBanner(eng::Node* parent) = 0;
    // The screen's root object, named "Canvas": the banner flies to its position.
    virtual eng::Node* canvas() = 0;
    // Avatar picture `dp` (UserDP::getSprite).
    virtual eng::SpritePtr avatar(int dp) = 0;

    // --- sound and motion
    virtual void Play(Sound sound) = 0;
    // MoveObject::TranslateTo2 with MoveType::Time: from the object's position to endPos over
    // `seconds` of game time; the bot waits for it.
    virtual eng::Routine TranslateTo2(eng::NodeRef object, eng::Vec3 endPos, float seconds) = 0;
};

}  // namespace rummy
