// The bots' costs: one re-arrangement pass over a 14-card hand, the decisions of a whole turn
// (draw, placement, discard, show test and the passes between them) without its waits, and a
// throw-away hand built from scratch the way the autopilot reads the player's cards. Hands are
// drawn at random from two packs; only the measured call is timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "bots/bot_hand.h"
#include "engine/log.h"
#include "engine/random.h"
#include "rules/deck.h"

using namespace rummy;

namespace {

using Clock = std::chrono::steady_clock;

// A shuffled two-pack deck with a random wild rank marked throughout.
struct RandomDeal {
    Deck deck{2};
    int wild = 0;
    std::vector<CardValue*> cards;
    explicit RandomDeal(int n) {
        wild = eng::Random::deal().range(2, kAce + 1);
        deck.setJoker(CardValue(kClub, wild));
        for (int i = 0; i < n; ++i) cards.push_back(deck.dealCardValue());
    }
};

std::vector<std::unique_ptr<RandomDeal>> makeDeals(int count, int cards) {
    std::vector<std::unique_ptr<RandomDeal>> deals;
    for (int i = 0; i < count; ++i) deals.push_back(std::make_unique<RandomDeal>(cards));
    return deals;
}

// The hand as the deal leaves it before its pass: one group per suit, pure runs taken off.
void groupBySuit(BotHand& h, const RandomDeal& d, int cards) {
    h.Reset();
    for (int i = 0; i < cards; ++i) h.addCard(d.cards[i]);
    for (int suit = kJokerSuit; suit <= kSpade; ++suit) {
        h.clearSelectedCards();
        for (BotCard* c : h.cardsObj)
            if (c->cardValue->suit == suit) h.addSelectedCards(c);
        h.createGroup();
    }
    h.forEachGroupShown([](BotCardGroup& g) { g.CreatePureSequence(); });
}

void report(benchmark::State& state, long long allocs, long long runs) {
    state.counters["allocs_per_op"] = static_cast<double>(allocs) / static_cast<double>(runs);
}

}  // namespace

// Times only `fn` (the set-up around it is left out) and counts its heap allocations.
template <class Fn>
static void timeOnly(benchmark::State& state, long long& allocs, long long& runs, Fn&& fn) {
    const long long before = benchalloc::count();
    const auto t0 = Clock::now();
    fn();
    const auto t1 = Clock::now();
    allocs += benchalloc::count() - before;
    ++runs;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
}

static void BM_RearrangementPass_14Cards(benchmark::State& state) {
    eng::Log::setEnabled(false);
    eng::Random::seed(11);
    const auto deals = makeDeals(512, 14);
    auto hand = std::make_unique<BotHand>();
    hand->canDiscardCard = true;  // 14 cards: between draw and discard
    long long allocs = 0, runs = 0;
    size_t i = 0;
    for (auto _ : state) {
        groupBySuit(*hand, *deals[i++ % deals.size()], 14);
        hand->canDiscardCard = true;
        timeOnly(state, allocs, runs, [&] { hand->UpdateRequiredCards(); });
    }
    report(state, allocs, runs);
    eng::Log::setEnabled(true);
}
BENCHMARK(BM_RearrangementPass_14Cards)->UseManualTime();

// The turn as the Bot runs it, minus the waits and the flights.
static void playTurn(BotHand& h, CardValue* waste, CardValue* stock, int stake) {
    h.canDrawCard = true;
    h.canDiscardCard = false;
    const DrawChoice choice = h.chooseDraw(waste, stake);
    CardValue* drawn = choice == DrawChoice::StockPile ? stock : waste;
    const bool throwBack =
        choice == DrawChoice::WastePileAndThrow ||
        (choice == DrawChoice::StockPile && h.throwsBackFromStock(*drawn, stake));
    h.canDrawCard = false;
    h.canDiscardCard = true;
    h.clearSelectedCards();
    BotCard* card = h.createCard(drawn);
    if (throwBack) {
        h.keepToThrowBack(card);
    } else {
        h.addCard(card);
        h.ShowCards();
        h.PutInToGroup(card);
    }
    h.CalculatePoints();
    if (h.points != 0) {
        BotCard* out = h.GetDiscadableCard();
        h.addSelectedCards(out);
        h.canDiscardCard = false;
        h.clearSelectedCards();
        h.removeCard(out);
        h.UpdateRequiredCards();
    }
    (void)h.canDeclare();
    h.UpdateRequiredCards();
    h.CalculatePoints();
}

static void BM_TurnDecision(benchmark::State& state) {
    eng::Log::setEnabled(false);
    eng::Random::seed(12);
    const auto deals = makeDeals(512, 15);  // 13 dealt, then the open card and the stock card
    auto hand = std::make_unique<BotHand>();
    long long allocs = 0, runs = 0;
    size_t i = 0;
    for (auto _ : state) {
        RandomDeal& d = *deals[i++ % deals.size()];
        hand->Reset();
        for (int k = 0; k < 13; ++k) hand->addCard(d.cards[k]);
        hand->OnCardDealt();
        hand->currentTurn = hand->playerID;
        timeOnly(state, allocs, runs, [&] { playTurn(*hand, d.cards[13], d.cards[14], 10); });
    }
    report(state, allocs, runs);
    eng::Log::setEnabled(true);
}
BENCHMARK(BM_TurnDecision)->UseManualTime();

// A fresh hand as the autopilot builds one on each of its turns: made on the heap, 13 cards
// dealt and arranged, the points counted, then thrown away. With Arg 1 the drawn card is also
// placed (the hand it reads after its draw).
static void BM_ShadowHand(benchmark::State& state) {
    eng::Log::setEnabled(false);
    eng::Random::seed(13);
    const bool withDraw = state.range(0) != 0;
    const auto deals = makeDeals(512, 14);
    long long allocs = 0, runs = 0;
    size_t i = 0;
    int sink = 0;
    for (auto _ : state) {
        RandomDeal& d = *deals[i++ % deals.size()];
        timeOnly(state, allocs, runs, [&] {
            // Seat 1, on its own turn.
            auto hand = BotHand::arranged(std::span(d.cards).first(13),
                                          withDraw ? d.cards[13] : nullptr, 1, 1);
            sink += hand->points;
        });
    }
    benchmark::DoNotOptimize(sink);
    report(state, allocs, runs);
    eng::Log::setEnabled(true);
}
BENCHMARK(BM_ShadowHand)->Arg(0)->Arg(1)->UseManualTime();

BENCHMARK_MAIN();
