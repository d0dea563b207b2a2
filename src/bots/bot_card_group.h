#pragma once
// One group of a bot's hand. It classifies itself with the same meld rules as the human's groups
// (rules/meld.h, GroupRules::Bot for the bot's display), and keeps the analysis the bot's
// decisions read: the values it is missing, whether a joker would help, and the cards it offers
// to throw. Everything lives in fixed buffers; a pass over the hand allocates nothing.
//
// Groups belong to their BotHand, which keeps them in a fixed store: an update that finds a
// group empty unregisters it from the hand at once (see UpdateGroup), and the hand hands the
// slot out again only once no walk over the groups can still reach it.
#include <cstdint>
#include <string_view>

#include "bots/bot_card.h"
#include "rules/meld.h"
#include "ui/meld_colours.h"

namespace rummy {

class BotHand;
struct GroupScan;

using MissingList = BotList<CardValue, 32>;

// `reCards`: rank names for inspection, in a fixed buffer (cut short rather than grown).
class RankNames {
  public:
    void clear() { len_ = 0; }
    void append(std::string_view s);
    void assign(const RankNames& o);
    // append(getRank(rank)), then append(", ").
    void appendRank(int rank);
    std::string_view view() const { return {buf_, static_cast<size_t>(len_)}; }

  private:
    char buf_[256];  // only [0, len_) is ever read
    int len_ = 0;
};

class BotCardGroup {
  public:
    // Every step takes its plain form: classification and analysis over the card values, no
    // store of earlier outcomes, nothing skipped inside a pass. The bots play the same either
    // way; the seeded test that holds the fast paths to that sets it.
    static inline bool plainPaths = false;

    // Fields in the order the bot's rules name them.
    BotCardList group;                    // kept sorted by every update
    BotCardList cardsRequiredWithinHand;  // picked to move in at the next AddCardsInGroup
    int groupSuit = 0;                    // suit of the last natural at the last update
    Rgba stripe = kStripeDeadWood;
    BotHand* bot = nullptr;
    int points = 0;
    Meld meld = Meld::None;
    MissingList missingCards;  // never two equal values
    BotCardList discardCard;
    int requiredJoker = 0;  // 1 a joker would help, -1 it would not, 0 not analysed
    RankNames reCards;
    bool canBeSeq = false;
    bool canBeSet = false;

    // --- membership
    void addCard(BotCard* g);
    void addCards(BotCardSpan cards);
    void removeCard(BotCard* g);
    void addCardWithIn(BotCard* g) { cardsRequiredWithinHand.push_back(g); }
    void clearCardsWithInHand() { cardsRequiredWithinHand.clear(); }
    void AddCardsInGroup();
    int GetCardsCount() const { return group.size(); }

    // --- missing and discard lists
    void addMissingCard(const CardValue& mcv);
    void removeMissingCard(const CardValue& rcv);
    void clearMissingCards() {
        missingCards.clear();
        ++outputs_;
    }
    bool isRequired(const CardValue& cv) const;
    bool isRequired(const BotCard* card) const { return isRequired(*card->cardValue); }
    void addDiscardard(BotCard* g) {
        discardCard.push_back(g);
        ++outputs_;
    }
    void removeDiscardCard(BotCard* g);
    void clearDiscardCards() {
        discardCard.clear();
        ++outputs_;
    }

    // --- queries
    // The natural cards in group order (every caller asks for all suits).
    BotCardList getNonJokerCards(bool isSameSuit = false) const;
    BotCardList getJokersCards() const;
    int getJokersCount() const;
    bool isAllJokers() const;  // true for an empty group
    static bool hasThisCard(const CardValue& cv, BotCardSpan hand);
    static bool hasDuplicateCards(const CardValue& cv, BotCardSpan hand);
    bool hasDuplicateCards(const CardValue& cv) const {
        return hasDuplicateCards(cv, group.span());
    }
    // (suit 1, rank) .. (suit 4, rank).
    static FixedList<CardValue, 4> getSetCardsValues(int rank);
    static const CardValue* GetMinCard(BotCardSpan hand);
    static const CardValue* GetMaxCard(BotCardSpan hand);
    static const CardValue* GetMaxCardLessThan(BotCardSpan hand, const CardValue& cv);
    // The run from min to max stretched to this group's length; GetSeqFrom reads `hand` (its
    // callers pass the naturals) for the ace's side, GetPossibleSeqFrom the whole group.
    SeqList GetSeqFrom(const CardValue& min, const CardValue& max, BotCardSpan hand) const;
    SeqList GetPossibleSeqFrom(const CardValue& min, const CardValue& max) const;
    bool canBreakTwoJoker() const;
    bool canSplit(BotCard* g);

    // --- evaluation
    void UpdateGroup();
    void SortCards();
    void CheckMeld();
    void CountPoints();
    bool IsPureRun() const;
    bool IsRunWithAce() const;
    bool CanBeRun() const;
    bool IsSet() const;
    bool CanBeSet() const;
    bool isThisSet();
    void FindMissingCards();
    void ChoosDiscardCard();
    void CreateSequences();
    void CreatePureSequence();

