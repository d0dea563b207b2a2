#pragma once
// Tells the player, once per run, that progress cannot be saved: the store could only be read
// (a read-only folder, a full disk) or a write stopped reaching it during the run.
namespace rummy {

class SaveWarning {
  public:
    // Call once a frame: shows the toast the first time the store reports unsaved progress.
    static void Check();
    static bool shown() { return shown_; }
    static void reset() { shown_ = false; }  // a new run, for tests

  private:
    static inline bool shown_ = false;
};

}  // namespace rummy
