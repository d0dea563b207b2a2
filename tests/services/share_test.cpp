// The invitation: its texts to the letter, the choice by language, the link at the end, where
// the desktop puts it; and the how-to-play page for each language.
#include "platform/share.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/components.h"
#include "engine/engine.h"
#include "prefs_fixture.h"
#include "services/how_to_play.h"
#include "services/share_app.h"

using namespace eng;
using namespace rummy;

namespace {
const std::string kEn = "To Play Rummy Game on Your Own Phone, Download Now  Marvique!";
const std::string kHi = "अपने फोन में Rummy खेल खेलने के लिए अभी डाउनलोड कीजिये  Marvique!";
const std::string kGu = "હવે તમારા ફોન પર Rummy રમત રમવા માટે અત્યારે જ ડાઉનલોડ કરો Marvique!";

// Members are built in order: the empty store first, then the engine, then the share component in
// its scene. The constructor body runs last, clearing the link setting and the previous share, so
// a result seen later comes from the test's own call.
struct ShareFixture {
    rummy::testing::FreshPrefs prefs;
    Engine e;
    ShareApp* share = e.sceneRoot().addChild("Share")->add<ShareApp>();
    ShareFixture() {
        unsetenv("RUMMY_PLAYSTORELINK");
        platform::forgetLastShare();
    }
};
}  // namespace

TEST(ShareApp, TextsAreExactlyTheAuthoredOnes) {
    ShareFixture f;
    EXPECT_EQ(f.share->en, kEn);
    EXPECT_EQ(f.share->hi, kHi);
    EXPECT_EQ(f.share->gu, kGu);
    EXPECT_EQ(f.share->subject, "Marvique");
    // Two spaces before the product name in English and Hindi, one in Gujarati.
    EXPECT_NE(f.share->en.find("Now  Marvique!"), std::string::npos);
    EXPECT_NE(f.share->hi.find("  Marvique!"), std::string::npos);
    EXPECT_EQ(f.share->gu.find("  Marvique!"), std::string::npos);
}

TEST(ShareApp, SharesTheTextOfTheLanguageALineBreakAndTheLinkWithNothingAfter) {
    struct Case {
        const char* language;
        const std::string* text;
    };
    // Names match exactly, capitals included: "hindi" falls back to English just as "French" does.
    const Case cases[] = {{"", &kEn},         {"English", &kEn}, {"Hindi", &kHi},
                          {"Gujarati", &kGu}, {"hindi", &kEn},   {"French", &kEn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("language \"") + c.language + "\"");
        ShareFixture f;
        // The empty case leaves the preference unwritten, so it exercises the default of a fresh
        // store instead of a stored empty string.
        if (*c.language) UserPrefs::Language = c.language;
        f.share->shareText();
        const auto& last = platform::lastShare();
        ASSERT_TRUE(last.has_value());
        EXPECT_EQ(last->subject, "Marvique");
        // Comparing the whole string, not searching in it, is what proves that nothing follows the
        // link.
        EXPECT_EQ(last->text, *c.text + "\n" + Constants::PLAYSTORELINK());
    }
}

TEST(ShareApp, TheLinkIsASettingAndTheDesktopCopiesToTheClipboardAndSaysSo) {
    ShareFixture f;
    setenv("RUMMY_PLAYSTORELINK", "https://store.test/rummy?id=42", 1);
    // The last argument 0 keeps a driver already chosen in the environment, while the 1 above
    // overwrites. The dummy driver lets the video subsystem start on a machine without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    f.share->shareText();
    char* clip = SDL_GetClipboardText();
    EXPECT_EQ(std::string(clip), kEn + "\nhttps://store.test/rummy?id=42");
    // SDL allocated this string, so SDL must free it; the comparison above worked on a copy.
    SDL_free(clip);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("RUMMY_PLAYSTORELINK");

    // The toast is looked up without stepping the engine, so it has to be in the scene as soon as
    // the share call returns.
    Node* toast = f.e.sceneRoot().find("Message");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getInChildren<Label>()->text(), ShareApp::kCopiedToast);

    // Without a video subsystem there is no clipboard: the share is still recorded.
    f.share->shareText();
    // The link variable was unset above, so the expected text is built from the current link and
    // not from the store.test address.
    EXPECT_EQ(platform::lastShare()->text, kEn + "\n" + Constants::PLAYSTORELINK());
}

TEST(HowToPlay, ShowsThePageOfTheLanguageEachTimeItBecomesActive) {
    struct Case {
        const char* language;
        int page;
    };
    // The misspelt "Gujrati" gets page 0, the English one, like an empty language. Unlike in the
    // sharing test, the empty string really is written to the preference here.
    const Case cases[] = {{"", 0}, {"English", 0}, {"Hindi", 1}, {"Gujarati", 2}, {"Gujrati", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("language \"") + c.language + "\"");
        rummy::testing::FreshPrefs prefs;
        Engine e;
        Node* page = buildHowToPlay(e.sceneRoot());
        // The language is written while the page is inactive, so the choice has to be made on
        // activation and not when the page is built.
        page->setActive(false);
        UserPrefs::Language = c.language;
        page->setActive(true);
        auto* h = page->get<HowToPlay>();
        // Checks the hidden pages as well as the shown one: for Hindi, index 1 must be active and
        // 0 and 2 inactive.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(h->texts[i]->activeSelf(), i == c.page) << i;
        // Each page in its own language, whichever is chosen.
        const char* words[3] = {"pure", "प्योर", "પ્યોર"};
        // Labels are read from inactive pages too, because the texts must not depend on the chosen
        // language.
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(h->texts[i]->get<Label>()->text().find(words[i]), std::string::npos) << i;
    }
}
