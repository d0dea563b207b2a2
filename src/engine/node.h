#pragma once
// Screen objects. A Node has a name, a tag, an active flag, a parent and ordered children
// (the sibling index is the drawing order: later siblings are drawn on top), a local
// position/rotation/scale and a size (its rectangle, centred on its position). Behaviours
// attached to a node give it its parts and its logic.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/math.h"
#include "engine/pool.h"
#include "engine/routine.h"

namespace eng {

class Node;
class Engine;
struct PointerEvent;

// A part of a screen object, with the lifecycle hooks called by the engine:
//   awake()      when it is added to its node
//   onEnable()   when it becomes active and enabled (right after awake() if it already is)
//   start()      once, before its first update()
//   update()     every frame while active and enabled
//   onDisable()  when it stops being active and enabled (also before onDestroy())
//   onDestroy()  when it is destroyed (its node destroyed or the scene left)
class Behaviour {
public:
    ENG_POOLED_NEW
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    Node& node() const { return *node_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) {
        if (on != enabled_) switchEnabled(on);  // asked far more often than it changes
    }
    inline bool isActiveAndEnabled() const;

    // Starts a routine owned by this behaviour; it runs at once up to its first wait.
    RoutineHandle startRoutine(Routine r);
    void stopRoutine(RoutineHandle h);
    void stopAllRoutines();

    // Named message (the engine's "send message by name"); return true when handled.
    virtual bool onMessage(std::string_view name) { return false; }

    // Pointer hooks. Declare interest through the wants*() queries so hit tests know who
    // takes taps, drags and drops.
    virtual bool wantsClick() const { return false; }
    virtual bool wantsDrag() const { return false; }
    virtual bool wantsDrop() const { return false; }
    // A control the keyboard's focus stops at (Tab); one that takes taps, unless it says not.
    virtual bool tabStop() const { return wantsClick(); }
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
    virtual void onDrop(const PointerEvent&) {}

    // Built-in parts the engine looks at every frame, tagged to avoid casts on the hot path.
    enum class Kind : uint8_t { Script, Picture, Label, CanvasGroup, Button, Layout };
    Kind kind() const { return kind_; }

protected:
    Behaviour() = default;
    explicit Behaviour(Kind k) : kind_(k) {}
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // Left as it is, update() takes the behaviour off the engine's per-frame list.
    virtual void update() { wantsUpdate_ = false; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Node;
    friend class Engine;
    void switchEnabled(bool on);
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool enabledState_ = false;  // whether onEnable() has run without a matching onDisable()
    bool destroyed_ = false;
    Kind kind_ = Kind::Script;
    bool wantsUpdate_ = true;
    int listIndex_[3] = {-1, -1, -1};       // places in the engine's behaviour lists
    static constexpr int kLayoutQueue = 2;  // the list of layouts waiting for a rebuild
    bool layoutQueued() const { return listIndex_[kLayoutQueue] >= 0; }
    int liveRoutines_ = 0;  // kept by the scheduler, so ending an object's routines is cheap
    friend class Scheduler;
};

namespace detail {
// What a node and its weak references share: the node while it lives, and a plain count of
// holders (the node itself is one). The game runs on one thread, so the count needs no atomics.
struct NodeCell {
    ENG_POOLED_NEW
    Node* node;
    uint32_t holders;
    void hold() { ++holders; }
    void drop() {
        if (--holders == 0) delete this;
    }
};
}  // namespace detail

// A weak reference to a node: empty once the node has been destroyed.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(Node* n);  // NOLINT: implicit on purpose
    NodeRef(const NodeRef& o) : cell_(o.cell_) {
        if (cell_) cell_->hold();
    }
    NodeRef(NodeRef&& o) noexcept : cell_(o.cell_) { o.cell_ = nullptr; }
    NodeRef& operator=(const NodeRef& o) {
        if (o.cell_) o.cell_->hold();
        if (cell_) cell_->drop();
        cell_ = o.cell_;
        return *this;
    }
    NodeRef& operator=(NodeRef&& o) noexcept {
        if (this != &o) {
            if (cell_) cell_->drop();
            cell_ = o.cell_;
            o.cell_ = nullptr;
        }
        return *this;
    }
    ~NodeRef() {
        if (cell_) cell_->drop();
    }
    Node* get() const { return cell_ ? cell_->node : nullptr; }
    Node* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const NodeRef& o) const { return get() == o.get(); }

private:
    detail::NodeCell* cell_ = nullptr;
};

