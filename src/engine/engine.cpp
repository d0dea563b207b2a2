#include "engine/engine.h"

#include <algorithm>

#include "engine/components.h"
#include "engine/log.h"
#include "engine/scheduler.h"
#include "engine/wall_clock.h"

namespace eng {

// ---------------------------------------------------------------- Time
float Time::deltaTime() { return Engine::current().dt_; }
float Time::unscaledDeltaTime() { return Engine::current().unscaledDt_; }
double Time::time() { return Engine::current().gameTime_; }
double Time::realtimeSinceStartup() { return Engine::current().realTime_; }
float Time::timeScale() { return Engine::current().timeScale_; }
void Time::setTimeScale(float s) { Engine::current().timeScale_ = s < 0 ? 0 : s; }
uint64_t Time::frameCount() { return Engine::current().frame_; }

// ---------------------------------------------------------------- Engine
Engine::Engine() : previous_(current_), scheduler_(std::make_unique<Scheduler>()) {
    current_ = this;
    world_ = std::make_unique<Node>("World");
    sceneRoot_ = world_->addChild("Scene");
    persistentRoot_ = world_->addChild("DontDestroyOnLoad");
    drawList_.reserve(1024);
    for (auto& l : lists_) l.items.reserve(1024);
}

Engine::~Engine() {
    current_ = this;  // game code running in onDestroy() still finds this engine
    destroyNow(sceneRoot_);
    destroyNow(persistentRoot_);
    scheduler_->stopAll();
    world_.reset();
    scheduler_.reset();
    current_ = previous_;
}


size_t Engine::behaviourCount() const { return behaviourCount_; }

void Engine::listAdd(ListId id, Behaviour* b) {
    BehaviourList& l = lists_[id];
    b->listIndex_[id] = static_cast<int>(l.items.size());
    l.items.push_back(b);
    ++l.live;
}

void Engine::listRemove(ListId id, Behaviour* b) {
    BehaviourList& l = lists_[id];
    const int i = b->listIndex_[id];
    if (i >= 0 && i < static_cast<int>(l.items.size()) && l.items[i] == b) {
        l.items[i] = nullptr;
        --l.live;
    }
    b->listIndex_[id] = -1;
}

void Engine::listCompact(ListId id) {
    BehaviourList& l = lists_[id];
    // Holes cost little to skip; close them once they are a good share of the list.
    if ((l.items.size() - l.live) * 4 < l.items.size() + 16) return;
    l.items.erase(std::remove(l.items.begin(), l.items.end(), nullptr), l.items.end());
    for (size_t i = 0; i < l.items.size(); ++i) l.items[i]->listIndex_[id] = static_cast<int>(i);
}

void Engine::registerBehaviour(Behaviour* b) {
    ++behaviourCount_;
    listAdd(kStarts, b);
    startsPending_ = true;
    if (b->kind() == Behaviour::Kind::Layout) queueLayout(b);  // a new layout has a row to lay out
}

void Engine::wake(Behaviour* b) {
    if (b->started_ || b->destroyed_ || b->listIndex_[kStarts] >= 0) return;
    listAdd(kStarts, b);
    startsPending_ = true;
}

void Engine::queueLayout(Behaviour* b) {
    static_assert(Behaviour::kLayoutQueue == kLayouts);
    if (b->destroyed_ || b->listIndex_[kLayouts] >= 0) return;
    listAdd(kLayouts, b);
}

void Engine::layoutSettled(Behaviour* b) { listRemove(kLayouts, b); }

void Engine::unregisterBehaviour(Behaviour* b) {
    --behaviourCount_;  // once per behaviour: its destruction marks it destroyed first
    for (int id = 0; id < kListCount; ++id) listRemove(static_cast<ListId>(id), b);
}

std::vector<void (*)()>& Engine::frameServices() {
    static std::vector<void (*)()> services;
    return services;
}

void Engine::addFrameService(void (*service)()) {
    auto& s = frameServices();
    if (std::find(s.begin(), s.end(), service) == s.end()) s.push_back(service);
}

void Engine::setInBackground(bool background) {
    if (background == inBackground_) return;
    inBackground_ = background;
    if (!background) WallClock::resync();
    applicationPause.raise(background);
}

void Engine::setCover(Node* cover) {
    cover_ = NodeRef(cover);
}

void Engine::step(float realDt) {
    const float dt = realDt * speed_;
    const bool covered = cover_.get() != nullptr;
    ++frame_;
    unscaledDt_ = dt;
    // Covered, the game is away: its time stands still (real time and the device's go on).
    dt_ = covered ? 0 : dt * timeScale_;
    gameTime_ += dt_;
    realTime_ += dt;
    WallClock::advance(dt);

    for (auto* service : frameServices()) service();
    input_.process(*this);
    runStarts();
    runUpdates();
    if (!covered) scheduler_->runWaits(frame_, gameTime_, realTime_);
    runLayout();
    if (backend_) {
        buildDrawList(drawList_);
        bool draw = true;
        if (skipUnchanged_) {
            const uint64_t signature = frameSignature(drawList_, clearColor);
            draw = redraw_ || signature != lastSignature_;
            lastSignature_ = signature;
        }
        if (draw) {
            if (redraw_) backend_->invalidate();  // the window's picture may have been lost
            redraw_ = false;  // first: the backend may ask for the next frame as it draws this one
            backend_->render(drawList_, clearColor);
            ++framesDrawn_;
        }
    }
    if (!covered) scheduler_->runEndOfFrame();
    flushDestroy();
}

void Engine::runStarts() {
    // Nothing was added, switched on or woken since the last pass: nothing can start.
    if (!startsPending_) return;
    startsPending_ = false;
    // Behaviours created by a start() are started in the same pass. Those that cannot start
    // yet leave the list; waking their object or switching them on brings them back.
    std::vector<Behaviour*>& items = lists_[kStarts].items;
    for (size_t i = 0; i < items.size(); ++i) {
        Behaviour* b = items[i];
        if (!b) continue;
        listRemove(kStarts, b);
        if (!b->isActiveAndEnabled()) continue;
        b->started_ = true;
        // Updated from this frame on, in the order they started.
        if (b->wantsUpdate_) listAdd(kUpdates, b);
        b->start();
    }
}

void Engine::runUpdates() {
    std::vector<Behaviour*>& items = lists_[kUpdates].items;
    const size_t n = items.size();  // behaviours added during updates wait for their start()
    const Node* cover = cover_.get();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = items[i];
        if (!b || !b->started_ || !b->isActiveAndEnabled()) continue;
        if (cover && &b->node() != cover && !b->node().isChildOf(cover)) continue;
        b->update();
        // Still in its place means still alive.
        if (items[i] == b && !b->wantsUpdate_) listRemove(kUpdates, b);
    }
}

