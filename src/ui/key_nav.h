#pragma once
// The menus and panels by keyboard: Tab and Shift+Tab move a ring over the controls a tap could
// reach now (the covered ones are skipped, so an open panel keeps the ring inside it), in
// reading order; Enter or Space presses the ringed control as a tap at its centre would. Escape
// stays the back key, and closes the open panel first by its close control. A press of the
// pointer, or any other key, puts the ring away.
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/node.h"

namespace rummy::ui {

class KeyNav final : public eng::Behaviour {
  public:
    static KeyNav* instance;
    // Puts the ring on the engine's persistent root and takes the keys it answers.
    static void install(eng::Engine& e);

    // The controls Tab stops at now, top to bottom, each row left to right.
    static std::vector<eng::Node*> stops(eng::Engine& e);
    // The control under the ring, or null while the ring is away.
    eng::Node* focused() const;
    eng::Node* ring() const { return ring_; }

  protected:
    void awake() override;
    void onDestroy() override;
    void update() override;

  private:
    void filter(eng::Engine& e, eng::Input& in);
    void step(eng::Engine& e, int by);
    void placeRing();

    eng::NodeRef focus_;
    eng::Node* ring_ = nullptr;
    eng::Picture* picture_ = nullptr;
    eng::Vec2 ringSize_{0, 0};
    bool backUpIsOurs_ = false;  // the release of a back press that closed a panel
};

}  // namespace rummy::ui
