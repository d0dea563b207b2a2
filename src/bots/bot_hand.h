#pragma once
// The hand of a computer opponent as plain rule code over card values: its cards, its groups in
// their two orders, the re-arrangement pass that decides its play, the draw, placement and
// discard decisions of its turn, its points and its right to show. The screen `Bot` (bot.h)
// derives from this and adds the turn routine, the card flights and the table it plays at;
// tests, tools and benchmarks use BotHand on its own.
//
// Two orders of groups: `groupedCards` is the group list (creation order); `displayOrder` is the
// order of the groups in the hand container, left to right. createGroup(cards) appends a group
// to both; createGroup() from the selection appends it to the list but shows it first.
//
// A walk "over every group" runs over the groups present when it starts, in display order; a
// group that an earlier step of the same walk emptied (and so unregistered) is passed over.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "bots/bot_card_group.h"
#include "bots/bot_helper.h"

namespace rummy {

inline constexpr int kMaxBotGroups = 24;
using BotGroupList = BotList<BotCardGroup*, kMaxBotGroups>;
// The groups' discard lists may name a card twice (a list is renewed only when its group is
// judged dead wood again), so the bot's gathered list has room for that.
using BotDiscardList = BotList<BotCard*, 3 * kMaxBotCards>;

// Where the turn takes its card from.
enum class DrawChoice {
    WastePile,          // the open card, kept (OnDrawFromWastePile)
    WastePileAndThrow,  // the open joker, thrown straight back (DrawFromWastePileAndThrow)
    StockPile,          // the next card of the stock (OnDrawFromStockPile)
};

class BotHand {
  public:
    static constexpr int kCardStore = 20;
    static constexpr int kGroupStore = 32;

    BotHand();
    virtual ~BotHand() = default;

    // A hand arranged as a bot would hold `dealt` (OnCardDealt), with `drawn`, if any, then
    // placed as a drawn card is, and its points counted: how the autopilot reads the player's
    // cards.
    static std::unique_ptr<BotHand> arranged(std::span<CardValue* const> dealt, CardValue* drawn,
                                             int playerID, int currentTurn);
    // What arranged() does with `drawn` once the dealt cards are arranged: the card joins the
    // hand and is placed as a drawn card is (the points are left to count).
    void takeDrawnCard(CardValue* drawn);
    BotHand(const BotHand&) = delete;
    BotHand& operator=(const BotHand&) = delete;

    // --- fields, in the order the bot's rules name them
    int playerID = 1;
    FixedList<CardValue*, kMaxBotCards> myHand;  // the dealt values still held
    BotCardList selectedCards;
    BotGroupList groupedCards;
    BotCardList availableJokers;
    BotDiscardList discardCards;
    int points = 80;
    bool canDrawCard = false;
    bool canDiscardCard = false;
    bool isUpdatedCards = false;
    int pureSeq = 0;
    int seconSeq = 0;
    int totalSeq = 0;
    BotCardList cardsObj;  // in the order the cards joined the hand
    bool declared = false;
    BotGroupList displayOrder;  // the groups as shown, left to right

    // --- the deal
    // One dealt card: its value joins myHand, a face-down card joins cardsObj.
    BotCard* addCard(CardValue* cardValue);
    // Groups by suit, takes pure runs off, then a full pass.
    void OnCardDealt();
    // Marks the wild rank; the groups keep their analysis until the next pass.
    void OnJokerSelected(const CardValue& cardValue);

    // --- hand and selection
    // A card for a drawn value, not yet in the hand (the card the flight carries). nullptr when
    // the store is full.
    BotCard* createCard(CardValue* cv);
    // A drawn card joins the hand: face up, shown, selected. Its value stays out of myHand.
    void addCard(BotCard* card);
    void addSelectedCards(BotCard* g);
    void removeSelectedCards(BotCard* g);
    void clearSelectedCards();
    void ShowCards();
    void View();
    // A new group of `cards`, last in display order (they leave their groups). Nothing for an
    // empty list; nullptr then, or when the group store is exhausted.
    BotCardGroup* createGroup(BotCardSpan cards);
    // A new group of the selection, shown first; the selection is cleared.
    BotCardGroup* createGroup();

    // --- the re-arrangement pass and its steps
    void UpdateRequiredCards();
    void CreateSeqFindMissing();
    void CheckWithInGrpForRequiredCards(int maxItr);
    void regroupSuitCards();
    void findAvailableJokers();
    void CountSequences();
    void PutJokersInSeq();
    void CreatTrio();
    void TryToMakeSet();
    void FindDiscardableCards();
    void clearBotGroups();
    int findUnmeldedCards();
    void groupJokers();
    // Empties the hand for another deal; points and declared stay.
    void Reset();

    // --- predicates over this hand
    bool isMakingSeq(const CardValue& cv) const;
    std::optional<CardPair> getMakingSeq(const CardValue& cv) const;
    bool isMakingSeqWithJoker(const CardValue& cv) const;
    bool isMakingSetWithJoker(const CardValue& cv) const;
    bool hasRequiredMelding() const;

