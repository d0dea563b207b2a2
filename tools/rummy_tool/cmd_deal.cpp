// rummy-tool deal [--seed N] [--players P]
#include "engine/random.h"
#include "rules/deal.h"
#include "rules/seats.h"
#include "tool.h"

namespace tool {

Json runDeal(Args& args) {
    bool seeded = false;
    std::uint64_t seed = 0;
    int players = rummy::Seats::noOfPlayer;
    while (!args.done()) {
        const std::string_view w = args.next();
        if (w == "--seed") {
            seed = parseNumber(args.value(w));
            seeded = true;
        } else if (w == "--players") {
            const std::string_view p = args.value(w);
            const std::uint64_t n = parseNumber(p);
            // The range is checked on the full 64-bit value before the cast, so a huge number
            // cannot wrap into 2 to kMaxSeats.
            if (n < 2 || n > rummy::kMaxSeats)
                throw UsageError("bad player count '" + std::string(p) + "'");
            players = static_cast<int>(n);
        } else {
            throw UsageError("unknown option '" + std::string(w) + "'");
        }
    }
    // Seeding waits until the options are read and comes before the deck is built and dealt;
    // seeded any later, the same --seed would not fix the whole deal.
    if (seeded) eng::Random::seed(seed);

    rummy::Deck deck(rummy::kDeckCount);
    const rummy::DealResult d = rummy::dealGame(deck, players);

    Json seats = Json::array();
    for (int seat : rummy::dealingPass(players)) {
        Json s;
        s["seat"] = seat;
        // The human has the last seat: with --players 3 it is seat 3.
        s["human"] = seat == players;
        s["cards"] = cardsJson(d.hand(seat));
        seats.push_back(std::move(s));
    }
    Json out;
    // Asked of the generator, because the local `seed` stays 0 when no --seed is given.
    out["seed"] = eng::Random::currentSeed();
    out["players"] = players;
    out["seats"] = std::move(seats);
    // The open card and the joker can both be absent; null is written then instead of following an
    // empty pointer.
    out["open"] = d.openCard ? Json(rummy::cardText(*d.openCard)) : Json(nullptr);
    out["joker"] = d.joker.card ? Json(rummy::cardText(*d.joker.card)) : Json(nullptr);
    out["jokersSentBack"] = d.joker.sentBack;
    out["stock"] = d.stockCount;
    return out;
}

}  // namespace tool
