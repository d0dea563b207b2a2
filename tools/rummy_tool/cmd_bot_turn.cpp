// rummy-tool bot-turn [--wild RANK] [--stake N] [--seed N] --hand CARD x13 --turns W:S[,W:S...]
// Deals the hand to a bot at a scripted table (and announces the joker), then plays one turn
// per pair: W is the open card of the waste pile when the turn starts, S the next card of the
// stock ("-" for an empty pile). W lies on the card the bot threw the turn before; W "back"
// hands the bot that very card again, as a player who took it and threw it back leaves it. The turns run through the bot's own turn routine, stepped at
// 60 frames a second.
#include "bot_commands.h"
#include "bots/bot.h"
#include "bots/scripted_table.h"
#include "engine/engine.h"
#include "engine/random.h"

namespace tool {

namespace {

constexpr int kBotSeat = 1;
constexpr float kFrame = 1.f / 60;
constexpr int kMaxFramesPerTurn = 60 * 60;  // a turn takes about two seconds

struct TurnCards {
    rummy::CardValue* waste = nullptr;  // nullptr: the pile is empty
    rummy::CardValue* stock = nullptr;
    bool back = false;  // the open card is the bot's last throw
};

rummy::CardValue* pileCard(rummy::CardPool& pool, std::string_view word, int wild) {
    if (word == "-") return nullptr;
    const auto cards = parseCards(pool, word, wild);
    if (cards.size() != 1) throw UsageError("bad turn card '" + std::string(word) + "'");
    return cards[0];
}

std::vector<TurnCards> parseTurns(rummy::CardPool& pool, std::string_view text, int wild) {
    std::vector<TurnCards> turns;
    size_t i = 0;
    while (i <= text.size()) {
        size_t j = text.find(',', i);
        if (j == std::string_view::npos) j = text.size();
        const std::string_view pair = text.substr(i, j - i);
        const size_t colon = pair.find(':');
        if (colon == std::string_view::npos)
            throw UsageError("bad turn '" + std::string(pair) + "' (want W:S)");
        const std::string_view open = pair.substr(0, colon);
        const bool back = open == "back";
        if (back && turns.empty()) throw UsageError("'back' in the first turn: nothing was thrown");
        turns.push_back({back ? nullptr : pileCard(pool, open, wild),
                         pileCard(pool, pair.substr(colon + 1), wild), back});
        i = j + 1;
    }
    return turns;
}

Json cardOrNull(const rummy::CardValue* cv) {
    return cv ? Json(rummy::cardText(*cv)) : Json(nullptr);
}

}  // namespace

Json runBotTurn(Args& args) {
    int wild = 0;
    int stake = 10;
    bool seeded = false;
    std::uint64_t seed = 0;
    std::vector<std::string_view> handWords;
    std::string_view turnsText;
    bool inHand = false;
    while (!args.done()) {
        const std::string_view w = args.next();
        if (w == "--wild") {
            wild = parseWildRank(args.value(w));
            inHand = false;
        } else if (w == "--stake") {
            const std::uint64_t n = parseNumber(args.value(w));
            if (n > 1000000) throw UsageError("stake too large");
            stake = static_cast<int>(n);
            inHand = false;
        } else if (w == "--seed") {
            seed = parseNumber(args.value(w));
            seeded = true;
            inHand = false;
        } else if (w == "--turns") {
            turnsText = args.value(w);
            inHand = false;
        } else if (w == "--hand") {
            inHand = true;
        } else if (isOption(w)) {
            throw UsageError("unknown option '" + std::string(w) + "'");
        } else if (inHand) {
            handWords.push_back(w);
        } else {
            throw UsageError("unexpected word '" + std::string(w) + "'");
        }
    }
    if (turnsText.empty()) throw UsageError("missing value: --turns");
    if (seeded) eng::Random::seed(seed);

    rummy::CardPool pool;
    std::vector<rummy::CardValue*> hand;
    for (std::string_view w : handWords)
        for (rummy::CardValue* c : parseCards(pool, w, 0)) hand.push_back(c);
    checkDealtHand(hand);
    const std::vector<TurnCards> turns = parseTurns(pool, turnsText, wild);

    eng::Engine engine;
    rummy::ScriptedTable table(engine.sceneRoot());
    table.stake = stake;
    auto* bot = engine.sceneRoot().addChild("Bot")->add<rummy::Bot>(table, kBotSeat);
    for (rummy::CardValue* c : hand) bot->addCard(c);
    table.dealComplete();
    Json out;
    out["seed"] = eng::Random::currentSeed();
    out["stake"] = stake;
    if (wild != 0) {
        rummy::CardValue turned(rummy::kClub, wild);
        turned.setIsJoker(true);
        table.announceJoker(turned);
        out["wild"] = rankText(wild);
    }
    out["deal"] = botStateJson(*bot);

    Json played = Json::array();
    for (const TurnCards& t : turns) {
        // The piles as the turn finds them: the open card on the bot's last throw, which the
        // next players left lying (or took: "back" hands that very card to the bot again).
        table.waste.clear();
        rummy::CardValue* open = t.waste;
        rummy::CardValue* under = table.throws.empty() ? nullptr : table.throws.back().card;
        if (t.back) open = under;
        else if (under && open) table.waste.push_back(under);  // "-": the pile is empty
        if (open) table.waste.push_back(open);
        table.stock.clear();
        if (t.stock) table.stock.push_back(t.stock);
        table.turn = kBotSeat;
        const size_t draws = table.draws.size(), throws = table.throws.size();

        const eng::RoutineHandle h = bot->startRoutine(bot->TurnHandler());
        int frames = 0;
        while (h.running() && frames < kMaxFramesPerTurn) {
            engine.step(kFrame);
            ++frames;
        }
        Json j;
        j["waste"] = cardOrNull(open);
        j["stock"] = cardOrNull(t.stock);
        const bool drew = table.draws.size() > draws;
        j["drew"] = drew ? cardOrNull(table.draws[draws].card) : Json(nullptr);
        j["from"] =
            !drew ? Json(nullptr)
                  : Json(table.draws[draws].pile == rummy::ScriptedTable::Pile::Waste ? "waste"
                                                                                      : "stock");
        j["threw"] =
            table.throws.size() > throws ? cardOrNull(table.throws[throws].card) : Json(nullptr);
        j["declared"] = bot->declared;
        j["ended"] = !h.running();
        j["state"] = botStateJson(*bot);
        played.push_back(std::move(j));
        if (bot->declared) break;  // the match ends with a show
    }
    out["turns"] = std::move(played);
    return out;
}

}  // namespace tool
