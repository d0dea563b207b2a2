/*
 * Checks the hand's layout arithmetic: a row too wide for its space is scaled down as a whole, its
 * returned gap unchanged.
 */
#include "table/hand_row.h"

#include <gtest/gtest.h>

using namespace rummy;

TEST(HandRow, KeepsItsGapsAndShrinksToFit) {
    const struct {
        float widths;
        int groups;
        float gap, scale;
    } cases[] = {
        {0, 0, kHandGroupGap, 1},
        {4 * 90 + 40 * 9, 4, kHandGroupGap, 1},                     // fits as it is
        {886, 3, kHandGroupGap, 1},                                 // exactly the width
        {14 * 90, 14, kHandGroupGap, 914 / (14 * 90 + 13 * 14.f)},  // fourteen lone cards
    };
    for (const auto& c : cases) {
        // Gaps count only between groups: 886 + 2 * 14 just fills 914, while 1260 + 13 * 14 = 1442
        // needs a scale near 0.63.
        const HandRow r = handRow(c.widths, c.groups, 914);
        EXPECT_EQ(r.gap, c.gap) << c.groups;
        EXPECT_FLOAT_EQ(r.scale, c.scale) << c.groups;
    }
}
