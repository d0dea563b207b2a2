/*
 * Implements button clicks, centred rows and dragging. A row change only queues the layout with
 * the current engine; rebuild() later moves the children, and settled() takes the layout off the
 * queue. A drag stores its grab offset at the start, and each move reuses it.
 */
#include "engine/components.h"

#include "engine/engine.h"

namespace eng {

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::click() {
    if (!interactable || !isActiveAndEnabled() || !Input::interactableInHierarchy(&node())) return;
    onClick.raise();
}

void HorizontalLayout::setSpacing(float s) {
    if (s == spacing_) return;
    spacing_ = s;
    if (Engine::hasCurrent()) Engine::current().queueLayout(this);
}

void HorizontalLayout::onEnable() {
    if (Engine::hasCurrent()) Engine::current().queueLayout(this);
}

void HorizontalLayout::settled() {
    if (Engine::hasCurrent()) Engine::current().layoutSettled(this);
}

void HorizontalLayout::rebuild() {
    Node& n = node();
    const float spacing = spacing_;
    if (built_ && n.layoutVersion() == builtVersion_ && spacing == builtSpacing_) {
        settled();
        return;
    }
    float total = 0;
    int count = 0;
    for (auto& c : n.children()) {
        if (!c->activeSelf() || c->pendingDestroy()) continue;
        total += c->size().x * c->localScale().x;
        ++count;
    }
    if (count == 0) {
        // Returns before count - 1 could go negative, and makes the next rebuild do the full pass.
        built_ = false;
        settled();
        return;
    }
    total += spacing * (count - 1);
    // Widths 100 and 50 with spacing 10 total 160: x starts at -80, and the centres land at -30
    // and 55.
    float x = -total / 2;
    for (auto& c : n.children()) {
        if (!c->activeSelf() || c->pendingDestroy()) continue;
        const float w = c->size().x * c->localScale().x;
        Vec3 p = c->localPosition();
        p.x = x + w / 2;
        p.y = 0;
        c->setLocalPosition(p);
        x += w + spacing;
    }
    built_ = true;
    builtVersion_ = n.layoutVersion();  // read after the moves above, which count as changes
    builtSpacing_ = spacing;
    settled();
}

void Draggable::onBeginDrag(const PointerEvent& e) {
    dragging_ = true;
    const Vec3 p = node().position();
    // Measured from the press point, so the spot first grabbed stays under the pointer. Node at
    // 100, press at 110: the offset is -10, and a pointer at 150 puts the node at 140. The z parts
    // cancel, so dragging keeps depth.
    grabOffset_ = p - Vec3{e.pressPosition.x, e.pressPosition.y, p.z};
    began.raise();
}

void Draggable::onDrag(const PointerEvent& e) {
    const Vec3 p = node().position();
    node().setPosition(Vec3{e.position.x, e.position.y, p.z} + grabOffset_);
}

void Draggable::onEndDrag(const PointerEvent&) {
    // Cleared before the event, so handlers already see isDragging() as false.
    dragging_ = false;
    ended.raise();
}

}  // namespace eng
