#pragma once
// The human player: the dealt hand revealed and sorted into suit groups, the turn (draw from
// either pile, regroup, discard or declare), the selection and the buttons it offers, the
// hand's points and the two sequence indicators, and the show after a bot's declaration.
//
// The scene gives the parts (buttons, labels, pictures, the card holder) before awake(); the
// button handlers are bound in awake(). Dealt cards come from the dealer through addCard
// (TablePlayer); the match starts TurnHandler on the human's turn (BoardManager).
#include <functional>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "rules/best_arrangement.h"
#include "rules/hand_rules.h"
#include "table/card.h"
#include "table/card_group.h"
#include "table/hand_owner.h"
#include "table/table_player.h"
#include "ui/meld_colours.h"

namespace rummy {

class User final : public eng::Behaviour, public HandOwner, public TablePlayer {
  public:
    static User* instance;
    static constexpr float kFlightSeconds = 0.3f;
    static constexpr float kBannerFlight = 0.8f;
    static constexpr float kBannerLife = 1.0f;
    static constexpr float kMeldInfoSeconds = 3.0f;
    // The widest the row of groups is drawn, between the player's corner and the indicators.
    static constexpr float kHandRowWidth = 880;
    // Large cards: the hand drawn up to this much larger, in a row that may reach this far (to
    // the seat and the buttons beside it): a full hand of five groups gains about a tenth.
    static constexpr float kLargeCardScale = 1.22f, kLargeHandRowWidth = 960;
    float cardScale = 1;

    // --- scene parts
    int playerID = 1;
    eng::Label* pointsText = nullptr;
    eng::Label* userName = nullptr;
    eng::Picture* playerImage = nullptr;
    eng::Picture* winnerPlayerImage = nullptr;
    eng::Node* turnStatus = nullptr;
    eng::Node* meldInfoPanel = nullptr;
    eng::Picture* pureRunCheckbox = nullptr;
    eng::Picture* seconRunCheckbox = nullptr;
    eng::Button* newCardButton = nullptr;
    eng::Button* faceupCardButton = nullptr;
    eng::Button* GroupCardButton = nullptr;
    eng::Button* discardCardButton = nullptr;
    eng::Button* declareButton = nullptr;
    eng::Button* meldInfoButton = nullptr;
    // Regroups the hand by suit; takes back the last change of the arrangement.
    eng::Button* sortButton = nullptr;
    eng::Button* undoButton = nullptr;
    // Arranges the hand as well as it can be (OnHint); shown while hints are on.
    eng::Button* hintButton = nullptr;
    // False for a seat nobody plays by hand: no hint control, no advice.
    bool hintsWanted = true;
    // "HandCards": a dragged card is drawn here, above the hand (handCard is inside it).
    eng::Node* dragLayer = nullptr;

    // --- state
    int points = 80;
    std::vector<CardValue*> myHand;
    std::vector<Card*> cardsObj;
    bool canDrawCard = false;
    bool canDiscardCard = false;
    bool isPlayed = false;
    bool declared = false;
    // The player's moves as they are made, for the game's log: 'S' or 'W' a draw from the stock
    // or the waste, 'D' a discard as it starts (the card selected, still in its group), 'C' the
    // declaration, or the show after another's (raised before the hand is marked declared).
    eng::Event<char> onMove;

    // --- called by other parts
    void addCard(CardValue* cardValue) override;  // a dealt card (TablePlayer)
    void OnCardDealt();
    void OnJokerSelected(const CardValue& cardValue);
    eng::Routine TurnHandler();
    void OnBotDecalredGame();
    // The player gave up the hand (or sits it out): the cards leave the table, no control is
    // left, and the hand needs no show.
    void giveUp();
    // Everyone else dropped: the hand is the player's, with nothing to show.
    void winByDrops();

