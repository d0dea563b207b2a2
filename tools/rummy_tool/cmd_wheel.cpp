// rummy-tool wheel --draw D [--start A]   and   rummy-tool chest --stage K
// The prize wheel's spin for draw D (0 to 11) from start angle A (default 0): where it ends,
// where it rests and the prize it pays; and the chest's stage K: fill time, pay, next stage.
#include <charconv>
#include <cmath>

#include "progress/wheel_prizes.h"
#include "rules/wheel_rules.h"
#include "tool.h"

namespace tool {
namespace {
float parseAngle(std::string_view word) {
    float v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || word.empty() ||
        !std::isfinite(v) || v <= -360 || v >= 360)
        throw UsageError("bad start angle '" + std::string(word) + "' (above -360, below 360)");
    return v;
}
}  // namespace

Json runWheel(Args& args) {
    int draw = -1;
    float start = 0;
    while (!args.done()) {
        const std::string_view w = args.next();
        if (w == "--draw")
            draw =
                static_cast<int>(parseNumber(w, args.value(w), 0, rummy::WheelRules::kSectors - 1));
        else if (w == "--start")
            start = parseAngle(args.value(w));
        else
            throw UsageError("unknown option '" + std::string(w) + "'");
    }
    if (draw < 0) throw UsageError("--draw is needed");
    using rummy::WheelRules;
    const float final = WheelRules::finalAngle(draw);
    const float rest = WheelRules::restAngle(final);
    const int prize = WheelRules::prizeIndex(rest);
    Json out;
    out["draw"] = draw;
    out["start"] = start;
    out["final"] = final;
    out["halfway"] = WheelRules::angleAt(start, final, WheelRules::kSpinSeconds / 2);
    out["rest"] = rest;
    out["prize"] = prize;
    out["coins"] = rummy::wheelPrizes()[prize];
    return out;
}

Json runChest(Args& args) {
    int stage = -1;
    while (!args.done()) {
        const std::string_view w = args.next();
        if (w == "--stage")
            stage =
                static_cast<int>(parseNumber(w, args.value(w), 0, rummy::ChestRules::kStages - 1));
        else
            throw UsageError("unknown option '" + std::string(w) + "'");
    }
    if (stage < 0) throw UsageError("--stage is needed");
    using rummy::ChestRules;
    Json out;
    out["stage"] = stage;
    out["minutes"] = ChestRules::minutes[stage];
    out["coins"] = ChestRules::rewards[stage];
    out["next"] = ChestRules::next(stage);
    out["first"] = ChestRules::tick(ChestRules::totalSeconds(stage) - 1);
    return out;
}

}  // namespace tool
