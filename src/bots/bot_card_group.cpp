#include "bots/bot_card_group.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "bots/bot_hand.h"
#include "bots/bot_helper.h"
#include "engine/log.h"

namespace rummy {

void RankNames::assign(const RankNames& o) {
    len_ = o.len_;
    std::memcpy(buf_, o.buf_, static_cast<size_t>(len_));
}

void RankNames::append(std::string_view s) {
    const int room = static_cast<int>(sizeof buf_) - len_;
    const int n = static_cast<int>(s.size()) < room ? static_cast<int>(s.size()) : room;
    std::memcpy(buf_ + len_, s.data(), static_cast<size_t>(n));
    len_ += n;
}

namespace {

// "name, " of every rank the analysis can list (a long span can reach below the 2), padded so
// that one fixed-size copy moves it.
struct RankEntry {
    char text[24];
    int len;
};
constexpr int kLowestNamedRank = -32;
const std::array<RankEntry, 15 - kLowestNamedRank + 1> kRankEntries = [] {
    std::array<RankEntry, 15 - kLowestNamedRank + 1> out{};
    for (int r = kLowestNamedRank; r <= 15; ++r) {
        char digits[12];
        const std::string_view name = rankName(r, digits);
        RankEntry& e = out[static_cast<size_t>(r - kLowestNamedRank)];
        std::memcpy(e.text, name.data(), name.size());
        e.text[name.size()] = ',';
        e.text[name.size() + 1] = ' ';
        e.len = static_cast<int>(name.size()) + 2;
    }
    return out;
}();

}  // namespace

void RankNames::appendRank(int rank) {
    constexpr int kCopy = static_cast<int>(sizeof(RankEntry::text));
    if (rank >= kLowestNamedRank && rank <= 15 && len_ + kCopy <= static_cast<int>(sizeof buf_)) {
        const RankEntry& e = kRankEntries[static_cast<size_t>(rank - kLowestNamedRank)];
        std::memcpy(buf_ + len_, e.text, kCopy);  // the bytes past the name are never read
        len_ += e.len;
        return;
    }
    char digits[12];
    append(rankName(rank, digits));
    append(", ");
}

// A group's values read once, in group order: suit << 4 | rank per card and a bit per joker.
// `ok` is false when a card lies outside suits 0..4 and ranks 0..15; such a group takes the
// general path of each step.
struct GroupKeys {
    int n = 0;
    bool ok = true;
    std::uint16_t jokers = 0;
    alignas(8) std::uint8_t key[kMaxBotCards] = {};  // zero past n

    GroupKeys() = default;
    explicit GroupKeys(const BotCardList& g) : n(g.size()) {
        for (int i = 0; i < n; ++i) {
            const CardValue& v = *g[i]->cardValue;
            if (static_cast<unsigned>(v.suit) > kSpade || static_cast<unsigned>(v.rank) > 15) {
                ok = false;
                return;
            }
            key[i] = static_cast<std::uint8_t>(v.suit << 4 | v.rank);
            if (v.isJoker()) jokers = static_cast<std::uint16_t>(jokers | 1u << i);
        }
    }
    // The key as two words (the bytes past n are zero).
    std::uint64_t word(int w) const {
        std::uint64_t x;
        std::memcpy(&x, key + 8 * w, sizeof x);
        return x;
    }
};

// What the analysis reads of a group: per position the suit, rank and joker flag, and per suit
// a bit per rank held once or more (`held`) and twice or more (`twin`). Value tests by suit
// and rank become bit tests.
struct GroupScan {
    int n = 0;
    int jokers = 0;
    std::int8_t suit[kMaxBotCards];
    std::int8_t rank[kMaxBotCards];
    bool joker[kMaxBotCards];
    std::uint16_t held[kSpade + 1] = {};
    std::uint16_t twin[kSpade + 1] = {};

