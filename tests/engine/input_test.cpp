#include <gtest/gtest.h>

#include "../support/frame_time.h"
#include "engine/components.h"
#include "engine/engine.h"

using namespace eng;

namespace {
using testsupport::kDt;

// Builds a button that counts its clicks through the given pointer, so the counter must live as
// long as the button can be clicked. The Picture is what the pointer hits; without it as a target,
// a tap goes to whatever lies below.
Node* makeButton(Node& parent, const char* name, Vec3 pos, int* clicks) {
    Node* n = parent.addChild(name);
    n->setLocalPosition(pos);
    n->setSize({100, 50});
    n->add<Picture>();
    auto* b = n->add<Button>();
    // Keeps the subscriptions after this function returns, so the handlers stay connected.
    static std::vector<Subscription> subs;
    subs.push_back(b->onClick.subscribe([clicks] { ++*clicks; }));
    return n;
}

// Press and release arrive within the same frame, and one step must be enough to turn them into a
// click.
void tap(Engine& e, Vec2 p) {
    e.input().pointerDown(p);
    e.input().pointerUp(p);
    e.step(kDt);
}
}  // namespace

TEST(Input, TapsReachTheTopmostButtonAndHonourFadingGroups) {
    Engine e;
    int under = 0, over = 0;
    makeButton(e.sceneRoot(), "Under", {200, 200, 0}, &under);
    // Added later, so it lies on top. It spans x 170 to 270 and the other 150 to 250, so the taps
    // at 210 fall on both.
    Node* overNode = makeButton(e.sceneRoot(), "Over", {220, 200, 0}, &over);
    tap(e, {210, 200});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    // A group that lets input through hides its buttons from the pointer.
    auto* g = overNode->add<CanvasGroup>();
    g->blocksRaycasts = false;
    tap(e, {210, 200});
    EXPECT_EQ(under, 1);

    // A group that blocks input but is not interactable swallows the tap.
    g->blocksRaycasts = true;
    g->interactable = false;
    tap(e, {210, 200});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);

    // A picture that is not a raycast target lets the tap fall through.
    g->interactable = true;
    overNode->get<Picture>()->raycastTarget = false;
    tap(e, {210, 200});
    EXPECT_EQ(under, 2);

    // Pressing on one button and releasing elsewhere is no tap.
    e.input().pointerDown({210, 200});
    // The top button's picture is still no target, so the press lands on the lower one. Its count
    // must stay at 2.
    e.input().pointerUp({600, 600});
    e.step(kDt);
    EXPECT_EQ(under, 2);
}

TEST(Input, AFingerTakesTheNearestButtonWithinItsReach) {
    Engine e;
    int left = 0, right = 0;
    // 100x50 each: the left one spans x 150..250, the right one 300..400; y 175..225.
    makeButton(e.sceneRoot(), "Left", {200, 200, 0}, &left);
    makeButton(e.sceneRoot(), "Right", {350, 200, 0}, &right);
    auto finger = [&](Vec2 down, Vec2 up) {
        e.input().pointerDown(down, 0, true);
        e.input().pointerUp(up);
        e.step(kDt);
    };
    const int reach = static_cast<int>(e.input().fingerReach);
    ASSERT_GE(reach, 12);

    // Just under the left button: a finger takes it, a mouse does not.
    finger({200, 175 - reach / 2.f}, {200, 175 - reach / 2.f});
    EXPECT_EQ(left, 1);
    tap(e, {200, 175 - reach / 2.f});
    EXPECT_EQ(left, 1);
    // Beyond the reach: nothing.
    finger({200, 175 - reach - 4.f}, {200, 175 - reach - 4.f});
    EXPECT_EQ(left, 1);
    // Between the two, nearer the right one: the nearer wins.
    finger({290, 200}, {290, 200});
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 1);
    // Landing on a button takes that one, however near the other is.
    finger({255 - 10, 200}, {245, 200});
    EXPECT_EQ(left, 2);
    // Reaching for one and lifting far away is no tap.
    finger({200, 175 - reach / 2.f}, {700, 600});
    EXPECT_EQ(left, 2);

    // A panel's shade over the whole screen: a finger reaches the panel's own button, never
    // one under the shade.
    Node* shade = e.sceneRoot().addChild("Shade");
    shade->setLocalPosition({640, 360, 0});
    shade->setSize({1280, 720});
    shade->add<Picture>();
    int ok = 0;
    makeButton(*shade, "OK", {0, 200, 0}, &ok);  // x 590..690, y 535..585
    finger({200, 175 - reach / 2.f}, {200, 175 - reach / 2.f});
    EXPECT_EQ(left, 2);
    finger({640, 585 + reach / 2.f}, {640, 585 + reach / 2.f});
    EXPECT_EQ(ok, 1);
}

