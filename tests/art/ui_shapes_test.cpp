#include "art/ui_shapes.h"

#include <gtest/gtest.h>

namespace rummy::ui {
namespace {

// Pictures drawn in code are owed until something shows them; then they are the shape asked for
// at twice its logical size, and asking again gives the same picture.
TEST(UiShapes, PicturesAreOwedUntilShownThenDrawnAtTwiceTheirSize) {
    const PanelStyle style{{0.2f, 0.4f, 0.6f, 1}, {0.1f, 0.2f, 0.3f, 1}, 10, 2, {1, 1, 1, 1}};
    const eng::SpritePtr p = panel(37, 23, style);
    const eng::SpritePtr d = disc(19, {1, 0, 0, 1});
    const eng::SpritePtr a = avatar(3);
    for (const auto& s : {p, d, a}) EXPECT_TRUE(s->pixelsOwed()) << s->name;
    EXPECT_EQ(p->width, 74);
    EXPECT_EQ(p->height, 46);
    EXPECT_EQ(a->name, "avatar3");

    const std::vector<uint8_t>& px = p->pixels();
    ASSERT_EQ(px.size(), size_t(74) * 46 * 4);
    EXPECT_EQ(px[3], 0);                                  // a rounded corner is clear
    EXPECT_EQ(px[(size_t(23) * 74 + 37) * 4 + 3], 255);   // the middle is solid
    EXPECT_EQ(px[(size_t(23) * 74 + 0) * 4 + 0], 255);    // the white border at the edge
    EXPECT_FALSE(p->pixelsOwed());
    EXPECT_EQ(panel(37, 23, style), p);
    EXPECT_EQ(d->pixels()[(size_t(19) * 38 + 19) * 4], 255);
}

}  // namespace
}  // namespace rummy::ui