    explicit GroupScan(const GroupKeys& k) : n(k.n) {
        for (int i = 0; i < n; ++i) {
            const int s = k.key[i] >> 4, r = k.key[i] & 15;
            suit[i] = static_cast<std::int8_t>(s);
            rank[i] = static_cast<std::int8_t>(r);
            joker[i] = (k.jokers >> i) & 1u;
            jokers += joker[i];
            const std::uint16_t bit = static_cast<std::uint16_t>(1u << r);
            twin[s] |= held[s] & bit;
            held[s] |= bit;
        }
    }
    // Some card of the group equals (s, r); a value outside the table is never held.
    bool has(int s, int r) const {
        return static_cast<unsigned>(s) <= kSpade && static_cast<unsigned>(r) <= 15 &&
               ((held[s] >> r) & 1u);
    }
    // Two or more cards of the group equal (s, r).
    bool twice(int s, int r) const {
        return static_cast<unsigned>(s) <= kSpade && static_cast<unsigned>(r) <= 15 &&
               ((twin[s] >> r) & 1u);
    }
};

namespace {

constexpr int kNoSet = -100;

// isThisSet's walk (once the hand holds its runs, the group has two cards or more and not
// only jokers): the rank of the set the group makes, or kNoSet. A card of the reference rank
// moves the reference on unless the reference has a twin; a joker does, except as the last
// card; any other natural spoils it.
int setRankOf(const GroupScan& s) {
    int refSuit = s.suit[0], refRank = s.rank[0];
    for (int i = 1; i < s.n; ++i) {
        if (s.rank[i] == refRank && !s.twice(refSuit, refRank)) {
            refSuit = s.suit[i];
            refRank = s.rank[i];
        } else if (!s.joker[i]) {
            return kNoSet;
        } else if (i != s.n - 1) {
            refSuit = s.suit[i];
            refRank = s.rank[i];
        }
    }
    return refRank;
}

// What the pure steps work out, kept by the values they read: the classification of a sorted
// group, and the plan of a group's analysis. The same values give the same outcome in any
// group of any hand, so one store serves the thread. Slots are chosen by a hash of the key and
// simply overwritten.
constexpr int kStoreSlots = 512;

std::uint32_t hashKeys(const GroupKeys& k, std::uint32_t extra) {
    std::uint64_t h = k.word(0) * 0x9E3779B97F4A7C15ull ^ k.word(1) * 0xC2B2AE3D27D4EB4Full;
    h ^= (static_cast<std::uint64_t>(k.n) << 40) ^ (static_cast<std::uint64_t>(k.jokers) << 16) ^
         extra;
    h *= 0xFF51AFD7ED558CCDull;
    return static_cast<std::uint32_t>(h >> 40) & (kStoreSlots - 1);
}

struct StoredKey {
    std::uint8_t n = 0;  // 0: empty
    std::uint8_t extra = 0;
    std::uint16_t jokers = 0;
    std::uint64_t word[2] = {};
    bool matches(const GroupKeys& k, std::uint8_t x) const {
        return n == k.n && extra == x && jokers == k.jokers && word[0] == k.word(0) &&
               word[1] == k.word(1);
    }
    void set(const GroupKeys& k, std::uint8_t x) {
        n = static_cast<std::uint8_t>(k.n);
        extra = x;
        jokers = k.jokers;
        word[0] = k.word(0);
        word[1] = k.word(1);
    }
};

struct StoredMeld {
    StoredKey at;
    Meld meld = Meld::None;
    Rgba stripe;
    std::int16_t points = 0;
    std::uint8_t display[kMaxBotCards];
};

struct StoredPlan {
    StoredKey at;  // extra: meld * 3 + what the set analysis saw of the runs
    BotCardGroup::FindPlan plan;
};

thread_local StoredMeld storedMelds[kStoreSlots];
thread_local StoredPlan storedPlans[kStoreSlots];

}  // namespace

void BotCardGroup::resetForUse(BotHand* owner) {
    group.clear();
    cardsRequiredWithinHand.clear();
    groupSuit = 0;
    stripe = kStripeDeadWood;
    bot = owner;
    points = 0;
    meld = Meld::None;
    if (bot) bot->meldsChanged();
    missingCards.clear();
    discardCard.clear();
    requiredJoker = 0;
    reCards.clear();
    canBeSeq = false;
    canBeSet = false;
    alive_ = true;
    ++serial_;
    ++shape_;
    ++outputs_;
}

bool BotCardGroup::handMelded() const {
    if (!bot) return false;
    if (!plainPaths && bot->passDepth_ > 0 && bot->hasMeldingCache_ >= 0)
        return bot->hasMeldingCache_ != 0;
    return bot->hasRequiredMelding();
}

std::uint32_t BotCardGroup::currentPass() const {
    return bot && bot->passDepth_ > 0 && !plainPaths ? bot->passId_ : 0;
}

CardList BotCardGroup::values() const {
    CardList out;
    for (BotCard* c : group) out.push_back(c->cardValue);
    return out;
}

// --- membership ------------------------------------------------------------------------------

void BotCardGroup::attach(BotCard* g) {
    g->saveGroupParent(this);
    group.push_back(g);
    ++shape_;
}

void BotCardGroup::addCard(BotCard* g) {
    if (!alive_) return;  // a group already emptied takes nothing in
    if (g->groupParent == this) {
        UpdateGroup();
        bot->groupsChanged();
        return;
    }
    if (g->groupParent) g->groupParent->removeCard(g);
    attach(g);
    UpdateGroup();
    bot->groupsChanged();
}

bool BotCardGroup::takeWholeGroup(BotCardSpan cards) {
    // A new group given every card of one other group, in a pass that has that group's update
    // in hand: the moves, that group's end and this group's update come out as the other
    // group's list, classification and display carried over. That needs the same sorted list,
    // which the cards in any order give unless the list has equal twins (then only in its own
    // order).
    BotCardGroup* from = cards.front()->groupParent;
    const int n = static_cast<int>(cards.size());
    if (!from || from == this || !from->alive_ || from->group.size() != n ||
        !from->sameSince(from->updated_))
        return false;
    std::uint32_t seen = 0;
    bool sameOrder = true;
    for (int i = 0; i < n; ++i) {
        BotCard* c = cards[i];
        const int at = c->groupParent == from ? from->group.indexOf(c) : -1;
        if (at < 0 || (seen >> at & 1u)) return false;
        seen |= 1u << at;
        sameOrder = sameOrder && at == i;
    }
    if (!sameOrder)
        for (int i = 1; i < n; ++i)
            if (from->group[i - 1]->cardValue->equals(*from->group[i]->cardValue)) return false;

    // Splitting looks at the list and classification alone: what it found of the other group's
    // holds for this one.
    const bool sequenced = from->sameSince(from->sequenced_);
    const bool pureChecked = from->sameSince(from->pureChecked_);

    // What this group's update would read first: the last natural in the order given.
    int lastNatural = -1;
    for (int i = n - 1; i >= 0 && lastNatural < 0; --i)
        if (!cards[i]->cardValue->isJoker()) lastNatural = i;

    for (BotCard* c : cards) c->saveGroupParent(this);
    group = from->group;
    ++shape_;
    from->group.clear();
    ++from->shape_;
    from->UpdateGroup();  // it is empty: it goes, as it would once the last card left

    if (lastNatural >= 0) groupSuit = cards[lastNatural]->cardValue->suit;
    sortedSuit_ = from->sortedSuit_;
    sortedKeys_ = from->sortedKeys_;
    setMeld(from->meld);
    stripe = from->stripe;
    points = from->points;  // the cards keep their display positions
    stamp(updated_);
    if (sequenced) stamp(sequenced_);
    if (pureChecked) stamp(pureChecked_);
    bot->groupsChanged();
    return true;
}

void BotCardGroup::addCards(BotCardSpan cards) {
    if (!alive_) return;
    if (group.empty() && !cards.empty() && currentPass() != 0 && takeWholeGroup(cards)) return;
    // The groups the cards leave are updated once all have moved, in the order in which each
    // lost its last card: updating one after every card it gives up only to update it again
    // leaves it the same, and the groups emptied go in the same order.
    BotCardGroup* left[kMaxBotCards];
    int nLeft = 0;
    for (BotCard* c : cards) {
        if (c->groupParent == this) continue;
        if (BotCardGroup* from = c->groupParent) {
            const bool removed = from->detach(c);
            int at = 0;
            while (at < nLeft && left[at] != from) ++at;
            if (at == nLeft) {
                if (nLeft == kMaxBotCards) {
                    // No room to wait: update it now, as a single move would.
                    from->UpdateGroup();
                    attach(c);
                    continue;
                }
                left[nLeft++] = from;
            } else if (removed) {
                for (int k = at + 1; k < nLeft; ++k) left[k - 1] = left[k];
                left[nLeft - 1] = from;
            }
        }
        attach(c);
    }
    for (int k = 0; k < nLeft; ++k) left[k]->UpdateGroup();
    UpdateGroup();
    bot->groupsChanged();
}

bool BotCardGroup::detach(BotCard* g) {
    const int at = group.indexOf(g);
    if (at < 0) return false;
    group.eraseAt(at);
    ++shape_;
    return true;
}

void BotCardGroup::removeCard(BotCard* g) {
    detach(g);
    UpdateGroup();
}

void BotCardGroup::AddCardsInGroup() {
    if (!cardsRequiredWithinHand.empty()) {
        const BotCardList picked = cardsRequiredWithinHand;
        addCards(picked.span());
    }
    cardsRequiredWithinHand.clear();
    FindMissingCards();
}

// --- missing and discard lists ---------------------------------------------------------------

void BotCardGroup::addMissingCard(const CardValue& mcv) {
    for (const CardValue& v : missingCards)
        if (v.equals(mcv)) return;
    missingCards.push_back(CardValue(mcv.suit, mcv.rank));
    ++outputs_;
}

void BotCardGroup::removeMissingCard(const CardValue& rcv) {
    for (int i = 0; i < missingCards.size(); ++i)
        if (missingCards[i].equals(rcv)) {
            missingCards.eraseAt(i);
            ++outputs_;
            return;
        }
}

bool BotCardGroup::isRequired(const CardValue& cv) const {
    for (const CardValue& v : missingCards)
        if (v.equals(cv)) return true;
    return false;
}

void BotCardGroup::removeDiscardCard(BotCard* g) {
    // The list is rebuilt either way: an earlier overflow is forgotten even when g is absent.
    const int at = discardCard.indexOf(g);
    if (at >= 0) {
        discardCard.eraseAt(at);
    } else if (discardCard.overflowed()) {
        const BotCardList kept = discardCard;
        discardCard.clear();
        for (BotCard* c : kept) discardCard.push_back(c);
    }
    ++outputs_;
}

// --- queries ---------------------------------------------------------------------------------

BotCardList BotCardGroup::getNonJokerCards(bool) const {
    BotCardList out;
    for (BotCard* c : group)
        if (!c->cardValue->isJoker()) out.push_back(c);
    return out;
}

BotCardList BotCardGroup::getJokersCards() const {
    BotCardList out;
    for (BotCard* c : group)
        if (c->cardValue->isJoker()) out.push_back(c);
    return out;
}

int BotCardGroup::getJokersCount() const {
    int n = 0;
    for (const BotCard* c : group)
        if (c->cardValue->isJoker()) ++n;
    return n;
}

bool BotCardGroup::isAllJokers() const {
    for (const BotCard* c : group)
        if (!c->cardValue->isJoker()) return false;
    return true;
}

bool BotCardGroup::hasThisCard(const CardValue& cv, BotCardSpan hand) {
    for (const BotCard* c : hand)
        if (c->cardValue->equals(cv)) return true;
    return false;
}

bool BotCardGroup::hasDuplicateCards(const CardValue& cv, BotCardSpan hand) {
    int n = 0;
    for (const BotCard* c : hand)
        if (c->cardValue->equals(cv) && ++n > 1) return true;
    return false;
}

FixedList<CardValue, 4> BotCardGroup::getSetCardsValues(int rank) {
    FixedList<CardValue, 4> out;
    for (int s = kClub; s <= kSpade; ++s) out.push_back(CardValue(s, rank));
    return out;
}

namespace {
CardList valuesOf(BotCardSpan hand) {
    CardList out;
    for (BotCard* c : hand) out.push_back(c->cardValue);
    return out;
}
}  // namespace

const CardValue* BotCardGroup::GetMinCard(BotCardSpan hand) {
    return rummy::GetMinCard(valuesOf(hand).span());
}

const CardValue* BotCardGroup::GetMaxCard(BotCardSpan hand) {
    return rummy::GetMaxCard(valuesOf(hand).span());
}

const CardValue* BotCardGroup::GetMaxCardLessThan(BotCardSpan hand, const CardValue& cv) {
    return rummy::GetMaxCardLessThan(valuesOf(hand).span(), cv);
}

SeqList BotCardGroup::GetSeqFrom(const CardValue& min, const CardValue& max,
                                 BotCardSpan hand) const {
    return rummy::GetSeqFrom(min, max, valuesOf(hand).span(), GetCardsCount());
}

SeqList BotCardGroup::GetPossibleSeqFrom(const CardValue& min, const CardValue& max) const {
    return rummy::GetSeqFrom(min, max, values().span(), GetCardsCount());
}

bool BotCardGroup::canBreakTwoJoker() const {
    return getJokersCount() >= GetCardsCount() - 1;
}

bool BotCardGroup::canSplit(BotCard* g) {
    if (canBreakTwoJoker()) return true;
    if (GetCardsCount() <= 3 || g->cardValue->rank == kJokerRank) return false;
    // Judge the rest without the card, then put it back at the end of the list; it stays
    // there until the next update.
    BotCardList rest;
    bool found = false;
    for (BotCard* c : group) {
        if (!found && c == g) {
            found = true;
            continue;
        }
        rest.push_back(c);
    }
    const CardList vals = valuesOf(rest.span());
    const bool result = rummy::IsPureRun(vals.span()) || rummy::IsRunWithAce(vals.span());
    if (found) {
        rest.push_back(g);
        group = rest;
        ++shape_;
    }
    return result;
}

// --- evaluation ------------------------------------------------------------------------------

void BotCardGroup::UpdateGroup() {
    const int n = group.size();
    if (n == 0) {
        if (bot) bot->destroyGroup(this);
        return;
    }
    if (sameSince(updated_)) {
        // The list is as that update left it, sorted: its last natural is known.
        if (sortedSuit_ >= 0) groupSuit = sortedSuit_;
        return;
    }
    if (plainPaths)
        reclassifyGeneral();
    else
        reclassify();
}

void BotCardGroup::reclassify() {
    const int n = group.size();
    // One read of each card. For cards of the usual suits and ranks the key orders as the sort
    // does (suit, then rank); others take the general sort.
    GroupKeys sorted(group);
    if (!sorted.ok) {
        reclassifyGeneral();
        return;
    }
    const unsigned all = (1u << n) - 1;
    if (const unsigned naturals = ~sorted.jokers & all)
        groupSuit = sorted.key[31 - __builtin_clz(naturals)] >> 4;  // the last natural's suit

    // SortCards: stable insertion sort (equal twins keep their order).
    bool isSorted = true;
    for (int i = 1; i < n && isSorted; ++i) isSorted = sorted.key[i - 1] <= sorted.key[i];
    if (!isSorted) {
        std::uint8_t joker[kMaxBotCards];
        for (int i = 0; i < n; ++i) joker[i] = (sorted.jokers >> i) & 1u;
        for (int i = 1; i < n; ++i) {
            const std::uint8_t k = sorted.key[i];
            if (sorted.key[i - 1] <= k) continue;
            BotCard* card = group[i];
            const std::uint8_t j = joker[i];
            int at = i;
            while (at > 0 && sorted.key[at - 1] > k) {
                group[at] = group[at - 1];
                sorted.key[at] = sorted.key[at - 1];
                joker[at] = joker[at - 1];
                --at;
            }
            group[at] = card;
            sorted.key[at] = k;
            joker[at] = j;
        }
        sorted.jokers = 0;
        for (int i = 0; i < n; ++i)
            if (joker[i]) sorted.jokers = static_cast<std::uint16_t>(sorted.jokers | 1u << i);
        ++shape_;
    }
    for (int i = 0; i < n; ++i) group[i]->displayPos = i;
    const unsigned sortedNaturals = ~sorted.jokers & all;
    sortedSuit_ = sortedNaturals ? sorted.key[31 - __builtin_clz(sortedNaturals)] >> 4 : -1;
    sortedKeys_.n = n;
    sortedKeys_.jokers = sorted.jokers;
    sortedKeys_.word[0] = sorted.word(0);
    sortedKeys_.word[1] = sorted.word(1);

    // CheckMeld and CountPoints: the classification depends on the sorted values alone, so the
    // same values as any earlier update give the same meld, stripe, points and display.
    StoredMeld* stored = &storedMelds[hashKeys(sorted, 0)];
    if (stored->at.matches(sorted, 0)) {
        setMeld(stored->meld);
        stripe = stored->stripe;
        points = stored->points;
        for (int p = 0; p < n; ++p) group[stored->display[p]]->displayPos = p;
        stamp(updated_);
        return;
    }
    const CardList vals = values();
    const MeldResult r = rummy::CheckMeld(vals.span(), GroupRules::Bot);
    setMeld(r.meld);
    stripe = stripeColour(r.meld);
    points = r.points;  // CountPoints over the same values
    for (int p = 0; p < n; ++p) group[r.display.at(p)]->displayPos = p;
    if (r.points == static_cast<std::int16_t>(r.points)) {
        stored->at.set(sorted, 0);
        stored->meld = r.meld;
        stored->stripe = stripeColour(r.meld);
        stored->points = static_cast<std::int16_t>(r.points);
        for (int p = 0; p < n; ++p) stored->display[p] = static_cast<std::uint8_t>(r.display.at(p));
    }
    stamp(updated_);
}

void BotCardGroup::reclassifyGeneral() {
    sortedKeys_.n = 0;
    for (int i = group.size() - 1; i >= 0; --i)
        if (!group[i]->cardValue->isJoker()) {
            groupSuit = group[i]->cardValue->suit;
            break;
        }
    sortGroup();
    sortedSuit_ = -1;
    for (int i = group.size() - 1; i >= 0; --i)
        if (!group[i]->cardValue->isJoker()) {
            sortedSuit_ = group[i]->cardValue->suit;
            break;
        }
    const CardList vals = values();
    const MeldResult r = rummy::CheckMeld(vals.span(), GroupRules::Bot);
    setMeld(r.meld);
    stripe = stripeColour(r.meld);
    points = r.points;
    for (int p = 0; p < group.size(); ++p) group[r.display.at(p)]->displayPos = p;
    stamp(updated_);
}

void BotCardGroup::setMeld(Meld m) {
    if (m == meld) return;
    meld = m;
    ++shape_;
    if (bot) bot->meldsChanged();
}

void BotCardGroup::SortCards() {
    sortGroup();
    ++shape_;
}

void BotCardGroup::sortGroup() {
    // Stable insertion sort, the order of the shared meld rules (equal twins keep their order):
    // by suit, then rank, read once per card.
    const int n = group.size();
    long long key[kMaxBotCards];
    for (int i = 0; i < n; ++i) {
        const CardValue& v = *group[i]->cardValue;
        key[i] = static_cast<long long>(v.suit) * 4294967296LL + v.rank;
    }
    for (int i = 1; i < n; ++i) {
        BotCard* cur = group[i];
        const long long k = key[i];
        int j = i;
        while (j > 0 && key[j - 1] > k) {
            group[j] = group[j - 1];
            key[j] = key[j - 1];
            --j;
        }
        if (j != i) ++shape_;
        group[j] = cur;
        key[j] = k;
    }
    for (int i = 0; i < n; ++i) group[i]->displayPos = i;
}

void BotCardGroup::CheckMeld() {
    const CardList vals = values();
    const MeldResult r = rummy::CheckMeld(vals.span(), GroupRules::Bot);
    setMeld(r.meld);
    stripe = stripeColour(r.meld);
    for (int p = 0; p < group.size(); ++p) group[r.display.at(p)]->displayPos = p;
    ++shape_;
}

void BotCardGroup::CountPoints() {
    points = rummy::CountPoints(values().span());
    ++shape_;
}

bool BotCardGroup::IsPureRun() const {
    return rummy::IsPureRun(values().span());
}
bool BotCardGroup::IsRunWithAce() const {
    return rummy::IsRunWithAce(values().span());
}
bool BotCardGroup::CanBeRun() const {
    return rummy::CanBeRun(values().span(), GroupRules::Bot);
}
bool BotCardGroup::IsSet() const {
    return rummy::IsSet(values().span());
}
bool BotCardGroup::CanBeSet() const {
    return rummy::CanBeSet(values().span());
}

bool BotCardGroup::isThisSet() {
    const GroupKeys keys(group);
    return keys.ok && !plainPaths ? isThisSet(GroupScan(keys)) : isThisSetGeneral();
}

bool BotCardGroup::isThisSet(const GroupScan& s) {
    const int n = s.n;
    if (!bot || n < 2 || s.jokers == n || !bot->hasRequiredMelding()) return false;
    const int refRank = setRankOf(s);
    if (refRank == kNoSet) return false;
    finishSet(refRank, n - s.jokers >= 3 && s.jokers >= 1);
    return true;
}

bool BotCardGroup::isThisSetGeneral() {
    if (!bot || !bot->hasRequiredMelding() || isAllJokers() || GetCardsCount() < 2) return false;

    const CardValue* ref = group[0]->cardValue;
    bool ok = true;
    const int n = GetCardsCount();
    for (int i = 1; i < n; ++i) {
        const CardValue* c = group[i]->cardValue;
        if (c->rank == ref->rank && !hasDuplicateCards(*ref)) {
            ref = c;
        } else if (!c->isJoker()) {
            ok = false;
        } else if (i != n - 1) {
            ref = c;
        }
    }
    if (!ok) return false;
    finishSet(ref->rank, getNonJokerCards(false).size() >= 3 && getJokersCount() >= 1);
    return true;
}

void BotCardGroup::finishSet(int refRank, bool jokersLeave) {
    if (jokersLeave) {
        eng::Log::write("You can Remove Joker from this set");
        const BotCardList jokers = getJokersCards();
        bot->createGroup(jokers.span());
    }
    discardCard.clear();
    missingCards.clear();
    for (int suit = kClub; suit <= kSpade; ++suit) {
        const CardValue v(suit, refRank);
        if (!hasThisCard(v, group.span())) addMissingCard(v);
    }
    canBeSet = true;
    if (GetCardsCount() == 2) requiredJoker = 1;
    ++outputs_;
}

void BotCardGroup::FindMissingCards() {
    const bool melded = handMelded();
    if (sameSince(found_) && found_.outputs == outputs_ && found_.melded == melded) {
        // Nothing it reads or writes has moved since it ran in this pass: it would write the
        // same again, and say the same.
        if (found_.log != FindPlan::NoLine) logLine(found_.log);
        return;
    }
    findMissing(melded);
}

void BotCardGroup::findMissing(bool melded) {
    found_.pass = 0;
    canBeSeq = false;
    canBeSet = false;
    ++outputs_;
    // The values as this pass's update read them, when the list has not moved since.
    GroupKeys keys;
    if (sortedKeys_.n > 0 && sameSince(updated_)) {
        keys.n = sortedKeys_.n;
        keys.jokers = sortedKeys_.jokers;
        std::memcpy(keys.key, sortedKeys_.word, sizeof keys.key);
    } else {
        keys = GroupKeys(group);
    }
    if (plainPaths || !keys.ok || keys.n == 0) {
        if (isThisSetGeneral()) return;
        findMissingGeneral();
        return;
    }
    // The analysis depends on the values in group order, the classification and, for the set
    // analysis, whether the hand holds its runs: the same inputs as last time give the same
    // outcome, which is written again.
    const int n = keys.n;
    const bool readsMelding = bot && n >= 2 && keys.jokers != (1u << n) - 1;
    const std::uint8_t melding = !readsMelding ? 0 : melded ? 2 : 1;
    const std::uint8_t extra = static_cast<std::uint8_t>(static_cast<int>(meld) * 3 + melding);
    StoredPlan& stored = storedPlans[hashKeys(keys, extra)];
    if (stored.at.matches(keys, extra)) {
        apply(stored.plan);
        stampFound(melded, stored.plan.log);
        return;
    }
    const GroupScan scan(keys);
    FindPlan plan;
    if (!planMissing(scan, melding == 2, plan)) {
        // A full set gives up its jokers to a new group: the set analysis does that itself.
        isThisSet(scan);
        return;
    }
    stored.at.set(keys, extra);
    stored.plan = plan;
    apply(plan);
    stampFound(melded, plan.log);
}

void BotCardGroup::stampFound(bool melded, FindPlan::Line log) {
    stamp(found_);
    found_.melded = melded;
    found_.log = log;
}

void BotCardGroup::logLine(FindPlan::Line log) const {
    if (log == FindPlan::ExpandMore) {
        eng::Log::write("This can be Expand More");
    } else if (log == FindPlan::ExpandMoreMeld && eng::Log::enabled()) {
        char line[96];
        std::snprintf(line, sizeof line, "<color=red>This can be Expand More Meld: %.*s</color>",
                      static_cast<int>(meldName(meld).size()), meldName(meld).data());
        eng::Log::write(line);
    }
}

bool BotCardGroup::planMissing(const GroupScan& s, bool melded, FindPlan& p) const {
    p.reset();
    const int n = s.n;

    // isThisSet: a pair or more of one rank once the hand holds its runs.
    if (bot && n >= 2 && s.jokers != n && melded) {
        const int refRank = setRankOf(s);
        if (refRank != kNoSet) {
            if (n - s.jokers >= 3 && s.jokers >= 1) return false;
            p.discard = FindPlan::Clear;
            p.missing = FindPlan::Write;
            for (int suit = kClub; suit <= kSpade; ++suit)
                if (!s.has(suit, refRank)) p.addMissing(suit, refRank);
            p.canBeSet = true;
            if (n == 2) {
                p.writesRequiredJoker = true;
                p.requiredJoker = 1;
            }
            return true;
        }
    }

    // The lowest and highest natural of the first natural's suit.
    int first = 0;
    while (first < n && s.joker[first]) ++first;
    if (first == n) {
        planDiscard(s, p);
        return true;
    }
    const int suit = s.suit[first];
    int lowRank = s.rank[first], highRank = lowRank;
    for (int i = first + 1; i < n; ++i) {
        if (s.joker[i] || s.suit[i] != suit) continue;
        if (s.rank[i] < lowRank) lowRank = s.rank[i];
        if (s.rank[i] > highRank) highRank = s.rank[i];
    }
    if (lowRank == highRank) {
        planDiscard(s, p);
        return true;
    }

    // The run from low to high over the whole group (GetPossibleSeqFrom), ranks of `suit`.
    int span[kMaxGroupCards];
    int m = 0;
    if (highRank == kAce) {
        // GetMaxCardLessThan: from the first card, within its suit, never onto the ace itself.
        const int vSuit = s.suit[0];
        int vRank = s.rank[0];
        for (int i = 1; i < n; ++i)
            if (s.suit[i] == vSuit && s.rank[i] > vRank && !(vSuit == suit && s.rank[i] == kAce))
                vRank = s.rank[i];
        if (vRank < 10) {  // ace low: A, 2, 3, ...
            span[m++] = kAce;
            for (int r = 2; (r <= vRank || m < n) && m < kMaxGroupCards; ++r) span[m++] = r;
        } else {  // ace high: A, K, Q, ...
            for (int r = kAce; (r >= lowRank || m < n) && m < kMaxGroupCards; --r) span[m++] = r;
        }
    } else {
        for (int r = lowRank; r <= highRank || m < n; ++r) {
            if (m >= kMaxGroupCards) break;
            if (r > kAce) {
                // No rank above the ace: grow downwards instead.
                const int lowest = m == 0 ? r : span[0];
                for (int k = m; k > 0; --k) span[k] = span[k - 1];
                span[0] = lowest - 1;
                ++m;
            } else {
                span[m++] = r;
            }
        }
    }

    p.writesReCards = true;  // emptied before the walk
    Gaps gaps;
    bool duplicate = false;
    for (int k = 0; k < m; ++k) {
        if (!s.has(suit, span[k])) gaps.push(span[k]);
        if (s.twice(suit, span[k])) duplicate = true;
    }

    const bool clean = gaps.n == 0 && !duplicate;
    const int below = lowRank == 2 ? kAce : lowRank - 1;
    const bool hasAbove = highRank != kAce;
    const int above = highRank + 1;
    p.writesRequiredJoker = true;
    if (clean) {
        gaps.push(below);
        if (hasAbove) gaps.push(above);
        if (meld == Meld::SecondRun) {
            p.log = FindPlan::ExpandMoreMeld;
            if (lowRank >= 4) gaps.push(lowRank - 2);
            if (highRank <= 12) gaps.push(highRank + 2);
        }
        p.requiredJoker = 1;
        p.canBeSeq = true;
    } else if (meld == Meld::SecondRun) {
        p.log = FindPlan::ExpandMore;
        gaps.push(below);
        if (hasAbove) gaps.push(above);
        p.requiredJoker = 1;
        p.canBeSeq = true;
    } else if (!duplicate && gaps.n == 1) {
        p.requiredJoker = 1;
        p.canBeSeq = true;
    } else {
        gaps.n = 0;
        planDiscard(s, p);
        p.requiredJoker = -1;
    }

    if (gaps.n > 0) {
        p.missing = FindPlan::Write;
        for (int k = 0; k < gaps.n; ++k) {
            p.addMissing(suit, gaps.rank[k]);
            p.gapRank[p.gapCount++] = static_cast<std::int8_t>(gaps.rank[k]);
        }
    }
    return true;
}

void BotCardGroup::planDiscard(const GroupScan& s, FindPlan& p) const {
    // ChoosDiscardCard.
    if (isMeld() || s.jokers == s.n) {
        p.discard = FindPlan::Clear;
        return;
    }
    p.missing = FindPlan::Write;
    p.missingCount = 0;
    p.discard = FindPlan::All;
}

void BotCardGroup::FindPlan::reset() {
    canBeSeq = canBeSet = writesRequiredJoker = writesReCards = false;
    missing = discard = Keep;
    log = NoLine;
    requiredJoker = 0;
    missingCount = 0;
    gapCount = 0;
}

void BotCardGroup::FindPlan::addMissing(int suit, int rank) {
    // addMissingCard: never two equal values.
    for (int k = 0; k < missingCount; ++k)
        if (missingSuit[k] == suit && missingRank[k] == rank) return;
    missingSuit[missingCount] = static_cast<std::int8_t>(suit);
    missingRank[missingCount] = static_cast<std::int8_t>(rank);
    ++missingCount;
}

void BotCardGroup::apply(const FindPlan& p) {
    canBeSeq = p.canBeSeq;
    canBeSet = p.canBeSet;
    logLine(p.log);
    ++outputs_;
    if (p.writesRequiredJoker) requiredJoker = p.requiredJoker;
    if (p.missing == FindPlan::Write) {
        missingCards.clear();
        for (int k = 0; k < p.missingCount; ++k)
            missingCards.push_back(CardValue(p.missingSuit[k], p.missingRank[k]));
    }
    if (p.discard != FindPlan::Keep) {
        discardCard.clear();
        if (p.discard == FindPlan::All)
            for (BotCard* c : group) discardCard.push_back(c);
    }
    if (p.writesReCards) {
        reCards.clear();
        for (int k = 0; k < p.gapCount; ++k) reCards.appendRank(p.gapRank[k]);
    }
}

void BotCardGroup::findMissingGeneral() {
    const BotCardList naturals = getNonJokerCards(false);
    const CardValue* lowP = GetMinCard(naturals.span());
    const CardValue* highP = GetMaxCard(naturals.span());
    if (!lowP || !highP || lowP->equals(*highP)) {
        ChoosDiscardCard();
        return;
    }
    const CardValue low = *lowP, high = *highP;
    const SeqList span = GetPossibleSeqFrom(low, high);
    if (span.empty()) {
        ChoosDiscardCard();
        return;
    }

    reCards.clear();
    Gaps gaps;
    bool duplicate = false;
    for (const CardValue& v : span) {
        int held = 0;
        for (const BotCard* c : group)
            if (c->cardValue->equals(v)) ++held;
        if (held == 0) gaps.push(v.rank);  // every value of the span has low's suit
        if (held >= 2) duplicate = true;
    }
    finishMissing(gaps, duplicate, low.suit, low.rank, high.rank);
}

void BotCardGroup::finishMissing(Gaps& gaps, bool duplicate, int suit, int lowRank, int highRank) {
    ++outputs_;
    const bool clean = gaps.n == 0 && !duplicate;

    const int below = lowRank == 2 ? kAce : lowRank - 1;
    const bool hasAbove = highRank != kAce;
    const int above = highRank + 1;

    if (clean) {
        gaps.push(below);
        if (hasAbove) gaps.push(above);
        if (meld == Meld::SecondRun) {
            if (eng::Log::enabled()) {
                char line[96];
                std::snprintf(line, sizeof line,
                              "<color=red>This can be Expand More Meld: %.*s</color>",
                              static_cast<int>(meldName(meld).size()), meldName(meld).data());
                eng::Log::write(line);
            }
            if (lowRank >= 4) gaps.push(lowRank - 2);
            if (highRank <= 12) gaps.push(highRank + 2);
        }
        requiredJoker = 1;
        canBeSeq = true;
    } else if (meld == Meld::SecondRun) {
        eng::Log::write("This can be Expand More");
        gaps.push(below);
        if (hasAbove) gaps.push(above);
        requiredJoker = 1;
        canBeSeq = true;
    } else if (!duplicate && gaps.n == 1) {
        requiredJoker = 1;
        canBeSeq = true;
    } else {
        gaps.n = 0;
        ChoosDiscardCard();
        requiredJoker = -1;
    }

    if (gaps.n > 0) {
        missingCards.clear();
        char digits[12];
        for (int k = 0; k < gaps.n; ++k) {
            addMissingCard(CardValue(suit, gaps.rank[k]));
            reCards.append(rankName(gaps.rank[k], digits));
            reCards.append(", ");
        }
    }
}

void BotCardGroup::ChoosDiscardCard() {
    ++outputs_;
    if (isMeld() || isAllJokers()) {
        discardCard.clear();
        return;
    }
    missingCards.clear();
    discardCard.clear();
    for (BotCard* c : group) discardCard.push_back(c);
}

void BotCardGroup::CreateSequences() {
    if (meld == Meld::PrimeRun || meld == Meld::SecondRun) return;
    if (sameSince(sequenced_)) return;  // no pieces then, none now
    // Pieces are runs of the list as it stands (steps of one or two ranks in a suit).
    const std::uint32_t before = shape_;
    const BotCardList& cards = group;
    const int n = cards.size();
    const bool loose = meld == Meld::None || meld == Meld::DeadWood;
    int from[kMaxBotCards], to[kMaxBotCards];  // [from, to) of each piece
    int pieces = 0;
    int start = 0;  // the piece being built holds cards [start, b]
    for (int b = 0; b + 1 < n; ++b) {
        const CardValue* c = cards[b]->cardValue;
        const CardValue* d = cards[b + 1]->cardValue;
        const int step = d->rank - c->rank;
        if (c->suit == d->suit && (step == 1 || step == 2)) {
            if (b == n - 2) {
                from[pieces] = start;
                to[pieces++] = n;
            } else if (step == 2 && b - start + 1 >= 2 && loose) {
                from[pieces] = start;
                to[pieces++] = b + 1;
                start = b + 1;
            }
        } else {
            if (b - start + 1 >= 2) {
                from[pieces] = start;
                to[pieces++] = b + 1;
            }
            start = b + 1;
        }
    }
    if (pieces > 0) {
        const BotCardList kept = group;  // the pieces leave one after the other
        const BotCardSpan all = kept.span();
        for (int k = 0; k < pieces; ++k)
            bot->createGroup(
                all.subspan(static_cast<size_t>(from[k]), static_cast<size_t>(to[k] - from[k])));
    }
    UpdateGroup();
    // The update may sort or reclassify what was looked at; only an unmoved group is known.
    if (pieces == 0 && shape_ == before) stamp(sequenced_);
}

void BotCardGroup::CreatePureSequence() {
    if (sameSince(pureChecked_)) return;  // no run to take off then, none now
    // Only a run of neighbours (one rank up or down in a suit) that ends the list is taken,
    // and only when it holds three cards or more.
    const std::uint32_t before = shape_;
    const int n = GetCardsCount();
    const auto neighbours = [this](int a) {
        const CardValue* c = group[a - 1]->cardValue;
        const CardValue* d = group[a]->cardValue;
        const int step = d->rank - c->rank;
        return c->suit == d->suit && (step == 1 || step == -1);
    };
    int start = n;
    if (n >= 2 && neighbours(n - 1)) {
        start = n - 2;
        while (start > 0 && neighbours(start)) --start;
    }
    if (n - start > 2) {
        const BotCardList cards = group;
        bot->createGroup(cards.span().subspan(static_cast<size_t>(start)));
        eng::Log::write("Creating Pure Seq");
        UpdateGroup();
        return;
    }
    UpdateGroup();
    if (shape_ == before) stamp(pureChecked_);
}

}  // namespace rummy
