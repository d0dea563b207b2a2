#pragma once
// Pointer input (mouse and touch share one path) and the back key. Events are queued by the
// platform or a script and dispatched at the start of the next frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

class Engine;
class Node;

// A key pressed for play (not for typing text), as the platform or a script reports it. Letters
// are the ones printed on the key in the user's layout.
enum class Key : unsigned char { Left, Right, Up, Down, Space, Enter, Tab, Letter };
struct KeyPress {
    Key key = Key::Letter;
    char letter = 0;  // 'a'..'z' for Key::Letter
    bool ctrl = false;
    bool shift = false;
    bool repeat = false;  // the key is held and the system repeats it
};
// "left", "space", "g", "ctrl+z", "shift+tab"…: the script's name of a key press; false when unknown.
bool parseKeyName(const std::string& name, KeyPress& out);

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // world (logical screen) coordinates, y up
    Vec2 pressPosition;  // where the pointer went down
    Vec2 delta;          // movement since the previous event
    Node* pointerPress = nullptr;  // the object that took the press
    Node* pointerDrag = nullptr;   // the object being dragged
    Node* hit = nullptr;           // the topmost raycast target under the pointer
};

class Input {
public:
    // `finger`: a touch, not a mouse; it takes a button within fingerReach when it lands on
    // nothing it could tap.
    void pointerDown(Vec2 p, int id = 0, bool finger = false) {
        queue_.push_back({Kind::Down, p, id, {}, {}, finger});
    }
    void pointerMove(Vec2 p, int id = 0) { queue_.push_back({Kind::Move, p, id}); }
    void pointerUp(Vec2 p, int id = 0) { queue_.push_back({Kind::Up, p, id}); }
    void backKey() { queue_.push_back({Kind::Back, {}, 0}); }
    void backKeyUp() { queue_.push_back({Kind::BackUp, {}, 0}); }
    // The app goes to the background (minimised, another app in front) or comes back.
    void background() { queue_.push_back({Kind::Background, {}, 0}); }
    void foreground() { queue_.push_back({Kind::Foreground, {}, 0}); }
    // The user asked to close the window; handed to the engine's close handling in the frame.
    void closeRequest() { queue_.push_back({Kind::Close, {}, 0}); }
    // Text typed by the keyboard (UTF-8, as composed by the platform), and the two editing keys.
    void typeText(std::string utf8) { queue_.push_back({Kind::Text, {}, 0, std::move(utf8)}); }
    void backspace() { queue_.push_back({Kind::Backspace, {}, 0}); }
    void enter() { queue_.push_back({Kind::Enter, {}, 0}); }
    // A key pressed for play; the table's keyboard controls read these (keysPressed()).
    void keyPress(KeyPress k) { queue_.push_back({Kind::Key, {}, 0, {}, k}); }
    // A file dropped on the window.
    void dropFile(std::string path) { queue_.push_back({Kind::Drop, {}, 0, std::move(path)}); }

    // True in the frame in which the back key went down.
    bool backPressed() const { return backThisFrame_; }
    // True in the frame in which the back key came up.
    bool backReleased() const { return backUpThisFrame_; }
    // What was typed this frame, in order: text, '\b' for each backspace, '\n' for enter.
    const std::string& typed() const { return typed_; }
    // The play keys pressed this frame, in order.
    const std::vector<KeyPress>& keysPressed() const { return keys_; }
    // Files dropped on the window this frame.
    const std::vector<std::string>& droppedFiles() const { return dropped_; }
    // True in the frame in which a pointer other than the keyboard's went down.
    bool pointerPressed() const { return pointerPressed_; }

    // The pointer of taps made by keys (a control pressed by Enter goes the way a tap goes).
    static constexpr int kKeyPointer = 4;
    // Runs at the end of each frame's input, before any behaviour sees it; it may take keys and
    // the back press for itself (takeKey, takeBack), so no one else acts on them.
    std::function<void(Engine&, Input&)> keyFilter;
    void takeKey(size_t i) {
        if (i < keys_.size()) keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    void takeBack() { backThisFrame_ = false; }
    void takeBackUp() { backUpThisFrame_ = false; }
    // A text field has the focus: the platform shows its on-screen keyboard or text composition.
    bool textInputWanted = false;
    bool dragging() const;
    // Pointer travel before a press on a draggable object becomes a drag.
    float dragThreshold = 8;
    // How far around where a finger lands it still takes a button: a fingertip covers more than
    // a small control, most of all on a phone, where the screen is drawn at half size or less.
    // Only where it lands on nothing it could tap or drag; the nearest button wins.
    float fingerReach = 24;

    // The topmost object under `p` that is a raycast target, honouring inactive objects and
    // fading groups that let input through. `ignore` (and everything below it) is skipped.
    static Node* raycast(Engine& e, Vec2 p, const Node* ignore = nullptr);
    // True when `n` and every fading group above it are interactable.
    static bool interactableInHierarchy(const Node* n);

    void process(Engine& e);  // called by the engine once per frame
    void clear();

private:
    enum class Kind { Down, Move, Up, Back, BackUp, Background, Foreground, Close, Text, Backspace, Enter, Drop, Key };
    struct Queued {
        Kind kind;
        Vec2 p;
        int id;
        std::string text = {};
        KeyPress key = {};
        bool finger = false;
    };
    struct Pointer {
        bool down = false;
        bool dragging = false;
        Vec2 pressPos, lastPos;
        Node* press = nullptr;   // click receiver (weakly checked each event)
        Node* drag = nullptr;    // drag receiver
        Node* pressHit = nullptr;
        Vec2 aim;  // from where a finger landed to the button it reached for
    };
    static constexpr int kPointers = 5;  // four fingers and the keyboard's
    void onDown(Engine& e, Pointer& ptr, int id, Vec2 p, bool finger);
    // Where a finger landing at `p` presses: `p`, or the nearest point within fingerReach that
    // has a button when `p` has nothing to tap or drag.
    Vec2 reach(Engine& e, Vec2 p) const;
    void onMove(Engine& e, Pointer& ptr, int id, Vec2 p);
    void onUp(Engine& e, Pointer& ptr, int id, Vec2 p);
    std::vector<Queued> queue_, work_;
    Pointer pointers_[kPointers];
    bool backThisFrame_ = false;
    bool backUpThisFrame_ = false;
    bool pointerPressed_ = false;
    std::string typed_;
    std::vector<KeyPress> keys_;
    std::vector<std::string> dropped_;

public:
    // Objects are destroyed only at the end of a frame; the engine tells input when one goes.
    void forget(const Node* n);
    // Whether any pointer holds an object now (only the input phase changes that).
    bool holdsNodes() const;
};

}  // namespace eng
