/*
 * Turns queued input into per-frame state and into calls on the behaviours of screen objects.
 * process() drains the queue in order: typed text, keys, dropped files and back presses are kept
 * for the frame to read, while pointer events go through onDown, onMove and onUp. Those find a
 * node by a raycast through the node tree, then climb its parents to the behaviour that wants a
 * tap, a drag or a drop. Between events each pointer slot keeps raw node pointers, so forget() has
 * to be told of a node before it is freed.
 */
#include "engine/input.h"

#include <cmath>

#include "engine/components.h"
#include "engine/engine.h"

namespace eng {
namespace {

// Only an enabled Picture or Label can make a node a target; a node with nothing but scripts is
// never hit itself, though its children may be.
bool isRaycastTarget(const Node& n) {
    for (auto& up : n.behaviours()) {
        const Behaviour* b = up.get();
        if (!b->enabled()) continue;
        if (b->kind() == Behaviour::Kind::Picture && static_cast<const Picture*>(b)->raycastTarget) return true;
        if (b->kind() == Behaviour::Kind::Label && static_cast<const Label*>(b)->raycastTarget) return true;
    }
    return false;
}

bool groupBlocksRaycasts(const Node& n) {
    // A fading group that lets input through hides everything below it from the pointer.
    for (auto& up : n.behaviours())
        if (up->kind() == Behaviour::Kind::CanvasGroup && up->enabled() &&
            !static_cast<const CanvasGroup*>(up.get())->blocksRaycasts)
            return false;
    return true;
}

// Returning null for an inactive, dying or ignored node skips its whole subtree. The node's own
// rectangle is tested last and does not clip its children, so a child sticking out of its parent
// can still be hit.
Node* hitTest(Node& n, Vec2 p, const Node* ignore) {
    if (!n.activeSelf() || n.pendingDestroy() || &n == ignore) return nullptr;
    if (!groupBlocksRaycasts(n)) return nullptr;
    // Later siblings are drawn on top, so they are asked first.
    for (size_t i = n.childCount(); i-- > 0;)
        if (Node* hit = hitTest(*n.child(i), p, ignore)) return hit;
    if (isRaycastTarget(n) && n.containsWorldPoint(p)) return &n;
    return nullptr;
}

// Nearest match wins, starting with `n` itself: a press on a label inside a button climbs to the
// button. A null `n` gives null, so a raycast result can be passed straight in.
template <class Pred>
Behaviour* handlerFor(Node* n, Pred pred) {
    for (; n; n = n->parent())
        for (auto& b : n->behaviours())
            if (b->isActiveAndEnabled() && pred(*b)) return b.get();
    return nullptr;
}

}  // namespace

// Case is ignored, and `out` is written only on success, so a caller's value survives an unknown
// name.
bool parseKeyName(const std::string& name, KeyPress& out) {
    std::string n;
    for (char c : name) n += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    KeyPress k;
    // Strips one modifier per pass, so they may come in either order: "shift+ctrl+z" loses
    // "shift+", then "ctrl+", and the third pass finds none and ends with "z".
    for (bool more = true; more;) {
        more = false;
        if (n.rfind("ctrl+", 0) == 0) {
            k.ctrl = more = true;
            n.erase(0, 5);
        } else if (n.rfind("shift+", 0) == 0) {
            k.shift = more = true;
            n.erase(0, 6);
        }
    }
    static const struct {
        const char* name;
        Key key;
    } named[] = {{"left", Key::Left},   {"right", Key::Right}, {"up", Key::Up},  {"down", Key::Down},
                 {"space", Key::Space}, {"enter", Key::Enter}, {"tab", Key::Tab}};
    for (const auto& e : named)
        if (n == e.name) {
            k.key = e.key;
            out = k;
            return true;
        }
    // Also rejects a name that was only modifiers: "ctrl+" is empty by now.
    if (n.size() != 1 || n[0] < 'a' || n[0] > 'z') return false;
    k.key = Key::Letter;
    k.letter = n[0];
    out = k;
    return true;
}

// The persistent tree is asked first, so its objects take the pointer ahead of anything in the
// scene.
Node* Input::raycast(Engine& e, Vec2 p, const Node* ignore) {
    if (Node* n = hitTest(e.persistentRoot(), p, ignore)) return n;
    return hitTest(e.sceneRoot(), p, ignore);
}

bool Input::interactableInHierarchy(const Node* n) {
    for (; n; n = n->parent())
        for (auto& b : n->behaviours())
            if (b->kind() == Behaviour::Kind::CanvasGroup && b->enabled() &&
                !static_cast<const CanvasGroup*>(b.get())->interactable)
                return false;
    return true;
}

bool Input::dragging() const {
    for (auto& p : pointers_)
        if (p.dragging) return true;
    return false;
}

// Gestures under way are dropped without any callback: no handler gets an onPointerUp or onEndDrag
// for them.
void Input::clear() {
    queue_.clear();
    for (auto& p : pointers_) p = Pointer{};
    backThisFrame_ = false;
    backUpThisFrame_ = false;
    typed_.clear();
    keys_.clear();
    dropped_.clear();
}

bool Input::holdsNodes() const {
    for (const auto& p : pointers_)
        if (p.press || p.pressHit || p.drag) return true;
    return false;
}

// Handlers may run code that leads here in the middle of a dispatch, which is why the loops in
// onMove and onUp test ptr.drag or ptr.press again at every step.
void Input::forget(const Node* n) {
    for (auto& p : pointers_) {
        if (p.press == n) p.press = nullptr;
        if (p.pressHit == n) p.pressHit = nullptr;
        if (p.drag == n) {
            p.drag = nullptr;
            p.dragging = false;
        }
    }
}

void Input::process(Engine& e) {
    backThisFrame_ = false;
    backUpThisFrame_ = false;
    pointerPressed_ = false;
    typed_.clear();
    keys_.clear();
    dropped_.clear();
    // Events queued by a handler during the loop land in the emptied queue_ and wait for the next
    // frame, so the vector being walked never grows.
    work_.swap(queue_);
    for (Queued& q : work_) {
        switch (q.kind) {
            case Kind::Text: typed_ += q.text; continue;
            case Kind::Backspace: typed_ += '\b'; continue;
            case Kind::Enter: typed_ += '\n'; continue;
            case Kind::Drop: dropped_.push_back(std::move(q.text)); continue;
            case Kind::Key: keys_.push_back(q.key); continue;
            default: break;
        }
        if (q.kind == Kind::Back) {
            backThisFrame_ = true;
            continue;
        }
        if (q.kind == Kind::BackUp) {
            backUpThisFrame_ = true;
            continue;
        }
        if (q.kind == Kind::Background || q.kind == Kind::Foreground) {
            e.setInBackground(q.kind == Kind::Background);
            continue;
        }
        if (q.kind == Kind::Close) {
            e.requestClose();
            continue;
        }
        // The id indexes pointers_, so anything outside 0 to 4 is dropped here.
        if (q.id < 0 || q.id >= kPointers) continue;
        Pointer& ptr = pointers_[q.id];
        if (q.kind == Kind::Down && q.id != kKeyPointer) pointerPressed_ = true;
        switch (q.kind) {
            case Kind::Down: onDown(e, ptr, q.id, q.p, q.finger); break;
            case Kind::Move: onMove(e, ptr, q.id, q.p); break;
            case Kind::Up: onUp(e, ptr, q.id, q.p); break;
            default: break;
        }
    }
    work_.clear();
    if (keyFilter) keyFilter(e, *this);
}

// A draggable under the finger is enough to keep `p`, but the search around it accepts only
// something that takes taps. With a reach of 24 the rings lie at 8, 16 and 24, each with 12 points
// 30 degrees apart, so a miss costs 36 more raycasts.
Vec2 Input::reach(Engine& e, Vec2 p) const {
    auto taps = [](const Behaviour& b) { return b.wantsClick(); };
    auto takes = [](const Behaviour& b) { return b.wantsClick() || b.wantsDrag(); };
    if (fingerReach <= 0 || handlerFor(raycast(e, p), takes)) return p;
    // Rings of points out to the reach, nearest first; each ring all the way round.
    constexpr int kRings = 3, kAround = 12;
    for (int ring = 1; ring <= kRings; ++ring) {
        const float r = fingerReach * static_cast<float>(ring) / kRings;
        for (int k = 0; k < kAround; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / kAround;
            const Vec2 q{p.x + r * std::cos(a), p.y + r * std::sin(a)};
            if (handlerFor(raycast(e, q), taps)) return q;
        }
    }
    return p;
}

void Input::onDown(Engine& e, Pointer& ptr, int id, Vec2 p, bool finger) {
    if (ptr.down) onUp(e, ptr, id, ptr.lastPos);  // a lost release: finish the old gesture
    ptr = Pointer{};
    ptr.down = true;
    ptr.pressPos = ptr.lastPos = p;
    const Vec2 at = finger ? reach(e, p) : p;
    // Kept for the release. A finger landing at (100, 50) that reached a button at (108, 50) gets
    // an aim of (8, 0); lifted at (101, 50), it is tested at (109, 50).
    ptr.aim = at - p;
    Node* hit = raycast(e, at);
    ptr.pressHit = hit;
    // The tap and the drag receiver are looked up separately and may be different nodes, such as a
    // button inside a draggable panel.
    if (Behaviour* c = handlerFor(hit, [](const Behaviour& b) { return b.wantsClick(); })) ptr.press = &c->node();
    if (Behaviour* d = handlerFor(hit, [](const Behaviour& b) { return b.wantsDrag(); })) ptr.drag = &d->node();
    PointerEvent ev{id, p, p, {}, ptr.press, nullptr, hit};
    for (Node* n = hit; n; n = n->parent()) {
        bool handled = false;
        // Walked by index, with the size read again each time, because a handler may add
        // behaviours and move the vector's storage.
        for (size_t i = 0; i < n->behaviours().size(); ++i) {
            Behaviour* b = n->behaviours()[i].get();
            if (b->isActiveAndEnabled() && (b->wantsClick() || b->wantsDrag())) {
                b->onPointerDown(ev);
                handled = true;
            }
        }
        if (handled) break;
    }
}

void Input::onMove(Engine& e, Pointer& ptr, int id, Vec2 p) {
    const Vec2 delta = p - ptr.lastPos;
    ptr.lastPos = p;
    if (!ptr.down || !ptr.drag) return;
    // The dragged node is left out of the raycast; otherwise it would usually hit itself instead
    // of what lies beneath.
    PointerEvent ev{id, p, ptr.pressPos, delta, ptr.press, ptr.drag, raycast(e, p, ptr.drag)};
    if (!ptr.dragging) {
        const Vec2 d = p - ptr.pressPos;
        // Squares are compared, which saves a root. At a threshold of 8, a travel of (5, 6) gives
        // 61 against 64 and stays a press; (6, 6) gives 72 and starts the drag.
        if (d.x * d.x + d.y * d.y < dragThreshold * dragThreshold) return;
        ptr.dragging = true;
        ptr.press = nullptr;  // a drag is not a tap
        for (size_t i = 0; ptr.drag && i < ptr.drag->behaviours().size(); ++i) {
            Behaviour* b = ptr.drag->behaviours()[i].get();
            if (b->isActiveAndEnabled() && b->wantsDrag()) b->onBeginDrag(ev);
        }
    }
    // The move that starts a drag also arrives here as its first onDrag, with the same event.
    for (size_t i = 0; ptr.drag && i < ptr.drag->behaviours().size(); ++i) {
        Behaviour* b = ptr.drag->behaviours()[i].get();
        if (b->isActiveAndEnabled() && b->wantsDrag()) b->onDrag(ev);
    }
}

void Input::onUp(Engine& e, Pointer& ptr, int id, Vec2 p) {
    if (!ptr.down) return;
    // A release somewhere new counts as a move first, so a jump past the threshold ends as a drag,
    // not a tap.
    if (p.x != ptr.lastPos.x || p.y != ptr.lastPos.y) onMove(e, ptr, id, p);
    ptr.down = false;
    if (ptr.dragging && ptr.drag) {
        Node* dragged = ptr.drag;
        Node* under = raycast(e, p, dragged);
        PointerEvent ev{id, p, ptr.pressPos, {}, nullptr, dragged, under};
        // The drop area hears of the drop before the dragged object hears that it ended.
        if (Behaviour* z = handlerFor(under, [](const Behaviour& b) { return b.wantsDrop(); }))
            z->onDrop(ev);
        for (size_t i = 0; ptr.drag && i < ptr.drag->behaviours().size(); ++i) {
            Behaviour* b = ptr.drag->behaviours()[i].get();
            if (b->isActiveAndEnabled() && b->wantsDrag()) b->onEndDrag(ev);
        }
    } else if (ptr.press) {
        Node* hit = raycast(e, p + ptr.aim);
        Behaviour* c = handlerFor(hit, [](const Behaviour& b) { return b.wantsClick(); });
        PointerEvent ev{id, p, ptr.pressPos, {}, ptr.press, nullptr, hit};
        // A tap needs the release to resolve to the node that took the press; another child of the
        // same button will do.
        if (c && &c->node() == ptr.press) {
            for (size_t i = 0; ptr.press && i < ptr.press->behaviours().size(); ++i) {
                Behaviour* b = ptr.press->behaviours()[i].get();
                if (b->isActiveAndEnabled() && b->wantsClick()) b->onPointerClick(ev);
            }
        }
    }
    // Sent after the drop or the click, and to the node pressed, wherever the pointer is now.
    // After a drag its pointerPress is null.
    if (ptr.pressHit) {
        PointerEvent ev{id, p, ptr.pressPos, {}, ptr.press, nullptr, ptr.pressHit};
        for (Node* n = ptr.pressHit; n; n = n->parent()) {
            bool handled = false;
            for (size_t i = 0; i < n->behaviours().size(); ++i) {
                Behaviour* b = n->behaviours()[i].get();
                if (b->isActiveAndEnabled() && (b->wantsClick() || b->wantsDrag())) {
                    b->onPointerUp(ev);
                    handled = true;
                }
            }
            if (handled) break;
        }
    }
    ptr = Pointer{};
}

}  // namespace eng
