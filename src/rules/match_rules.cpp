/*
 * Turns final points into chip payments, settles the human's purse and goals, decides on the
 * rating prompt, and supplies opponent names and avatar numbers. settleGame drives the money path:
 * calculateChips gives signed amounts per seat, the human's amount is applied to the purse, and a
 * win looks up the stake's goal. Nothing is saved here, so the caller has to store the returned
 * purse and RateUs value.
 */
#include "rules/match_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <utility>

#include "engine/log.h"
#include "engine/random.h"

namespace rummy {

std::vector<std::int64_t> calculateChips(std::span<const int> points, int winnerSeat, int stake) {
    std::vector<std::int64_t> chips(points.size(), 0);
    std::int64_t total = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        // Seats count from 1. With points {30, 0, 12}, winner 2 and stake 10, the chips become
        // -300, +420, -120.
        if (static_cast<int>(k) + 1 == winnerSeat) continue;
        chips[k] = -(static_cast<std::int64_t>(points[k]) * stake);
        total -= chips[k];
    }
    eng::Log::write("Player " + std::to_string(winnerSeat) + " Gets " + std::to_string(total) +
                    " Coins");
    // A winnerSeat outside the table matches no loop index, so every seat pays and nobody is
    // credited.
    if (winnerSeat >= 1 && winnerSeat <= static_cast<int>(chips.size()))
        chips[winnerSeat - 1] = total;
    return chips;
}

std::span<const std::pair<int, const char*>> stakeAchievementIds() {
    // Static storage keeps the returned span valid after the call.
    static const std::pair<int, const char*> kIds[] = {
        {10, "Apprentice"},      {50, "Bagman"},          {100, "Best_Bet"},
        {250, "Burn_Card"},      {500, "Card_Shark"},     {1000, "Joker"},
        {2500, "Kitty"},         {5000, "Live_Card"},     {7500, "Lucky_Charm"},
        {10000, "Outdraw"},      {12500, "Deadwood"},     {15000, "Real_Money"},
        {25000, "Drink_Pot"},    {30000, "The_Hustler "}, {35000, "Pro_Player"},
        {40000, "Grand_Salami"}, {50000, "High_Limit"},   {100000, "Max_Force"},
    };
    return kIds;
}

const char* stakeAchievementId(int stake) {
    // Only an exact stake matches: 50 gives "Bagman", 60 gives "".
    for (const auto& [s, id] : stakeAchievementIds())
        if (s == stake) return id;
    return "";
}

Settlement settleGame(std::span<const int> points, int winnerSeat, int humanSeat, int stake,
                      std::int64_t purse) {
    Settlement s;
    s.chips = calculateChips(points, winnerSeat, stake);
    s.purse = purse;
    if (humanSeat >= 1 && humanSeat <= static_cast<int>(s.chips.size())) {
        // The winner's share is the total of the losses; a loser's is its loss.
        const std::int64_t share = s.chips[humanSeat - 1];
        // Tested by subtraction because purse + share could itself overflow.
        if (share > 0 && purse > INT64_MAX - share)
            s.purse = INT64_MAX;
        else
            s.purse = std::max<std::int64_t>(0, purse + share);
    }
    // Taken after clamping, so it can be smaller than the chips lost: purse 100 and share -300
    // give -100.
    s.purseChange = s.purse - purse;
    if (winnerSeat == humanSeat) {
        s.goals.push_back("won250");
        if (const char* id = stakeAchievementId(stake); *id) s.goals.push_back(id);
    }
    return s;
}

RateUsDecision rateUsAfterGame(int gamesPlayed, int rateUs, bool internet) {
    RateUsDecision d{false, rateUs};
    if (!internet) return d;
    if (gamesPlayed % 7 == 0 && rateUs == 0) {
        d.show = true;
    } else if (gamesPlayed % 100 == 0 && rateUs == 1) {
        // Resetting to 0 re-arms the first branch: shown at game 100, the prompt is due again at
        // 105.
        d.show = true;
        d.rateUs = 0;
    }
    return d;
}

const std::vector<std::string>& opponentNames() {
    static const std::vector<std::string> names = [] {
        const std::string all =
            "Emma,Olivia,Ava,Isabella,Sophia,Charlotte,Amelia,Evelyn,Abigail,Harper,Emily,"
            "Elizabeth,"
            "Avery,Sofia,Scarlett,Victoria,Aria,Grace,Camila,Riley,Layla,Lillian,Nora,Zoey,Natalie,"
            "Luna,Ellie,Audrey,Skylar,Lucy,Anna,Samantha,Caroline,Genesis,Mariah,Julianna,Rachel,"
            "Daniela,Gracie,Catherine,Angelina";
        std::vector<std::string> out;
        size_t start = 0;
        // Running one step past the last character emits the final name, which no comma follows.
        for (size_t i = 0; i <= all.size(); ++i)
            if (i == all.size() || all[i] == ',') {
                out.push_back(all.substr(start, i - start));
                start = i + 1;
            }
        return out;
    }();
    return names;
}

std::vector<int> shuffledAvatars(int avatarCount, eng::RandomStream& rng) {
    // Each number gets a random key; sorting by the keys shuffles them.
    std::vector<std::pair<uint64_t, int>> keyed;
    // Draws one key per avatar; an avatarCount of 4 or less draws none and returns an empty list.
    for (int i = 4; i < avatarCount; ++i) keyed.push_back({rng.next64(), i});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<int> out;
    for (auto& k : keyed) out.push_back(k.second);
    return out;
}

}  // namespace rummy
