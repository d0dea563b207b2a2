// rummy-tool stake --players P --current S --purse C --steps N...
// The chooser's stake for P players after each signed step count in turn, through the
// chooser's own controls, with the purse C (in a store of its own, so nothing is saved).
#include <charconv>
#include <limits>

#include "engine/prefs.h"
#include "progress/custome_table.h"
#include "store/user_prefs.h"
#include "rules/stakes.h"
#include "tool.h"

namespace tool {
namespace {
// Accepts a leading minus but no plus: "-3" gives -3, while "+3" is refused. The whole word must
// be used up, so "3x" fails too, as does a number outside the range of int.
int parseSigned(std::string_view word) {
    int v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || word.empty())
        throw UsageError("bad step count '" + std::string(word) + "'");
    return v;
}
}  // namespace

Json runStake(Args& args) {
    int players = 0;
    std::uint64_t current = 0, purse = 0;
    // Separate flags are needed because 0 is a valid stake and a valid purse; for players, 0 can
    // mean missing.
    bool haveCurrent = false, havePurse = false;
    std::vector<int> steps;
    while (!args.done()) {
        const std::string_view w = args.next();
        if (w == "--players") {
            const std::string_view p = args.value(w);
            const std::uint64_t n = parseNumber(p);
            // These bounds also protect the index players - 2 into `saved` below.
            if (n < 2 || n > 4) throw UsageError("bad player count '" + std::string(p) + "'");
            players = static_cast<int>(n);
        } else if (w == "--current") {
            const std::string_view s = args.value(w);
            current = parseNumber(s);
            // Compared while still unsigned 64-bit, so the later cast to int cannot change the
            // value.
            if (current > static_cast<std::uint64_t>(rummy::StakeRules::kMaxStake))
                throw UsageError("stake '" + std::string(s) + "' above " +
                                 std::to_string(rummy::StakeRules::kMaxStake));
            haveCurrent = true;
        } else if (w == "--purse") {
            const std::string_view c = args.value(w);
            purse = parseNumber(c);
            if (purse > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                throw UsageError("purse '" + std::string(c) + "' too large");
            // --steps takes every word that is left, so it has to be the last option; a "--purse"
            // after it would be read as a step count and refused.
            havePurse = true;
        } else if (w == "--steps") {
            while (!args.done()) steps.push_back(parseSigned(args.next()));
        } else {
            throw UsageError("unknown option '" + std::string(w) + "'");
        }
    }
    // Steps are not required: without them `stakes` and `texts` are empty and only the start is
    // shown.
    if (!players || !haveCurrent || !havePurse)
        throw UsageError("--players, --current and --purse are needed");

    using rummy::CustomeTable;
    using rummy::UserPrefs;
    // Must come before the first write to UserPrefs, so that the purse and stake below go to the
    // in-memory store.
    eng::Prefs::useInMemory();
    UserPrefs::Coins = static_cast<std::int64_t>(purse);
    // Two players use index 0, three index 1 and four index 2. Only the chosen table's stake is
    // written.
    const rummy::IntProperty* saved[] = {&UserPrefs::Points2Player, &UserPrefs::Points3Player,
                                         &UserPrefs::Points4Player};
    *saved[players - 2] = static_cast<int>(current);
    // Loaded after the purse and stake are set. `start` is then read back from the chooser, before
    // any step, instead of repeating --current.
    CustomeTable::LoadStakes();
    const int start = CustomeTable::stakeFor(players);
    // The chooser's controls, without a screen.
    CustomeTable chooser;
    Json stakes = Json::array(), texts = Json::array();
    // The steps add up on one chooser: for "1 1 -1" the second step starts from the stake the
    // first one left, and three stakes are reported.
    for (int n : steps) {
        if (players == 2) chooser.IncrTwoPlayerPoints(n);
        if (players == 3) chooser.IncrThreePlayerPoints(n);
        if (players == 4) chooser.IncrFourPlayerPoints(n);
        const int stake = CustomeTable::stakeFor(players);
        stakes.push_back(stake);
        texts.push_back(rummy::StakeRules::text(stake));
    }
    Json out;
    out["players"] = players;
    out["purse"] = static_cast<std::int64_t>(UserPrefs::Coins);
    out["start"] = start;
    out["steps"] = steps;
    out["stakes"] = std::move(stakes);
    out["texts"] = std::move(texts);
    // Read from the preference after the last step, so it shows what is stored and not the
    // chooser's own value.
    out["saved"] = saved[players - 2]->get();
    return out;
}

}  // namespace tool
