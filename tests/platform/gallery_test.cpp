// The desktop gallery: which folders it looks in, which files it lists, the copy of the picked
// picture in the data folder, and the worker that decodes off the main thread.
#include "platform/gallery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../support/scoped_env.h"
#include "../support/temp_dir.h"
#include "../support/test_pictures.h"
#include "engine/paths.h"

using namespace rummy::platform;
using testsupport::ScopedEnv;
namespace fs = std::filesystem;

TEST(GalleryFolders, TheTestFolderAloneElseThePicturesFolderAndHome) {
    testsupport::TempDir home;
    fs::create_directories(home.file("Bilder"));
    fs::create_directories(home.file("Pictures"));
    fs::create_directories(home.file("cfg"));
    // All four variables the lookup may read are pinned here, so the expectations don't depend on
    // the desktop settings of the machine running the test.
    ScopedEnv h("HOME", home.path().c_str());
    ScopedEnv cfg("XDG_CONFIG_HOME", home.file("cfg").c_str());
    ScopedEnv pics("XDG_PICTURES_DIR", nullptr);
    ScopedEnv test("RUMMY_GALLERY_DIR", nullptr);

    // No user-dirs file: ~/Pictures.
    EXPECT_EQ(Gallery::picturesFolder(), home.file("Pictures"));
    // The user-dirs file names another folder.
    std::ofstream(home.file("cfg/user-dirs.dirs"))
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
           "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    // The file is found through XDG_CONFIG_HOME, and its "$HOME" is expanded with the HOME set
    // above, so "$HOME/Bilder" becomes the Bilder folder in the temporary home.
    EXPECT_EQ(Gallery::picturesFolder(), home.file("Bilder"));
    EXPECT_EQ(Gallery::folders(), (std::vector<std::string>{home.file("Bilder"), home.path()}));
    {
        // The variable wins over the user-dirs file, which still names Bilder at this point.
        ScopedEnv env("XDG_PICTURES_DIR", home.file("Pictures").c_str());
        EXPECT_EQ(Gallery::picturesFolder(), home.file("Pictures"));
    }
    {
        // A pictures folder that is missing is skipped; home stays.
        ScopedEnv env("XDG_PICTURES_DIR", home.file("gone").c_str());
        EXPECT_EQ(Gallery::folders(), std::vector<std::string>{home.path()});
    }
    // Both other folders still exist here, yet neither is listed: the override replaces the whole
    // list rather than going in front of it.
    ScopedEnv only("RUMMY_GALLERY_DIR", home.file("Pictures").c_str());
    EXPECT_EQ(Gallery::folders(), std::vector<std::string>{home.file("Pictures")});
}

TEST(GalleryFolders, OnlyPngAndJpegFilesByNameFolderAfterFolderUpToTheLimit) {
    testsupport::TempDir a, b;
    // Each file holds a single "x", so the listing has to go by name alone. The names are created
    // out of order to show that the result is sorted, and "c.PNG" shows that the case of the
    // extension doesn't matter.
    for (const char* f : {"c.PNG", "a.jpg", "b.jpeg", "notes.txt", ".hidden.png", "d.gif"})
        std::ofstream(a.file(f)) << "x";
    fs::create_directories(a.file("folder.png"));  // a folder, not a picture
    std::ofstream(b.file("z.png")) << "x";
    EXPECT_EQ(Gallery::listPictures({a.path(), b.path()}),
              (std::vector<std::string>{a.file("a.jpg"), a.file("b.jpeg"), a.file("c.PNG"),
                                        b.file("z.png")}));
    // The limit counts across folders: four pictures qualify and two come back.
    EXPECT_EQ(Gallery::listPictures({a.path(), b.path()}, 2).size(), 2u);
    // A folder that can't be found gives an empty list, not an exception.
    EXPECT_TRUE(Gallery::listPictures({a.file("missing")}).empty());
}

TEST(GalleryImport, TheCopyFitsTheBoxLivesInTheDataFolderAndReplacesTheLastOne) {
    testsupport::TempDir data, pics;
    eng::Paths::setDataDir(data.path());
    ASSERT_TRUE(testsupport::writeJpeg(pics.file("wide.jpg"), 1600, 900));
    ASSERT_TRUE(testsupport::writePng(pics.file("small.png"), 120, 80));
    std::string why;
    const auto first = Gallery::importPicture(pics.file("wide.jpg"), 512, &why);
    ASSERT_TRUE(first) << why;
    EXPECT_TRUE(Gallery::isImportedCopy(*first));
    EXPECT_EQ(fs::path(*first).parent_path(), fs::path(data.path()));
    auto img = eng::loadImageFile(*first, &why);
    ASSERT_TRUE(img);
    // The longer side sets the scale: 512 / 1600 = 0.32, and 900 x 0.32 = 288, so the proportions
    // are kept.
    EXPECT_EQ(img->width, 512);
    EXPECT_EQ(img->height, 288);

    // The next pick gets a new name; the copy still in use is kept until then, others go.
    const auto second = Gallery::importPicture(pics.file("small.png"), 512, &why, *first);
    // The last argument names the copy still in use. Passing the first one keeps it through this
    // import; the next call names the second instead, and that is when the first is deleted.
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *first);
    EXPECT_TRUE(fs::exists(*first));
    const auto third = Gallery::importPicture(pics.file("small.png"), 512, &why, *second);
    ASSERT_TRUE(third);
    EXPECT_FALSE(fs::exists(*first));
    EXPECT_TRUE(fs::exists(*second));
    img = eng::loadImageFile(*third, &why);
    EXPECT_EQ(img->width, 120);  // a small picture is not blown up

    // A damaged pick leaves the copies as they were.
    testsupport::writeBytes(pics.file("bad.png"), testsupport::pngHeader(50, 50, 100));
    EXPECT_FALSE(Gallery::importPicture(pics.file("bad.png"), 512, &why, *third));
    EXPECT_TRUE(fs::exists(*third));
    EXPECT_FALSE(Gallery::isImportedCopy(pics.file("small.png")));
    // The data folder is set through a static call and would otherwise stay pointed at this test's
    // temporary folder for later tests.
    eng::Paths::setDataDir("");
}

