// Toasts: where they sit, how long they stay, and that they stack instead of queueing.
#include "services/toast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"

using namespace eng;
using rummy::Toast;

namespace {
// Returns the toasts in sibling order, oldest first in these tests. The pointers are not owned and
// a step may destroy their nodes, so call this again after stepping.
std::vector<Node*> toasts(Engine& e) {
    std::vector<Node*> out;
    for (auto& c : e.sceneRoot().children())
        if (c->name() == "Message") out.push_back(c.get());
    return out;
}
// The toast's first child is its panel, and the label sits somewhere below that.
std::string textOf(Node* toast) {
    return toast->child(0)->getInChildren<Label>()->text();
}
}  // namespace

TEST(Toast, TwoToastsWithinASecondAreBothShownTheLaterOnTopEachLeavingOnItsOwnTime) {
    Engine e;
    e.sceneRoot().addChild("Board");  // something of the scene already on screen
    e.step(0.25f);
    Toast::ShowToast("first", Toast::POSITION::BOTTOM, Toast::LENGTH::MEDIUM);
    e.step(0.25f);
    e.step(0.25f);
    Toast::ShowToast("second", Toast::POSITION::BOTTOM, Toast::LENGTH::MEDIUM);  // 0.5 s later

    std::vector<Node*> shown = toasts(e);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(textOf(shown[0]), "first");
    EXPECT_EQ(textOf(shown[1]), "second");
    EXPECT_GT(shown[1]->siblingIndex(), shown[0]->siblingIndex());  // drawn later: on top
    // With the board and two toasts there are three children, so the newest toast must have index
    // 2, above everything else in the scene.
    EXPECT_EQ(shown[1]->siblingIndex(), int(e.sceneRoot().childCount()) - 1);
    // The panels share one position: the later toast covers the earlier one and does not push it
    // aside.
    EXPECT_EQ(shown[0]->child(0)->position(), shown[1]->child(0)->position());

    // The first toast has already lived 0.5 s, and five steps of 0.25 s bring it to 1.75 s, one
    // step short of its 2 s. The second is then 1.25 s old, so the next step may remove only the
    // first.
    for (int i = 0; i < 5; ++i) e.step(0.25f);  // 1.75 s after the first
    EXPECT_EQ(toasts(e).size(), 2u);
    e.step(0.25f);  // 2 s after the first
    shown = toasts(e);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(textOf(shown[0]), "second");
    e.step(0.25f);
    e.step(0.25f);  // 2 s after the second
    EXPECT_TRUE(toasts(e).empty());
}

TEST(Toast, PositionsAndLengthsAsTabled) {
    struct Case {
        Toast::POSITION position;
        Toast::LENGTH length;
        Vec3 panel;
        float seconds;
    };
    // The last row casts 7 to a length and expects 3 seconds, the same as LONG.
    const Case cases[] = {
        {Toast::POSITION::BOTTOM, Toast::LENGTH::MEDIUM, {640.5f, 100, 0}, 2},
        {Toast::POSITION::TOP, Toast::LENGTH::LONG, {640.5f, 620, 0}, 3},
        {Toast::POSITION::BOTTOM, Toast::LENGTH::SHORT, {640.5f, 100, 0}, 1},
        {Toast::POSITION::TOP, static_cast<Toast::LENGTH>(7), {640.5f, 620, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "position " << int(c.position) << ", length " << int(c.length));
        // A new engine for each row keeps a toast of the previous row out of the count.
        Engine e;
        e.step(0.25f);
        Toast::ShowToast("Welcome to Rummy!", c.position, c.length);
        ASSERT_EQ(toasts(e).size(), 1u);
        Node* panel = toasts(e)[0]->child(0);
        EXPECT_EQ(panel->position(), c.panel);
        // The whole panel is on screen, centred across it.
        EXPECT_GE(panel->position().y - panel->size().y / 2, 0);
        EXPECT_LE(panel->position().y + panel->size().y / 2, Engine::kHeight);
        EXPECT_NEAR(panel->position().x, Engine::kWidth / 2, 0.5f);
        // Counts the steps until the toast is gone: 2 s takes 8 steps of 0.25 s. The cap of 100
        // steps, or 25 s, makes a toast that never leaves fail the test instead of hanging it.
        int frames = 0;
        while (!toasts(e).empty() && frames < 100) {
            e.step(0.25f);
            ++frames;
        }
        EXPECT_FLOAT_EQ(frames * 0.25f, c.seconds);
    }
}

TEST(Toast, NoTemplateNoToast) {
    Engine e;
    Toast::setTemplate(nullptr);
    Toast::ShowToast("lost", Toast::POSITION::BOTTOM, Toast::LENGTH::MEDIUM);
    // The template is static, so it is restored here; otherwise later tests would show no toasts
    // either.
    Toast::useDefaultTemplate();
    e.step(0.25f);
    EXPECT_TRUE(toasts(e).empty());
    // Counts children of any name, so a half-built toast under another name would be noticed too.
    EXPECT_EQ(e.sceneRoot().childCount(), 0u);
}