class Node {
public:
    ENG_POOLED_NEW
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- identity
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    // --- activity
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on) {
        if (on != active_) switchActive(on);  // asked far more often than it changes
    }

    // --- hierarchy
    Node* parent() const { return parent_; }
    using Children = std::vector<std::unique_ptr<Node>, pool::Allocator<std::unique_ptr<Node>>>;
    using Behaviours =
        std::vector<std::unique_ptr<Behaviour>, pool::Allocator<std::unique_ptr<Behaviour>>>;
    const Children& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    Node* addChild(std::string name);
    // Moves this node under `p` (at the end). keepWorld keeps its world position. A null `p`
    // is ignored: parents own their children, and destroy() is the way to remove one.
    void setParent(Node* p, bool keepWorld = false);
    int siblingIndex() const;
    void setSiblingIndex(int i);
    void setAsLastSibling() { setSiblingIndex(static_cast<int>(parent_ ? parent_->childCount() : 0) - 1); }
    void setAsFirstSibling() { setSiblingIndex(0); }
    // Direct child by name, or a path "a/b/c" below this node.
    Node* find(std::string_view path) const;
    bool isChildOf(const Node* ancestor) const;
    void forEachDescendant(const std::function<void(Node&)>& fn);

    // --- transform (local)
    Vec3 localPosition() const { return pos_; }
    void setLocalPosition(Vec3 p) {
        if (p == pos_) return;  // layouts set the same place every frame
        pos_ = p;
        markDirty();
        touchParentLayout();
    }
    Quat localRotation() const { return rot_; }
    void setLocalRotation(Quat q) {
        if (q == rot_) return;
        rot_ = q;
        markDirty();
    }
    Vec3 localEuler() const { return rot_.eulerAngles(); }
    void setLocalEuler(Vec3 e) { setLocalRotation(Quat::euler(e)); }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) {
        if (s == scale_) return;
        scale_ = s;
        markDirty();
        touchParentLayout();
    }
    void setLocalScale(float s) { setLocalScale(Vec3{s, s, s}); }
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) {
        if (s == size_) return;
        size_ = s;
        touchParentLayout();
    }
    // Changes whenever something a layout of this node reads changes: the children, their
    // order, and each child's active flag, size, scale and place.
    uint32_t layoutVersion() const { return layoutVersion_; }

    // --- transform (world)
    Affine localMatrix() const { return Affine::trs(pos_, rot_, scale_); }
    // Cached: recomputed only after this node or an ancestor moved, turned or was re-parented.
    const Affine& worldMatrix() const;
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    // Turns the node by Euler angles about its own axes.
    void rotate(Vec3 eulerDeg) { setLocalRotation(rot_ * Quat::euler(eulerDeg)); }
    // True when the world point lies inside this node's rectangle.
    bool containsWorldPoint(Vec2 p) const;

    // --- behaviours
    template <class T, class... A>
    T* add(A&&... args) {
        auto b = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = b.get();
        // A part that keeps the default update() never joins the engine's per-frame list.
        if constexpr (keepsDefaultUpdate<T>()) b->wantsUpdate_ = false;
        attach(std::move(b));
        return raw;
    }
    template <class T>
    T* get() const {
        for (auto& b : behaviours_) {
            if constexpr (std::is_final_v<T>) {
                // Nothing derives from T: the exact type is enough, and far cheaper than a cast.
                // The game is linked into one binary, so each type has one type_info object.
                if (&typeid(*b) == &typeid(T)) return static_cast<T*>(b.get());
            } else if (auto* t = dynamic_cast<T*>(b.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (auto* t = get<T>()) return t;
        for (auto& c : children_) {
            if (!includeInactive && !c->activeSelf()) continue;
            if (auto* t = c->getInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* getInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->get<T>()) return t;
        return nullptr;
    }
    const Behaviours& behaviours() const { return behaviours_; }
    // Sends a named message to every behaviour of this node and, if `deep`, of all below it.
    void sendMessage(std::string_view name, bool deep = false);

    bool pendingDestroy() const { return pendingDestroy_; }
    NodeRef ref() { return NodeRef(this); }

private:
    friend class Engine;
    friend class NodeRef;
    // True when T, and every class between it and Behaviour, leaves update() alone (a class
    // that declares one, however it is reached, counts as updating).
    template <class T>
    static constexpr bool keepsDefaultUpdate() {
        if constexpr (requires { &T::update; })
            return std::is_same_v<decltype(&T::update), void (Behaviour::*)()>;
        else
            return false;
    }
    void attach(std::unique_ptr<Behaviour> b);
    void switchActive(bool on);
    void propagateActive(bool wasActive);
    // Recomputes the cached flag for this node and everything below it.
    void refreshActive();
    void collectForDestroy(std::vector<Node*>& out);
    // Empties the weak references held so far (a parked object is gone for them).
    void renewCell() {
        cell_->node = nullptr;
        cell_->drop();
        cell_ = new detail::NodeCell{this, 1};
    }
    // A dirty node has only dirty nodes below it, so marking stops at the first dirty one.
    void markDirty() {
        if (!worldDirty_) markDirtyBelow();
    }
    void markDirtyBelow();
    void touchParentLayout() {
        if (parent_) parent_->layoutChanged();
    }
    // Something a layout of this node reads changed: the layout is queued for the next pass.
    void layoutChanged() {
        ++layoutVersion_;
        if (layout_ && (moreLayouts_ || !layout_->layoutQueued())) queueLayouts();
    }
    void queueLayouts();

    std::string name_, tag_;
    bool active_ = true;
    bool activeInHierarchy_ = true;  // cached: asked by every behaviour every frame
    bool pendingDestroy_ = false;
    Node* parent_ = nullptr;
    Children children_;
    Behaviours behaviours_;
    Vec3 pos_{};
    Quat rot_{};
    Vec3 scale_{1, 1, 1};
    Vec2 size_{100, 100};
    mutable Affine world_;
    mutable bool worldDirty_ = true;
    uint32_t layoutVersion_ = 0;
    Behaviour* layout_ = nullptr;  // the layout behaviour attached, if any
    bool moreLayouts_ = false;     // more than one
    detail::NodeCell* cell_;       // shared with NodeRefs; cleared when the node goes
};

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ && node_->activeInHierarchy();
}

// Destroys the node (and everything below it) at the end of the frame, or after `delay`
// seconds of game time. Safe to call from the node's own routines and handlers.
void destroy(Node* n, float delay = 0);

// Keeps a single instance of T reachable as T::instance; a second instance destroys its own
// object. Call claim() from awake() and release() from onDestroy().
template <class T>
struct SingleInstance {
    static bool claim(T* self) {
        if (T::instance && T::instance != self) {
            destroy(&self->node());
            return false;
        }
        T::instance = self;
        return true;
    }
    static void release(T* self) {
        if (T::instance == self) T::instance = nullptr;
    }
};

}  // namespace eng
