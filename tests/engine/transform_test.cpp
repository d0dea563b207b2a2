/*
 * Checks the state a node tree caches or puts off: world matrices, activity in the hierarchy,
 * behaviour starts and updates, row layout and sibling order. Each test builds its own engine and
 * edits nodes below the scene root, then compares them with a fresh calculation or with values
 * worked out by hand. Matrices, activity and order are read straight after an edit, while starts,
 * updates and layout need an engine.step() first. The two random tests share one generator and
 * seed it before use, so their edits do not depend on which test ran earlier.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/random.h"

using namespace eng;

namespace {

// Multiplies local matrices up to the root without reading any world matrix. The parent stands on
// the left, so a point passes through the node's own transform first and the root's last.
Affine uncached(const Node& n) {
    return n.parent() ? uncached(*n.parent()) * n.localMatrix() : n.localMatrix();
}

// A failed ASSERT here leaves this helper but not the test that called it. The tolerance is
// absolute and leaves room for float rounding that builds up along a deep chain.
void expectNear(const Affine& a, const Affine& b, const char* what, int step) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            ASSERT_NEAR(a.m[i][j], b.m[i][j], 1e-2f) << what << " at step " << step;
}

RandomStream rng;
float r(float lo, float hi) { return rng.range(lo, hi); }

}  // namespace

// World matrices are cached; after any change anywhere above a node its cached matrix must
// equal the product of the local matrices. Random edits on a random tree, reading every node
// after each edit so stale caches would show.
TEST(Transforms, CachedWorldMatricesFollowEveryChangeAbove) {
    Engine engine;
    rng.seed(5);
    // The root sits at index 0. Edits draw their node from index 1 upwards, so the root is never
    // moved, though it may be picked as a parent.
    std::vector<Node*> nodes{&engine.sceneRoot()};
    for (int i = 0; i < 40; ++i) {
        // The upper bound has to be exclusive, since size() itself would index past the end. Each
        // new node may hang below any earlier one, which gives branches of uneven depth.
        Node* parent = nodes[rng.range(0, static_cast<int>(nodes.size()))];
        Node* n = parent->addChild("n");
        n->setLocalPosition({r(-100, 100), r(-100, 100), 0});
        nodes.push_back(n);
    }
    for (int step = 0; step < 600; ++step) {
        Node* n = nodes[rng.range(1, static_cast<int>(nodes.size()))];
        // Draws 0 to 6, so the default branch stands for 6 alone.
        switch (rng.range(0, 7)) {
            case 0: n->setLocalPosition({r(-200, 200), r(-200, 200), r(-5, 5)}); break;
            case 1: n->setLocalEuler({0, 0, r(-180, 180)}); break;
            // The factor stays away from zero; a parent scaled to zero would leave no local
            // position that could reproduce a given world position.
            case 2: n->setLocalScale(r(0.5f, 1.5f)); break;
            case 3: n->setPosition({r(0, 1280), r(0, 720), 0}); break;
            case 4: n->rotate({0, r(-30, 30), r(-30, 30)}); break;
            case 5: {
                // The pick may be the node itself or one of its descendants, and such a move would
                // close a loop. The position is therefore compared only if the node really has
                // this parent afterwards.
                Node* p = nodes[rng.range(0, static_cast<int>(nodes.size()))];
                const Vec3 before = n->position();
                n->setParent(p, true);
                if (n->parent() == p) {
                    const Vec3 after = n->position();
                    ASSERT_NEAR(before.x, after.x, 1e-2f) << "kept position at step " << step;
                    ASSERT_NEAR(before.y, after.y, 1e-2f) << "kept position at step " << step;
                }
                break;
            }
            default: n->setParent(nodes[rng.range(0, static_cast<int>(nodes.size()))]); break;
        }
        // Reading every node fills its cache again, so the next edit meets a tree full of cached
        // matrices and has to invalidate the right ones.
        for (Node* m : nodes) expectNear(m->worldMatrix(), uncached(*m), "world matrix", step);
    }
}

namespace {
struct Quiet : Behaviour {
    int starts = 0;
    void start() override { ++starts; }
};
struct Ticking : Behaviour {
    int updates = 0;
    Node* spawnOn = nullptr;
    Ticking* spawned = nullptr;
    void update() override {
        ++updates;
        // Adds a behaviour while updates are being run. The new one has no spawnOn of its own, so
        // the chain ends after one.
        if (spawnOn && !spawned) spawned = spawnOn->add<Ticking>();
    }
};
struct TickingHeir : Ticking {};  // updates through the class it derives from
}  // namespace

// Behaviours without an update() leave the per-frame list but keep the rest of their life;
// those with one keep ticking, including ones added during an update, and ones waiting to
// start may be destroyed before they ever start.
TEST(Lifecycle, BehavioursWithoutAnUpdateStillStartAndOthersKeepTicking) {
    Engine engine;
    Node* a = engine.sceneRoot().addChild("a");
    Quiet* quiet = a->add<Quiet>();
    Ticking* tick = a->add<Ticking>();
    tick->spawnOn = engine.sceneRoot().addChild("b");
    TickingHeir* heir = a->add<TickingHeir>();

    Node* sleeping = engine.sceneRoot().addChild("sleeping");
    // Switched off before the behaviour is added, so that its start() is still waiting when the
    // frames run.
    sleeping->setActive(false);
    Quiet* late = sleeping->add<Quiet>();
    Node* doomed = engine.sceneRoot().addChild("doomed");
    doomed->setActive(false);
    doomed->add<Quiet>();

    for (int i = 0; i < 3; ++i) engine.step(0.016f);
    EXPECT_EQ(quiet->starts, 1);
    EXPECT_EQ(tick->updates, 3);
    EXPECT_EQ(heir->updates, 3);
    ASSERT_NE(tick->spawned, nullptr);
    // Added in frame 1, it updates in frames 2 and 3.
    EXPECT_EQ(tick->spawned->updates, 2);  // started and ticking from the frame after
    EXPECT_EQ(late->starts, 0);

    // Its behaviour has not started yet, so this removes one that is still waiting; the step below
    // must cope with that.
    destroy(doomed);
    sleeping->setActive(true);
    tick->setEnabled(false);
    engine.step(0.016f);
    EXPECT_EQ(late->starts, 1);
    EXPECT_EQ(tick->updates, 3);
    tick->setEnabled(true);
    engine.step(0.016f);
    EXPECT_EQ(tick->updates, 4);
    // The five are quiet, tick, heir, the spawned one and late; the one on the doomed node is
    // gone.
    EXPECT_EQ(engine.behaviourCount(), 5u);
}

// A layout left alone keeps its work; any change it reads must still lay the row out again.
TEST(Layout, RebuildsAfterEveryChangeToItsRow) {
    Engine engine;
    Node* row = engine.sceneRoot().addChild("row");
    auto* layout = row->add<HorizontalLayout>();
    std::vector<Node*> kids;
    for (int i = 0; i < 3; ++i) {
        kids.push_back(row->addChild("c"));
        kids.back()->setSize({100, 10});
    }
    // Reads the positions in child order and leaves out hidden children and those about to be
    // destroyed, so the expected lists hold just the children that take up room.
    auto xs = [&] {
        std::vector<float> out;
        for (auto& c : row->children())
            if (c->activeSelf() && !c->pendingDestroy()) out.push_back(c->localPosition().x);
        return out;
    };
    engine.step(0.016f);
    // Three widths of 100 centred on 0 span -150 to 150, which puts the centres at -100, 0 and
    // 100.
    EXPECT_EQ(xs(), (std::vector<float>{-100, 0, 100}));

    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<float> expected;
    };
    // The cases run in order on one row, and each starts from what the last one left. With the
    // third child 200 wide the row spans 400 from -200, giving -150, -50 and 100; at scale 0.5 it
    // counts as 100 again. kids[0] is destroyed on the way, so later cases must not touch it.
    const std::vector<Case> cases = {
        {"a child moved by hand", [&] { kids[0]->setLocalPosition({500, 50, 0}); }, {-100, 0, 100}},
        {"a child hidden", [&] { kids[1]->setActive(false); }, {-50, 50}},
        {"a child shown", [&] { kids[1]->setActive(true); }, {-100, 0, 100}},
        {"a child resized", [&] { kids[2]->setSize({200, 10}); }, {-150, -50, 100}},
        {"a child scaled", [&] { kids[2]->setLocalScale(0.5f); }, {-100, 0, 100}},
        {"the spacing", [&] { layout->setSpacing(10); }, {-110, 0, 110}},
        {"a child added", [&] { row->addChild("d")->setSize({100, 10}); }, {-165, -55, 55, 165}},
        {"a child destroyed", [&] { destroy(kids[0]); }, {-110, 0, 110}},
        {"a child moved away", [&] { kids[1]->setParent(&engine.sceneRoot()); }, {-55, 55}},
        // Changes made while the layout cannot run are laid out once it can.
        {"a child resized while the row is hidden",
         [&] {
             row->setActive(false);
             kids[2]->setSize({400, 10});
             // This frame passes with the row hidden, so the new size has to be remembered. Once
             // shown, the widths are 400 * 0.5 = 200 and 100 with a gap of 10: 310 in all from
             // -155, so the centres are -55 and 105.
             engine.step(0.016f);
             row->setActive(true);
         },
         {-55, 105}},
        {"the spacing while the layout is off",
         [&] {
             layout->setEnabled(false);
             layout->setSpacing(0);
             // A frame with the layout off, so the spacing of 0 is applied later: 200 + 100 starts
             // at -150 and gives -50 and 100.
             engine.step(0.016f);
             layout->setEnabled(true);
         },
         {-50, 100}},
        {"a child moved in", [&] { kids[1]->setParent(row); }, {-100, 50, 150}},
    };
    for (const Case& c : cases) {
        c.change();
        engine.step(0.016f);
        EXPECT_EQ(xs(), c.expected) << c.what;
    }
}

TEST(Hierarchy, SiblingIndexMovesOneChildAndKeepsTheOthersInOrder) {
    struct Case {
        int from, to;
        const char* expected;
    };
    // The target is the index the child has after the move: 0 to 3 turns abcd into bcda. Targets
    // out of range are clamped, so 99 means last and -5 means first.
    for (const Case& c : {Case{0, 3, "bcda"}, Case{3, 0, "dabc"}, Case{1, 2, "acbd"},
                          Case{2, 1, "acbd"}, Case{1, 1, "abcd"}, Case{0, 99, "bcda"},
                          Case{3, -5, "dabc"}}) {
        Engine engine;
        Node& root = engine.sceneRoot();
        auto order = [&] {
            std::string s;
            for (auto& c : root.children()) s += c->name();
            return s;
        };
        for (const char* n : {"a", "b", "c", "d"}) root.addChild(n);
        root.child(c.from)->setSiblingIndex(c.to);
        EXPECT_EQ(order(), c.expected) << c.from << " to " << c.to;
        // Asks the child that should now be first for its own index, so siblingIndex() has to
        // agree with the order of children().
        EXPECT_EQ(root.find(std::string(1, c.expected[0]))->siblingIndex(), 0);
    }
}

namespace {
// The balance may only be 0 or 1: a second onEnable() in a row would give 2, and an onDisable()
// without its onEnable() would give -1.
struct Awake : Behaviour {
    int balance = 0;  // onEnable() minus onDisable()
    void onEnable() override { ++balance; }
    void onDisable() override { --balance; }
};
// Walks from the node itself up to the root; one switched-off node on the way makes it inactive.
bool activeFromScratch(const Node& n) {
    for (const Node* p = &n; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}
}  // namespace

// Whether an object is active in the hierarchy is cached; random switches and moves on a random
// tree must leave every cache, and every behaviour's enabled state, as a fresh walk says.
TEST(Hierarchy, CachedActivityFollowsSwitchesAndMoves) {
    Engine engine;
    rng.seed(9);
    std::vector<Node*> nodes{&engine.sceneRoot()};
    // The null entry stands for the root, so parts[k] belongs to nodes[k]; the checks start at 1
    // and never read it.
    std::vector<Awake*> parts{nullptr};
    for (int i = 0; i < 30; ++i) {
        Node* n = nodes[rng.range(0, static_cast<int>(nodes.size()))]->addChild("n");
        nodes.push_back(n);
        parts.push_back(n->add<Awake>());
    }
    for (int step = 0; step < 800; ++step) {
        Node* n = nodes[rng.range(1, static_cast<int>(nodes.size()))];
        // About one step in three is a move, the others flip a switch. Flipping a node below an
        // inactive parent changes its own flag while its activity stays false.
        if (rng.range(0, 3) == 0)
            n->setParent(nodes[rng.range(0, static_cast<int>(nodes.size()))]);
        else
            n->setActive(!n->activeSelf());
        for (size_t k = 1; k < nodes.size(); ++k) {
            const bool expected = activeFromScratch(*nodes[k]);
            ASSERT_EQ(nodes[k]->activeInHierarchy(), expected) << "node " << k << ", step " << step;
            ASSERT_EQ(parts[k]->balance, expected ? 1 : 0) << "node " << k << ", step " << step;
        }
    }
}
