// The profile run by the game binary, headless, start after start on one data folder: the
// first start's language panel, a name typed in, a picture picked from a folder of pictures
// made here and shown in the menu and at the table, the gallery item at the next start, and
// the toast with avatar 0 once that picture's copy is deleted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/run_command.h"
#include "../support/scratch.h"
#include "../support/temp_dir.h"
#include "../support/test_pictures.h"

namespace {
namespace fs = std::filesystem;

class ProfileRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir.file("pics"));
        ASSERT_TRUE(testsupport::writeJpeg(dir.file("pics/a_beach.jpg"), 1400, 900));
        ASSERT_TRUE(testsupport::writePng(dir.file("pics/b_cat.png"), 300, 300));
        testsupport::writeBytes(dir.file("pics/c_broken.png"), testsupport::pngHeader(64, 64, 200));
    }
    // Runs tests/scripts/<script> with its /tmp/shots/ pictures saved in this test's folder.
    testsupport::CommandResult run(const std::string& script) {
        const std::string path = dir.file(script);
        std::ofstream(path) << testsupport::scriptWithShotsIn(script, dir.path());
        return testsupport::runCommand("env RUMMY_GALLERY_DIR=" + dir.file("pics") + " " +
                                       RUMMY_BINARY_DIR
                                       "/rummy --headless --verbose --scene "
                                       "MainMenu --seed 5 --data-dir " +
                                       dir.file("data") + " --script " + path);
    }
    std::string copyInData() {
        for (const auto& f : fs::directory_iterator(dir.file("data")))
            if (f.path().filename().string().rfind("avatar_custom_", 0) == 0)
                return f.path().string();
        return "";
    }
    testsupport::TempDir dir;
};

TEST_F(ProfileRuns, AFirstStartANamedPlayerAPickedPictureAndThePictureGone) {
    auto r = run("profile_first_start.txt");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* shot : {"profile_language.png", "profile_named.png", "profile_picker.png",
                             "profile_picked.png", "profile_table.png"})
        EXPECT_TRUE(fs::exists(dir.file(shot))) << shot;
    // The pick is a copy in the data folder; the folder's own file is left alone.
    const std::string copy = copyInData();
    ASSERT_FALSE(copy.empty());
    EXPECT_TRUE(fs::exists(dir.file("pics/a_beach.jpg")));

    r = run("profile_gallery_again.txt");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir.file("profile_chooser_gallery.png")));

    fs::remove(copy);
    r = run("profile_picture_gone.txt");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Could Not Load Image Please Select Other Image"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("No File Found"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir.file("profile_gone.png")));
}

}  // namespace
