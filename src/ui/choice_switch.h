#pragma once
// A switch of a few positions side by side (a setting with more than on and off): a track with
// one segment per choice, each with its keyed caption; the chosen one is lit. A tap on a segment
// chooses it and tells onValueChanged; setting it from code (setValueWithoutNotify) only lights
// the segment.
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/event.h"
#include "engine/node.h"

namespace rummy::ui {

class ChoiceSwitch : public eng::Behaviour {
  public:
    eng::Color onColor = eng::Color::bytes(64, 190, 110);
    eng::Color offColor = eng::Color::bytes(120, 120, 128);
    eng::Event<int> onValueChanged;

    struct Choice {
        std::string name;  // the segment's object
        std::string key;   // its caption's text
    };
    // Makes the segments, sharing the object's width evenly, left to right.
    void setChoices(const std::vector<Choice>& choices);
    int value() const { return value_; }
    void setValue(int v);  // tells onValueChanged when it changes
    void setValueWithoutNotify(int v);

  private:
    friend class ChoiceSegment;
    void show();
    std::vector<eng::Picture*> segments_;
    int value_ = 0;
};

// One segment: its tap chooses it.
class ChoiceSegment : public eng::Behaviour {
  public:
    ChoiceSegment(ChoiceSwitch* owner, int index) : owner_(owner), index_(index) {}
    bool wantsClick() const override { return true; }
    void onPointerClick(const eng::PointerEvent&) override;

  private:
    ChoiceSwitch* owner_;
    int index_;
};

}  // namespace rummy::ui