TEST(PictureWorker, ThumbnailsAndImportsArriveInTurnWithFailuresAsResults) {
    testsupport::TempDir data, pics;
    eng::Paths::setDataDir(data.path());
    ASSERT_TRUE(testsupport::writePng(pics.file("a.png"), 400, 200));
    // The header declares 90000 x 90000, which is 8.1 billion pixels, so this request has to come
    // back as an error.
    testsupport::writeBytes(pics.file("huge.png"), testsupport::pngHeader(90000, 90000, 32));
    std::vector<PictureWorker::Result> got;
    {
        // The inner block ends the worker before the data folder is reset below, so an import
        // can't run against a changed path.
        PictureWorker w;
        const auto t1 = w.thumbnail(pics.file("a.png"), 100);
        const auto t2 = w.thumbnail(pics.file("huge.png"), 100);
        const auto t3 = w.import(pics.file("a.png"), 512);
        // Results are collected by polling: up to 500 rounds of 10 ms, about five seconds, leaving
        // early once all three are in.
        for (int i = 0; i < 500 && got.size() < 3; ++i) {
            for (auto& r : w.take()) got.push_back(std::move(r));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(w.pending(), 0u);
        // Results are matched to requests by ticket, so these checks hold in whatever order they
        // arrive.
        for (const auto& r : got) {
            if (r.ticket == t1) {
                ASSERT_TRUE(r.image);
                // 400 x 200 fitted into 100 gives 100 x 50.
                EXPECT_EQ(r.image->width, 100);
                EXPECT_EQ(r.image->height, 50);
            } else if (r.ticket == t2) {
                EXPECT_FALSE(r.image);
                EXPECT_NE(r.error.find("too large"), std::string::npos) << r.error;
            } else {
                EXPECT_EQ(r.ticket, t3);
                EXPECT_TRUE(r.error.empty()) << r.error;
                EXPECT_TRUE(Gallery::isImportedCopy(r.imported));
            }
        }
        // Work still queued when the worker goes is dropped, not waited for.
        for (int i = 0; i < 50; ++i) w.thumbnail(pics.file("a.png"), 64);
    }
    eng::Paths::setDataDir("");
}

// Pictures made to keep a decoder busy end within their budget as failures, and the good ones
// beside them still get their thumbnails.
TEST(PictureWorker, HostilePicturesFailWithinTheirBudgetBesideGoodOnes) {
    testsupport::TempDir pics;
    const std::string fixtures = std::string(RUMMY_TEST_DIR) + "/fixtures/pictures/";
    std::filesystem::copy_file(fixtures + "extra_zlib.png", pics.file("extra.png"));
    std::string jpeg = testsupport::readFile(fixtures + "progressive_1024.jpg");
    // FF DA is the JPEG marker that starts a scan. Inside compressed scan data an FF byte is
    // followed by a stuffed 00, so the search doesn't stop in the middle of a scan. Adding 2 steps
    // past the marker just found.
    const size_t second = jpeg.find("\xff\xda", jpeg.find("\xff\xda") + 2);
    const size_t third = jpeg.find("\xff\xda", second + 2);
    const std::string scan = jpeg.substr(second, third - second);
    // Each copy goes in at the same offset, in front of the original third scan. The bytes before
    // that offset never change, so it stays valid for all 2000 inserts.
    for (int k = 0; k < 2000; ++k) jpeg.insert(third, scan);
    testsupport::writeFile(pics.file("scans.jpg"), jpeg);
    ASSERT_TRUE(testsupport::writePng(pics.file("good.png"), 300, 300));
    PictureWorker w;
    const auto extra = w.thumbnail(pics.file("extra.png"), 96);
    const auto scans = w.thumbnail(pics.file("scans.jpg"), 96);
    const auto good = w.thumbnail(pics.file("good.png"), 96);
    std::vector<PictureWorker::Result> got;
    // The wait also bounds the time: if a decoder were still busy after about five seconds, fewer
    // than three results would be in and the size check below would fail.
    for (int i = 0; i < 500 && got.size() < 3; ++i) {
        for (auto& r : w.take()) got.push_back(std::move(r));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(got.size(), 3u);
    for (const auto& r : got) {
        SCOPED_TRACE(r.source);
        // Only the good picture may carry an image; the other two must still deliver a result,
        // with the reason in its error text.
        EXPECT_EQ(r.image.has_value(), r.ticket == good) << r.error;
        if (r.ticket == extra) EXPECT_NE(r.error.find("more compressed data"), std::string::npos);
        // The count covers the whole file: the 2000 inserted scans plus the 10 it had before.
        if (r.ticket == scans) EXPECT_NE(r.error.find("2010 scans"), std::string::npos);
    }
}

TEST(Gallery, WithNoPickerTheAnswerIsACancel) {
    Gallery::setPresenter(nullptr);
    // The starting text shows whether the callback ran at all. It is checked right after the call,
    // so the answer has to arrive before pickImage returns.
    std::string answer = "unset";
    Gallery::pickImage({"t"}, [&](const std::string& p) { answer = p; });
    EXPECT_EQ(answer, "");
}
