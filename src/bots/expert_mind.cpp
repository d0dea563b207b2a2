#include "bots/expert_mind.h"

#include <algorithm>
#include <cstdlib>

#include "rules/best_arrangement.h"

namespace rummy {

namespace {
// A card left out of the melds counts a flat share and half its points: the count of such cards
// is how far the hand is from a declaration, the points what it loses if another declares.
constexpr int kFlat = 8;
constexpr int kPointShare = 50;  // percent
// What the missing sequences cost beyond their cards: without a pure sequence every card counts.
constexpr int kNoPure = 40;
constexpr int kNoSecond = 20;
constexpr int kRollouts = 16;    // sampled stock orders each hand is played forward on ...
constexpr int kDepth = 4;        // ... for this many of its own draws
constexpr int kStockDraws = 4;   // stock cards sampled for the draw now
constexpr int kWideThrow = 4;    // throws weighed ahead after the draw
constexpr int kWideDraw = 2;     // ... while choosing the pile
constexpr int kDangerPercent = 100;
// Hands weighed by the solver in one decision, at most: past it the samples weighed so far
// decide. A count and not a clock, so a game replays the same on any machine; it keeps the
// slowest decision under 20 ms on one core (bench/expert_bench.cpp).
constexpr int kBudget = 2000;
// The open card is taken only for a clear gain: taking it tells the table what is collected.
constexpr double kTakeMargin = 0.75;

constexpr RankWeights kWeights = [] {
    RankWeights w{};
    for (int r = 2; r <= kAce; ++r) w[r] = kFlat + (r < 10 ? r : 10) * kPointShare / 100;
    return w;
}();
}  // namespace

void ExpertMind::prepare(std::span<const int> hand, eng::RandomStream& rng) {
    weighed_ = 0;
    for (int f = 0; f < kFaces; ++f) {
        values_[f] = CardValue(faceSuit(f), faceRank(f));
        values_[f].setIsJoker(memory.isJoker(f));
    }
    const FaceCounts unseen = memory.unseen(hand);
    unknown_.clear();
    for (int f = 0; f < kFaces; ++f)
        for (int k = 0; k < unseen[f]; ++k) unknown_.push_back(f);
    // The stock orders each hand is played forward on: the stock as it is known after a
    // refill (this seat draws every seats-th card of it, if every seat draws there), else
    // samples of the faces whose place is unknown. The same orders weigh every hand of a turn.
    paths_.clear();
    FixedList<int, 128> pool = unknown_;
    auto sample = [&](int i) {
        const int j = rng.range(i, pool.size());
        std::swap(pool[i], pool[j]);
        return pool[i];
    };
    const auto& stock = memory.knownStock();
    if (!stock.empty()) {
        Path path;
        for (size_t at = static_cast<size_t>(memory.seats()); at < stock.size() && path.size() < kDepth;
             at += static_cast<size_t>(memory.seats()))
            path.push_back(stock[at]);
        for (int i = 0; path.size() < kDepth && i < pool.size(); ++i) path.push_back(sample(i));
        if (!path.empty()) paths_.push_back(path);
        return;
    }
    const int depth = std::min(kDepth, pool.size());
    for (int p = 0; p < kRollouts; ++p) {
        Path path;
        for (int i = 0; i < depth; ++i) path.push_back(sample(i));
        paths_.push_back(path);
    }
}

int ExpertMind::cost(std::span<const int> hand) {
    CardValue* cards[kMaxArrangedCards];
    const int n = std::min<int>(static_cast<int>(hand.size()), kMaxArrangedCards);
    for (int i = 0; i < n; ++i) cards[i] = &values_[hand[static_cast<size_t>(i)]];
    ++weighed_;
    const HandProgress p = bestProgress(CardSpan(cards, static_cast<size_t>(n)), &kWeights);
    return p.deadwood + (p.pure ? 0 : kNoPure) + (p.second ? 0 : kNoSecond);
}

int ExpertMind::danger(int face) const {
    if (memory.isJoker(face)) return 10;
    const int next = memory.nextSeat(memory.self());
    if (next == memory.self()) return 0;
    const FaceCounts& held = memory.held(next);
    const int s = faceSuit(face), r = faceRank(face);
    int d = 0;
    for (int k = 0; k < kFaces; ++k) {
        if (!held[k] || memory.isJoker(k)) continue;
        const int ks = faceSuit(k), kr = faceRank(k);
        if (kr == r && ks != s)
            d += 3;
        else if (ks == s && std::abs(kr - r) == 1)
            d += 3;
        else if (ks == s && std::abs(kr - r) == 2)
            d += 2;
    }
    if (memory.unwanted(next).test(static_cast<size_t>(face))) d /= 4;
    return std::min(d, 9) * kDangerPercent / 100;
}

bool ExpertMind::touches(std::span<const int> hand, int face) const {
    if (memory.isJoker(face)) return true;
    const int s = faceSuit(face), r = faceRank(face);
    for (int f : hand) {
        if (memory.isJoker(f)) continue;
        const int hs = faceSuit(f), hr = faceRank(f);
        if (hr == r) return true;
        if (hs == s && (std::abs(hr - r) <= 2 || (r == kAce && hr <= 3) || (hr == kAce && r <= 3)))
            return true;
    }
    return false;
}

FaceSet ExpertMind::loose(std::span<const int> hand) {
    CardValue* cards[kMaxArrangedCards];
    const int n = std::min<int>(static_cast<int>(hand.size()), kMaxArrangedCards);
    for (int i = 0; i < n; ++i) cards[i] = &values_[hand[static_cast<size_t>(i)]];
    ++weighed_;
    const Arrangement a = bestArrangement(CardSpan(cards, static_cast<size_t>(n)));
    FaceSet out;
    if (const int g = a.leftoverGroup(); g >= 0)
        for (const CardValue* v : a.groups[g].cards) out.set(static_cast<size_t>(v - values_.data()));
    // A hand whose melds lack a sequence counts every card: any of them may go.
    if (out.none() || !a.required())
        for (int f : hand) out.set(static_cast<size_t>(f));
    return out;
}

double ExpertMind::ahead(std::span<const int> hand) {
    const int now = cost(hand);
    if (now == 0 || paths_.empty()) return now;
    const FaceSet start = loose(hand);
    double sum = 0;
    int played = 0;
    for (const auto& path : paths_) {
        if (played > 0 && weighed_ >= kBudget) break;
        ++played;
        Faces h;
        for (int f : hand) h.push_back(f);
        int c = now;
        FaceSet out = start;
        double along = 0;
        for (int step = 0; step < path.size(); ++step) {
            const int draw = path[step];
            if (c > 0 && touches(h.span(), draw)) {
                // The drawn card takes the place of a card outside the melds, or is left.
                int best = c, at = -1;
                for (int d = 0; d < h.size(); ++d) {
                    if (!out.test(static_cast<size_t>(h[d]))) continue;
                    bool twin = false;
                    for (int e = 0; e < d && !twin; ++e) twin = h[e] == h[d];
                    if (twin || h[d] == draw) continue;
                    const int was = h[d];
                    h[d] = draw;
                    const int v = cost(h.span());
                    h[d] = was;
                    if (v < best) {
                        best = v;
                        at = d;
                    }
                }
                if (at >= 0) {
                    h[at] = draw;
                    c = best;
                    if (c > 0) out = loose(h.span());
                }
            }
            along += c;
        }
        sum += along / path.size();
    }
    return sum / played;
}

ExpertMind::Choice ExpertMind::bestThrow(std::span<const int> hand, int forbid, int wide) {
    struct Cand {
        int index;
        int now;
        int danger;
    };
    FixedList<Cand, 16> cands;
    Faces rest;
    const int n = static_cast<int>(hand.size());
    auto allowed = [&](int d) { return hand[static_cast<size_t>(d)] != forbid; };
    bool any = false;
    for (int d = 0; d < n; ++d) any = any || allowed(d);
    for (int d = 0; d < n; ++d) {
        if (any && !allowed(d)) continue;
        bool twin = false;
        for (int e = 0; e < d && !twin; ++e) twin = hand[static_cast<size_t>(e)] == hand[static_cast<size_t>(d)];
        if (twin) continue;
        rest.clear();
        for (int e = 0; e < n; ++e)
            if (e != d) rest.push_back(hand[static_cast<size_t>(e)]);
        const int c = cost(rest.span());
        if (c == 0) return {d, 0};  // a declaration
        cands.push_back({d, c, danger(hand[static_cast<size_t>(d)])});
    }
    if (cands.empty()) return {0, 0};
    std::sort(cands.begin(), cands.end(), [&](const Cand& a, const Cand& b) {
        if (a.now + a.danger != b.now + b.danger) return a.now + a.danger < b.now + b.danger;
        return a.index < b.index;
    });
    Choice best;
    const int m = std::min(wide, cands.size());
    for (int i = 0; i < m && (i == 0 || weighed_ < kBudget); ++i) {
        const Cand& c = cands[i];
        rest.clear();
        for (int e = 0; e < n; ++e)
            if (e != c.index) rest.push_back(hand[static_cast<size_t>(e)]);
        const double v = ahead(rest.span()) + c.danger;
        const bool better =
            best.index < 0 || v < best.value ||
            (v == best.value && values_[hand[static_cast<size_t>(c.index)]].GetPoints() >
                                    values_[hand[static_cast<size_t>(best.index)]].GetPoints());
        if (better) best = {c.index, v};
    }
    return best;
}

bool ExpertMind::takeOpen(std::span<const int> hand, eng::RandomStream& rng) {
    if (memory.pile().empty()) return false;
    const int open = memory.pile().back();
    if (memory.isJoker(open)) return true;
    // A card that touches nothing in the hand makes no meld with it: the stock is as good.
    if (!touches(hand, open)) return false;
    prepare(hand, rng);
    Faces h;
    for (int f : hand) h.push_back(f);
    h.push_back(open);
    const double take = bestThrow(h.span(), open, kWideDraw).value;
    if (take == 0) return true;  // it declares with the open card
    double stock = 0;
    const auto& known = memory.knownStock();
    if (!known.empty()) {
        h.back() = known.front();
        stock = bestThrow(h.span(), -1, kWideDraw).value;
    } else {
        FixedList<int, 128> pool = unknown_;
        const int k = std::min(kStockDraws, pool.size());
        if (k == 0) return take < cost(hand);
        int done = 0;
        for (int i = 0; i < k && (i == 0 || weighed_ < kBudget); ++i, ++done) {
            const int j = rng.range(i, pool.size());
            std::swap(pool[i], pool[j]);
            h.back() = pool[i];
            stock += bestThrow(h.span(), -1, kWideDraw).value;
        }
        stock /= done;
    }
    return take + kTakeMargin < stock;
}

int ExpertMind::throwIndex(std::span<const int> hand, int taken, eng::RandomStream& rng) {
    if (hand.empty()) return -1;
    prepare(hand, rng);
    return bestThrow(hand, taken, kWideThrow).index;
}

}  // namespace rummy
