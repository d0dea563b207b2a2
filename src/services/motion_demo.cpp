/*
 * Builds a fixed scene in code and then keeps one endless routine running in it. buildMotionDemo
 * creates the nodes, and once the Demo part starts, run sends the card back and forth between its
 * two end points. Each leg is handed to fly, which awaits the MoveObject reached through its
 * static instance, so the scene has to contain one.
 */
#include "services/motion_demo.h"

#include "engine/components.h"
#include "engine/engine.h"
#include "motion/move_object.h"
#include "services/toast.h"

namespace rummy {
namespace {
using eng::Node;
using eng::Routine;
using eng::Vec3;
using Type = MoveObject::MoveType;

constexpr const char* kToast = "Moving a card with TranslateTo2";

struct MotionDemo : eng::Behaviour {
    eng::NodeRef card;
    Vec3 a{260, 400, 0}, b{1020, 400, 0};

    explicit MotionDemo(Node* c) : card(c) {}
    void start() override { startRoutine(run()); }

    Routine run() {
        for (;;) {
            Toast::ShowToast(kToast, Toast::POSITION::BOTTOM, Toast::LENGTH::LONG);
            // The card is built at (260, 400), the same place as a, so the first leg goes to b.
            co_await fly(b);
            Toast::ShowToast(kToast, Toast::POSITION::BOTTOM, Toast::LENGTH::LONG);
            co_await fly(a);
        }
    }
    Routine fly(Vec3 to) {
        MoveObject* mo = MoveObject::instance;
        if (!mo) co_return;
        // The awaits run strictly in turn: the card grows only after the flight has ended and is
        // back at scale 1 before the pause, so the next leg starts at normal size.
        co_await mo->TranslateTo2(card, to, 0.8f, Type::Time);
        co_await mo->ScaleAnimation(card, Vec3::one() * 1.3f, 0.2f, 0);
        co_await mo->ScaleAnimation(card, Vec3::one(), 0.2f, 0);
        co_await eng::seconds(0.4f);
    }
};

Node* rect(Node* parent, const char* name, Vec3 pos, eng::Vec2 size, eng::Color c) {
    Node* n = parent->addChild(name);
    n->setLocalPosition(pos);
    n->setSize(size);
    auto* p = n->add<eng::Picture>();
    p->color = c;
    p->raycastTarget = false;
    return n;
}
}  // namespace

void buildMotionDemo(Node& root) {
    rect(&root, "Felt", {640, 360, 0}, {1280, 720}, eng::Color::bytes(18, 92, 52));
    Node* title = root.addChild("Title");
    title->setLocalPosition({640, 660, 0});
    title->setSize({1200, 60});
    auto* l = title->add<eng::Label>();
    l->setText("Motion check");
    l->setFontSize(40);

    root.addChild("MoveObject")->add<MoveObject>();

    Node* card = rect(&root, "Card", {260, 400, 0}, {100, 140}, eng::Color::bytes(250, 250, 245));
    // Both layers share the card's centre, so the sizes make the frame: 100, 92 and 84 wide leave
    // a red band 4 units thick, set 4 units in from the edge.
    rect(card, "Border", {0, 0, 0}, {92, 132}, eng::Color::bytes(200, 30, 40));
    rect(card, "Inner", {0, 0, 0}, {84, 124}, eng::Color::bytes(250, 250, 245));
    Node* face = card->addChild("Face");
    face->setSize({100, 140});
    auto* f = face->add<eng::Label>();
    f->setText("A♥");
    f->setFontSize(40);
    f->color = eng::Color::bytes(200, 30, 40);

    root.addChild("Demo")->add<MotionDemo>(card);
}

}  // namespace rummy
