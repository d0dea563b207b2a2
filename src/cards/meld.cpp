#include "cards/meld.h"

#include "engine/log.h"

namespace rummy {

// --- DisplayOrder ----------------------------------------------------------------------------

int DisplayOrder::positionOf(int index) const {
    for (int p = 0; p < count; ++p)
        if (slot[p] == index) return p;
    return -1;
}

void DisplayOrder::reset(int n) {
    count = n < 0 ? 0 : (n > kMaxGroupCards ? 0 : n);
    for (int i = 0; i < count; ++i) slot[i] = static_cast<std::uint8_t>(i);
}

void DisplayOrder::moveTo(int index, int pos) {
    const int from = positionOf(index);
    if (from < 0) return;
    if (pos < 0) pos = 0;
    if (pos > count - 1) pos = count - 1;
    const std::uint8_t moving = slot[from];
    if (from < pos)
        for (int p = from; p < pos; ++p) slot[p] = slot[p + 1];
    else
        for (int p = from; p > pos; --p) slot[p] = slot[p - 1];
    slot[pos] = moving;
}

// --- Evaluation ------------------------------------------------------------------------------

void SortCards(std::span<CardValue*> group) {
    // Insertion sort: groups are short, and it keeps equal twins in their order.
    for (size_t i = 1; i < group.size(); ++i) {
        CardValue* cur = group[i];
        size_t j = i;
        while (j > 0 && group[j - 1]->IsGreterThan(*cur) > 0) {
            group[j] = group[j - 1];
            --j;
        }
        group[j] = cur;
    }
}

MeldResult updateGroup(std::span<CardValue*> group, GroupRules rules) {
    SortCards(group);
    return CheckMeld(group, rules);
}

MeldResult CheckMeld(CardSpan group, GroupRules rules) {
    MeldResult r;
    r.cards = static_cast<int>(group.size());
    r.points = CountPoints(group);
    r.display.reset(r.cards);
    if (r.cards > kMaxGroupCards) {
        // No hand holds this many cards; leave it unclassified rather than guess.
        r.meld = Meld::DeadWood;
    } else if (IsPureRun(group) || IsRunWithAce(group, &r.display)) {
        r.meld = Meld::PrimeRun;
    } else if (CanBeRun(group, rules, &r.display)) {
        r.meld = Meld::SecondRun;
    } else if (IsSet(group) || canBeSet(group)) {
        r.meld = Meld::Set;
    } else {
        r.meld = Meld::DeadWood;
    }
    r.stripe = stripeColour(r.meld);
    return r;
}

int CountPoints(CardSpan group) {
    int sum = 0;
    for (const CardValue* c : group) sum += c->GetPoints();
    return sum;
}

bool IsPureRun(CardSpan g) {
    if (g.size() < 3) return false;
    for (size_t i = 1; i < g.size(); ++i)
        if (g[i]->suit != g[i - 1]->suit || g[i]->rank != g[i - 1]->rank + 1) return false;
    return true;
}

bool IsRunWithAce(CardSpan g, DisplayOrder* display) {
    const size_t n = g.size();
    if (n < 3) return false;
    const CardValue& ace = *g[n - 1];
    if (ace.rank != kAce) return false;
    if (g[0]->suit != ace.suit || g[0]->rank != 2) return false;
    for (size_t i = 1; i + 1 < n; ++i)
        if (g[i]->suit != g[i - 1]->suit || g[i]->rank != g[i - 1]->rank + 1) return false;
    if (display) display->moveTo(static_cast<int>(n - 1), 0);
    return true;
}

bool CanBeRun(CardSpan g, GroupRules rules, DisplayOrder* display) {
    const int n = static_cast<int>(g.size());
    if (n < 3 || n > kMaxGroupCards) return false;

    FixedList<int, kMaxGroupCards> naturalAt, jokerAt;  // indices into the group
    CardList naturals;
    for (int i = 0; i < n; ++i) {
        if (g[i]->isJoker()) {
            jokerAt.push_back(i);
        } else {
            naturalAt.push_back(i);
            naturals.push_back(g[i]);
        }
    }
    if (naturals.empty()) return true;
    // Without a joker every outcome below is false: a run of naturals alone was already
    // judged by IsPureRun. (With one, the sequence holds at least n entries and the naturals
    // fill at most n - jokers of them, so there is always a gap.)
    if (jokerAt.empty()) return false;

    const CardValue* low = GetMinCard(naturals.span());
    const CardValue* high = GetMaxCard(naturals.span());
    const SeqList seq = GetSeqFrom(*low, *high, naturals.span(), n);
    if (seq.empty()) return false;

    FixedList<int, kMaxGroupCards> missing;   // sequence positions no natural fills
    FixedList<int, kMaxGroupCards> fillerOf;  // per entry: index of the natural filling it
    bool aceFirst = false;
    for (int k = 0; k < seq.size(); ++k) {
        int found = 0, filler = -1;
        for (int i = 0; i < naturals.size(); ++i)
            if (naturals[i]->equals(seq[k])) {
                ++found;
                filler = naturalAt[i];
            }
        fillerOf.push_back(filler);
        if (found >= 2) return false;  // a twin cannot sit in a run
        // More gaps than jokers can only end false, and a false result shows nothing.
        if (found == 0 && (!missing.push_back(k) || missing.size() > jokerAt.size())) return false;
        if (k == 0 && seq[k].rank == kAce &&
            (rules == GroupRules::Hand || naturals.front()->rank <= 9))
            aceFirst = true;
    }

    if (rules == GroupRules::Hand) eng::Log::write("It Can Be Sequence With joker");
    // Normally the sequence then holds exactly n entries, each filled once. Only a group of a
    // dozen jokers could list its ace twice; such a group keeps its sorted display.
    if (display && seq.size() == n) {
        // Every entry is filled once: by a natural, or by a joker in a gap. Joker j stands at the
        // position of gap j, each natural at the position of the entry it fills, so the run reads
        // in order. A bot's ace-high run keeps its ace last: there the naturals fill the other
        // positions in sort order.
        const bool sortedNaturals = seq.front().rank == kAce && !aceFirst;
        int nextJoker = 0, nextNatural = 0;
        for (int k = 0; k < seq.size() && k < display->count; ++k) {
            int index;
            if (fillerOf[k] < 0)
                index = jokerAt[nextJoker++];
            else if (sortedNaturals)
                index = naturalAt[nextNatural++];
            else
                index = fillerOf[k];
            display->slot[k] = static_cast<std::uint8_t>(index);
        }
    }
    return true;
}

bool IsSet(CardSpan g) {
    if (g.size() < 3) return false;
    for (size_t i = 1; i < g.size(); ++i)
        if (g[i]->rank != g[i - 1]->rank) return false;
    for (const CardValue* c : g)
        if (hasDuplicateCards(*c, g)) return false;
    return true;
}

bool canBeSet(CardSpan g) {
    const int n = static_cast<int>(g.size());
    if (n < 3) return false;
    const int jokers = getJokersCount(g);
    if (n == jokers + 1 || jokers == n) return true;
    if (jokers == 0) return false;
    const CardValue* prev = nullptr;
    for (const CardValue* c : g) {
        if (c->isJoker()) continue;
        if (prev && prev->rank != c->rank) return false;
        prev = c;
        int twins = 0;
        for (const CardValue* d : g)
            if (!d->isJoker() && d->equals(*c)) ++twins;
        if (twins > 1) return false;
    }
    return true;
}

// --- Queries ---------------------------------------------------------------------------------

CardList getNonJokerCards(CardSpan group) {
    CardList out;
    for (CardValue* c : group)
        if (!c->isJoker()) out.push_back(c);
    return out;
}

CardList getJokersCards(CardSpan group) {
    CardList out;
    for (CardValue* c : group)
        if (c->isJoker()) out.push_back(c);
    return out;
}

int getJokersCount(CardSpan group) {
    int n = 0;
    for (const CardValue* c : group)
        if (c->isJoker()) ++n;
    return n;
}

bool hasDuplicateCards(const CardValue& cv, CardSpan hand) {
    int n = 0;
    for (const CardValue* c : hand)
        if (c->equals(cv) && ++n > 1) return true;
    return false;
}

bool hasThisCard(const CardValue& cv, CardSpan hand) {
    for (const CardValue* c : hand)
        if (c->equals(cv)) return true;
    return false;
}

CardValue* GetMinCard(CardSpan hand) {
    if (hand.empty()) return nullptr;
    CardValue* cur = hand[0];
    for (size_t i = 1; i < hand.size(); ++i)
        if (hand[i]->IsGreterThan(*cur) == -1) cur = hand[i];
    return cur;
}

CardValue* GetMaxCard(CardSpan hand) {
    if (hand.empty()) return nullptr;
    CardValue* cur = hand[0];
    for (size_t i = 1; i < hand.size(); ++i)
        if (hand[i]->IsGreterThan(*cur) == 1) cur = hand[i];
    return cur;
}

CardValue* GetMaxCardLessThan(CardSpan hand, const CardValue& cv) {
    if (hand.empty()) return nullptr;
    CardValue* cur = hand[0];
    for (size_t i = 1; i < hand.size(); ++i)
        if (hand[i]->IsGreterThan(*cur) == 1 && !hand[i]->equals(cv)) cur = hand[i];
    return cur;
}

SeqList GetSeqFrom(const CardValue& min, const CardValue& max, CardSpan hand, int groupSize) {
    SeqList out;
    if (min.suit != max.suit) return out;
    const int s = min.suit;
    const int n = groupSize;
    // Every loop also stops when the buffer is full, so odd input cannot run away.
    if (max.rank == kAce) {
        const CardValue* v = GetMaxCardLessThan(hand, max);
        const int vRank = v ? v->rank : 0;
        if (vRank < 10) {  // ace low: A, 2, 3, ...
            out.push_back(max);
            for (int r = 2; r <= vRank || out.size() < n; ++r)
                if (!out.push_back(CardValue(s, r))) break;
        } else {  // ace high: A, K, Q, ...
            for (int r = kAce; r >= min.rank || out.size() < n; --r)
                if (!out.push_back(CardValue(s, r))) break;
        }
        return out;
    }
    for (int r = min.rank; r <= max.rank || out.size() < n; ++r) {
        if (r > kAce) {
            // No rank above the ace: grow downwards instead.
            const int lowest = out.empty() ? r : out.front().rank;
            if (!out.push_front(CardValue(s, lowest - 1))) break;
        } else if (!out.push_back(CardValue(s, r))) {
            break;
        }
    }
    return out;
}

}  // namespace rummy