    // --- the turn's decisions (the screen Bot runs them between its waits)
    // The draw rules on the open card `top` (nullptr for an empty waste pile) at stake
    // `betPoints`.
    DrawChoice chooseDraw(const CardValue* top, int betPoints) const;
    // Whether the open card `top` is this bot's last throw given back to it: that card itself
    // on top again, or the same card of the other pack thrown by the player who took its own
    // (`copyFromItsTaker`). The screen bot then draws from the stock whatever the draw rules
    // say: as they stood, two players could pass one card (or the two packs' copies of it) back
    // and forth for ever, each taking it, finding no place for it and throwing it back.
    bool isOwnThrowBack(const CardValue* top, bool copyFromItsTaker) const;
    // The card this bot threw on its last turn; nullptr before its first throw.
    const CardValue* lastThrown = nullptr;
    // Whether a card drawn from the stock goes straight back to the waste pile.
    static bool throwsBackFromStock(const CardValue& cv, int betPoints) {
        return cv.isJoker() && betPoints <= 10;
    }
    // Fits a drawn card (already added) into the groups; ends with a pass.
    void PutInToGroup(BotCard* card);
    bool TryToMakeSeq(BotCard* card);
    bool TryToMakeInitSeq(BotCard* card);
    void TryToMakeSeqWithJoker();
    // DrawAndThrowCard after the flight: the card joins the hand, no group, stays selected.
    void keepToThrowBack(BotCard* card);
    // The card to throw; nullptr only for an empty hand.
    BotCard* GetDiscadableCard();
    // Takes a card out of the hand for good.
    void removeCard(BotCard* g);

    // --- points and the show
    void CalculatePoints();
    bool canDeclare() const;
    // The seat whose turn it is. The screen Bot asks its table; on its own the hand reads
    // `currentTurn`.
    virtual int matchTurn() const { return currentTurn; }
    int currentTurn = 0;

    // --- store bookkeeping
    // Position of a group among the shown groups, -1 if it is not shown.
    int displayPosition(const BotCardGroup* g) const;
    // Called by a group's update that finds it empty.
    void destroyGroup(BotCardGroup* g);
    // Serial of a card slot: changes each time the slot is handed out again.
    std::uint32_t cardSerial(int slot) const { return cardSerial_[slot]; }
    bool cardSlotUsed(int slot) const { return cardUsed_[slot]; }
    BotCard& cardSlot(int slot) { return cards_[slot]; }
    const BotCardGroup& groupSlot(int slot) const { return groups_[slot]; }
    // Bit k set while the group in slot k is alive.
    std::uint32_t aliveGroupSlots() const { return aliveSlots_; }
    int groupSlotOf(const BotCardGroup* g) const { return static_cast<int>(g - groups_.data()); }
    // Groups created and cards made since the hand was built (diagnostics and tests).
    int groupsCreated() const { return groupsCreated_; }

    // Runs f on every group present now, in display order, passing over groups emptied by
    // earlier steps of the same walk.
    template <class F>
    void forEachGroupShown(F&& f) {
        if (pendingCount_ > 0) reclaimGroups();
        BotCardGroup* groups[kMaxBotGroups];
        std::uint32_t serials[kMaxBotGroups];
        const int n = displayOrder.size();
        for (int i = 0; i < n; ++i) {
            groups[i] = displayOrder[i];
            serials[i] = groups[i]->serial();
        }
        for (int i = 0; i < n; ++i)
            if (groups[i]->alive() && groups[i]->serial() == serials[i]) f(*groups[i]);
    }

  protected:
    // Hands the slots of destroyed groups out again; only where no walk can still reach them.
    void reclaimGroups();

  private:
    friend class BotCardGroup;

    // A re-arrangement pass, or a step that ends with one, is under way. Inside it the hand's
    // own code is all that runs, so what it works out may be kept until it changes:
    // hasRequiredMelding() until a group's classification or the group list changes, and the
    // points, which nothing reads before the pass counts them itself, until the pass ends.
    struct Pass {
        explicit Pass(BotHand& h);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        BotHand& hand;
    };
    // A group's classification or the group list changed.
    void meldsChanged() { hasMeldingCache_ = -1; }
    // A group took cards in: the points follow (at once outside a pass, at its end inside).
    void groupsChanged();

    BotCardGroup* newGroup();
    // createGroup() from the selection; `show` false leaves out showing the hand again (for a
    // caller whose cards are all shown already).
    BotCardGroup* groupSelection(bool show);
    // One round of CheckWithInGrpForRequiredCards' picking; true if a card was picked.
    bool pickRequiredCards();
    void releaseCard(BotCard* g);
    static void removeFrom(BotCardList& list, const BotCard* g);

    // Default-initialised: every field has its initialiser, and nothing needs zeroing first.
    std::array<BotCard, kCardStore> cards_;
    std::array<bool, kCardStore> cardUsed_{};
    std::array<std::uint32_t, kCardStore> cardSerial_{};
    std::array<BotCardGroup, kGroupStore> groups_;
    // Slots free to hand out, and slots of destroyed groups not yet handed out again.
    // Only [0, count) of each is ever read.
    std::array<int, kGroupStore> freeGroups_;
    std::array<int, kGroupStore> pendingGroups_;
    int freeCount_ = 0;
    int pendingCount_ = 0;
    std::uint32_t aliveSlots_ = 0;
    static_assert(kGroupStore <= 32, "one bit a group slot");
    int groupsCreated_ = 0;
    int passDepth_ = 0;
    std::uint32_t passId_ = 0;          // counts the passes begun; a group's stamps name one
    mutable int hasMeldingCache_ = -1;  // -1 not known, else 0 or 1; only inside a pass
    bool pointsPending_ = false;
};

// Groups the hand's cards as the solver arranges them, the card it would throw in a group of
// its own (the expert's hand and the autopilot's shadow of the player's).
void groupAsSolved(BotHand& hand);

}  // namespace rummy
