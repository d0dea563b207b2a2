/*
 * Flattens a node and its descendants into one string, parent first, so two trees match exactly
 * when their strings do. Sprites, card values and group parents go in as addresses, so strings are
 * comparable only within one run, between trees that share those objects.
 */
#pragma once
// Everything an object tree shows or decides, written out, so that two trees can be compared
// whole (a kept object against a new one).
#include <sstream>
#include <string>
#include <typeinfo>

#include "engine/components.h"
#include "engine/node.h"
#include "table/card.h"

namespace rummy::test {

inline std::string describeTree(const eng::Node& n) {
    std::ostringstream o;
    // Streams print floats to six significant digits, so 100.00001 and 100 read the same.
    const auto v3 = [&o](eng::Vec3 v) { o << v.x << ',' << v.y << ',' << v.z << ' '; };
    const auto colour = [&o](eng::Color c) { o << c.r << ',' << c.g << ',' << c.b << ',' << c.a; };
    o << n.name() << " tag=" << n.tag() << " active=" << n.activeSelf() << ' ';
    v3(n.localPosition());
    v3(n.localScale());
    const eng::Quat q = n.localRotation();
    o << q.x << ',' << q.y << ',' << q.z << ',' << q.w << ' ' << n.size().x << 'x' << n.size().y;
    for (const auto& b : n.behaviours()) {
        // The type name and enabled flag are written for every behaviour; a type with no branch
        // below adds nothing more, so changes in its other fields go unnoticed.
        o << " {" << typeid(*b).name() << " enabled=" << b->enabled();
        if (const auto* p = dynamic_cast<const eng::Picture*>(b.get())) {
            o << ' ' << p->sprite.get() << ' ';
            colour(p->color);
            o << " raycast=" << p->raycastTarget << " aspect=" << p->preserveAspect;
        } else if (const auto* l = dynamic_cast<const eng::Label*>(b.get())) {
            o << " '" << l->text() << "' " << l->fontSize() << ' ' << int(l->style())
              << " font=" << l->font() << ' ' << int(l->align) << ' ' << l->wrap << ' '
              << l->raycastTarget << ' ';
            colour(l->color);
        } else if (const auto* bt = dynamic_cast<const eng::Button*>(b.get())) {
            o << " interactable=" << bt->interactable;
        } else if (const auto* h = dynamic_cast<const eng::HorizontalLayout*>(b.get())) {
            o << " spacing=" << h->spacing();
        } else if (const auto* c = dynamic_cast<const Card*>(b.get())) {
            // The card's address, not its rank and suit: two equal cards from a double deck still
            // differ.
            o << ' ' << c->cardValue << " up=" << c->isFaceUp << " group=" << c->groupParent.get()
              << " click=" << c->clickable() << " drag=" << c->draggable()
              << " lifted=" << c->lifted() << " badge=" << c->badgeVisible();
        }
        o << '}';
    }
    o << " [";
    // Children follow in sibling order, so the same children reordered give another string; a leaf
    // ends in " []".
    for (const auto& c : n.children()) o << describeTree(*c) << "; ";
    return o.str() + "]";
}

}  // namespace rummy::test
