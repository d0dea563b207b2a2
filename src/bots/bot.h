#pragma once
// A computer opponent at the table: the BotHand rules (bot_hand.h) on a screen object, with the
// turn routine and its waits, the card flights, the declaration and the seat's name and avatar.
// It plays through a BotTable (bot_table.h).
//
// The rule state is the truth; syncView() mirrors it onto the screen objects under `handCard`
// (one container per group in display order, each card at its display position) after every
// change the bot makes.
//
// Wiring: the match makes the bot's object, adds `Bot(table, seat)`, and then
//   RoutineHandle h = bot->startRoutine(bot->TurnHandler()); co_await h;
// on the bot's turn; DeclaredGame() once someone has declared; updatePlayer() when seating.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "bots/bot_hand.h"
#include "bots/bot_table.h"
#include "bots/expert_mind.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/routine.h"

namespace rummy {

class Bot final : public eng::Behaviour, public BotHand {
  public:
    Bot(BotTable& table, int seat);

    // How the opponents play: Standard follows the rules above to the letter; Strong keeps
    // every joker it gets (taken from the open pile or drawn, never thrown while another card
    // can go), as the autopilot does for the player's seat; Expert arranges its hand by the
    // solver and chooses its draw and throw with ExpertMind (expert_mind.h), from what it has
    // seen of the table. Set before the game scene is built.
    enum class Level { Standard = 0, Strong = 1, Expert = 2 };
    static inline Level level = Level::Standard;
    // The level a stored setting or a game log names; one it does not know plays Standard.
    static Level levelOf(int stored) {
        return stored == 1 ? Level::Strong : stored == 2 ? Level::Expert : Level::Standard;
    }

    // Scene parts; awake() makes the ones the scene left empty.
    eng::Label* pointsText = nullptr;  // disabled: the score board shows the points
    eng::Label* playerNameText = nullptr;
    eng::Picture* playerImage = nullptr;
    eng::Node* turnStatus = nullptr;  // shown while the bot's turn routine runs
    std::string playerName;
    eng::Node* handCard = nullptr;  // the hand container; groups are made inside it

    // --- the deal
    using BotHand::addCard;
    // A dealt card: its value joins the hand, a face-down card object joins handCard.
    BotCard* addCard(CardValue* cardValue);
    void OnCardDealt();
    void OnJokerSelected(const CardValue& cardValue);

    // --- the turn
    eng::Routine TurnHandler();
    void ChnageTurn();
    eng::Routine DrawACard();
    eng::Routine DiscardACard();
    // Each takes a card and starts its flight; false (nothing changes) when the bot may not
    // draw now or the pile gave no card.
    bool OnDrawFromWastePile();
    bool DrawFromWastePileAndThrow();
    bool OnDrawFromStockPile();
    // Throws the one selected card; false when the bot may not discard or the selection is
    // not one card.
    bool OnDiscardCard();
    eng::Routine DrawCard(CardValue* cv, eng::Node* from);
    eng::Routine DrawAndThrowCard(CardValue* cv, eng::Node* from);
    eng::Routine discardCard(BotCard* g);
    eng::Routine showAnimation(eng::NodeRef g, eng::Node* end);

    // --- the show
    void OnDeclared();
    void DeclaredGame();
    void ShowDeclareAnimation();
    void updatePlayer(std::string name, int dp);

    int matchTurn() const override { return table_.currentTurn(); }
    // The expert's mind; nullptr at the other levels.
    const ExpertMind* mind() const { return mind_.get(); }
    BotTable& table() const { return table_; }

    // --- the screen mirror
    void syncView();
    eng::Node* cardNode(const BotCard* c) const;
    eng::Node* groupNode(const BotCardGroup* g) const;

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    eng::Node* makeCardNode(BotCard* card, eng::Node* parent);
    // A group container under handCard: a kept one when there is one, else a new one.
    eng::Node* takeGroupNode();
    BotCard* startDrawnCard(CardValue* cv, eng::Node* from);
    void setFlying(const BotCard* c, bool on);
    bool isFlying(int slot) const { return (flying_ >> slot) & 1u; }

    // --- the expert (bot_expert.cpp)
    // Groups the hand as the solver does: the best grouping of 13 cards, or of 14 the best
    // after a throw with the card thrown alone; the points counted.
    void arrangeAsSolved();
    // The hand's passes after a change: the rules' own, or the solver's for the expert.
    void rearrange();
    DrawChoice expertDraw(const CardValue* top);
    BotCard* expertThrow();

    BotTable& table_;
    eng::Subscription dealtSub_, jokerSub_, seenSub_;
    std::unique_ptr<ExpertMind> mind_;
    int takenFace_ = -1;  // the open card taken this turn, -1 after a stock draw
    std::array<eng::NodeRef, kCardStore> cardNodes_{};
    std::array<std::uint32_t, kCardStore> cardNodeSerial_{};
    std::array<eng::NodeRef, kGroupStore> groupNodes_{};
    std::array<eng::Picture*, kGroupStore> groupStripes_{};  // each container's stripe
    std::uint32_t nodeSlots_ = 0;  // bit k set while groupNodes_[k] was given a container
    // Containers of groups that are gone, hidden, for the next group: the hand regroups every
    // turn and a kept container is far cheaper than a new one.
    eng::Node* groupShelf_ = nullptr;
    std::array<std::uint32_t, kGroupStore> groupNodeSerial_{};
    std::uint32_t flying_ = 0;  // card slots in flight: syncView leaves them where they are
    // How syncView last showed each card slot, so a card that looks the same is not shown
    // again. Anything else that shows or moves the card forgets it.
    struct Shown {
        const eng::Node* node = nullptr;
        bool raised = false, tinted = false, faceUp = false, wild = false;
        bool operator==(const Shown&) const = default;
    };
    std::array<Shown, kCardStore> shown_{};
    bool drewCard_ = false;
    bool discardStarted_ = false;
};

}  // namespace rummy
