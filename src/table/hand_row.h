#pragma once
// How the player's row of groups is laid out: neighbours never overlap (one-card groups would
// run their verdicts and add-here pills together), so the gap stays fixed and a row wider than
// `maxWidth` is drawn smaller instead. `groupsWidth` is the groups' own widths added up.
#include <algorithm>

namespace rummy {

struct HandRow {
    float gap = 0;
    float scale = 1;
};
inline constexpr float kHandGroupGap = 14;
// Between the dealt cards' first groups, before the row is laid out.
inline constexpr float kDealtGroupGap = 5;

inline HandRow handRow(float groupsWidth, int groups, float maxWidth) {
    HandRow r;
    r.gap = kHandGroupGap;
    const float width = groupsWidth + r.gap * static_cast<float>(std::max(groups - 1, 0));
    if (width > maxWidth && width > 0) r.scale = maxWidth / width;
    return r;
}

}  // namespace rummy
