#pragma once
// Card backs, felt tables, scene backgrounds and the wild-joker badge.
#include <string>
#include <vector>

#include "raster.h"
#include "text.h"

namespace art {

struct Named {
    std::string id, name;
};

std::vector<Named> backList();
std::vector<Named> tableList();
std::vector<Named> backgroundList();

Canvas drawBack(int k);               // kCardW × kCardH
Canvas drawTable(int k);              // 1280 × 720, clear around the table
Canvas drawBackground(int k);         // 1280 × 720, opaque
Canvas drawJokerBadge(Fonts& fonts);  // 64 × 64

inline constexpr int kSceneW = 1280;
inline constexpr int kSceneH = 720;
inline constexpr int kBadgeSize = 64;

}  // namespace art
