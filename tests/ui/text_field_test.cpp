// The name field: typed text through the engine's input, backspace over whole UTF-8
// characters, the character limit, and enter handing over the whole text as typed.

#include "ui/text_field.h"

#include <gtest/gtest.h>

#include "../support/frame_time.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/script.h"

using namespace rummy;

namespace {
using testsupport::kDt;

// An engine holding one text field, with every text handed to onEndEdit kept in ended. The
// callback captures this, so a Field must stay where it was built. Members are destroyed in
// reverse order, so sub goes before the list its callback writes to.
struct Field {
    eng::Engine e;
    ui::TextField* field = nullptr;
    std::vector<std::string> ended;
    eng::Subscription sub;
    Field() {
        eng::Node* n = e.sceneRoot().addChild("Name");
        n->setLocalPosition({300, 300, 0});
        n->setSize({200, 40});
        n->add<eng::Picture>();
        field = n->add<ui::TextField>();
        field->label = n->add<eng::Label>();
        sub = field->onEndEdit.subscribe([this](const std::string& t) { ended.push_back(t); });
        e.step(kDt);
    }
};
}  // namespace

TEST(TextField, ATapFocusesTypingAppendsAndEnterHandsOverTheWholeText) {
    Field f;
    f.e.input().typeText("ignored");  // no focus yet
    f.e.step(kDt);
    EXPECT_EQ(f.field->text(), "");
    EXPECT_FALSE(f.e.input().textInputWanted);

    // Press and release both arrive before a single step, at the node's own position, so the tap
    // has to be recognised within one frame.
    f.e.input().pointerDown({300, 300});
    f.e.input().pointerUp({300, 300});
    f.e.step(kDt);
    ASSERT_TRUE(f.field->focused());
    EXPECT_TRUE(f.e.input().textInputWanted);

    f.e.input().typeText("  Ravi");
    f.e.input().typeText(" ");
    f.e.step(kDt);
    EXPECT_EQ(f.field->label->text(), "  Ravi |");  // with the caret
    f.e.input().enter();
    f.e.step(kDt);
    // ASSERT stops the test here if nothing was handed over, so the index below cannot run past
    // the end.
    ASSERT_EQ(f.ended.size(), 1u);
    EXPECT_EQ(f.ended[0], "  Ravi ");  // untrimmed
    EXPECT_FALSE(f.field->focused());
    EXPECT_FALSE(f.e.input().textInputWanted);
    EXPECT_EQ(f.field->label->text(), "  Ravi ");
}

TEST(TextField, EditingCases) {
    const struct {
        const char* start;
        const char* typed;  // \b backspace, \n enter
        // Zero means no limit. With 4, "ab" leaves room for two code points of the three typed:
        // the letter and its vowel sign go in and the last letter is dropped, although the result
        // is 8 bytes long.
        int limit;
        const char* text;
        bool ended;
    } cases[] = {
        {"", "abc\b", 0, "ab", false},
        {"Guest", "\b\b\b\b\b\b\b\n", 0, "", true},  // emptied, and an empty name ends
        {"राम", "\b", 0, "रा", false},               // one code point, never half
        {"Zoë", "\b", 0, "Zo", false},
        {"", "abcdefgh", 5, "abcde", false},  // the field's own limit
        {"ab", "ગુજ", 4, "abગુ", false},        // the limit counts characters
        {"a", "b\tc\x01", 0, "abc", false},   // control characters are not text
        {"x", "\ny", 0, "x", true},           // enter ends: the rest is not typed
    };
    for (const auto& c : cases) {
        Field f;
        f.field->characterLimit = c.limit;
        f.field->setText(c.start);
        f.field->setFocus(true);
        // Called directly, without a frame; false means enter ended the edit.
        const bool goesOn = f.field->apply(c.typed);
        EXPECT_EQ(f.field->text(), c.text) << c.start << " + " << c.typed;
        EXPECT_EQ(!goesOn, c.ended) << c.start << " + " << c.typed;
        EXPECT_EQ(f.ended.size(), c.ended ? 1u : 0u);
    }
}

TEST(TextField, ScriptsTypeTextPressEditingKeysAndDropFiles) {
    Field f;
    f.field->setFocus(true);
    eng::ScriptRunner s;
    ASSERT_TRUE(
        s.parse("type \"Meera  \"\nkey backspace\ntype \"\"\nkey enter\n"
                "drop-file /tmp/a.png\n"));
    std::vector<std::string> dropped;
    struct Watch : eng::Behaviour {
        std::vector<std::string>* out;
        void update() override {
            for (auto& d : eng::Engine::current().input().droppedFiles()) out->push_back(d);
        }
    };
    // update() writes through out, which has no initial value, so it must be set before the next
    // step.
    f.e.sceneRoot().addChild("Watch")->add<Watch>()->out = &dropped;
    EXPECT_EQ(s.runToEnd(f.e, [&] { f.e.step(kDt); }), eng::ScriptRunner::Status::Done)
        << s.error();
    ASSERT_EQ(f.ended.size(), 1u);
    // Two trailing spaces were typed, backspace took one and the empty type added nothing.
    EXPECT_EQ(f.ended[0], "Meera ");
    EXPECT_EQ(dropped, std::vector<std::string>{"/tmp/a.png"});

    eng::ScriptRunner bad;
    // An unknown key name and a type without its text are both refused while parsing, before
    // anything runs.
    EXPECT_FALSE(bad.parse("key shift\n"));
    EXPECT_FALSE(bad.parse("type\n"));
}
