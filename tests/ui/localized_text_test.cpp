// Keyed labels: font, size and text per language, the base size kept through any number of
// changes, only active labels following a change, and the fixed-size variant.
#include "ui/localized_text.h"

#include <gtest/gtest.h>

#include <string>

#include "../services/prefs_fixture.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "services/localization_manager.h"
#include "store/user_prefs.h"

using namespace rummy;
using eng::Label;
using eng::Node;

namespace {
// Each row is the key, then the English, Hindi and Gujarati texts. With this one row in place, any
// key other than "play" is unknown to the fixture's manager.
constexpr LocalizationData kRows[] = {
    {"play", "PLAY", "खेलें", "રમો"},
};

struct LabelFixture {
    rummy::testing::FreshPrefs prefs;
    eng::Engine e;
    LocalizationManager* manager =
        e.sceneRoot().addChild("Localization")->add<LocalizationManager>();
    LabelFixture() { manager->dataDictionary = kRows; }

    // Text and size are set before the component is added, so it finds the label as authored. The
    // key comes after the add, so tests step a frame before they check the keyed text. Labels with
    // the same key share a node name; tell them apart by the returned pointer.
    template <class T>
    T* label(const char* key, int size, const char* authored = "authored") {
        Node* n = e.sceneRoot().addChild(std::string("Label_") + key);
        auto* l = n->add<Label>();
        l->setText(authored);
        l->setFontSize(size);
        T* t = n->add<T>();
        t->key = key;
        return t;
    }
    void frame() { e.step(1.f / 60); }
    // The language change as the settings panel makes it.
    void choose(const char* language) {
        // The language is stored before the call because active labels refresh inside it: the
        // tests check them straight afterwards, with no frame between.
        UserPrefs::Language = language;
        LocalizationManager::OnFontsChanged();
    }
};

Label* labelOf(eng::Behaviour* b) {
    return b->node().get<Label>();
}
}  // namespace

TEST(LocalizedText, SizeAndFontFollowTheLanguageFromTheBaseSize) {
    LabelFixture f;
    auto* a = f.label<LocalizedText>("play", 30);
    auto* b = f.label<LocalizedText>("play", 18);
    f.frame();
    // Never chosen: English text and font at the authored size.
    EXPECT_EQ(labelOf(a)->text(), "PLAY");
    EXPECT_EQ(labelOf(a)->font(), "latin");
    EXPECT_EQ(labelOf(a)->fontSize(), 30);
    // The component keeps the authored size as its base, and later sizes are worked out from this,
    // not from what the label shows at the time.
    EXPECT_EQ(a->fontSize, 30);

    struct Step {
        const char* language;
        int sizeA, sizeB;
        const char* font;
        const char* text;
    };
    // Hindi and Gujarati add 12 to the base: 30 gives 42 and 18 gives 30, so it is a fixed step
    // and not a factor. Going from Hindi straight to Gujarati would give 54 if the step were added
    // to the current size; returning to English must give exactly 30 and 18.
    const Step steps[] = {
        {"Hindi", 42, 30, "hindi", "खेलें"},        {"Gujarati", 42, 30, "gujarati", "રમો"},
        {"Hindi", 42, 30, "hindi", "खेलें"},        {"English", 30, 18, "latin", "PLAY"},
        {"Gujarati", 42, 30, "gujarati", "રમો"}, {"English", 30, 18, "latin", "PLAY"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.language);
        f.choose(s.language);
        EXPECT_EQ(labelOf(a)->fontSize(), s.sizeA);
        EXPECT_EQ(labelOf(b)->fontSize(), s.sizeB);
        EXPECT_EQ(labelOf(a)->font(), s.font);
        EXPECT_EQ(labelOf(a)->text(), s.text);
    }
}

TEST(LocalizedText, AnEmptyKeyKeepsTheTextButTakesFontAndSize) {
    LabelFixture f;
    auto* t = f.label<LocalizedText>("", 20, "Guest");
    f.frame();
    f.choose("Hindi");
    EXPECT_EQ(labelOf(t)->text(), "Guest");
    // 20 + 12: the size rule applies even though the text is left alone.
    EXPECT_EQ(labelOf(t)->fontSize(), 32);
    EXPECT_EQ(labelOf(t)->font(), "hindi");
}

TEST(LocalizedText, AnUnknownKeySaysSo) {
    LabelFixture f;
    auto* t = f.label<LocalizedTextEdited>("nope", 20);
    f.frame();
    // The authored text is replaced, not kept. The message is spelled out here, so a change to its
    // wording fails this test.
    EXPECT_EQ(labelOf(t)->text(), "No string Found");
}

