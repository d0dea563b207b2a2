/*
 * Keeps a bot's cards sorted into groups in fixed stores and answers from them what to draw, what
 * to throw and whether the hand can be shown. The deal makes one group per suit and a drawn card
 * goes through PutInToGroup; both end in UpdateRequiredCards, which splits, refills and regroups
 * until the lists are settled. The decision methods then read what that work left behind: the
 * groups' missing cards, discardCards, availableJokers, pureSeq and points. A Pass object brackets
 * each rearrangement, so the two-runs answer can be cached and the points counted late. Slots of
 * emptied groups wait in a pending list until reclaimGroups, which must run before a walk over the
 * groups starts, not during one.
 */
#include "bots/bot_hand.h"

#include <cstdio>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "rules/hand_rules.h"
#include "rules/notation.h"

namespace rummy {

namespace {

// Copies all but the first match into a new list and writes it back only if something was dropped.
// For a BotList the overload below is the closer match and erases in place.
template <class List, class T>
bool eraseFirst(List& list, const T& item) {
    List rest;
    bool removed = false;
    for (const auto& x : list) {
        if (!removed && x == item) {
            removed = true;
            continue;
        }
        rest.push_back(x);
    }
    if (removed) list = rest;
    return removed;
}

template <class T, int N, class U>
bool eraseFirst(BotList<T, N>& list, const U& item) {
    const int at = list.indexOf(item);
    if (at < 0) return false;
    list.eraseAt(at);
    return true;
}

template <class T, int N, class U>
void eraseAll(BotList<T, N>& list, const U& item) {
    list.eraseAll(item);
}

template <class List, class T>
bool contains(const List& list, const T& item) {
    for (const auto& x : list)
        if (x == item) return true;
    return false;
}

bool inMeld(const BotCard* c) {
    return BotHelper::isPartOfMeld(c);
}
bool isJoker(const BotCard* c) {
    return c->cardValue->isJoker();
}
// Neither a near set nor a near run: a card without a group has neither.
bool noFlags(const BotCard* c) {
    return !BotHelper::canMakeSet(c) && !BotHelper::canMakeSequence(c);
}

std::string groupText(const BotCardGroup& g) {
    std::string s;
    for (const BotCard* c : g.group) {
        if (!s.empty()) s += ' ';
        s += cardText(*c->cardValue);
    }
    return s;
}

}  // namespace

// freeGroups_ is used as a stack, so pushing the slots from high to low makes slot 0 the first one
// handed out.
BotHand::BotHand() {
    for (int i = kGroupStore - 1; i >= 0; --i) freeGroups_[freeCount_++] = i;
}

// playerID has to be set before the deal, because the arranging pass asks canDeclare, which
// compares it with the turn. The drawn card is added after the dealt cards are grouped, so it is
// placed against finished groups rather than dealt into its suit.
std::unique_ptr<BotHand> BotHand::arranged(std::span<CardValue* const> dealt, CardValue* drawn,
                                           int playerID, int currentTurn) {
    auto hand = std::make_unique<BotHand>();
    hand->playerID = playerID;
    hand->currentTurn = currentTurn;
    for (CardValue* cv : dealt) hand->addCard(cv);
    hand->OnCardDealt();
    if (drawn) hand->takeDrawnCard(drawn);
    hand->CalculatePoints();
    return hand;
}

// The two turn flags change before PutInToGroup because the pass it runs reads canDiscardCard,
// both to spare a card for the throw and to judge the show. If the card store is full, nothing
// changes, flags included.
void BotHand::takeDrawnCard(CardValue* drawn) {
    if (BotCard* card = createCard(drawn)) {
        addCard(card);
        ShowCards();
        canDrawCard = false;
        canDiscardCard = true;
        PutInToGroup(card);
    }
}

// Passes nest: PutInToGroup opens one and UpdateRequiredCards opens another inside it. Just the
// outermost takes a new passId_ and drops the cached answer, so stamps made early in PutInToGroup
// still count during the inner pass.
BotHand::Pass::Pass(BotHand& h) : hand(h) {
    if (hand.passDepth_++ > 0) return;
    hand.hasMeldingCache_ = -1;
    if (++hand.passId_ == 0) hand.passId_ = 1;  // 0 stands for no pass
}

// The depth is already zero when the points are counted, so hasRequiredMelding looks at the groups
// afresh instead of using the cache.
BotHand::Pass::~Pass() {
    if (--hand.passDepth_ > 0) return;
    hand.hasMeldingCache_ = -1;
    if (hand.pointsPending_) hand.CalculatePoints();
}

// Inside a pass a change just marks the points as stale, so many group changes need not each cost
// a count of the whole hand. Code within a pass that reads points must call CalculatePoints first,
// as UpdateRequiredCards does before canDeclare.
void BotHand::groupsChanged() {
    if (passDepth_ > 0)
        pointsPending_ = true;
    else
        CalculatePoints();
}

// --- store -----------------------------------------------------------------------------------

BotCard* BotHand::createCard(CardValue* cv) {
    // Takes the lowest free slot. The serial moves on both when a slot is handed out and when it
    // is released, so a serial noted during one card's stay differs from that of the next card in
    // the same slot.
    for (int i = 0; i < kCardStore; ++i) {
        if (cardUsed_[i]) continue;
        cardUsed_[i] = true;
        ++cardSerial_[i];
        cards_[i] = BotCard{};
        cards_[i].cardValue = cv;
        cards_[i].slot = i;
        return &cards_[i];
    }
    eng::Log::write("Bot hand is full: card not taken");
    return nullptr;
}

void BotHand::releaseCard(BotCard* g) {
    cardUsed_[g->slot] = false;
    ++cardSerial_[g->slot];
}

// Returns null once the free stack is empty, even if emptied groups are still pending, since they
// come back only through reclaimGroups. Callers must check for it.
BotCardGroup* BotHand::newGroup() {
    if (freeCount_ == 0) {
        eng::Log::write("Bot group store is full: group not made");
        return nullptr;
    }
    const int slot = freeGroups_[--freeCount_];
    groups_[slot].resetForUse(this);
    aliveSlots_ |= 1u << slot;
    ++groupsCreated_;
    return &groups_[slot];
}

// The alive test makes a second call harmless: without it a slot would enter the pending list
// twice and later be handed to two groups. Reset relies on this when it runs over the whole store.
void BotHand::destroyGroup(BotCardGroup* g) {
    if (!g->alive_) return;
    g->alive_ = false;
    aliveSlots_ &= ~(1u << groupSlotOf(g));
    g->cardsRequiredWithinHand.clear();
    g->discardCard.clear();
    ++g->outputs_;
    eraseFirst(groupedCards, g);
    eraseFirst(displayOrder, g);
    meldsChanged();
    // The slot is parked, not freed, because a caller may still hold the pointer; removeCard, for
    // one, goes on using the group after an update may have emptied it.
    pendingGroups_[pendingCount_++] = groupSlotOf(g);
}

void BotHand::reclaimGroups() {
    for (int i = 0; i < pendingCount_; ++i) freeGroups_[freeCount_++] = pendingGroups_[i];
    pendingCount_ = 0;
}

int BotHand::displayPosition(const BotCardGroup* g) const {
    for (int i = 0; i < displayOrder.size(); ++i)
        if (displayOrder[i] == g) return i;
    return -1;
}

void BotHand::removeFrom(BotCardList& list, const BotCard* g) {
    eraseAll(list, g);
}

// --- the deal --------------------------------------------------------------------------------

BotCard* BotHand::addCard(CardValue* cardValue) {
    // A dealt card enters both myHand and cardsObj, face down and unselected. When the store is
    // full neither list changes.
    BotCard* c = createCard(cardValue);
    if (!c) return nullptr;
    myHand.push_back(cardValue);
    c->isFaceUp = false;
    c->draggable = false;
    cardsObj.push_back(c);
    return c;
}

void BotHand::OnCardDealt() {
    const Pass pass(*this);
    reclaimGroups();
    // One group per suit; each is shown first, so the display reads spades, hearts, diamonds,
    // clubs, then the printed jokers, and the group list the other way round. Each suit starts
    // from a cleared selection with every card shown face up and lowered; the first clearing
    // does the showing, after which showing again changes nothing, and a card selected for its
    // suit is lowered again before its group is made.
    clearSelectedCards();
    for (int suit = kJokerSuit; suit <= kSpade; ++suit) {
        for (BotCard* c : selectedCards) c->raised = false;  // a group the store had no room for
        selectedCards.clear();
        for (BotCard* c : cardsObj)
            if (c->cardValue->suit == suit && !contains(selectedCards, c))
                selectedCards.push_back(c);
        groupSelection(false);
    }
    // UpdateRequiredCards begins with CreateSequences, so this gives CreatePureSequence the first
    // go at the whole suit groups.
    forEachGroupShown([](BotCardGroup& g) { g.CreatePureSequence(); });
    UpdateRequiredCards();
}

// Matches on rank alone: if the chosen card is a 7, the 7s of all suits in this hand become
// jokers. A hand without that rank returns early and is not redrawn.
void BotHand::OnJokerSelected(const CardValue& cardValue) {
    int marked = 0;
    for (CardValue* v : myHand)
        if (v->rank == cardValue.rank) {
            v->setIsJoker(true);
            ++marked;
        }
    if (marked == 0) return;
    for (BotCard* c : cardsObj)
        if (c->cardValue->rank == cardValue.rank) c->cardValue->setIsJoker(true);
    View();
}

// --- hand and selection ----------------------------------------------------------------------

void BotHand::addCard(BotCard* card) {
    // Unlike a dealt card, this one is selected as it joins. PutInToGroup's createGroup() calls
    // and the first step of GetDiscadableCard work from that selection.
    cardsObj.push_back(card);
    card->isFaceUp = true;
    card->draggable = false;
    card->ViewCard();
    addSelectedCards(card);
}

void BotHand::addSelectedCards(BotCard* g) {
    if (contains(selectedCards, g)) return;
    selectedCards.push_back(g);
    g->raised = true;
}

void BotHand::removeSelectedCards(BotCard* g) {
    if (eraseFirst(selectedCards, g)) g->raised = false;
}

void BotHand::clearSelectedCards() {
    for (BotCard* c : selectedCards) c->raised = false;
    selectedCards.clear();
    ShowCards();
}

void BotHand::ShowCards() {
    for (BotCard* c : cardsObj) {
        c->isFaceUp = true;
        c->ViewCard();
        c->buttonEnabled = false;
    }
}

void BotHand::View() {
    for (BotCard* c : cardsObj) {
        c->isFaceUp = true;
        c->ViewCard();
    }
    ShowCards();
}

// Copies the span first, so the cards to move do not depend on the caller's storage while groups
// change underneath. Returns null for an empty span or a full store, and then no card has moved.
BotCardGroup* BotHand::createGroup(BotCardSpan cards) {
    if (cards.empty()) return nullptr;
    BotCardList list;
    for (BotCard* c : cards) list.push_back(c);
    BotCardGroup* g = newGroup();
    if (!g) return nullptr;
    displayOrder.push_back(g);
    // The cards join before the group is listed, so the points counted while they join do not
    // see the new group among the runs.
    g->addCards(list.span());
    if (g->alive()) {
        groupedCards.push_back(g);
        meldsChanged();
    }
    return g;
}

BotCardGroup* BotHand::createGroup() {
    return groupSelection(true);
}

// Puts the new group at the front of the display, where createGroup with a span puts it at the
// back. With show false the selection is lowered and emptied without ShowCards, which the deal has
// already called. If the store is full the selection stays as it was.
BotCardGroup* BotHand::groupSelection(bool show) {
    if (selectedCards.empty()) return nullptr;
    BotCardGroup* g = newGroup();
    if (!g) return nullptr;
    displayOrder.push_front(g);
    const BotCardList selection = selectedCards;
    g->addCards(selection.span());
    if (g->alive()) {
        groupedCards.push_back(g);
        meldsChanged();
    }
    if (show) {
        clearSelectedCards();
    } else {
        for (BotCard* c : selectedCards) c->raised = false;
        selectedCards.clear();
    }
    return g;
}

// --- the re-arrangement pass -----------------------------------------------------------------

void BotHand::UpdateRequiredCards() {
    // The order matters. Missing lists must exist before cards are picked by them, and regrouping
    // loose cards makes new groups that need splitting and analysing again. Jokers are offered
    // before and after the sets are tried, because new sets change which groups want one. The
    // discard list is gathered once the joker and set steps are done.
    const Pass pass(*this);
    reclaimGroups();
    CreateSeqFindMissing();
    CheckWithInGrpForRequiredCards(6);
    regroupSuitCards();
    CreateSeqFindMissing();
    regroupSuitCards();
    PutJokersInSeq();
    CreatTrio();
    PutJokersInSeq();
    FindDiscardableCards();
    clearBotGroups();
    findUnmeldedCards();
    isUpdatedCards = true;
    // The points counted while a pure run was moved whole into a new group did not see that
    // run (it joins the group list after its cards); count again before judging the show.
    CalculatePoints();
    if (canDeclare()) groupJokers();
}

void BotHand::CreateSeqFindMissing() {
    // Three full sweeps rather than one combined loop: the analysis depends on whether the hand
    // has its required runs, and splitting any group can change that answer, so all splitting
    // comes first.
    forEachGroupShown([](BotCardGroup& g) { g.CreateSequences(); });
    forEachGroupShown([](BotCardGroup& g) { g.CreatePureSequence(); });
    forEachGroupShown([](BotCardGroup& g) { g.FindMissingCards(); });
}

void BotHand::CheckWithInGrpForRequiredCards(int maxItr) {
    // Each run that moved a card runs again, at most up to maxItr 12 (seven runs from 6).
    for (int itr = maxItr;; ++itr) {
        if (itr > 12) {
            eng::Log::write("Force Stoping Recursive Call");
            return;
        }
        // Picking and moving are separate steps, so the choice is made while no group changes. The
        // test of moved comes after the analysis because picking strikes values off the missing
        // lists, and they have to be worked out again before the loop ends.
        const bool moved = pickRequiredCards();
        forEachGroupShown([](BotCardGroup& g) { g.AddCardsInGroup(); });
        forEachGroupShown([](BotCardGroup& g) { g.FindMissingCards(); });
        if (!moved) return;
    }
}

bool BotHand::pickRequiredCards() {
    // Each group in list order picks, in hand order, the cards it lists as missing that are
    // grouped, in no meld, not jokers when the group is a meld, and not picked already. Nothing
    // here changes a group's cards or classification, so what is asked of each card is asked
    // once, and the cards holding each value are kept as bits of their hand positions.
    const int n = cardsObj.size();
    // Each hand position is one bit of these 16-bit masks, so the hand may hold at most 16 cards
    // here.
    std::uint16_t open = 0;  // grouped and in no meld
    std::uint16_t jokers = 0;
    std::uint16_t odd = 0;  // a value outside suits 0..4 and ranks 0..15: asked the slow way
    std::uint16_t holding[kSpade + 1][16] = {};  // the cards holding (suit, rank)
    for (int i = 0; i < n; ++i) {
        const BotCard* c = cardsObj[i];
        const std::uint16_t bit = static_cast<std::uint16_t>(1u << i);
        if (c->groupParent && !inMeld(c)) open |= bit;
        if (isJoker(c)) jokers |= bit;
        const int s = c->cardValue->suit, r = c->cardValue->rank;
        // The cast turns a negative suit or rank into a huge number, so one comparison checks both
        // ends of the range before the table is indexed.
        if (static_cast<unsigned>(s) <= kSpade && static_cast<unsigned>(r) <= 15)
            holding[s][r] |= bit;
        else
            odd |= bit;
    }
    std::uint16_t taken = 0;
    bool moved = false;
    const BotGroupList groups = groupedCards;
    for (BotCardGroup* G : groups) {
        if (G->missingCards.empty()) continue;  // requires nothing, now or after a pick
        std::uint16_t wanted[kSpade + 1] = {};
        // Cards outside the table start as candidates for each group, since no table entry can
        // find them; isRequired decides on them below.
        std::uint16_t candidates = odd;
        for (const CardValue& v : G->missingCards)
            if (static_cast<unsigned>(v.suit) <= kSpade && static_cast<unsigned>(v.rank) <= 15) {
                wanted[v.suit] = static_cast<std::uint16_t>(wanted[v.suit] | 1u << v.rank);
                candidates |= holding[v.suit][v.rank];
            }
        // taken lasts across groups, so a card picked by an earlier group in the list is out of
        // reach for later ones.
        candidates &= open & ~taken;
        if (G->isMeld()) candidates &= ~jokers;
        while (candidates) {
            // Takes the lowest set bit, which is the earliest card in the hand. If a missing 5 is
            // held at positions 2 and 9, candidates is 0x204: position 2 is picked and 0x200 is
            // left. The pick strikes the value off the missing list and clears its wanted bit, so
            // position 9 then fails the test and stays for another group.
            const int i = __builtin_ctz(candidates);
            candidates &= candidates - 1;
            if (taken >> i & 1u) continue;  // the same card listed twice in the hand
            BotCard* c = cardsObj[i];
            const int s = c->cardValue->suit, r = c->cardValue->rank;
            const bool inTable = !(odd >> i & 1u);
            if (!(inTable ? (wanted[s] >> r & 1u) : G->isRequired(*c->cardValue))) continue;
            G->addCardWithIn(c);
            G->removeMissingCard(*c->cardValue);
            for (int k = i; k < n; ++k)
                if (cardsObj[k] == c) taken = static_cast<std::uint16_t>(taken | 1u << k);
            moved = true;
            if (inTable && !G->isRequired(*c->cardValue))
                wanted[s] = static_cast<std::uint16_t>(wanted[s] & ~(1u << r));
            if (eng::Log::enabled()) {
                eng::Log::write("This Group: " + groupText(*G));
                eng::Log::write("Required This Card: " + cardText(*c->cardValue));
            }
        }
    }
    return moved;
}

void BotHand::regroupSuitCards() {
    eng::Log::write("Creating Group of Discard cards");
    // Hand positions of the loose cards of each suit, as bits.
    std::uint32_t bySuit[kSpade + 1] = {};
    const int n = cardsObj.size();
    for (int i = 0; i < n; ++i) {
        const BotCard* c = cardsObj[i];
        if (c->cardValue->rank == kJokerRank) continue;  // printed jokers stay where they are
        // Cards in a meld or a near run stay put. A joker that has an ordinary rank is gathered
        // with its suit like any other card. All positions are collected before the first
        // createGroup, because new groups change the answers to these two questions.
        if (inMeld(c) || BotHelper::canMakeSequence(c)) continue;
        const int s = c->cardValue->suit;
        if (s >= kClub && s <= kSpade) bySuit[s] |= 1u << i;
    }
    for (int s = kClub; s <= kSpade; ++s) {
        if ((bySuit[s] & (bySuit[s] - 1)) == 0) continue;  // fewer than two
        BotCardList cards;
        for (std::uint32_t m = bySuit[s]; m; m &= m - 1)
            cards.push_back(cardsObj[__builtin_ctz(m)]);
        createGroup(cards.span());
    }
}

void BotHand::findAvailableJokers() {
    // Three kinds count as available, in hand order: jokers outside melds, cards of a group made
    // up of jokers alone, and jokers that canSplit lets a meld give up. The list is a snapshot,
    // and isMakingSeqWithJoker and isMakingSetWithJoker read it as the last call left it.
    availableJokers.clear();
    for (BotCard* c : cardsObj) {
        if (isJoker(c) && !inMeld(c)) {
            availableJokers.push_back(c);
        } else if (c->groupParent && c->groupParent->isAllJokers()) {
            availableJokers.push_back(c);
        } else if (isJoker(c) && inMeld(c) && c->groupParent->canSplit(c)) {
            availableJokers.push_back(c);
        }
    }
}

void BotHand::CountSequences() {
    // The counts are not kept up to date as groups change; chooseDraw and TryToMakeSeqWithJoker
    // use them as last counted here.
    pureSeq = 0;
    seconSeq = 0;
    for (const BotCardGroup* g : groupedCards) {
        if (g->meld == Meld::PrimeRun) ++pureSeq;
        if (g->meld == Meld::SecondRun) ++seconSeq;
    }
    totalSeq = pureSeq + seconSeq;
}

void BotHand::PutJokersInSeq() {
    findAvailableJokers();
    CountSequences();
    // No joker goes into an impure run before the bot holds a pure one.
    if (availableJokers.empty() || pureSeq == 0) return;
    const BotCardList jokers = availableJokers;
    for (BotCard* j : jokers) {
        for (BotCardGroup* g : groupedCards) {
            // A joker goes to the first unfinished group whose analysis said one would help. The
            // walk must stop after addCard: the move can empty the joker's old group, which drops
            // out of groupedCards at once, the very list being walked.
            if (g->isMeld() || g->requiredJoker != 1 || g->isAllJokers()) continue;
            g->addCard(j);
            break;
        }
    }
    forEachGroupShown([](BotCardGroup& g) { g.FindMissingCards(); });
}

void BotHand::CreatTrio() {
    if (!hasRequiredMelding()) return;
    TryToMakeSet();
    forEachGroupShown([](BotCardGroup& g) { g.FindMissingCards(); });
}

void BotHand::TryToMakeSet() {
    // Cards are sorted into ranks first and grouped afterwards, so that no new group alters the
    // tests on cards still to come. Two cards are enough: loose 9s of two suits become a near set
    // that a third can complete. The range check also keeps the index inside the array.
    std::array<BotCardList, kAce + 1> byRank;
    for (BotCard* c : cardsObj) {
        if (inMeld(c) || BotHelper::canMakeSequence(c)) continue;
        const int r = c->cardValue->rank;
        if (r < 2 || r > kAce) continue;
        // One card per value: a second copy stays out.
        if (BotCardGroup::hasThisCard(*c->cardValue, byRank[r].span())) continue;
        byRank[r].push_back(c);
    }
    for (int r = 2; r <= kAce; ++r)
        if (byRank[r].size() >= 2) createGroup(byRank[r].span());
}

void BotHand::FindDiscardableCards() {
    discardCards.clear();
    for (const BotCardGroup* g : groupedCards)
        for (BotCard* c : g->discardCard) discardCards.push_back(c);
    BotHelper::SortCards(discardCards.span());
}

void BotHand::clearBotGroups() {
    BotGroupList kept;
    for (BotCardGroup* g : groupedCards)
        if (g->GetCardsCount() > 0) kept.push_back(g);
    groupedCards = kept;
    meldsChanged();
}

// Builds one last group from a loose card and all the available jokers. With loose cards A and B,
// two jokers and a throw due, B joins the jokers and A is left to be thrown; with a single loose
// card, that card joins them. The result is the size of the list built, jokers included, or the
// plain count of loose cards when no group was tried.
int BotHand::findUnmeldedCards() {
    findAvailableJokers();
    BotCardList list;
    for (BotCard* c : cardsObj)
        if (!inMeld(c) && !isJoker(c)) list.push_back(c);
    if (list.size() == 2 && canDiscardCard && availableJokers.size() >= 2) {
        BotCardList rest;
        rest.push_back(list[1]);  // the first loose card stays where it is
        for (BotCard* j : availableJokers) rest.push_back(j);
        list = rest;
        createGroup(list.span());
    } else if (list.size() == 1 && availableJokers.size() >= 2) {
        for (BotCard* j : availableJokers) list.push_back(j);
        createGroup(list.span());
    }
    return list.size();
}

void BotHand::groupJokers() {
    BotCardList jokers;
    for (BotCard* c : cardsObj)
        if (isJoker(c) && !inMeld(c)) jokers.push_back(c);
    if (jokers.empty()) return;
    BotCardGroup* target = nullptr;
    // A run or set that may already contain a joker is preferred. A pure run is used only as a
    // fallback, since a joker added to it can cost the hand its pure run.
    for (BotCardGroup* g : groupedCards)
        if (g->meld == Meld::SecondRun || g->meld == Meld::Set) {
            target = g;
            break;
        }
    if (!target)
        for (BotCardGroup* g : groupedCards)
            if (g->isMeld()) {
                target = g;
                break;
            }
    if (target) target->addCards(jokers.span());
}

void BotHand::Reset() {
    clearSelectedCards();
    lastThrown = nullptr;
    // Groups go before the cards they point to are released. No walk over the groups is open once
    // this loop ends, so the slots can be reclaimed straight away.
    for (BotCardGroup& g : groups_) destroyGroup(&g);
    reclaimGroups();
    groupedCards.clear();
    displayOrder.clear();
    meldsChanged();
    for (int i = 0; i < kCardStore; ++i)
        if (cardUsed_[i]) releaseCard(&cards_[i]);
    myHand.clear();
    cardsObj.clear();
    availableJokers.clear();
    discardCards.clear();
    canDrawCard = false;
    canDiscardCard = false;
}

// --- predicates over this hand ---------------------------------------------------------------

bool BotHand::isMakingSeq(const CardValue& cv) const {
    return BotHelper::isMakingSeq(cv, cardsObj.span());
}

std::optional<CardPair> BotHand::getMakingSeq(const CardValue& cv) const {
    return BotHelper::getMakingSeq(cv, cardsObj.span());
}

bool BotHand::isMakingSeqWithJoker(const CardValue& cv) const {
    return !availableJokers.empty() && BotHelper::isMakingSeqWithJoker(cv, cardsObj.span());
}

bool BotHand::isMakingSetWithJoker(const CardValue& cv) const {
    return !availableJokers.empty() && BotHelper::isMakingSetWithJoker(cv, cardsObj.span());
}

// The cache holds -1 for not yet asked, else 0 or 1, and is used only inside a pass. Elsewhere, or
// with plainPaths set, the groups are examined on each call.
bool BotHand::hasRequiredMelding() const {
    if (passDepth_ == 0 || BotCardGroup::plainPaths)
        return BotHelper::hasRequiredMelding(groupedCards.span());
    if (hasMeldingCache_ < 0) hasMeldingCache_ = BotHelper::hasRequiredMelding(groupedCards.span());
    return hasMeldingCache_ != 0;
}

// --- the turn's decisions --------------------------------------------------------------------

DrawChoice BotHand::chooseDraw(const CardValue* top, int betPoints) const {
    if (!top) return DrawChoice::StockPile;  // nothing open to take
    // The tests run from the surest use to the weakest. A run that needs a joker counts only once
    // a pure run is held, and a set with a joker only once the required runs are. The stake
    // matters just for an open joker that no earlier test wanted: at 100 points it gives
    // WastePileAndThrow, at 101 WastePile.
    if (BotHelper::isRequired(*top, groupedCards.span())) return DrawChoice::WastePile;
    if (isMakingSeq(*top) || (pureSeq > 0 && isMakingSeqWithJoker(*top)))
        return DrawChoice::WastePile;
    if (hasRequiredMelding() && isMakingSetWithJoker(*top)) return DrawChoice::WastePile;
    if (top->isJoker())
        return betPoints <= 100 ? DrawChoice::WastePileAndThrow : DrawChoice::WastePile;
    return DrawChoice::StockPile;
}

// Matches the very card last thrown by its pointer. With copyFromItsTaker set, another card of
// equal value counts as well.
bool BotHand::isOwnThrowBack(const CardValue* top, bool copyFromItsTaker) const {
    if (!top || !lastThrown) return false;
    return top == lastThrown || (copyFromItsTaker && top->equals(*lastThrown));
}

void BotHand::PutInToGroup(BotCard* card) {
    const Pass pass(*this);
    reclaimGroups();
    const CardValue& cv = *card->cardValue;
    for (BotCardGroup* g : groupedCards) {
        if (!g->isRequired(cv)) continue;
        clearSelectedCards();
        g->addCard(card);
        g->CreatePureSequence();
        UpdateRequiredCards();
        // The walk must end here: UpdateRequiredCards has rebuilt groupedCards and may have reused
        // the slots of emptied groups.
        return;
    }
    // The first branch that succeeds places the card. The two TryToMake calls build their group as
    // part of the test, which is why their branches are empty. Each of them returns false before
    // making anything, so the next branch starts from unchanged groups.
    if (BotHelper::hasDuplicateCards(cv, cardsObj.span())) {
        // A second copy waits alone as a discard candidate.
        addSelectedCards(card);
        createGroup();
    } else if (TryToMakeSeq(card)) {
    } else if (TryToMakeInitSeq(card)) {
    } else if (cv.isJoker()) {
        clearSelectedCards();
        addSelectedCards(card);
        createGroup();
        // Alone in its own group the joker counts as available, so this call can move it on to a
        // group that wants one.
        TryToMakeSeqWithJoker();
    } else {
        addSelectedCards(card);
        createGroup();
    }
    UpdateRequiredCards();
}

bool BotHand::TryToMakeSeq(BotCard* card) {
    const auto pair = getMakingSeq(*card->cardValue);
    if (!pair) return false;
    BotCardList three;
    three.push_back(card);
    for (const CardValue& v : *pair) {
        BotCard* c = BotHelper::firstEqual(v, cardsObj.span());
        if (!c) return false;
        three.push_back(c);
    }
    createGroup(three.span());
    return true;
}

bool BotHand::TryToMakeInitSeq(BotCard* card) {
    const CardPair n = BotHelper::neighbours(*card->cardValue);
    BotCard* nb = nullptr;
    // Stops at the first neighbour in hand order. If a meld already holds that card, no pair is
    // made and the meld stays whole.
    for (BotCard* c : cardsObj)
        if (c->cardValue->equals(n[0]) || c->cardValue->equals(n[1])) {
            nb = c;
            break;
        }
    if (!nb || inMeld(nb)) return false;
    BotCardList pair;
    pair.push_back(nb);
    pair.push_back(card);
    createGroup(pair.span());
    return true;
}

void BotHand::TryToMakeSeqWithJoker() {
    findAvailableJokers();
    if (availableJokers.empty() || pureSeq == 0 || groupedCards.empty()) return;
    // The first group is only a starting point: while best is a meld or wants no joker, the next
    // group simply replaces it. From then on a group must want a joker and have more points to
    // take over, so of groups worth 15, 22 and 20 the second wins, and a tie keeps the earlier
    // one.
    BotCardGroup* best = groupedCards[0];
    for (int i = 1; i < groupedCards.size(); ++i) {
        BotCardGroup* g = groupedCards[i];
        if (best->isMeld() || best->requiredJoker != 1)
            best = g;
        else if (!g->isMeld() && g->requiredJoker == 1 && best->points < g->points)
            best = g;
    }
    if (best->isMeld()) return;
    if (eng::Log::enabled()) {
        char line[48];
        std::snprintf(line, sizeof line, "Adding Joker To group: %d", displayPosition(best));
        eng::Log::write(line);
    }
    best->addCard(availableJokers[0]);
}

// No group is made for the card. In no meld and no near set or run, it passes the first step of
// GetDiscadableCard, provided it is the only card selected.
void BotHand::keepToThrowBack(BotCard* card) {
    addCard(card);
    ShowCards();
    addSelectedCards(card);
    isUpdatedCards = true;
}

BotCard* BotHand::GetDiscadableCard() {
    // 1. The one selected card (a card drawn to be thrown back, or left loose).
    if (selectedCards.size() == 1) {
        BotCard* s = selectedCards[0];
        clearSelectedCards();
        if (!inMeld(s) && noFlags(s)) return s;
    }
    BotHelper::SortCards(discardCards.span());
    // 2. A card the hand holds twice (twins found by bits of each suit's ranks).
    std::uint16_t held[kSpade + 1] = {}, twice[kSpade + 1] = {};
    // The first card of a value sets its held bit; a second one finds that bit set and marks
    // twice. Two 9s of one suit therefore set bit 9 in twice for that suit, and the loop below
    // returns the first of them that is free to go.
    for (const BotCard* c : cardsObj) {
        const int su = c->cardValue->suit, r = c->cardValue->rank;
        if (static_cast<unsigned>(su) > kSpade || static_cast<unsigned>(r) > 15) continue;
        const std::uint16_t bit = static_cast<std::uint16_t>(1u << r);
        twice[su] = static_cast<std::uint16_t>(twice[su] | (held[su] & bit));
        held[su] = static_cast<std::uint16_t>(held[su] | bit);
    }
    for (BotCard* c : cardsObj) {
        const int su = c->cardValue->suit, r = c->cardValue->rank;
        const bool twin = static_cast<unsigned>(su) <= kSpade && static_cast<unsigned>(r) <= 15
                              ? (twice[su] >> r & 1u) != 0
                              : BotHelper::hasDuplicateCards(*c->cardValue, cardsObj.span());
        if (twin && !isJoker(c) && !inMeld(c) && noFlags(c)) return c;
    }
    // 3. and 4. Candidates of dead-wood groups, high cards first, from the highest suit.
    for (int i = discardCards.size() - 1; i >= 0; --i) {
        // With candidates of ranks 4, 9 and 12 the 12 goes, as this loop accepts rank 10 and up.
        // The next loop, for any rank, runs only if none is found here.
        BotCard* c = discardCards[i];
        if (!isJoker(c) && c->cardValue->rank >= 10 && noFlags(c)) return c;
    }
    for (int i = discardCards.size() - 1; i >= 0; --i) {
        BotCard* c = discardCards[i];
        if (!isJoker(c) && noFlags(c)) return c;
    }
    // From here each search gives up a little more: first cards with no prospects, then near sets,
    // then near runs. The random pick is reached only when all cards are jokers or in melds, and
    // an empty hand gives null.
    eng::Log::write("Discarding Un Melded Card From Object");
    for (BotCard* c : cardsObj)
        if (!isJoker(c) && !inMeld(c) && noFlags(c)) return c;
    eng::Log::write("Discarding Card From Possible Set ");
    for (BotCard* c : cardsObj)
        if (!inMeld(c) && !isJoker(c) && !BotHelper::canMakeSequence(c)) return c;
    eng::Log::write("Discarding Card From Possible Sequence");
    for (BotCard* c : cardsObj)
        if (!inMeld(c) && !isJoker(c)) return c;
    eng::Log::write("Discarding Random Card From Object");
    if (cardsObj.empty()) return nullptr;
    return cardsObj[eng::Random::bots().range(0, static_cast<int>(cardsObj.size()))];
}

void BotHand::removeCard(BotCard* g) {
    removeFrom(cardsObj, g);
    eraseFirst(myHand, g->cardValue);
    // Removing its last card ends the group, but the slot is not reused before the next
    // reclaimGroups, so the two calls after it still reach the same group.
    if (BotCardGroup* grp = g->groupParent) {
        grp->removeCard(g);
        grp->removeMissingCard(*g->cardValue);
        grp->removeDiscardCard(g);
    }
    // The card goes for good: no list may still name it once its slot is handed out again.
    removeFrom(selectedCards, g);
    removeFrom(availableJokers, g);
    eraseAll(discardCards, g);
    // Goes over the whole store, because any group may list the card. Raising outputs_ makes the
    // analysis stamps stale, so a later step does not skip work on the strength of lists edited
    // here.
    for (BotCardGroup& grp : groups_) {
        removeFrom(grp.discardCard, g);
        removeFrom(grp.cardsRequiredWithinHand, g);
        ++grp.outputs_;
    }
    releaseCard(g);
}

// --- points and the show ---------------------------------------------------------------------

void BotHand::CalculatePoints() {
    pointsPending_ = false;
    points = 0;
    // Until the required runs are held, cards in melds count too. Once they are, only cards
    // outside melds do: loose cards worth 10 and 5 give 15. The total is capped at kMaxHandPoints.
    const bool melded = hasRequiredMelding();
    for (const BotCard* c : cardsObj)
        if (!melded || !inMeld(c)) points += c->cardValue->GetPoints();
    if (points >= kMaxHandPoints) points = kMaxHandPoints;
}

bool BotHand::canDeclare() const {
    if (matchTurn() != playerID) return false;
    // Zero points are enough even with no throw due. Otherwise a throw must be due and at most one
    // card may be loose, since that one can leave as the throw. Jokers outside melds do not count
    // as loose, because groupJokers adds them to a meld afterwards.
    if (points == 0) return true;
    if (!canDiscardCard) return false;
    int loose = 0;
    for (const BotCard* c : cardsObj)
        if (!inMeld(c) && !isJoker(c)) ++loose;
    return loose <= 1;
}

}  // namespace rummy
