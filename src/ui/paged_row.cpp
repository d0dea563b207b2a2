/*
 * Shows one page of the node's children by activating those in its range and hiding the rest.
 */
#include "ui/paged_row.h"

#include <algorithm>

namespace rummy::ui {

int PagedRow::pageCount() const {
    const int n = static_cast<int>(node().childCount());
    const int per = std::max(perPage, 1);
    // Rounds up: 9 children at 4 a page give (9 + 3) / 4 = 3 pages, and an empty row still has
    // one.
    return std::max(1, (n + per - 1) / per);
}

void PagedRow::setPage(int page) {
    page_ = std::clamp(page, 0, pageCount() - 1);
    const int per = std::max(perPage, 1);
    const int n = static_cast<int>(node().childCount());
    const int first = page_ * per;
    const int shown = std::min(per, n - first);
    for (int i = 0; i < n; ++i) {
        eng::Node* c = node().child(static_cast<size_t>(i));
        const bool on = i >= first && i < first + shown;
        c->setActive(on);
        // Centres what is shown: three entries 170 apart sit at -170, 0 and 170.
        if (on)
            c->setLocalPosition({(static_cast<float>(i - first) - (shown - 1) / 2.f) * spacing,
                                 c->localPosition().y, 0});
    }
    // update() compares only this count, so a removal also lays the row out again.
    laidOut_ = node().childCount();
    if (previousArrow) previousArrow->setActive(page_ > 0);
    if (nextArrow) nextArrow->setActive(page_ + 1 < pageCount());
}

void PagedRow::update() {
    if (node().childCount() != laidOut_) setPage(page_);
}

}  // namespace rummy::ui
