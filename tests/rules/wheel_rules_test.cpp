/*
 * Checks the wheel from draw to payout, the chest timers and the parser of the prize list. A draw
 * gives a final angle, that angle is reduced to a rest angle, and the rest angle picks the prize
 * index; easing only decides how the wheel gets there. The chest tests go from a stage to its
 * duration, reward and texts, and the last test feeds the parser good and faulty JSON.
 */
#include "rules/wheel_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "progress/wheel_prizes.h"

namespace rummy {
namespace {

// Draw 0 ends at -1830, which is five full turns and -30, so it pays prize 11. Draw 11 ends at
// -2160, exactly six turns, so it rests at 0 and pays prize 0.
TEST(WheelRules, EachDrawRestsOnTheSectorItPays) {
    // d: final angle -(30(d+1) + 1800), rest within (-360, 0], prize 11 - d (0 for d = 11).
    for (int d = 0; d < WheelRules::kSectors; ++d) {
        SCOPED_TRACE(d);
        const float final = WheelRules::finalAngle(d);
        EXPECT_FLOAT_EQ(final, -(30.f * (d + 1) + 1800));
        const float rest = WheelRules::restAngle(final);
        EXPECT_GT(rest, -360.f);
        EXPECT_LE(rest, 0.f);
        // Draw 11 is the risky one: std::fmod(-2160, 360) is -0, which compares equal to 0, so
        // only the sign bit can tell the two apart.
        EXPECT_FALSE(std::signbit(rest) && rest == 0) << "no negative zero";
        EXPECT_EQ(WheelRules::prizeIndex(rest), d == 11 ? 0 : 11 - d);
    }
}

// The border between sectors lies 15 degrees from their centres: -14 still belongs to prize 0, -16
// to prize 11. -359 is nearest to a full turn and wraps to prize 0, and 30 and -330 are the same
// position, prize 1.
TEST(WheelRules, RestAngleKeepsTheSignAndPrizesFollowTheNearestSector) {
    struct Case {
        float final, rest;
        int prize;
    } cases[] = {
        {-1830, -30, 11}, {-2160, 0, 0}, {-1860, -60, 10}, {-2130, -330, 1},
        {390, 30, 1},     {-14, -14, 0}, {-16, -16, 11},   {-359, -359, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.final);
        EXPECT_FLOAT_EQ(WheelRules::restAngle(c.final), c.rest);
        EXPECT_EQ(WheelRules::prizeIndex(c.rest), c.prize);
    }
}

TEST(WheelRules, EaseStartsAndEndsAtRestAndReachesTheFinalAngleExactly) {
    EXPECT_EQ(WheelRules::ease(0), 0.f);
    EXPECT_EQ(WheelRules::ease(4), 1.f);
    EXPECT_EQ(WheelRules::ease(5), 1.f);  // clamped past the end
    EXPECT_EQ(WheelRules::ease(-1), 0.f);
    EXPECT_FLOAT_EQ(WheelRules::ease(2), 0.5f);
    // Zero speed at both ends: the first and last hundredth of a second barely move.
    EXPECT_LT(WheelRules::ease(0.01f), 1e-5f);
    EXPECT_GT(WheelRules::ease(3.99f), 1 - 1e-5f);
    float last = 0;
    for (int i = 1; i <= 400; ++i) {
        const float e = WheelRules::ease(i / 100.f);
        EXPECT_GE(e, last);
        last = e;
    }
    // The comparison is exact: after 4 seconds the angle must be the final one itself, with no
    // rounding left over from the start at -30.
    for (int d = 0; d < WheelRules::kSectors; ++d)
        EXPECT_EQ(WheelRules::angleAt(-30, WheelRules::finalAngle(d), 4),
                  WheelRules::finalAngle(d));
}

// The last stage is its own successor. Labels leave the minutes unpadded, as in 1:00, while the
// running clock pads them: one second into stage 0 it reads 00:59.
TEST(ChestRules, StagesTimesAndLabels) {
    struct Case {
        int stage, minutes, coins, next;
        const char *label, *first;
    } cases[] = {
        {0, 1, 50, 1, "1:00", "00:59"},    {1, 2, 100, 2, "2:00", "01:59"},
        {2, 3, 150, 3, "3:00", "02:59"},   {3, 5, 200, 4, "5:00", "04:59"},
        {4, 10, 400, 5, "10:00", "09:59"}, {5, 20, 800, 5, "20:00", "19:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(ChestRules::minutes[c.stage], c.minutes);
        EXPECT_EQ(ChestRules::rewards[c.stage], c.coins);
        EXPECT_EQ(ChestRules::next(c.stage), c.next);
        EXPECT_EQ(ChestRules::stageTime(c.stage), c.label);
        EXPECT_EQ(ChestRules::tick(ChestRules::totalSeconds(c.stage) - 1), c.first);
    }
    EXPECT_EQ(ChestRules::tick(0), "00:00");
    EXPECT_EQ(ChestRules::tick(60), "01:00");
    EXPECT_EQ(ChestRules::tick(59), "00:59");
    // A stored stage out of range reads as the first.
    EXPECT_EQ(ChestRules::clamp(7), 0);
    EXPECT_EQ(ChestRules::clamp(-1), 0);
    // The stage is clamped before it advances: -3 counts as 0, whose successor is 1.
    EXPECT_EQ(ChestRules::next(-3), 1);
}

TEST(WheelPrizes, TheBuiltInFileIsValidAndFaultsAreNamed) {
    std::string error;
    ASSERT_TRUE(parseWheelPrizes(wheelPrizesJson(), error)) << error;
    for (int p : wheelPrizes()) EXPECT_GT(p, 0);
    struct Case {
        const char *json, *error;
    } cases[] = {
        {"[1,2", "not valid JSON"},
        {"[1,2,3,4,5,6,7,8,9,10,11]", "expected an array of 12 prizes"},
        {"{\"a\":1}", "expected an array of 12 prizes"},
        {"[1,2,3,4,5,6,7,8,9,10,11,0]", "prize 11: expected a whole number from 1 to 100000"},
        {"[1,2,3,4,5,6,7,8,9,10,11,12.5]", "prize 11: expected a whole number from 1 to 100000"},
        {"[\"1\",2,3,4,5,6,7,8,9,10,11,12]", "prize 0: expected a whole number from 1 to 100000"},
        {"[1,2,3,4,5,6,7,8,9,10,11,100001]", "prize 11: expected a whole number from 1 to 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The string is reused, so a message left from the previous case could otherwise pass for
        // this one.
        error.clear();
        EXPECT_FALSE(parseWheelPrizes(c.json, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace rummy
