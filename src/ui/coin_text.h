#pragma once
// The coin text the table and the menus show: "$ 750", "$ 1.5 K", "$ 12.5 K", "$ 1 L", "$ 1 Cr".
#include <cstdint>
#include <string>

namespace rummy {

std::string GetStringFromCoin(std::int64_t pcoins);

}  // namespace rummy
