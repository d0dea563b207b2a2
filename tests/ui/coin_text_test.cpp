/*
 * Checks how coin amounts are written, mostly at the edges between units.
 */
#include "ui/coin_text.h"

#include <gtest/gtest.h>

#include <utility>

using namespace rummy;

TEST(CoinText, AmountsInThousandsLakhsAndCrores) {
    // 1000 stays plain while 1001 turns to K, and 99999 rounds up to "100 K" without moving on to
    // L.
    const std::pair<long long, const char*> cases[] = {
        {750, "$ 750"},       {1000, "$ 1000"},   {1001, "$ 1 K"},   {1500, "$ 1.5 K"},
        {12500, "$ 12.5 K"},  {99999, "$ 100 K"}, {100000, "$ 1 L"}, {1234567, "$ 12.35 L"},
        {10000000, "$ 1 Cr"}, {-40, "$ -40"},     {0, "$ 0"},
    };
    for (auto& [coins, text] : cases) EXPECT_EQ(GetStringFromCoin(coins), text) << coins;
}