void Engine::runLayout() {
    // Only layouts whose row changed are queued. A rebuild leaves the queue; one that cannot
    // run now (inactive, switched off) leaves it too and is queued again when it wakes.
    std::vector<Behaviour*>& items = lists_[kLayouts].items;
    for (size_t i = 0; i < items.size(); ++i) {
        Behaviour* b = items[i];
        if (!b) continue;
        if (b->isActiveAndEnabled()) static_cast<HorizontalLayout*>(b)->rebuild();
        if (items[i] == b) listRemove(kLayouts, b);
    }
    items.clear();  // every entry was visited and has left
    lists_[kLayouts].live = 0;
}

void Engine::destroy(Node* n, float delay) {
    if (!n || n == world_.get() || n == sceneRoot_ || n == persistentRoot_) return;
    if (delay > 0) {
        delayed_.push_back({NodeRef(n), gameTime_ + delay});
        return;
    }
    if (n->pendingDestroy_) return;
    n->pendingDestroy_ = true;
    n->touchParentLayout();
    destroyQueue_.push_back(n);
}

void Engine::park(Node* n, Node* shelf) {
    if (!n || n == world_.get() || n == sceneRoot_ || n == persistentRoot_) return;
    if (!shelf || shelf == n || shelf->isChildOf(n)) {
        destroy(n);
        return;
    }
    if (n->pendingDestroy_) return;
    n->pendingDestroy_ = true;
    n->touchParentLayout();
    parkQueue_.push_back({NodeRef(n), NodeRef(shelf)});
}

void Engine::parkNow(Node* n, Node* shelf) {
    if (!shelf || shelf->pendingDestroy_) {
        n->pendingDestroy_ = false;
        destroy(n);
        return;
    }
    // As after a destruction, nobody still holds the object or anything below it.
    parkNodes_.clear();
    n->collectForDestroy(parkNodes_);
    const bool pointersHold = input_.holdsNodes();
    for (Node* node : parkNodes_) {
        node->renewCell();
        if (pointersHold) input_.forget(node);
    }
    // A scene load asked for by the handlers switched off here waits for the end of the frame.
    const bool outer = !destroying_;
    destroying_ = true;
    n->setActive(false);
    n->setParent(shelf);
    if (outer) destroying_ = false;
    n->pendingDestroy_ = false;
}

