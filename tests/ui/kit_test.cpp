// The UI kit's controls: how buttons look pressed and disabled, what a caption does with an
// Indian text, and what a popup keeps from the screen below.
#include "ui/kit.h"

#include <gtest/gtest.h>

#include "../services/prefs_fixture.h"
#include "art/table_sprites.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "services/localization_manager.h"
#include "ui/button_look.h"
#include "ui/localized_text.h"

using namespace rummy;
using eng::Node;
using eng::Vec3;

namespace {
// An engine with only a localization manager in its scene, added before a test builds controls
// with keyed captions. Member order matters: prefs come before the engine and outlive it, and root
// is taken from an engine already built.
struct KitFixture {
    rummy::testing::FreshPrefs prefs;
    eng::Engine e;
    Node* root = &e.sceneRoot();
    KitFixture() { root->addChild("Localization")->add<LocalizationManager>(); }
    void frame() { e.step(1.f / 60); }
    // Leaves the pointer down after one frame, so a test can look at the pressed state; a tap is
    // complete only after release at the same point.
    void press(eng::Vec2 at) {
        e.input().pointerDown(at);
        frame();
    }
    void release(eng::Vec2 at) {
        e.input().pointerUp(at);
        frame();
    }
};

eng::Picture* pictureOf(eng::Button* b) {
    return b->node().get<eng::Picture>();
}
}  // namespace

TEST(UiKit, APressedButtonShrinksAndDarkensAndComesBackAsItWasScaled) {
    KitFixture f;
    eng::Button* b = ui::button(f.root, "Play", {400, 300, 0}, UiPiece::ButtonGreen, "table.group");
    // Scaled after it was made, as the popups' close buttons are.
    b->node().setLocalScale(0.7f);
    f.frame();
    f.press({400, 300});
    // The press multiplies the button's own scale: 0.7 * 0.94 = 0.658. Release must return to 0.7,
    // not to 1.
    EXPECT_FLOAT_EQ(b->node().localScale().x, 0.7f * 0.94f);
    EXPECT_LT(pictureOf(b)->color.r, 1.f);
    f.release({400, 300});
    EXPECT_FLOAT_EQ(b->node().localScale().x, 0.7f);
    EXPECT_EQ(pictureOf(b)->color, eng::Color::white());
}

TEST(UiKit, AButtonThatCannotBePressedShowsGreyAndTakesNoPressLook) {
    KitFixture f;
    eng::Button* b = ui::button(f.root, "Play", {400, 300, 0}, UiPiece::ButtonGreen, "table.group");
    // Kept from before the button is disabled, to prove that enabling it brings back the same
    // sprite.
    const eng::SpritePtr normal = pictureOf(b)->sprite;
    b->interactable = false;
    f.frame();
    EXPECT_EQ(pictureOf(b)->sprite, uiSprite(UiPiece::ButtonGrey));
    f.press({400, 300});
    // A full scale with the pointer down shows that a disabled button ignores the press.
    EXPECT_FLOAT_EQ(b->node().localScale().x, 1.f);
    f.release({400, 300});
    b->interactable = true;
    f.frame();
    EXPECT_EQ(pictureOf(b)->sprite, normal);
}

// A board's row slot shows another row on the next page: its disabled picture changes (gold for
// claimed, grey for locked) while the button stays disabled, and the new picture shows.
TEST(UiKit, ADisabledPictureChangedWhileDisabledShowsAtOnce) {
    KitFixture f;
    eng::Button* b = ui::button(f.root, "Claim", {400, 300, 0}, UiPiece::ButtonGreen, "goals.claim");
    auto* look = b->node().get<ui::ButtonLook>();
    b->interactable = false;
    look->disabled = uiSprite(UiPiece::ButtonGold);
    f.frame();
    EXPECT_EQ(pictureOf(b)->sprite, uiSprite(UiPiece::ButtonGold));
    // Nothing but the picture changes here, so a look that refreshed only when interactable flips
    // would still show gold.
    look->disabled = uiSprite(UiPiece::ButtonGrey);
    f.frame();
    EXPECT_EQ(pictureOf(b)->sprite, uiSprite(UiPiece::ButtonGrey));
}

TEST(UiKit, AnIconWhoseOwnerChangesItsPictureKeepsItThroughAPress) {
    KitFixture f;
    eng::Button* b = ui::iconButton(f.root, "Sound", {100, 100, 0}, UiPiece::IconSoundOn,
                                    uiLogicalSize(UiPiece::IconSoundOn));
    f.frame();
    // The sound switch shows its state in the icon.
    pictureOf(b)->sprite = uiSprite(UiPiece::IconSoundOff);
    // A look that put back the sprite it was made with would turn the icon to IconSoundOn again
    // after this tap.
    f.press({100, 100});
    f.release({100, 100});
    EXPECT_EQ(pictureOf(b)->sprite, uiSprite(UiPiece::IconSoundOff));
    // Greyed, not swapped, while it cannot be pressed.
    b->interactable = false;
    f.frame();
    EXPECT_EQ(pictureOf(b)->sprite, uiSprite(UiPiece::IconSoundOff));
    // An icon button fades through its alpha and keeps its sprite, unlike the captioned button,
    // which swaps to ButtonGrey.
    EXPECT_LT(pictureOf(b)->color.a, 1.f);
}

TEST(UiKit, ACaptionGrowsForIndianTextOnlyOnATallEnoughButton) {
    KitFixture f;
    struct Case {
        float height;
        bool grows;
    };
    // 54 is the lowest height tested that still grows and 46 the one that does not; the heights
    // between are not pinned down. A growing caption carries LocalizedText, a fixed one
    // LocalizedTextEdited, and never both.
    for (const Case c : {Case{55, true}, Case{54, true}, Case{46, false}}) {
        eng::Button* b = ui::button(f.root, "B", {400, 300, 0}, UiPiece::ButtonBlue, "table.group",
                                    20, {160, c.height});
        // Every pass adds another button named "B" at the same spot, so the caption is looked up
        // under this button's own node.
        Node* caption = b->node().find("Text");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->get<eng::Label>()->text(), LocalizationManager::Text("table.group"));
        EXPECT_EQ(caption->get<LocalizedText>() != nullptr, c.grows) << c.height;
        EXPECT_EQ(caption->get<LocalizedTextEdited>() != nullptr, !c.grows) << c.height;
    }
}

TEST(UiKit, APopupsDimTakesEveryTapMeantForTheScreenBelow) {
    KitFixture f;
    int below = 0;
    eng::Button* under =
        ui::button(f.root, "Under", {640, 100, 0}, UiPiece::ButtonGreen, "popup.ok");
    auto sub = under->onClick.subscribe([&] { ++below; });
    // Made after the button and under the same root; its dim has to cover the tap point at {640,
    // 100}, which is the centre of "Under".
    const ui::Popup p = ui::popup(f.root, "Notice", "popup.no_coins_title", UiPiece::WarningSign,
                                  {640, 380, 0}, 150);
    ui::popupMessage(p.panel, "message", 21);
    ASSERT_NE(p.panel->find("Title"), nullptr);
    ASSERT_NE(p.panel->find("Message"), nullptr);
    f.frame();
    f.press({640, 100});
    f.release({640, 100});
    EXPECT_EQ(below, 0);
    // The same tap is repeated with the popup hidden. Its one click proves that the earlier zero
    // came from the dim and not from a tap that missed the button.
    p.root->setActive(false);
    f.frame();
    f.press({640, 100});
    f.release({640, 100});
    EXPECT_EQ(below, 1);
}