TEST(LocalizedText, OnlyActiveLabelsFollowAChangeTheRestCatchUpOnSetFonts) {
    LabelFixture f;
    auto* shown = f.label<LocalizedText>("play", 24);
    auto* hidden = f.label<LocalizedText>("play", 24);
    f.frame();
    // Hidden only after the first frame, so it already shows "PLAY" and has its base size when it
    // misses the change.
    hidden->node().setActive(false);
    f.choose("Gujarati");
    EXPECT_EQ(labelOf(shown)->text(), "રમો");
    EXPECT_EQ(labelOf(hidden)->text(), "PLAY");
    // Waking up alone does not refresh it...
    hidden->node().setActive(true);
    EXPECT_EQ(labelOf(hidden)->text(), "PLAY");
    EXPECT_EQ(labelOf(hidden)->fontSize(), 24);
    // ...the message by name does, as does the next change.
    f.e.sceneRoot().sendMessage("setFonts", true);
    EXPECT_EQ(labelOf(hidden)->text(), "રમો");
    // 24 + 12, the same as if the label had been active when the language changed.
    EXPECT_EQ(labelOf(hidden)->fontSize(), 36);
    f.choose("English");
    // Back to 24, so catching up through the message did not disturb the base size.
    EXPECT_EQ(labelOf(hidden)->fontSize(), 24);
    // A destroyed label is no longer called.
    f.e.destroy(&hidden->node());
    // The frame lets the removal finish before the next change goes out; the label that remains
    // must still be reached by it.
    f.frame();
    f.choose("Hindi");
    EXPECT_EQ(labelOf(shown)->text(), "खेलें");
}

TEST(LocalizedTextEdited, KeepsItsSizeAndUsesItsOwnFonts) {
    LabelFixture f;
    auto* t = f.label<LocalizedTextEdited>("play", 16);
    // Fonts by position: English, Hindi, Gujarati. They are set before the first frame so that the
    // label's first font already comes from this list.
    t->customeFonts = {"english-face", "hindi-face", "gujarati-face"};
    f.frame();
    EXPECT_EQ(labelOf(t)->font(), "english-face");  // not chosen: [0]
    EXPECT_EQ(labelOf(t)->text(), "PLAY");
    // A language outside the three falls back to the first font, though its text does not fall
    // back to English.
    const std::pair<const char*, const char*> steps[] = {
        {"Hindi", "hindi-face"}, {"Gujarati", "gujarati-face"}, {"Marathi", "english-face"}};
    for (const auto& [language, face] : steps) {
        SCOPED_TRACE(language);
        f.choose(language);
        EXPECT_EQ(labelOf(t)->font(), face);
        // A LocalizedText of this size would show 28 in Hindi and Gujarati.
        EXPECT_EQ(labelOf(t)->fontSize(), 16);
    }
    EXPECT_EQ(labelOf(t)->text(), "No string Found");  // "Marathi" is none of the three
}

TEST(KeyLabel, KeysALabelThatGrowsOrKeepsItsSizeAndNeverSpills) {
    rummy::testing::FreshPrefs prefs;
    // Chosen before any label exists, and no language change is sent afterwards, so keyLabel has
    // to read the stored choice by itself. No LocalizationManager is added to the scene either;
    // the lookup has to work without one.
    UserPrefs::Language = "Hindi";
    eng::Engine e;
    for (TextRoom room : {TextRoom::Grows, TextRoom::Fixed}) {
        Label* l = e.sceneRoot().addChild("Label")->add<Label>();
        l->setFontSize(20);
        keyLabel(l, "score.title", room);
        EXPECT_EQ(l->text(), "स्कोर बोर्ड");  // at once, before the label starts
        // Expected in both modes: a text that grows can outrun its box, and one of fixed size can
        // be longer in another language.
        EXPECT_TRUE(l->shrinkToFit);
        EXPECT_EQ(l->node().get<LocalizedText>() != nullptr, room == TextRoom::Grows);
        EXPECT_EQ(l->node().get<LocalizedTextEdited>() != nullptr, room == TextRoom::Fixed);
        e.step(1.f / 60);
        // 20 + 12 = 32 where there is room to grow. The size is checked after a frame, once the
        // component has had its start.
        EXPECT_EQ(l->fontSize(), room == TextRoom::Grows ? 32 : 20);
    }
}
