/*
 * Turns JSON text into the wheel's prize table and keeps one checked table for the whole run. The
 * first call of wheelPrizes sends the embedded text through parseWheelPrizes, and later calls
 * return the same object.
 */
#include "progress/wheel_prizes.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "progress/wheel_prizes_data.h"

namespace rummy {

std::optional<WheelPrizes> parseWheelPrizes(std::string_view json, std::string& error) {
    // With exceptions switched off, a syntax error comes back as a discarded value, which has to
    // be tested before anything else.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_array() || doc.size() != WheelRules::kSectors) {
        error = "expected an array of " + std::to_string(WheelRules::kSectors) + " prizes";
        return std::nullopt;
    }
    WheelPrizes out{};
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& p = doc[i];
        // The integer test must come first: get throws on a string and would cut 2.5 down to 2. An
        // unsigned number too big for long long turns negative and fails the lower bound.
        if (!p.is_number_integer() || p.get<long long>() < 1 ||
            p.get<long long>() > kMaxWheelPrize) {
            error = "prize " + std::to_string(i) + ": expected a whole number from 1 to " +
                    std::to_string(kMaxWheelPrize);
            return std::nullopt;
        }
        out[i] = static_cast<int>(p.get<long long>());
    }
    return out;
}

std::string_view wheelPrizesJson() {
    return kWheelPrizesJson;
}

const WheelPrizes& wheelPrizes() {
    static const WheelPrizes prizes = [] {
        std::string error;
        auto parsed = parseWheelPrizes(wheelPrizesJson(), error);
        if (!parsed) {
            eng::Log::write("wheel_prizes.json: " + error);
            return WheelPrizes{};
        }
        return *parsed;
    }();
    return prizes;
}

}  // namespace rummy
