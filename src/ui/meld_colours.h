#pragma once
// The colours the table shows a hand's verdicts in: each group's stripe by its classification,
// and the two sequence indicators. The player's hand and the bots' hands both draw from here;
// the rules only classify.
#include <cstdint>

#include "rules/enums.h"

namespace rummy {

struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};
inline constexpr Rgba kStripePrimeRun{0, 255, 0, 255};      // opaque green
inline constexpr Rgba kStripeMeld{0, 255, 0, 180};          // SecondRun and Set: translucent green
inline constexpr Rgba kStripeDeadWood{255, 255, 255, 255};  // white
// Stripe colour of a classification; None keeps white like dead wood.
constexpr Rgba stripeColour(Meld m) {
    if (m == Meld::PrimeRun) return kStripePrimeRun;
    if (isMeld(m)) return kStripeMeld;
    return kStripeDeadWood;
}

inline constexpr Rgba kIndicatorGreen{0, 255, 0, 255};
inline constexpr Rgba kIndicatorYellow{255, 255, 0, 255};
// A sequence indicator: green once the hand holds what it stands for.
constexpr Rgba indicatorColour(bool held) {
    return held ? kIndicatorGreen : kIndicatorYellow;
}

}  // namespace rummy
