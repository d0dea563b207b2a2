#pragma once
// The frame loop. Once per step(dt):
//   1. time advances (game time by dt × timeScale, real time by dt); frame services (HTTP
//      answers) hand over their results
//   2. input events → taps, drags, drops, the back key
//   3. start() of behaviours that have not started
//   4. update() of every active behaviour
//   5. routines waiting on game time, real time, a condition, the next frame or another routine
//   6. layout
//   7. render (when a backend is attached)
//   8. routines waiting for the end of the frame
//   9. deferred destruction, delayed destruction that is due, and a pending scene load
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/render_list.h"
#include "engine/routine.h"

namespace eng {

class Scheduler;

// Game time and real time of the current engine.
struct Time {
    static float deltaTime();          // scaled
    static float unscaledDeltaTime();
    static double time();              // game time since start
    static double realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float s);
    static uint64_t frameCount();
};

class Engine {
public:
    static constexpr float kWidth = 1280, kHeight = 720;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game code talks to (the most recently created one still alive).
    static Engine& current() { return *current_; }
    static bool hasCurrent() { return current_ != nullptr; }

    // Advances one frame of `dt` seconds (real time; multiplied by speed()).
    void step(float dt);
    // A service below the game (the HTTP layer) that hands its results to the main thread once
    // a frame, right after time advances. Adding the same one twice adds it once.
    static void addFrameService(void (*service)());
    uint64_t frame() const { return frame_; }
    void setSpeed(float k) { speed_ = k; }
    float speed() const { return speed_; }

    // --- scenes
    using SceneBuilder = std::function<void(Node& root)>;
    void registerScene(const std::string& name, SceneBuilder build);
    bool hasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    // The registered scenes' names, in order.
    std::vector<std::string> sceneNames() const {
        std::vector<std::string> names;
        for (const auto& [name, builder] : scenes_) names.push_back(name);
        return names;
    }
    // Replaces the current scene after this frame. Unknown names are logged and ignored.
    void loadScene(const std::string& name);
    // Builds a scene right now (start-up and tests); asked for from an onDestroy() or
    // onDisable() of an object being destroyed, after this frame instead.
    void loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    Event<const std::string&> sceneLoaded;
    Node& sceneRoot() { return *sceneRoot_; }
    Node& persistentRoot() { return *persistentRoot_; }
    // Moves a root-level object of the scene under the persistent root so it survives loads.
    void dontDestroyOnLoad(Node* n);
    // Objects by path "Root/Child/..." from a scene root (scene first, then persistent).
    Node* findPath(std::string_view path) const;
    Node* findWithTag(std::string_view tag) const;
    std::vector<Node*> findAllWithTag(std::string_view tag) const;

    // --- destruction
    void destroy(Node* n, float delay = 0);
    // Takes the node out at the end of the frame as destroy() does (it leaves its row, its
    // behaviours are switched off and their routines end, its weak references and those below
    // it empty), but keeps it, inactive, as the last child of `shelf` for reuse. onDestroy() is
    // not called. Without a shelf, or when the shelf is gone by then, the node is destroyed.
    void park(Node* n, Node* shelf);

    // --- input
    Input& input() { return input_; }

    // --- rendering
    void setRenderBackend(RenderBackend* b) { backend_ = b; }
    RenderBackend* renderBackend() const { return backend_; }
    Color clearColor{0.05f, 0.2f, 0.12f, 1};
    // Fills `out` with the frame's draw list (what render() draws).
    void buildDrawList(DrawList& out);
    // A window keeps its last picture, so a frame that would draw exactly the same list is not
    // drawn again (the frame still steps: time, routines and waits go on). Off by default:
    // headless runs draw every frame.
    void setSkipUnchangedFrames(bool on) { skipUnchanged_ = on; }
    // The next frame is drawn whatever it shows (the window lost its picture: exposed, resized).
    void requestRedraw() { redraw_ = true; }
    // Frames handed to the backend so far.
    uint64_t framesDrawn() const { return framesDrawn_; }