void Engine::destroyNow(Node* n) {
    // Nothing deletes objects while the handlers below run (a scene loaded from one of them
    // waits for the end of the frame), so the collected list stays valid throughout.
    std::vector<Node*> ownNodes;
    const bool outer = !destroying_;
    destroying_ = true;
    std::vector<Node*>& nodes = outer ? destroyNodes_ : ownNodes;
    nodes.clear();
    n->collectForDestroy(nodes);  // children first
    const bool isRoot = n == sceneRoot_ || n == persistentRoot_ || n == world_.get();
    // Pointers take hold of objects only in the input phase, never during this loop.
    const bool pointersHold = input_.holdsNodes();
    for (Node* node : nodes) {
        for (size_t i = 0; i < node->behaviours_.size(); ++i) {
            Behaviour* b = node->behaviours_[i].get();
            if (b->destroyed_) continue;
            if (b->enabledState_) {
                b->enabledState_ = false;
                b->onDisable();
            }
            b->destroyed_ = true;
            if (b->liveRoutines_ > 0) scheduler_->stopOwner(b);
            b->onDestroy();
            unregisterBehaviour(b);
        }
        if (pointersHold) input_.forget(node);
    }
    if (outer) destroying_ = false;
    if (isRoot) {
        n->children_.clear();
        return;
    }
    if (Node* p = n->parent_) {
        auto& sib = p->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [n](auto& c) { return c.get() == n; });
        if (it != sib.end()) sib.erase(it);
        p->layoutChanged();
    }
}

void Engine::flushDestroy() {
    if (!delayed_.empty()) {
        for (size_t i = 0; i < delayed_.size();) {
            if (!delayed_[i].node) {
                delayed_.erase(delayed_.begin() + i);
            } else if (gameTime_ >= delayed_[i].at) {
                Node* n = delayed_[i].node.get();
                delayed_.erase(delayed_.begin() + i);
                destroy(n);
            } else {
                ++i;
            }
        }
    }
    // onDestroy() and onDisable() may destroy or park more: keep going until both queues are
    // empty. Objects destroyed with an ancestor are skipped, parked or not.
    while (!destroyQueue_.empty() || !parkQueue_.empty()) {
        while (!destroyQueue_.empty()) {
            destroyScratch_.swap(destroyQueue_);
            std::vector<NodeRef> refs(destroyScratch_.begin(), destroyScratch_.end());
            destroyScratch_.clear();
            for (auto& r : refs)
                if (Node* n = r.get()) destroyNow(n);
        }
        parkScratch_.swap(parkQueue_);
        for (Parked& p : parkScratch_)
            if (Node* n = p.node.get()) parkNow(n, p.shelf.get());
        parkScratch_.clear();
    }
    if (scenePending_) {
        scenePending_ = false;
        doSceneLoad(pendingScene_);
    }
    for (int id = 0; id < kListCount; ++id) listCompact(static_cast<ListId>(id));
}

// ---------------------------------------------------------------- scenes
void Engine::registerScene(const std::string& name, SceneBuilder build) { scenes_[name] = std::move(build); }

void Engine::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        Log::write("Scene not found: " + name);
        return;
    }
    pendingScene_ = name;
    scenePending_ = true;
}

void Engine::loadSceneNow(const std::string& name) {
    if (!hasScene(name)) {
        Log::write("Scene not found: " + name);
        return;
    }
    // Asked for by an object being destroyed: the objects being torn down must stay put, so
    // the load waits for the end of the frame.
    if (destroying_) {
        loadScene(name);
        return;
    }
    doSceneLoad(name);
}

void Engine::doSceneLoad(const std::string& name) {
    destroyNow(sceneRoot_);
    // Delayed destruction of the old scene's objects goes with them.
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](auto& d) { return !d.node; }),
                   delayed_.end());
    sceneName_ = name;
    scenes_[name](*sceneRoot_);
    sceneLoaded.raise(name);
}

