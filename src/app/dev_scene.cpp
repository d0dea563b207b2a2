/*
 * Builds a small test scene and makes it react. buildDevScene lays the nodes out and attaches
 * their components, and DevController then finds them again by name, so a name changed in one
 * place must change in the other. From there events drive it: a tap raises the count, and a drop
 * writes the status and centres the card on the area. Flyer needs none of this and runs its own
 * endless routine.
 */
#include "app/dev_scene.h"

#include <string>

#include "engine/components.h"
#include "engine/engine.h"
#include "services/animation_manager.h"
#include "services/sound_manager.h"
#include "ui/kit.h"

namespace rummy {
namespace {
using namespace eng;

// A plain coloured block that takes taps.
Node* rect(Node* parent, const char* name, Vec3 pos, Vec2 size, Color c) {
    Node* n = ui::node(parent, name, pos, size);
    ui::picture(n, nullptr, c, true);
    return n;
}

using ui::text;

// Flies its object between two points with an ease that starts and ends at rest.
struct Flyer : Behaviour {
    Vec3 a{120, 560, 0}, b{560, 560, 0};
    void start() override { startRoutine(fly()); }
    Routine fly() {
        for (;;) {
            co_await move(a, b, 1.2f);
            co_await seconds(0.3f);
            co_await move(b, a, 1.2f);
            co_await seconds(0.3f);
        }
    }
    Routine move(Vec3 from, Vec3 to, float secs) {
        for (float t = 0; t < 1;) {
            // The last step may carry t past 1; clamping it below makes that frame land exactly on
            // `to` before the loop ends.
            t += Time::deltaTime() / secs;
            // Slow at both ends, fastest in the middle: u = 0.25 gives s = 0.15625, u = 0.5 gives
            // 0.5 and u = 0.75 gives 0.84375.
            const float u = clamp01(t), s = u * u * (3 - 2 * u);
            node().setLocalPosition(from + (to - from) * s);
            node().setLocalEuler({0, 0, -20 * s});
            co_await nextFrame();
        }
    }
};

struct DevController : Behaviour {
    Label* taps = nullptr;
    Label* status = nullptr;
    Node* card = nullptr;
    Vec3 cardHome;
    int count = 0;
    std::vector<Subscription> subs;

    // The lookups are used without a null check, so the named nodes and their components must
    // exist before this runs; buildDevScene adds this behaviour after them for that reason.
    void awake() override {
        Node& root = node();
        taps = root.find("Taps")->get<Label>();
        status = root.find("Drop/Status")->get<Label>();
        card = root.find("Card");
        cardHome = card->localPosition();
        subs.push_back(root.find("Button")->get<Button>()->onClick.subscribe([this] {
            taps->setText("Taps: " + std::to_string(++count));
        }));
        subs.push_back(root.find("Drop")->get<DropZone>()->onDropped.subscribe([this](Node* n) {
            status->setText("Dropped: " + n->name());
            n->setPosition(node().find("Drop")->position());
        }));
        subs.push_back(card->get<Draggable>()->ended.subscribe([this] {
            // A card let go anywhere but the drop area goes home.
            const Vec3 p = card->position(), d = node().find("Drop")->position();
            // An exact comparison is enough, because the drop handler gives the card the area's
            // own position. It relies on onDropped being raised before `ended`; the other way
            // round, a card dropped on the area would be sent home first.
            if (p != d) card->setLocalPosition(cardHome);
        }));
    }
};
}  // namespace

void buildDevScene(Node& root) {
    Node* dev = root.addChild("Dev");
    rect(dev, "Felt", {640, 360, 0}, {1280, 720}, Color::bytes(18, 92, 52))->get<Picture>()->raycastTarget = false;
    text(dev, "Title", {640, 670, 0}, {1200, 60}, "Engine check", 40);

    text(dev, "English", {900, 560, 0}, {660, 50}, "English: Welcome to Rummy!", 30);
    text(dev, "Hindi", {900, 500, 0}, {660, 50}, "हिन्दी: रमी में आपका स्वागत है (Rummy)", 30);
    text(dev, "Gujarati", {900, 440, 0}, {660, 50}, "ગુજરાતી: રમીમાં આપનું સ્વાગત છે (Rummy)", 30);

    Node* flyer = rect(dev, "Flyer", {120, 560, 0}, {90, 126}, Color::white());
    // The moving picture takes no taps, so it cannot block the button or the card if they come to
    // overlap.
    flyer->get<Picture>()->raycastTarget = false;
    rect(flyer, "Pip", {0, 0, 0}, {40, 40}, Color::bytes(200, 30, 40))->get<Picture>()->raycastTarget = false;
    flyer->add<Flyer>();

    Node* button = rect(dev, "Button", {200, 330, 0}, {240, 80}, Color::bytes(240, 180, 40));
    button->add<Button>();
    button->add<AnimationManager>();  // the tap plays its ding
    text(button, "Caption", {0, 0, 0}, {240, 80}, "Tap me", 30, Color::black());
    text(dev, "Taps", {200, 250, 0}, {300, 50}, "Taps: 0", 28);

    Node* drop = rect(dev, "Drop", {1000, 200, 0}, {220, 260}, Color::bytes(255, 255, 255, 60));
    drop->add<DropZone>();
    text(drop, "Status", {0, -160, 0}, {300, 40}, "Drop the card here", 24);

    Node* card = rect(dev, "Card", {560, 200, 0}, {120, 168}, Color::bytes(250, 250, 245));
    card->add<Draggable>();
    text(card, "Face", {0, 0, 0}, {120, 168}, "A♠", 44, Color::black());

    dev->add<DevController>();
    root.addChild("SoundManager")->add<SoundManager>();
}

}  // namespace rummy