TEST(Input, DragEndsWithADropOnTheAreaUnderThePointer) {
    Engine e;
    Node* zoneNode = e.sceneRoot().addChild("Zone");
    zoneNode->setLocalPosition({900, 300, 0});
    zoneNode->setSize({200, 200});
    zoneNode->add<Picture>();
    auto* zone = zoneNode->add<DropZone>();
    Node* dropped = nullptr;
    auto sub = zone->onDropped.subscribe([&](Node* n) { dropped = n; });

    Node* card = e.sceneRoot().addChild("Card");
    card->setLocalPosition({100, 100, 0});
    card->setSize({80, 120});
    card->add<Picture>();
    auto* drag = card->add<Draggable>();
    int began = 0, ended = 0;
    auto s1 = drag->began.subscribe([&] { ++began; });
    auto s2 = drag->ended.subscribe([&] { ++ended; });

    e.input().pointerDown({100, 100});
    e.input().pointerMove({103, 101});  // under the threshold: still a press
    e.step(kDt);
    EXPECT_EQ(began, 0);
    e.input().pointerMove({500, 200});
    e.step(kDt);
    EXPECT_EQ(began, 1);
    // The card was grabbed at its own centre, so its position equals the pointer's.
    EXPECT_FLOAT_EQ(card->position().x, 500);
    e.input().pointerMove({900, 300});
    e.input().pointerUp({900, 300});
    e.step(kDt);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(dropped, card);  // the dragged card itself is not what it is dropped on
}

// The flag holds through the step that takes in the key and is cleared by the next one.
TEST(Input, BackKeyIsSeenForOneFrame) {
    Engine e;
    e.input().backKey();
    e.step(kDt);
    EXPECT_TRUE(e.input().backPressed());
    e.step(kDt);
    EXPECT_FALSE(e.input().backPressed());
}

TEST(Input, AWindowCloseGoesToTheAppsAnswerOrQuits) {
    Engine e;
    e.input().closeRequest();
    e.step(kDt);
    EXPECT_TRUE(e.quitRequested());  // nobody answers: the app quits

    Engine asked;
    int requests = 0;
    // With a handler set, the engine leaves the decision to it and does not quit by itself.
    asked.onCloseRequest = [&] { ++requests; };
    asked.input().closeRequest();
    asked.step(kDt);
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(asked.quitRequested());
}

TEST(Layout, HorizontalRowCentresActiveChildrenWithSpacing) {
    Engine e;
    Node* row = e.sceneRoot().addChild("Row");
    auto* layout = row->add<HorizontalLayout>();
    layout->setSpacing(10);
    for (int i = 0; i < 3; ++i) row->addChild("c" + std::to_string(i))->setSize({100, 50});
    row->child(1)->setActive(false);
    layout->rebuild();
    // The inactive middle child takes no room and no gap. Two widths of 100 and one gap of 10 make
    // 210, so the row starts at -105 and the centres lie at -55 and 55.
    EXPECT_FLOAT_EQ(row->child(0)->localPosition().x, -55);
    EXPECT_FLOAT_EQ(row->child(2)->localPosition().x, 55);
}

TEST(Transform, WorldPositionRoundTripsThroughRotatedAndScaledParents) {
    Engine e;
    Node* p = e.sceneRoot().addChild("P");
    p->setLocalPosition({100, 50, 0});
    p->setLocalEuler({0, 0, 90});
    p->setLocalScale(2);
    Node* c = p->addChild("C");
    c->setLocalPosition({10, 0, 0});
    // The parent's scale turns (10, 0) into (20, 0), its quarter turn into (0, 20), and its
    // position moves that to (100, 70).
    EXPECT_NEAR(c->position().x, 100, 1e-3);
    EXPECT_NEAR(c->position().y, 70, 1e-3);
    c->setPosition({300, 300, 0});
    EXPECT_NEAR(c->position().x, 300, 1e-3);
    EXPECT_NEAR(c->position().y, 300, 1e-3);
    // With true the node keeps its place in the world, so its local position is worked out anew
    // for the new parent.
    c->setParent(&e.sceneRoot(), true);
    EXPECT_NEAR(c->position().x, 300, 1e-3);
}
