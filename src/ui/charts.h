#pragma once
// Small charts for the screens that show the player's figures: a line over a light grid and a
// row of bars. Each fills the box it is given (size, centred on pos, like every kit widget), with
// its grid values at the left and its labels underneath, in the kit's colours. With nothing to
// draw they keep their grid and say so, so an empty chart looks meant.
#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"

namespace rummy::ui {

// About `count` round grid values (steps of 1, 2 or 5 times a power of ten) from at or below
// `lo` to at or above `hi`; a flat range is widened around its value.
std::vector<double> chartTicks(double lo, double hi, int count);

// How a grid value reads ("12,000").
using TickText = std::function<std::string(double)>;

// A line through `values`, oldest first, left to right, a dot on each (while they are far enough
// apart), the last one larger. `xLabels` are (index, text) pairs written under the axis. Fewer than
// two values show the grid and `emptyText`.
eng::Node* lineChart(eng::Node* parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size,
                     const std::vector<double>& values,
                     const std::vector<std::pair<int, std::string>>& xLabels,
                     const TickText& tickText, const std::string& emptyText);

struct Bar {
    int value = 0;
    std::string label;    // under the bar
    bool accent = false;  // drawn in the warning colour
};
// Bars of whole counts with the count over each bar that has one. All zero shows the grid, the
// labels and `emptyText`.
eng::Node* barChart(eng::Node* parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size,
                    const std::vector<Bar>& bars, const std::string& emptyText);

}  // namespace rummy::ui
