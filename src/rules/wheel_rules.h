#pragma once
// The prize wheel's arithmetic: twelve sectors of 30 degrees, a spin of five clockwise turns plus
// a drawn sector, eased over four seconds, and the sector a rest angle pays.
#include <array>
#include <string>

namespace rummy {

struct WheelRules {
    static constexpr int kSectors = 12;
    static constexpr float kSectorDegrees = 30;
    static constexpr float kTurns = 1800;  // five full turns
    static constexpr float kSpinSeconds = 4;

    // The angles 30, 60 … 360 the draw picks from.
    static std::array<float, kSectors> sectorAngles();
    // Where a spin with draw `d` (0 to 11) ends: clockwise is negative.
    static float finalAngle(int d) { return -(sectorAngles()[d] + kTurns); }
    // The rest angle kept within one turn, its sign kept: in (-360, 0] for every spin's end.
    static float restAngle(float finalAngle);
    // The prize a rest angle pays: 0 pays prize 0, -330 prize 1 … -30 prize 11. Angles between
    // sectors go to the nearest one.
    static int prizeIndex(float restAngle);
    // The quintic ease of the spin at `seconds` since it started: 0 at the start, 1 at the end,
    // with zero speed and acceleration at both.
    static float ease(float seconds);
    // The wheel's angle at `seconds` into a spin from `start` to `final`.
    static float angleAt(float start, float final, float seconds) {
        return start + (final - start) * ease(seconds);
    }
};

// The chest's six stages: fill time and pay, the stage after each.
struct ChestRules {
    static constexpr int kStages = 6;
    static constexpr std::array<int, kStages> rewards{50, 100, 150, 200, 400, 800};
    static constexpr std::array<int, kStages> minutes{1, 2, 3, 5, 10, 20};

    // The stage after `stage`; the last repeats. A stored stage out of range reads as 0.
    static int next(int stage) { return stage >= kStages - 1 ? kStages - 1 : clamp(stage) + 1; }
    static int clamp(int stage) { return stage < 0 || stage >= kStages ? 0 : stage; }
    static int totalSeconds(int stage) { return minutes[clamp(stage)] * 60; }
    // Remaining seconds as "MM:SS" ("00:59", "19:59").
    static std::string tick(int seconds);
    // A stage's fill time as "M:00" without a leading zero ("1:00", "20:00").
    static std::string stageTime(int stage);
};

}  // namespace rummy
