#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/script.h"

namespace eng {
class Engine;
class SdlPlatform;
}  // namespace eng

namespace rummy {

// The game as a whole run: set up once, then one call per frame. A desktop run loops over the
// frames itself (runApp); the browser calls frame() from its own main loop, one per callback.
class AppRun {
  public:
    // A run ready for its first frame; null with the exit status when it ended before that
    // (a bad option or file, no display).
    static std::unique_ptr<AppRun> start(const Options& options, int& status);
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    // One frame; -1 to go on, else the run is over with that exit status.
    int frame();
    // Ends the run as a stop from outside would (a signal, the page closed): returns its exit
    // status. `why` goes to the log.
    int stop(const std::string& why);
    // Off where the caller paces the frames (the browser's animation frames): frame() then
    // never waits for the frame rate.
    void setSelfPaced(bool on) { selfPaced_ = on; }
    eng::Engine& engine() { return *engine_; }

  private:
    explicit AppRun(const Options& options);
    int setUp();
    // Waits for the next frame's time when a frame rate is set.
    void pace();

    Options o;
    eng::ScriptRunner script;
    std::unique_ptr<eng::SdlPlatform> platform_;
    std::unique_ptr<eng::Engine> engine_;
    uint64_t last_ = 0;
    double freq_ = 1;
    double period_ = 0;
    double nextFrame_ = 0;  // in counter seconds
    long long frame_ = 0;
    bool selfPaced_ = true;
};

// Runs the game with the given options; returns the process exit status.
int runApp(const Options& options);
}  // namespace rummy
