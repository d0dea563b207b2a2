#pragma once
// A row of entries shown a page at a time, for a list longer than its panel (the engine draws
// no clipped scroll views): the object's children side by side, centred, `perPage` of them at
// once, the others hidden. The arrows go a page either way and show only while there is a page
// that way.
#include "engine/node.h"

namespace rummy::ui {

class PagedRow : public eng::Behaviour {
  public:
    int perPage = 4;
    float spacing = 170;  // centre to centre
    eng::Node* previousArrow = nullptr;
    eng::Node* nextArrow = nullptr;

    int page() const { return page_; }
    int pageCount() const;
    // Clamped to the pages there are.
    void setPage(int page);
    void previous() { setPage(page_ - 1); }
    void next() { setPage(page_ + 1); }
    // Back to the first entries.
    void toStart() { setPage(0); }

  protected:
    void start() override { setPage(page_); }
    // Entries added since the last layout are placed at the next frame.
    void update() override;

  private:
    int page_ = 0;
    size_t laidOut_ = 0;
};

}  // namespace rummy::ui