    // --- the controls
    void OnDrawFromStockPile();
    void OnDrawFromWastePile();
    void OnGroupCards();
    // Starts the discard of the one selected card; false when it may not be done now.
    bool OnDiscardCard();
    void OnDeclared();
    // Regroups the hand by suit, at any time in the player's turn.
    void OnSortCards();
    // Takes back the last grouping, add-here, drag between groups or sort of this turn.
    void OnUndo();
    // Keeps the arrangement as it is now, for OnUndo (before each change of it).
    void rememberArrangement();
    // Arrangements that can be taken back, the last one last.
    size_t undoSteps() const { return history_.size(); }
    // The hint: the hand put into its best arrangement (one step for OnUndo) and, after the
    // draw, the card to give up selected, alone at the right end. The hint line then says what
    // is still missing for a declaration.
    void OnHint();
    // What the hint line says for the player now; empty when it has nothing to say. Set by the
    // hint and after a draw (what the open card would have done), gone at the next change of
    // the selection or the arrangement.
    const std::string& hintAdvice() const { return advice_; }
    // Hints are on unless the player switched them off ("HintsOff" in the preferences).
    static bool hintsOn();
    void setHintsOn(bool on);
    // The hint line's text for an arrangement: what is missing for a declaration.
    static std::string missingText(const Arrangement& best);
    // The hint line's text after a draw: whether the open card lowers the best points (from
    // `before`, the hand's before the draw, to `withOpen`); `taken` when the player took it.
    static std::string openCardText(int before, int withOpen, bool taken);
    void ShowMeldInfo();
    void OnAddHereClick(CardGroup* group) override;
    // An emptied group is kept, hidden, for the next createGroup.
    void dropGroup(CardGroup* group) override;

    // --- selection
    void addSelectedCards(Card* card) override;
    void removeSelectedCards(Card* card) override;
    void removeAllSelectedCards();
    void updateButtons();
    void setCardDrawButtons(bool state);

    // --- the hand
    eng::Routine viewCards();
    void View();
    void ShowCards();
    CardGroup* createGroup();
    eng::Routine DrawCard(CardValue* cv, eng::Node* from);
    eng::Routine AnimateDiscardCard(Card* card);
    void removeCard(Card* card);
    void chnageTurn();
    void clearBotGroups();
    void adjustSpacing();
    eng::Routine meldInfoRoutine();

    // --- hand rules
    void CalculatePoints() override;
    bool canDeclare();
    bool hasRequiredMelding();
    bool isPartOfMeld(const Card* card) const;
    void findUnmeldedCards();

    // --- for the autopilot, the tests and the score board
    // A draw or a discard is still flying.
    bool busy() const { return flights_ > 0; }
    // The dealt hand is still being turned face up and sorted.
    bool revealing() const { return revealing_; }
    // Cards of the hand that belong to no group.
    std::vector<Card*> looseCards() const;
    // The groups as the hand rules see them, in groupedCards order.
    std::vector<HandGroup> handGroups() const;
    HandTurn handTurn() const;
    Card* cardOf(const CardValue* cv) const;
    // The card just drawn (until the turn ends).
    Card* drawnCard() const { return drawn_.get() ? drawn_->get<Card>() : nullptr; }

  protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void bindButton(eng::Button* b, void (User::*handler)());
    void showButton(eng::Button* b, bool on);
    void setIndicator(eng::Picture* p, const Rgba& c);
    void refreshGroupLabels();
    // The sort and undo buttons, shown while they can be pressed.
    void refreshArrangeButtons();
    bool arranging() const;
    void forgetArrangements();
    void setCardDrag(Card* card, bool on);
    void showDeclareBanner();
    // A kept group under `holder`, shaped as a new one, or nullptr when none is kept.
    CardGroup* takeGroup(eng::Node* holder);
    // What the table adds to the group template: its own stripe and add-here pill, the drop
    // area's handler and the verdict under the stripe.
    void dressGroup(CardGroup* group);
    bool isDressedGroup(const CardGroup* group, bool cardsMayStay) const;

    std::vector<eng::Subscription> subs_;
    eng::Subscription dealtSub_, jokerSub_;
    eng::NodeRef drawn_;
    eng::Node* groupShelf_ = nullptr;  // hidden; kept groups are its children
    // The groups' words in the player's language, looked up once: pure sequence, sequence,
    // set, the invalid one's text before and after its points, and the add-here caption.
    std::string verdictWords_[6];
    std::string verdictScratch_;
    std::vector<HandGroup> countGroups_;
    std::vector<CardValue*> countLoose_;
    // Each arrangement: the groups left to right, each as its cards' values.
    std::vector<std::vector<std::vector<CardValue*>>> history_;
    std::string advice_, drawAdvice_;
    eng::NodeRef hintMark_;  // the ring round the card the hint gives up
    void dropAdvice();
    // Weighs the open card against the hand before a draw, for the line shown after it.
    void weighOpenCard(const CardValue* open, bool taken);
    // The card's group as the model numbers it (1 the leftmost, -1 loose).
    int modelGroupOf(const Card* card) const;
    int flights_ = 0;
    bool discarding_ = false;
    bool declaring_ = false;
    bool revealing_ = false;
};

}  // namespace rummy
