#pragma once
// The prize wheel's twelve coin prizes, prize i on sector label i. They come from
// assets/menu/wheel_prizes.json, built into the program and checked when first read.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "rules/wheel_rules.h"

namespace rummy {

using WheelPrizes = std::array<int, WheelRules::kSectors>;
inline constexpr int kMaxWheelPrize = 100000;

// An array of exactly twelve whole numbers from 1 to kMaxWheelPrize; nothing, with `error`
// naming the first fault, for anything else.
std::optional<WheelPrizes> parseWheelPrizes(std::string_view json, std::string& error);

// The built-in prizes (all zero, with the fault logged, should the built-in file be faulty).
const WheelPrizes& wheelPrizes();
std::string_view wheelPrizesJson();

}  // namespace rummy