    bool isMeld() const { return rummy::isMeld(meld); }
    // The card values of `group`, in group order.
    CardList values() const;

    // Store bookkeeping: a group is alive from its creation until the update that finds it
    // empty; `serial` changes each time the slot is handed out again.
    bool alive() const { return alive_; }
    std::uint32_t serial() const { return serial_; }

  private:
    friend class BotHand;
    void resetForUse(BotHand* owner);
    void attach(BotCard* g);
    // Sets `meld`, telling the hand when it changes.
    void setMeld(Meld m);
    // addCards into an empty group of all the cards of one other group, when that can be had
    // without redoing the work; false (nothing done) otherwise.
    bool takeWholeGroup(BotCardSpan cards);
    // Takes the card out of `group` without an update; false if it was not there.
    bool detach(BotCard* g);
    // The analysis on a scan of the group, and its general form for cards outside the usual
    // suits and ranks; both end in the same steps.
    bool isThisSet(const GroupScan& s);
    bool isThisSetGeneral();
    void finishSet(int refRank, bool jokersLeave);
    void findMissingGeneral();
    // Ranks of the span's values that no card holds, all of the low card's suit; room for a
    // whole span and the four values around it.
    struct Gaps {
        int rank[kMaxGroupCards + 4];
        int n = 0;
        void push(int r) { rank[n++] = r; }
    };
    void finishMissing(Gaps& gaps, bool duplicate, int suit, int lowRank, int highRank);

  public:
    // What FindMissingCards writes, worked out from the group's values without writing
    // anything: every path of the analysis but the one where a full set gives up its jokers.
    // (Public only so that the thread's store of worked-out plans can hold it.)
    struct FindPlan {
        enum Lists : std::uint8_t { Keep, Clear, Write, All };
        enum Line : std::uint8_t { NoLine, ExpandMore, ExpandMoreMeld };
        static constexpr int kRoom = kMaxGroupCards + 4;  // a whole span and four around it
        bool canBeSeq = false;
        bool canBeSet = false;
        bool writesRequiredJoker = false;
        bool writesReCards = false;  // emptied, then the names of `gapRank`
        Lists missing = Keep;        // Keep or Write (an empty list for a cleared one)
        Lists discard = Keep;        // Keep, Clear or All (the group's cards in group order)
        Line log = NoLine;
        std::int8_t requiredJoker = 0;
        std::uint8_t missingCount = 0;
        std::uint8_t gapCount = 0;
        std::int8_t missingSuit[kRoom];
        std::int8_t missingRank[kRoom];
        std::int8_t gapRank[kRoom];
        void reset();
        void addMissing(int suit, int rank);
    };

  private:
    bool planMissing(const GroupScan& s, bool melded, FindPlan& p) const;
    // FindMissingCards' work once it cannot be skipped.
    void findMissing(bool melded);
    void stampFound(bool melded, FindPlan::Line log);
    void logLine(FindPlan::Line log) const;
    // The stable sort of UpdateGroup and SortCards.
    void sortGroup();
    // UpdateGroup's work for a group that has cards and changed: sort, classify, count; the
    // general form for cards outside the usual suits and ranks.
    void reclassify();
    void reclassifyGeneral();
    void planDiscard(const GroupScan& s, FindPlan& p) const;
    void apply(const FindPlan& p);

    bool alive_ = false;
    std::uint32_t serial_ = 0;

    // What a pass may skip. Inside a pass only the hand's own code runs, so a group whose
    // cards, order and classification have not moved (`shape_`) updates, splits and analyses
    // to the same result as the last time in the same pass; the analysis also needs its
    // fields untouched since it wrote them (`outputs_`) and the same answer to the two-runs
    // test. A stamp records the pass and the counters after the step.
    std::uint32_t shape_ = 0;
    std::uint32_t outputs_ = 0;
    struct Stamp {
        std::uint32_t pass = 0;  // 0: none; the rest is read only under a pass
        std::uint32_t shape;
        std::uint32_t outputs;
        bool melded;
        FindPlan::Line log;
    };
    Stamp updated_, found_, sequenced_, pureChecked_;
    int sortedSuit_ = -1;  // the suit of the last natural as `updated_` left the list; -1 none
    // The values of the list as `updated_` left it (suit << 4 | rank, a bit per joker); n 0 for
    // cards outside the usual suits and ranks.
    struct SortedKeys {
        int n = 0;
        std::uint16_t jokers = 0;
        std::uint64_t word[2];
    } sortedKeys_;
    std::uint32_t currentPass() const;
    // The hand's hasRequiredMelding(), straight from a pass's cache when it holds one.
    bool handMelded() const;
    bool sameSince(const Stamp& s) const {
        return s.pass != 0 && s.pass == currentPass() && s.shape == shape_;
    }
    void stamp(Stamp& s) {
        s.pass = currentPass();
        s.shape = shape_;
        s.outputs = outputs_;
    }
};

}  // namespace rummy
