#include "rules/meld.h"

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

namespace {

// A group of at most kMaxGroupCards cards read once into suits, ranks and joker flags, with a
// bit per rank for each suit: the meld tests below read these instead of the card values.
// `ok` is false for a card outside suits 0..4 and ranks 0..15 (no deck deals one); such a
// group is classified by the tests over the values instead.
struct Scan {
    int n = 0;
    int jokers = 0;
    int points = 0;
    bool ok = true;
    int suit[kMaxGroupCards];
    int rank[kMaxGroupCards];
    bool joker[kMaxGroupCards];
    std::uint16_t twin[kSpade + 1] = {};  // a rank held twice or more in the suit

    explicit Scan(CardSpan g) : n(static_cast<int>(g.size())) {
        std::uint16_t held[kSpade + 1] = {};
        for (int i = 0; i < n; ++i) {
            const CardValue& v = *g[i];
            if (static_cast<unsigned>(v.suit) > kSpade || static_cast<unsigned>(v.rank) > 15) {
                ok = false;
                return;
            }
            suit[i] = v.suit;
            rank[i] = v.rank;
            joker[i] = v.isJoker();
            jokers += joker[i];
            points += v.GetPoints();
            const std::uint16_t bit = static_cast<std::uint16_t>(1u << v.rank);
            twin[v.suit] |= held[v.suit] & bit;
            held[v.suit] |= bit;
        }
    }
    bool twice(int i) const { return (twin[suit[i]] >> rank[i]) & 1u; }
    // Card i is its predecessor's suit and one rank higher.
    bool follows(int i) const { return suit[i] == suit[i - 1] && rank[i] == rank[i - 1] + 1; }
};

bool isPureRun(const Scan& s) {
    if (s.n < 3) return false;
    for (int i = 1; i < s.n; ++i)
        if (!s.follows(i)) return false;
    return true;
}

bool isRunWithAce(const Scan& s, DisplayOrder& display) {
    const int n = s.n;
    if (n < 3 || s.rank[n - 1] != kAce) return false;
    if (s.suit[0] != s.suit[n - 1] || s.rank[0] != 2) return false;
    for (int i = 1; i + 1 < n; ++i)
        if (!s.follows(i)) return false;
    display.moveTo(n - 1, 0);
    return true;
}

// CanBeRun over the scan; the same steps, with the naturals' values looked up by rank.
bool canBeRun(const Scan& s, GroupRules rules, DisplayOrder& display) {
    const int n = s.n;
    if (n < 3) return false;
    int naturals = 0, firstNatural = -1;
    for (int i = 0; i < n; ++i)
        if (!s.joker[i]) {
            if (firstNatural < 0) firstNatural = i;
            ++naturals;
        }
    if (naturals == 0) return true;
    if (s.jokers == 0) return false;

    // GetMinCard / GetMaxCard of the naturals: within the first natural's suit.
    const int suit = s.suit[firstNatural];
    int low = s.rank[firstNatural], high = low;
    // Per rank of that suit: how many naturals hold it (0, 1, 2 for more) and the last one's
    // index, as the walk over the naturals leaves them.
    std::uint8_t count[16] = {};
    std::int8_t last[16];
    for (int i = firstNatural; i < n; ++i) {
        if (s.joker[i] || s.suit[i] != suit) continue;
        const int r = s.rank[i];
        if (r < low) low = r;
        if (r > high) high = r;
        if (count[r] < 2) ++count[r];
        last[r] = static_cast<std::int8_t>(i);
    }

    // GetSeqFrom(low, high, naturals, n), as ranks of `suit`.
    int seq[kMaxGroupCards];
    int m = 0;
    if (high == kAce) {
        // GetMaxCardLessThan over the naturals: from the first, never onto the ace itself.
        int v = s.rank[firstNatural];
        for (int i = firstNatural + 1; i < n; ++i)
            if (!s.joker[i] && s.suit[i] == suit && s.rank[i] > v && s.rank[i] != kAce)
                v = s.rank[i];
        if (v < 10) {
            seq[m++] = kAce;
            for (int r = 2; (r <= v || m < n) && m < kMaxGroupCards; ++r) seq[m++] = r;
        } else {
            for (int r = kAce; (r >= low || m < n) && m < kMaxGroupCards; --r) seq[m++] = r;
        }
    } else {
        for (int r = low; r <= high || m < n; ++r) {
            if (m >= kMaxGroupCards) break;
            if (r > kAce) {
                const int lowest = m == 0 ? r : seq[0];
                for (int k = m; k > 0; --k) seq[k] = seq[k - 1];
                seq[0] = lowest - 1;
                ++m;
            } else {
                seq[m++] = r;
            }
        }
    }

    int fillerOf[kMaxGroupCards];
    int gaps = 0;
    bool aceFirst = false;
    for (int k = 0; k < m; ++k) {
        const int r = seq[k];
        const int found = (r >= 0 && r <= 15) ? count[r] : 0;
        if (found >= 2) return false;  // a twin cannot sit in a run
        fillerOf[k] = found ? last[r] : -1;
        // More gaps than jokers can only end false, and a false result shows nothing.
        if (found == 0 && ++gaps > s.jokers) return false;
        if (k == 0 && r == kAce && (rules == GroupRules::Hand || s.rank[firstNatural] <= 9))
            aceFirst = true;
    }

    if (rules == GroupRules::Hand) eng::Log::write("It Can Be Sequence With joker");
    if (m == n) {
        const bool sortedNaturals = seq[0] == kAce && !aceFirst;
        int jokerAt[kMaxGroupCards], naturalAt[kMaxGroupCards];
        int nj = 0, nn = 0;
        for (int i = 0; i < n; ++i) (s.joker[i] ? jokerAt[nj++] : naturalAt[nn++]) = i;
        int nextJoker = 0, nextNatural = 0;
        for (int k = 0; k < m && k < display.count; ++k) {
            int index;
            if (fillerOf[k] < 0)
                index = jokerAt[nextJoker++];
            else if (sortedNaturals)
                index = naturalAt[nextNatural++];
            else
                index = fillerOf[k];
            display.slot[k] = static_cast<std::uint8_t>(index);
        }
    }
    return true;
}

bool isSet(const Scan& s) {
    if (s.n < 3) return false;
    for (int i = 1; i < s.n; ++i)
        if (s.rank[i] != s.rank[i - 1]) return false;
    for (int i = 0; i < s.n; ++i)
        if (s.twice(i)) return false;
    return true;
}

bool canBeSetScan(const Scan& s) {
    const int n = s.n;
    if (n < 3) return false;
    if (n == s.jokers + 1 || s.jokers == n) return true;
    if (s.jokers == 0) return false;
    // Twins among the naturals only.
    std::uint16_t held[kSpade + 1] = {}, twin[kSpade + 1] = {};
    for (int i = 0; i < n; ++i) {
        if (s.joker[i]) continue;
        const std::uint16_t bit = static_cast<std::uint16_t>(1u << s.rank[i]);
        twin[s.suit[i]] |= held[s.suit[i]] & bit;
        held[s.suit[i]] |= bit;
    }
    int prev = -1;
    for (int i = 0; i < n; ++i) {
        if (s.joker[i]) continue;
        if (prev >= 0 && s.rank[prev] != s.rank[i]) return false;
        prev = i;
        if ((twin[s.suit[i]] >> s.rank[i]) & 1u) return false;
    }
    return true;
}

}  // namespace

MeldResult CheckMeld(CardSpan group, GroupRules rules) {
    if (group.size() > static_cast<size_t>(kMaxGroupCards)) return checkMeldGeneral(group, rules);
    const Scan s(group);
    if (!s.ok) return checkMeldGeneral(group, rules);
    MeldResult r;
    r.cards = s.n;
    r.points = s.points;
    r.display.reset(r.cards);
    if (isPureRun(s) || isRunWithAce(s, r.display)) {
        r.meld = Meld::PrimeRun;
    } else if (canBeRun(s, rules, r.display)) {
        r.meld = Meld::SecondRun;
    } else if (isSet(s) || canBeSetScan(s)) {
        r.meld = Meld::Set;
    } else {
        r.meld = Meld::DeadWood;
    }
    return r;
}

MeldResult checkMeldGeneral(CardSpan group, GroupRules rules) {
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
