/*
 * Builds the two charts as trees of small nodes under one chart node, whose origin is the chart's
 * centre. Both charts first cut the plot box out of their size, then pick round ticks from the
 * data, and grid draws these and hands back the function that turns a value into a height. Lines,
 * dots, bars and counts are placed through that function, so they agree with the printed grid
 * values. The ticks therefore have to be settled before anything else is drawn.
 */
#include "ui/charts.h"

#include <algorithm>
#include <cmath>

#include "art/ui_shapes.h"
#include "ui/kit.h"

namespace rummy::ui {

using eng::Color;
using eng::Node;
using eng::Vec2;
using eng::Vec3;

namespace {
constexpr Color kGrid = Color::bytes(255, 255, 255, 30);
constexpr Color kAxis = Color::bytes(255, 255, 255, 90);
constexpr Color kLine = kGold;
constexpr Color kFillTop = Color::bytes(250, 204, 92, 110);
constexpr Color kFillBottom = Color::bytes(250, 204, 92, 0);
constexpr Color kBarTop = Color::bytes(255, 214, 110);
constexpr Color kBarBottom = Color::bytes(226, 150, 40);
constexpr Color kAccentTop = Color::bytes(255, 130, 110);
constexpr Color kAccentBottom = Color::bytes(200, 60, 50);
constexpr int kTickPx = 15;

// The plot's box inside a chart of `size`: room for grid values at the left and labels under.
struct Plot {
    float left, right, bottom, top;
    float width() const { return right - left; }
    float height() const { return top - bottom; }
};
// Edges are measured from the chart's centre: a 600 × 300 chart with leftRoom 84 gives left -216,
// right 286, bottom -122 and top 136, a plot of 502 × 258.
Plot plotIn(Vec2 size, float leftRoom) {
    return {-size.x / 2 + leftRoom, size.x / 2 - 14, -size.y / 2 + 28, size.y / 2 - 14};
}

// Horizontal grid lines at `ticks` with their values at the left; returns the height of a value.
std::function<float(double)> grid(Node* chart, const Plot& p, const std::vector<double>& ticks,
                                  const TickText& tickText) {
    // The ticks must be in rising order with at least two different values, since yOf divides by
    // hi - lo; chartTicks sees to that. The lowest tick lies on the plot's bottom and the highest
    // on its top.
    const double lo = ticks.front(), hi = ticks.back();
    // Captures by value, because the function is returned and used after this call has ended.
    auto yOf = [p, lo, hi](double v) {
        return p.bottom + static_cast<float>((v - lo) / (hi - lo)) * p.height();
    };
    Node* g = node(chart, "Grid", {0, 0, 0});
    for (size_t i = 0; i < ticks.size(); ++i) {
        const float y = yOf(ticks[i]);
        // The lowest line is the axis, thicker and brighter, whatever value it stands for.
        picture(node(g, "Line" + std::to_string(i), {(p.left + p.right) / 2, y, 0},
                     {p.width(), i == 0 ? 2.f : 1.f}),
                nullptr, i == 0 ? kAxis : kGrid);
        // The box is 80 wide and centred 44 left of the plot, so the right-aligned text ends 4
        // short of the grid.
        text(g, "Value" + std::to_string(i), {p.left - 44, y, 0}, {80, 20}, tickText(ticks[i]),
             kTickPx, kSoft, false, eng::Align::Right);
    }
    return yOf;
}

void emptyNote(Node* chart, const Plot& p, const std::string& s) {
    text(chart, "Empty", {(p.left + p.right) / 2, (p.bottom + p.top) / 2, 0}, {p.width() - 20, 40},
         s, 18, kSoft);
}
}  // namespace

std::vector<double> chartTicks(double lo, double hi, int count) {
    if (!(hi > lo)) {
        // A flat range is widened by a tenth of its value, at least 1: 500 becomes 450 to 550, and
        // 0 becomes -1 to 1. Without this raw would be 0 and its logarithm useless.
        const double pad = std::max(1.0, std::abs(lo) * 0.1);
        lo -= pad;
        hi += pad;
    }
    count = std::max(count, 1);
    // The step is the first of 1, 2, 5 or 10 times the power of ten that is not below raw. For 130
    // to 870 in 4 parts raw is 185 and power 100, so the step is 200 and the ticks run from 0 to
    // 1000.
    const double raw = (hi - lo) / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (power * m >= raw) {
            step = power * m;
            break;
        }
    std::vector<double> ticks;
    const double first = std::floor(lo / step) * step;
    // The 0.999 lets the last tick reach or pass hi without adding one more when hi is itself a
    // tick: 0 to 4 by 1 stops at 4. Repeated adding can leave a tiny remainder where zero is
    // meant, so that is written as 0.
    for (double v = first; v < hi + step * 0.999 && ticks.size() < 40; v += step)
        ticks.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
    if (ticks.size() < 2) ticks.push_back(ticks.back() + step);
    return ticks;
}

Node* lineChart(Node* parent, const std::string& name, Vec3 pos, Vec2 size,
                const std::vector<double>& values,
                const std::vector<std::pair<int, std::string>>& xLabels, const TickText& tickText,
                const std::string& emptyText) {
    Node* chart = node(parent, name, pos, size);
    const Plot p = plotIn(size, 84);
    // One value has no line to draw, and the step below divides by size - 1. The placeholder grid
    // keeps its lines but prints no values.
    if (values.size() < 2) {
        grid(chart, p, chartTicks(0, 1, 4), [](double) { return std::string(); });
        emptyNote(chart, p, emptyText);
        return chart;
    }
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const auto yOf = grid(chart, p, chartTicks(*lo, *hi, 4), tickText);
    const float step = p.width() / static_cast<float>(values.size() - 1);
    auto xOf = [&](size_t i) { return p.left + step * static_cast<float>(i); };

    std::vector<Vec2> points;
    // The picture's points count from the plot's lower left corner, while xOf and yOf count from
    // the chart's centre.
    for (size_t i = 0; i < values.size(); ++i)
        points.push_back({xOf(i) - p.left, yOf(values[i]) - p.bottom});
    // The picture is made in whole pixels, and its node takes the same rounded size so that it is
    // not stretched.
    const int w = static_cast<int>(std::lround(p.width())),
              h = static_cast<int>(std::lround(p.height()));
    picture(node(chart, "Line", {(p.left + p.right) / 2, (p.bottom + p.top) / 2, 0},
                 {static_cast<float>(w), static_cast<float>(h)}),
            chartLine(w, h, points, 3, kLine, kFillTop, kFillBottom));

    // A dot on each game while they are few enough to tell apart; the last one always.
    Node* dots = node(chart, "Dots", {0, 0, 0});
    // Dots are 7 wide, so a step of 9 still leaves a gap. On a plot 502 wide, 50 values (step
    // 10.2) get all their dots and 60 (step 8.5) only the last.
    const bool every = step >= 9;
    for (size_t i = 0; i < values.size(); ++i) {
        const bool last = i + 1 == values.size();
        if (!every && !last) continue;
        const float d = last ? 14.f : 7.f;
        picture(node(dots, std::to_string(i), {xOf(i), yOf(values[i]), 0}, {d, d}),
                disc(static_cast<int>(d), last ? kCream : kLine));
    }

    Node* xs = node(chart, "XLabels", {0, 0, 0});
    for (const auto& [i, s] : xLabels) {
        // Labels for an index outside the values are skipped; the test for below zero must come
        // before the cast to size_t.
        if (i < 0 || i >= static_cast<int>(values.size())) continue;
        text(xs, std::to_string(i), {xOf(static_cast<size_t>(i)), p.bottom - 15, 0}, {60, 20}, s,
             kTickPx, kSoft);
    }
    return chart;
}

Node* barChart(Node* parent, const std::string& name, Vec3 pos, Vec2 size,
               const std::vector<Bar>& bars, const std::string& emptyText) {
    Node* chart = node(parent, name, pos, size);
    const Plot p = plotIn(size, 48);
    int most = 0;
    for (const Bar& b : bars) most = std::max(most, b.value);
    const auto whole = [](double v) { return std::to_string(static_cast<long>(std::lround(v))); };
    // Whole counts: a grid of 1, 2, 5 … steps from zero.
    std::vector<double> ticks = chartTicks(0, std::max(most, 4), 4);
    // With the top taken as at least 4, the step is never under 1, so whole prints each tick
    // exactly. A highest count of 7 gives 0, 2, 4, 6, 8.
    const auto yOf = grid(chart, p, ticks, whole);
    if (bars.empty()) return chart;
    const float slot = p.width() / static_cast<float>(bars.size());
    // A bar fills 64% of its slot, the rest being the gap: a slot of 53.8 gives a bar of 34.
    const int barW = std::max(4, static_cast<int>(slot * 0.64f));
    Node* row = node(chart, "Bars", {0, 0, 0});
    for (size_t i = 0; i < bars.size(); ++i) {
        const float x = p.left + slot * (static_cast<float>(i) + 0.5f);
        Node* slotNode = node(row, std::to_string(i), {x, 0, 0});
        text(slotNode, "Label", {0, p.bottom - 15, 0}, {slot + 6, 20}, bars[i].label, kTickPx,
             kSoft);
        // A count of zero keeps its label but gets no bar and no number.
        if (bars[i].value <= 0) continue;
        // Small counts beside a large one still show, as a bar at least 3 high.
        const int h = std::max(3, static_cast<int>(std::lround(yOf(bars[i].value) - p.bottom)));
        const bool accent = bars[i].accent;
        picture(node(slotNode, "Bar", {0, p.bottom + h / 2.f, 0},
                     {static_cast<float>(barW), static_cast<float>(h)}),
                panel(barW, h,
                      {accent ? kAccentTop : kBarTop, accent ? kAccentBottom : kBarBottom,
                       std::min({5.f, barW / 2.f, h / 2.f}), 0, Color::clear()}));
        text(slotNode, "Count", {0, p.bottom + h + 12, 0}, {slot, 20},
             std::to_string(bars[i].value), 15, kCream, true);
    }
    if (most == 0) emptyNote(chart, p, emptyText);
    return chart;
}

}  // namespace rummy::ui
