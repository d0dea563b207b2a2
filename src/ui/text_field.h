#pragma once
// A one-line text field: a tap gives it the focus, typed text goes in at its end, backspace
// takes the last letter (a whole UTF-8 character), enter ends the editing and tells onEndEdit
// with the whole text as typed (no trimming). A caret shows while it has the focus.
#include <string>

#include "engine/components.h"
#include "engine/event.h"
#include "engine/node.h"

namespace rummy::ui {

class TextField : public eng::Behaviour {
  public:
    eng::Label* label = nullptr;
    // The most characters (code points) the field takes; 0 for no limit.
    int characterLimit = 0;
    eng::Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(std::string t);
    bool focused() const { return focused_; }
    void setFocus(bool on);

    bool wantsClick() const override { return true; }
    void onPointerClick(const eng::PointerEvent&) override { setFocus(true); }

    // Applies what was typed ('\b' a backspace, '\n' enter) as the field does each frame;
    // false when enter ended the editing.
    bool apply(const std::string& typed);

  protected:
    void update() override;
    void onDisable() override { setFocus(false); }

  private:
    void show();
    std::string text_;
    bool focused_ = false;
};

// Characters (UTF-8 code points) in `s`.
int utf8Length(const std::string& s);

}  // namespace rummy::ui
