// The toast that tells the player progress cannot be saved: once per run, and only then.
#include "services/save_warning.h"

#include <gtest/gtest.h>

#include "../support/temp_dir.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "services/localization_manager.h"

using namespace eng;

namespace {
// Counts only direct children of the scene root, skipping toasts already marked for destruction.
// `text` may be null; otherwise it ends up holding the label of the last toast counted.
int toastCount(Engine& e, std::string* text = nullptr) {
    int n = 0;
    for (auto& c : e.sceneRoot().children()) {
        if (c->name() != "Message" || c->pendingDestroy()) continue;
        ++n;
        if (text) *text = c->getInChildren<Label>(true)->text();
    }
    return n;
}
}  // namespace

TEST(SaveWarning, AStoreThatStopsTakingWritesIsToldOnceARun) {
    testsupport::TempDir dir;
    Prefs& prefs = Prefs::open(dir.file("prefs.sqlite"));
    Engine e;
    rummy::SaveWarning::reset();
    prefs.setInt("k", 1);
    rummy::SaveWarning::Check();
    e.step(0.1f);
    EXPECT_EQ(toastCount(e), 0);

    // Two failed writes in a row, with a check after each, show that the second failure adds no
    // second toast. The values 10 and 11 differ from the stored 1 and from each other.
    for (int failure = 0; failure < 2; ++failure) {
        {
            // The limit lives in its own block so that it ends before the check and the frame step
            // run.
            testsupport::FileSizeLimit diskFull(1);
            prefs.setInt("k", 10 + failure);
        }
        rummy::SaveWarning::Check();
        e.step(0.1f);
    }
    std::string text;
    EXPECT_EQ(toastCount(e, &text), 1);
    EXPECT_EQ(text, rummy::LocalizationManager::Text("toast.progress_not_saved"));
    // Without this, the comparison above would also pass if the key had no translation and both
    // sides held the not-found text.
    EXPECT_NE(text, rummy::LocalizationManager::kNotFound);
    EXPECT_TRUE(rummy::SaveWarning::shown());
    // The shown flag and the open store are static and outlive this test, so both are put back for
    // the tests that follow.
    rummy::SaveWarning::reset();
    Prefs::useInMemory();
}
