#pragma once
// The dealer of the table, with the stock (the face-down draw pile, the rest of the deck) and the
// waste (the face-up discard pile). The dealer builds the deck, deals thirteen cards to every
// seat with a short flight of a face-down card each, opens the waste pile and turns up the wild
// joker; two events tell the table when the hands are dealt and which card is the joker.
//
// Wiring (buildDealerTable makes all of it with the table's default layout):
//   Dealer::noOfPlayer = 3;                       // before the scene, by the table chooser
//   dealer->players[seat - 1] = &player;          // TablePlayer of each seat (the match)
//   dealer->DistributeToAll();                    // once the seats are filled
//   subscriptions to Dealer::OnCardDealt / OnJokerSelected while active (the players)
//
// Sound effects go through TableSound (table_sound.h) to the SoundManager, the motion through
// MoveObject.
#include <array>
#include <vector>

#include "engine/components.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "rules/card_value.h"
#include "rules/deal.h"
#include "rules/deck.h"
#include "rules/seats.h"
#include "table/table_player.h"

namespace rummy {

class Card;

class Dealer : public eng::Behaviour, public Seats {
  public:
    static Dealer* instance;

    // Raised once when all hands are dealt.
    static inline eng::Event<> OnCardDealt;
    // Raised once with the turned card; every card of its rank is a wild joker from then on.
    static inline eng::Event<const CardValue&> OnJokerSelected;

    // The game in progress; its cards are the stock.
    Deck deck;
    // Packs in the deck: four seats need 54 cards, and the joker turn needs an ordinary card
    // left after the printed jokers went to the bottom, which one pack cannot promise.
    int deckCount = kDeckCount;

    // Scene parts.
    eng::Node* deckTransform = nullptr;  // where the stock lies; flights start here
    eng::Label* cardsCounter = nullptr;  // the stock counter
    Card* joker = nullptr;               // the joker display, hidden until the joker is turned
    eng::Node* jokerTrans = nullptr;     // where the joker display comes to rest, and its turn
    eng::Node* cardLayer = nullptr;      // where flying cards are made (drawn above the table)

    // The seated players, seat k at index k - 1; the match fills them before the deal.
    std::array<TablePlayer*, kMaxSeats> players{};
    TablePlayer* player(int seat) const;

    // Starts a game: a new deck of deckCount packs, its size on the stock counter, and the
    // dealCards routine.
    void DistributeToAll();
    // The same with a deck already made (a prepared order: tests and tools).
    void DistributeToAll(Deck prepared);

    eng::Routine dealCards();
    eng::Routine dealToWaste();
    eng::Routine choosJoker();
    eng::Routine showAnimation(int playerID);

    // Turns the waste pile over into an empty stock (the last discard becomes the next card
    // dealt) and flies its first card back onto the waste pile.
    void restoreStockCards();

    // A new face-down card at the stock's position, showing the current card back.
    Card* createCard();

    // True once the open card and the joker lie on the table (or no joker could be turned):
    // the first turn waits for it, so no draw can take a card the deal still meant to turn.
    bool tableOpened() const { return tableOpened_; }

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    // The face-down card that flies to a seat for each card dealt: one object, hidden between
    // flights, instead of a new one for each of the 52 or so cards of a deal.
    Card* dealtStandIn();
    eng::NodeRef standIn_;
    bool tableOpened_ = false;
};

class Stock : public eng::Behaviour {
  public:
    static Stock* instance;

    // The draw pile on screen: its picture shows the card back, its child text the counter.
    eng::Node* stock = nullptr;

    // The next card of the deck; nullptr (logging "No More Cards") when the deck is empty.
    // The pile is hidden once the deck runs out.
    CardValue* drawCard();

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    eng::Routine showStock();
};

class Waste : public eng::Behaviour {
  public:
    static Waste* instance;

    // The discarded cards, the last on top, and their face-up card objects in the same order.
    std::vector<CardValue*> wastePile;
    std::vector<Card*> wastePileObjects;
    eng::Node* wastePileTransform = nullptr;

    // Puts the value on top and shows a face-up card for it that cannot be tapped or dragged.
    void addCard(CardValue* cardValue);
    // The top card without taking it; nullptr when the pile is empty.
    CardValue* getCardValue() const;
    // Takes the top card; nullptr (logging "No More Cards") when the pile is empty.
    CardValue* drawCard();
    // Destroys the top card object.
    void removeCard();
    // Marks the pile's cards of the joker's rank and shows their badges.
    void onJokerSelected(const CardValue& cv);

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    eng::Subscription jokerSub_;
};

// The parts of a table built by buildDealerTable.
struct DealerTable {
    Dealer* dealer = nullptr;
    Stock* stock = nullptr;
    Waste* waste = nullptr;
    eng::Node* root = nullptr;  // "Table"
};

// Lays out a table under `parent`: the table picture, the stock with its counter, the waste
// pile, the joker display and the managers (Dealer, Stock, Waste, MoveObject, SoundManager,
// CardModel and CardSpriteHolder, each made only when the scene has none yet). Seats are left to
// the caller.
DealerTable buildDealerTable(eng::Node& parent);

}  // namespace rummy
