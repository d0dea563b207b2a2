/*
 * Keeps the tree of screen objects consistent as nodes are moved, switched on and off, and given
 * behaviours. Two values are cached per node: the effective active flag, pushed down the tree at
 * once, and the world matrix, marked dirty on a change and rebuilt when next read. Hooks run when
 * a behaviour's effective state differs from the one last announced in enabledState_. Changes that
 * affect a layout are passed to the current Engine, which also holds the scheduler for routines.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scheduler.h"

namespace eng {

// ---------------------------------------------------------------- Behaviour
Behaviour::~Behaviour() = default;

// Compares the effective state with the last announced one, so enabling a behaviour on an inactive
// node runs no hook yet. enabledState_ is set before the hook, so a hook that switches the
// behaviour again sees the right state.
void Behaviour::switchEnabled(bool on) {
    enabled_ = on;
    if (on && Engine::hasCurrent()) Engine::current().wake(this);
    const bool now = isActiveAndEnabled();
    if (now && !enabledState_) {
        enabledState_ = true;
        onEnable();
    } else if (!now && enabledState_) {
        enabledState_ = false;
        onDisable();
    }
}

RoutineHandle Behaviour::startRoutine(Routine r) {
    // Like a routine on an inactive object, one on a destroyed behaviour never starts.
    if (destroyed_ || !node_ || !node_->activeInHierarchy()) return {};
    return Engine::current().scheduler().start(this, std::move(r));
}

void Behaviour::stopRoutine(RoutineHandle h) { Engine::current().scheduler().stop(h); }
void Behaviour::stopAllRoutines() { Engine::current().scheduler().stopOwner(this); }

// ---------------------------------------------------------------- NodeRef
NodeRef::NodeRef(Node* n) : cell_(n ? n->cell_ : nullptr) {
    if (cell_) cell_->hold();
}

// ---------------------------------------------------------------- Node
Node::Node(std::string name) : name_(std::move(name)), cell_(new detail::NodeCell{this, 1}) {}

// The cell is emptied first, so weak references read while children and behaviours are being torn
// down already give null. The cell itself lives until its last holder drops it.
Node::~Node() {
    cell_->node = nullptr;
    cell_->drop();
    children_.clear();
    behaviours_.clear();
}

// Works from the top down and relies on the parent's cached flag being correct already.
void Node::refreshActive() {
    activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto& c : children_) c->refreshActive();
}

void Node::switchActive(bool on) {
    const bool was = activeInHierarchy();
    active_ = on;
    touchParentLayout();
    // Below an inactive parent nothing changes: the flags down the tree stay as they are.
    if (parent_ && !parent_->activeInHierarchy_) return;
    // The whole subtree gets its new flags before any hook runs, so hooks never see a half-updated
    // tree.
    refreshActive();
    if (activeInHierarchy() != was) propagateActive(was);
}

void Node::propagateActive(bool wasActive) {
    // Only nodes whose own flag is set change state with their ancestors.
    const bool now = !wasActive;
    for (auto& b : behaviours_) {
        if (b->destroyed_) continue;
        // Only a behaviour that never started can need waking.
        if (now && !b->started_) Engine::current().wake(b.get());
        if (now && b->enabled_ && !b->enabledState_) {
            b->enabledState_ = true;
            b->onEnable();
        } else if (!now && b->enabledState_) {
            b->enabledState_ = false;
            b->onDisable();
        }
        // An object that goes inactive ends the routines of its behaviours.
        if (!now && b->liveRoutines_ > 0) b->stopAllRoutines();
    }
    // Indexing with a fresh size check stays valid if a hook appends children, which would break
    // iterators.
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->active_) children_[i]->propagateActive(wasActive);
}

Node* Node::addChild(std::string name) {
    auto n = std::make_unique<Node>(std::move(name));
    n->parent_ = this;
    n->activeInHierarchy_ = activeInHierarchy_;
    Node* raw = n.get();
    children_.push_back(std::move(n));
    layoutChanged();
    return raw;
}

void Node::setParent(Node* p, bool keepWorld) {
    // A node is owned by its parent: it cannot be left without one (destroy() removes it).
    if (!p || p == parent_ || p == this || p->isChildOf(this)) return;
    // Must be read before parent_ changes, since the world matrix is built through the old parent.
    const Affine world = keepWorld ? worldMatrix() : Affine();
    const bool was = activeInHierarchy();
    std::unique_ptr<Node> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; });
        self = std::move(*it);
        sib.erase(it);
        parent_->layoutChanged();
    }
    parent_ = p;
    if (p) {
        p->children_.push_back(std::move(self));
        p->layoutChanged();
    }
    if (keepWorld) {
        // Only the translation is taken over; local rotation and scale stay, so the node may look
        // turned or resized under its new parent. With an unrotated, unscaled parent at x 100,
        // world x 130 becomes local x 30.
        const Affine local = (p ? p->worldMatrix().inverse() : Affine()) * world;
        pos_ = {local.m[0][3], local.m[1][3], local.m[2][3]};
    }
    markDirty();
    // The flags below change only if this node's own changes.
    if (active_ && p->activeInHierarchy_ != was) {
        refreshActive();
        propagateActive(was);
    }
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

// Out-of-range indices are clamped, and the other siblings keep their relative order. Among A B C
// D, moving D to 1 gives A D B C, and moving A to 2 gives B C A D.
void Node::setSiblingIndex(int i) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    const int from = siblingIndex();
    i = std::clamp(i, 0, static_cast<int>(sib.size()) - 1);
    if (i == from) return;
    // One pass over the elements in between, instead of closing the gap and opening another.
    if (i < from)
        std::rotate(sib.begin() + i, sib.begin() + from, sib.begin() + from + 1);
    else
        std::rotate(sib.begin() + from, sib.begin() + from + 1, sib.begin() + i + 1);
    parent_->layoutChanged();
}

// Takes one name per round and follows the first match that is not awaiting destruction, without
// going back to try a later sibling of the same name. An empty path returns this node itself.
Node* Node::find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->pendingDestroy_) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(cur);
}

bool Node::isChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

// Visits a node before those below it. The callback must not remove the node it receives, which is
// used again right after the call.
void Node::forEachDescendant(const std::function<void(Node&)>& fn) {
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i].get();
        fn(*c);
        c->forEachDescendant(fn);
    }
}

void Node::markDirtyBelow() {
    worldDirty_ = true;
    for (auto& c : children_) c->markDirty();
}

// Reading a node cleans its ancestors first, which upholds the rule markDirty() depends on:
// nothing below a dirty node is clean.
const Affine& Node::worldMatrix() const {
    if (worldDirty_) {
        world_ = parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
        worldDirty_ = false;
    }
    return world_;
}

Vec3 Node::position() const {
    const Affine w = worldMatrix();
    return {w.m[0][3], w.m[1][3], w.m[2][3]};
}

void Node::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->worldMatrix().inverse().apply(world) : world);
}

Quat Node::rotation() const { return parent_ ? parent_->rotation() * rot_ : rot_; }

void Node::setRotation(Quat world) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world);
}

// Testing in local space reduces a turned or scaled rectangle to a plain box around the origin,
// edges included. At scale 2 and x 200 with width 100, world x 290 becomes local 45, within the
// limit of 50.
bool Node::containsWorldPoint(Vec2 p) const {
    const Affine inv = worldMatrix().inverse();
    const Vec3 l = inv.apply({p.x, p.y, 0});
    return std::fabs(l.x) <= size_.x / 2 && std::fabs(l.y) <= size_.y / 2;
}

void Node::queueLayouts() {
    if (!Engine::hasCurrent()) return;
    if (!moreLayouts_) {
        Engine::current().queueLayout(layout_);
        return;
    }
    for (auto& b : behaviours_)
        if (b->kind() == Behaviour::Kind::Layout) Engine::current().queueLayout(b.get());
}

// The node link and registration come before awake(), so that hook can already use both. The state
// is tested afterwards because awake() may have disabled or destroyed the behaviour, or already
// triggered onEnable().
void Node::attach(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    raw->node_ = this;
    if (raw->kind() == Behaviour::Kind::Layout) {
        moreLayouts_ = layout_ != nullptr;
        if (!layout_) layout_ = raw;
    }
    behaviours_.push_back(std::move(b));
    Engine::current().registerBehaviour(raw);
    raw->awake();
    if (!raw->destroyed_ && raw->isActiveAndEnabled() && !raw->enabledState_) {
        raw->enabledState_ = true;
        raw->onEnable();
    }
}

// The handled result is ignored, so a message does not stop at the first taker; inactive nodes
// receive it too.
void Node::sendMessage(std::string_view name, bool deep) {
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->onMessage(name);
    if (deep)
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->sendMessage(name, true);
}

// Lists children before their parent, so going through the list in order reaches a node after
// everything below it.
void Node::collectForDestroy(std::vector<Node*>& out) {
    for (auto& c : children_) c->collectForDestroy(out);
    out.push_back(this);
}

void destroy(Node* n, float delay) { Engine::current().destroy(n, delay); }

}  // namespace eng
