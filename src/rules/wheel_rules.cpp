/*
 * Maps a wheel spin to an angle and a prize, and formats the chest's times. A drawn sector gives a
 * final angle, restAngle reduces it to one turn, and prizeIndex reads the prize from that.
 */
#include "rules/wheel_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rummy {

std::array<float, WheelRules::kSectors> WheelRules::sectorAngles() {
    std::array<float, kSectors> a{};
    for (int i = 0; i < kSectors; ++i) a[i] = kSectorDegrees * static_cast<float>(i + 1);
    return a;
}

float WheelRules::restAngle(float finalAngle) {
    const float r = std::fmod(finalAngle, 360.f);
    return r == 0 ? 0.f : r;  // no negative zero
}

int WheelRules::prizeIndex(float restAngle) {
    // At -330 k is 11, giving prize 1; at 0 the outer remainder turns 12 into 0.
    const int k = static_cast<int>(std::lround(-restAngle / kSectorDegrees));
    return ((kSectors - k) % kSectors + kSectors) % kSectors;
}

float WheelRules::ease(float seconds) {
    const float t = seconds * 0.25f;
    const float e = t * t * t * (t * (6 * t - 15) + 10);
    // Holds the wheel at its end angle once four seconds have passed.
    return std::clamp(e, 0.f, 1.f);
}

std::string ChestRules::tick(int seconds) {
    if (seconds < 0) seconds = 0;
    const int m = seconds >= 60 ? seconds / 60 : 0;
    const int s = seconds >= 60 ? seconds % 60 : seconds;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", m, s);
    return buf;
}

std::string ChestRules::stageTime(int stage) {
    return std::to_string(minutes[clamp(stage)]) + ":00";
}

}  // namespace rummy