void Engine::dontDestroyOnLoad(Node* n) {
    if (!n || n->isChildOf(persistentRoot_)) return;
    // Like the engines we know, it applies to the root object that holds `n`.
    Node* root = n;
    while (root->parent_ && root->parent_ != sceneRoot_) root = root->parent_;
    if (root->parent_ == sceneRoot_) root->setParent(persistentRoot_, true);
}

Node* Engine::findPath(std::string_view path) const {
    if (Node* n = sceneRoot_->find(path)) return n;
    return persistentRoot_->find(path);
}

namespace {
void collectTag(Node* n, std::string_view tag, std::vector<Node*>& out, bool firstOnly) {
    for (auto& c : n->children()) {
        if (!c->activeSelf() || c->pendingDestroy()) continue;
        if (c->tag() == tag) {
            out.push_back(c.get());
            if (firstOnly) return;
        }
        collectTag(c.get(), tag, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace

Node* Engine::findWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    collectTag(world_.get(), tag, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<Node*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    collectTag(world_.get(), tag, out, false);
    return out;
}

// ---------------------------------------------------------------- draw list
namespace {
void emit(const Node& n, float alpha, bool interactable, DrawList& out) {
    if (!n.activeSelf() || n.pendingDestroy()) return;
    const Affine& m = n.worldMatrix();
    for (auto& up : n.behaviours()) {
        const Behaviour* b = up.get();
        if (b->kind() == Behaviour::Kind::CanvasGroup && b->enabled()) {
            auto* g = static_cast<const CanvasGroup*>(b);
            alpha *= g->alpha;
            interactable = interactable && g->interactable;
        } else if (b->kind() == Behaviour::Kind::Button) {
            interactable = interactable && static_cast<const Button*>(b)->interactable;
        }
    }
    if (alpha > 0) {
        for (auto& up : n.behaviours()) {
            const Behaviour* b = up.get();
            if (!b->enabled()) continue;
            if (b->kind() == Behaviour::Kind::Picture) {
                auto* p = static_cast<const Picture*>(b);
                DrawCommand c;
                c.kind = p->sprite ? DrawCommand::Kind::Sprite : DrawCommand::Kind::Rect;
                c.xf = m;
                c.size = n.size();
                if (p->preserveAspect && p->sprite && p->sprite->width > 0 && p->sprite->height > 0) {
                    const float sa = float(p->sprite->width) / p->sprite->height;
                    const float na = c.size.x / c.size.y;
                    if (sa > na) c.size.y = c.size.x / sa;
                    else c.size.x = c.size.y * sa;
                }
                c.color = p->color;
                c.color.a *= alpha;
                if (!interactable && n.get<Button>()) {
                    // The engine's usual look of a button that cannot be pressed.
                    c.color = {c.color.r * 0.78f, c.color.g * 0.78f, c.color.b * 0.78f, c.color.a * 0.5f};
                }
                c.sprite = p->sprite.get();
                out.push_back(c);
            } else if (b->kind() == Behaviour::Kind::Label) {
                auto* l = static_cast<const Label*>(b);
                if (l->text().empty()) continue;
                DrawCommand c;
                c.kind = DrawCommand::Kind::Text;
                c.xf = m;
                c.size = n.size();
                c.color = l->color;
                c.color.a *= alpha;
                c.label = l;
                out.push_back(c);
            }
        }
    }
    for (auto& ch : n.children()) emit(*ch, alpha, interactable, out);
}
}  // namespace

uint64_t frameSignature(const DrawList& list, Color clear) {
    // FNV-1a over everything a backend reads: the commands, and through their pointers the
    // picture's identity and version and the label's text version and look.
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(&clear, sizeof clear);
    for (const DrawCommand& c : list) {
        mix(&c.kind, sizeof c.kind);
        mix(&c.xf.m, sizeof c.xf.m);
        mix(&c.size, sizeof c.size);
        mix(&c.color, sizeof c.color);
        if (c.sprite) {
            mix(&c.sprite->id, sizeof c.sprite->id);
            mix(&c.sprite->version, sizeof c.sprite->version);
        }
        if (c.label) {
            const Label* l = c.label;
            const uint32_t version = l->version();
            const uint8_t look[2] = {static_cast<uint8_t>(l->align), l->wrap};
            mix(&l, sizeof l);
            mix(&version, sizeof version);
            mix(look, sizeof look);
        }
    }
    return h;
}

void Engine::buildDrawList(DrawList& out) {
    out.clear();
    emit(*sceneRoot_, 1, true, out);
    emit(*persistentRoot_, 1, true, out);
}

}  // namespace eng
