/*
 * Pins the exact RGBA values that stripeColour returns for five melds and indicatorColour for both
 * flags. SecondRun and Set share PrimeRun's green, told apart only by alpha 180 against 255.
 */
#include "ui/meld_colours.h"

#include <gtest/gtest.h>

using namespace rummy;

TEST(MeldColours, StripesByClassificationAndTheIndicators) {
    EXPECT_EQ(stripeColour(Meld::PrimeRun), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(stripeColour(Meld::SecondRun), (Rgba{0, 255, 0, 180}));
    EXPECT_EQ(stripeColour(Meld::Set), (Rgba{0, 255, 0, 180}));
    EXPECT_EQ(stripeColour(Meld::DeadWood), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(stripeColour(Meld::None), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(indicatorColour(true), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(indicatorColour(false), (Rgba{255, 255, 0, 255}));
}