    // --- the app's life: raised with true when the app goes to the background and with false
    // when it comes back; coming back rereads the device clock (WallClock) first. Platform
    // events and the script's background/foreground arrive through input.
    Event<bool> applicationPause;
    void setInBackground(bool background);
    bool inBackground() const { return inBackground_; }
    // Another screen has taken the device (a full-screen advertisement): while `cover` lives,
    // only its own behaviours update, game time stands still and no routine of the game resumes;
    // it is drawn on top and takes every tap. Frame services still run. nullptr gives the frames
    // back to the game.
    void setCover(Node* cover);
    Node* cover() const { return cover_.get(); }

    // --- quitting (a request the app's loop honours)
    void requestQuit() { quitRequested_ = true; }
    // A request to close the window (the input phase passes it on): the handler decides, and
    // without one the app quits.
    std::function<void()> onCloseRequest;
    void requestClose() {
        if (onCloseRequest)
            onCloseRequest();
        else
            requestQuit();
    }
    bool quitRequested() const { return quitRequested_; }

    Scheduler& scheduler() { return *scheduler_; }
    size_t behaviourCount() const;

    // Called by Node/Behaviour.
    void registerBehaviour(Behaviour* b);
    void unregisterBehaviour(Behaviour* b);
    // A behaviour that may now be able to start (its object woke, or it was switched on).
    void wake(Behaviour* b);
    // A layout whose row changed, rebuilt in the next layout pass; one that has just been
    // rebuilt leaves that queue.
    void queueLayout(Behaviour* b);
    void layoutSettled(Behaviour* b);

private:
    friend struct Time;
    static inline Engine* current_ = nullptr;  // asked on every hot path: kept inline
    static std::vector<void (*)()>& frameServices();
    void runStarts();
    void runUpdates();
    void runLayout();
    void flushDestroy();
    void destroyNow(Node* n);
    void parkNow(Node* n, Node* shelf);
    void doSceneLoad(const std::string& name);

    Engine* previous_ = nullptr;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Node> world_;  // holds the scene root and the persistent root
    Node* sceneRoot_ = nullptr;
    Node* persistentRoot_ = nullptr;
    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_, pendingScene_;
    bool scenePending_ = false;

    // Behaviours in the order they were added: those still to start, those with an update(),
    // and the layouts waiting for a rebuild. Removal leaves a hole that is closed after the
    // frame.
    enum ListId { kStarts, kUpdates, kLayouts, kListCount };
    size_t behaviourCount_ = 0;  // registered and not yet destroyed
    struct BehaviourList {
        std::vector<Behaviour*> items;
        size_t live = 0;
    };
    void listAdd(ListId id, Behaviour* b);
    void listRemove(ListId id, Behaviour* b);
    void listCompact(ListId id);
    BehaviourList lists_[kListCount];
    bool startsPending_ = false;
    std::vector<Node*> destroyQueue_, destroyScratch_, destroyNodes_, parkNodes_;
    struct Parked {
        NodeRef node, shelf;
    };
    std::vector<Parked> parkQueue_, parkScratch_;
    bool destroying_ = false;
    struct Delayed {
        NodeRef node;
        double at;
    };
    std::vector<Delayed> delayed_;

    Input input_;
    RenderBackend* backend_ = nullptr;
    DrawList drawList_;
    bool skipUnchanged_ = false, redraw_ = true;
    uint64_t lastSignature_ = 0, framesDrawn_ = 0;

    uint64_t frame_ = 0;
    double gameTime_ = 0, realTime_ = 0;
    float dt_ = 0, unscaledDt_ = 0, timeScale_ = 1, speed_ = 1;
    bool quitRequested_ = false;
    bool inBackground_ = false;
    NodeRef cover_;
};

}  // namespace eng
