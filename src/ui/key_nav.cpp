#include "ui/key_nav.h"

#include <algorithm>
#include <cmath>

#include "art/ui_shapes.h"

namespace rummy::ui {
namespace {
using eng::Node;
using eng::Vec2;

constexpr float kPad = 8;
// The same blue as the hand's focus frame: one colour means "the keys are here".
const eng::Color kRingColour = eng::Color::bytes(96, 200, 255);

// The node's rectangle on the screen: its centre and its size after every scale above it.
Vec2 worldSize(const Node& n) {
    const eng::Affine& m = n.worldMatrix();
    const Vec2 s = n.size();
    const eng::Vec3 o = m.apply({0, 0, 0});
    const eng::Vec3 x = m.apply({s.x / 2, 0, 0});
    const eng::Vec3 y = m.apply({0, s.y / 2, 0});
    return {2 * std::hypot(x.x - o.x, x.y - o.y), 2 * std::hypot(y.x - o.x, y.y - o.y)};
}

Vec2 centre(const Node& n) {
    const eng::Vec3 p = n.position();
    return {p.x, p.y};
}

// What a tap on `n` would do something with: a part that takes taps and, for a button, is on.
bool takesTaps(const Node& n) {
    for (const auto& b : n.behaviours()) {
        if (!b->isActiveAndEnabled() || !b->tabStop()) continue;
        if (b->kind() == eng::Behaviour::Kind::Button &&
            !static_cast<const eng::Button*>(b.get())->interactable)
            continue;
        return true;
    }
    return false;
}

// The object a tap at `p` is delivered to: the first one up from the hit that wants taps.
Node* tapReceiver(eng::Engine& e, Vec2 p) {
    for (Node* n = eng::Input::raycast(e, p); n; n = n->parent())
        for (const auto& b : n->behaviours())
            if (b->isActiveAndEnabled() && b->wantsClick()) return n;
    return nullptr;
}

// A stop: it takes taps, and a tap at its centre, on the screen, would reach it. A dim over the whole screen
// that closes its panel on a tap is no control to ring.
bool isStop(eng::Engine& e, Node& n) {
    if (!n.activeInHierarchy() || !takesTaps(n) || !eng::Input::interactableInHierarchy(&n))
        return false;
    const Vec2 s = worldSize(n);
    if (s.x < 4 || s.y < 4 || (s.x >= eng::Engine::kWidth * 0.9f && s.y >= eng::Engine::kHeight * 0.9f))
        return false;
    const Vec2 c = centre(n);  // a panel slid off the screen keeps its controls out of reach
    if (c.x < 0 || c.x > eng::Engine::kWidth || c.y < 0 || c.y > eng::Engine::kHeight) return false;
    return tapReceiver(e, c) == &n;
}

void collect(eng::Engine& e, Node& n, std::vector<Node*>& out) {
    if (!n.activeSelf() || n.pendingDestroy()) return;
    if (isStop(e, n)) out.push_back(&n);
    for (const auto& c : n.children()) collect(e, *c, out);
}
}  // namespace

KeyNav* KeyNav::instance = nullptr;

void KeyNav::install(eng::Engine& e) {
    if (!e.persistentRoot().find("KeyRing")) e.persistentRoot().addChild("KeyRing")->add<KeyNav>();
    e.input().keyFilter = [](eng::Engine& en, eng::Input& in) {
        if (instance) instance->filter(en, in);
    };
}

void KeyNav::awake() {
    instance = this;
    ring_ = node().addChild("Ring");
    picture_ = ring_->add<eng::Picture>();
    picture_->raycastTarget = false;  // to look at, never in the way of a tap
    ring_->setActive(false);
}

void KeyNav::onDestroy() {
    if (instance == this) instance = nullptr;
}

std::vector<Node*> KeyNav::stops(eng::Engine& e) {
    std::vector<Node*> all;
    collect(e, e.sceneRoot(), all);
    collect(e, e.persistentRoot(), all);
    // Reading order: rows from the top (centres within a row's height of its first), then left
    // to right.
    std::stable_sort(all.begin(), all.end(),
                     [](Node* a, Node* b) { return a->position().y > b->position().y; });
    std::vector<Node*> out;
    for (size_t i = 0; i < all.size();) {
        size_t j = i + 1;
        while (j < all.size() && all[i]->position().y - all[j]->position().y < 24) ++j;
        std::stable_sort(all.begin() + static_cast<std::ptrdiff_t>(i),
                         all.begin() + static_cast<std::ptrdiff_t>(j),
                         [](Node* a, Node* b) { return a->position().x < b->position().x; });
        out.insert(out.end(), all.begin() + static_cast<std::ptrdiff_t>(i),
                   all.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }
    return out;
}

Node* KeyNav::focused() const {
    Node* n = focus_.get();
    if (!n || n->pendingDestroy()) return nullptr;
    return isStop(eng::Engine::current(), *n) ? n : nullptr;
}

void KeyNav::step(eng::Engine& e, int by) {
    const std::vector<Node*> all = stops(e);
    if (all.empty()) {
        focus_ = nullptr;
        return;
    }
    const auto at = std::find(all.begin(), all.end(), focused());
    const int n = static_cast<int>(all.size());
    int i;
    if (at == all.end()) i = by > 0 ? 0 : n - 1;  // the first Tab rings the first control
    else i = ((static_cast<int>(at - all.begin()) + by) % n + n) % n;
    focus_ = all[static_cast<size_t>(i)];
}

void KeyNav::filter(eng::Engine& e, eng::Input& in) {
    if (in.pointerPressed()) focus_ = nullptr;
    // Escape closes the panel in front by its close control before anyone hears the back key.
    if (in.backPressed()) {
        for (Node* n : stops(e))
            if (n->name() == "Close") {
                const Vec2 p = centre(*n);
                in.pointerDown(p, eng::Input::kKeyPointer);
                in.pointerUp(p, eng::Input::kKeyPointer);
                in.takeBack();
                backUpIsOurs_ = true;
                break;
            }
    }
    if (in.backReleased() && backUpIsOurs_) {
        backUpIsOurs_ = false;
        in.takeBackUp();
    }
    for (size_t i = 0; i < in.keysPressed().size();) {
        const eng::KeyPress k = in.keysPressed()[i];
        if (k.key == eng::Key::Tab && !k.ctrl) {
            step(e, k.shift ? -1 : 1);
            in.takeKey(i);
            continue;
        }
        Node* f = focused();
        if (f && !k.ctrl && (k.key == eng::Key::Enter || k.key == eng::Key::Space)) {
            // A held key presses once; the typed line end stays for a text field.
            if (!k.repeat && !in.textInputWanted) {
                const Vec2 p = centre(*f);
                in.pointerDown(p, eng::Input::kKeyPointer);
                in.pointerUp(p, eng::Input::kKeyPointer);
            }
            in.takeKey(i);
            continue;
        }
        if (f) focus_ = nullptr;  // another key: the keys are for something else now
        ++i;
    }
}

void KeyNav::update() { placeRing(); }

void KeyNav::placeRing() {
    Node* f = focused();
    if (ring_->activeSelf() != (f != nullptr)) ring_->setActive(f != nullptr);
    if (!f) return;
    Node& self = node();
    if (self.parent() && self.siblingIndex() != static_cast<int>(self.parent()->childCount()) - 1)
        self.setAsLastSibling();  // over everything, the loading overlay included
    const Vec2 s = worldSize(*f);
    const Vec2 want{std::round(s.x + 2 * kPad), std::round(s.y + 2 * kPad)};
    if (want.x != ringSize_.x || want.y != ringSize_.y) {
        ringSize_ = want;
        const float radius = std::min(14.f, want.y / 2);
        picture_->sprite = panel(static_cast<int>(want.x), static_cast<int>(want.y),
                                 {eng::Color::clear(), eng::Color::clear(), radius, 4, kRingColour});
    }
    ring_->setSize(want);
    const eng::Vec3 p = f->position();
    ring_->setPosition({p.x, p.y, 0});
}

}  // namespace rummy::ui
