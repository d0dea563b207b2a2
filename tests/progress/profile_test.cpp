// The player's profile in the real main menu, headless: the first start (its values and the
// language panel), the name edited through typed text, the reward video, the avatar chooser
// with its highlight, the gallery picture picked from a folder of test pictures, and a gallery
// picture that is gone by the next start.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/frame_time.h"
#include "../support/scoped_env.h"
#include "../support/temp_dir.h"
#include "../support/test_pictures.h"
#include "app/main_menu_scene.h"
#include "art/table_sprites.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/image_worker.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "platform/ad_network.h"
#include "platform/gallery.h"
#include "platform/web_settings.h"
#include "progress/gallery_panel.h"
#include "progress/media_selector.h"
#include "progress/menu_ports.h"
#include "progress/user_dp.h"
#include "progress/user_profile_manager.h"
#include "services/admanager.h"
#include "services/toast.h"
#include "store/user_prefs.h"
#include "ui/text_field.h"

using namespace rummy;
namespace fs = std::filesystem;

namespace {
using testsupport::kDt;
constexpr const char* kPanel = "MainMenu/Profile/Panel/";

class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Prefs::useInMemory();
        eng::Paths::setDataDir(dir.path());
        MenuPorts::reset();
        MenuPorts::internetAvailable = [] { return true; };
        Toast::setTemplate([this](eng::Node& parent, const std::string& msg) {
            toasts.push_back(msg);
            return buildMessage(parent, msg);
        });
        fs::create_directories(dir.file("pics"));
    }
    void TearDown() override {
        engine_.reset();
        MenuPorts::reset();
        Toast::useDefaultTemplate();
        platform::Gallery::setPresenter(nullptr);
        eng::Paths::setDataDir("");
        eng::Prefs::useInMemory();
    }
    // A start of the menu as after the first launch, with English chosen.
    void openChosen() {
        UserPrefs::Language = "English";
        open();
    }
    void open() {
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>();
        engine_->registerScene("MainMenu", buildMainMenuScene);
        engine_->loadSceneNow("MainMenu");
        step(2);
        settlePictures();
    }
    // Frames until the gallery picture is decoded (off the main thread) and shown.
    void settlePictures() {
        for (int i = 0; i < 400 && MediaSelector::PicturesLoading() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            step();
        }
    }
    eng::Engine& e() { return *engine_; }
    eng::Node* find(const std::string& path) { return e().findPath(path); }
    std::string textOf(const std::string& path) {
        eng::Node* n = find(path);
        auto* l = n ? n->get<eng::Label>() : nullptr;
        return l ? l->text() : "<missing " + path + ">";
    }
    eng::SpritePtr spriteOf(const std::string& path) {
        eng::Node* n = find(path);
        auto* p = n ? n->get<eng::Picture>() : nullptr;
        return p ? p->sprite : nullptr;
    }
    bool shown(const std::string& path) {
        eng::Node* n = find(path);
        return n && n->activeInHierarchy();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) e().step(kDt);
    }
    void tap(const std::string& path) {
        eng::Node* n = find(path);
        ASSERT_TRUE(n && n->activeInHierarchy()) << path;
        const eng::Vec3 p = n->position();
        e().input().pointerDown({p.x, p.y});
        e().input().pointerUp({p.x, p.y});
        step();
    }
    // Frames until the picker has no decoding left (a few seconds at most).
    void settlePicker() {
        for (int i = 0;
             i < 400 && (GalleryPanel::instance->busy() || MediaSelector::PicturesLoading() > 0);
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            step();
        }
        step();
    }
    std::vector<std::string> chooserItems() {
        std::vector<std::string> names;
        eng::Node* c = find(std::string(kPanel) + "Avatars");
        for (size_t i = 0; i < c->childCount(); ++i)
            if (!c->child(i)->pendingDestroy()) names.push_back(c->child(i)->name());
        return names;
    }
    std::vector<std::string> highlighted() {
        std::vector<std::string> names;
        for (const std::string& n : chooserItems()) {
            auto* item = find(std::string(kPanel) + "Avatars/" + n)->get<AvatarItem>();
            if (item->frame->color == UserDP::selectedItemColor) names.push_back(n);
        }
        return names;
    }
    int dp() { return eng::Prefs::global().getInt(PrefKeys::DP); }
    std::string custom() { return eng::Prefs::global().getString(PrefKeys::userCustomAvatar); }

    testsupport::TempDir dir;
    std::unique_ptr<eng::Engine> engine_;
    std::vector<std::string> toasts;
};

}  // namespace

TEST_F(ProfileTest, AFreshInstallShowsGuestTheFirstPurseAvatarZeroAndTheLanguagePanel) {
    EXPECT_EQ(UserPrefs::Coins.get(), 0);  // nothing before the menu
    open();
    EXPECT_EQ(eng::Prefs::global().getInt(PrefKeys::isFirstGameLaunch), 1);
    EXPECT_EQ(UserPrefs::Coins.get(), 10000);
    EXPECT_EQ(UserPrefs::UserName.get(), "Guest");
    EXPECT_EQ(UserPrefs::Sound.get(), 1);
    EXPECT_EQ(UserPrefs::Notification.get(), 1);
    EXPECT_EQ(UserPrefs::Language.get(), "");
    EXPECT_TRUE(shown("MainMenu/Language"));
    EXPECT_EQ(textOf("MainMenu/Top/Name"), "Guest");
    EXPECT_EQ(textOf("MainMenu/Top/Purse/Coins"), "10000");
    EXPECT_EQ(textOf(std::string(kPanel) + "Name"), "Guest");
    EXPECT_EQ(textOf(std::string(kPanel) + "Coins/Value"), "10000");
    EXPECT_EQ(textOf(std::string(kPanel) + "Played/Value"), "0");
    EXPECT_EQ(textOf(std::string(kPanel) + "Won/Value"), "0");
    EXPECT_EQ(spriteOf("MainMenu/Top/Avatar"), avatarSprite(0));
    EXPECT_EQ(spriteOf(std::string(kPanel) + "Picture"), avatarSprite(0));

    // The panel's buttons are the languages; the menu comes back without the panel.
    std::vector<std::string> loads;
    MenuPorts::loadScene = [&](const std::string& s) { loads.push_back(s); };
    tap("MainMenu/Language/Panel/Hindi");
    EXPECT_EQ(UserPrefs::Language.get(), "Hindi");
    EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});

    // A later start keeps what the player has: the first-launch values are written once.
    UserPrefs::Coins = 420;
    UserPrefs::GamesPlayed = 7;
    UserPrefs::GamesWon = 3;
    open();
    EXPECT_FALSE(shown("MainMenu/Language"));
    EXPECT_EQ(textOf("MainMenu/Top/Purse/Coins"), "420");
    EXPECT_EQ(textOf(std::string(kPanel) + "Played/Value"), "7");
    EXPECT_EQ(textOf(std::string(kPanel) + "Won/Value"), "3");
}

TEST_F(ProfileTest, TheNameTypedIsStoredAndShownAsTypedEmptyIncluded) {
    for (const std::string name :
         {std::string("  Asha Rani "), std::string(""), std::string("मीरा")}) {
        openChosen();
        tap("MainMenu/Top/Avatar");
        ASSERT_TRUE(shown("MainMenu/Profile"));
        tap(std::string(kPanel) + "Edit");
        EXPECT_FALSE(shown(std::string(kPanel) + "Name"));
        ASSERT_TRUE(shown(std::string(kPanel) + "NameInput"));
        // The field starts with the name; erase it and type the new one.
        for (int i = 0; i < 12; ++i) e().input().backspace();
        e().input().typeText(name);
        step();
        e().input().enter();
        step(2);
        EXPECT_EQ(UserPrefs::UserName.get(), name);
        EXPECT_EQ(UserProfileManager::_userName, name);
        EXPECT_EQ(textOf(std::string(kPanel) + "Name"), name);
        EXPECT_EQ(textOf("MainMenu/Top/Name"), name);
        EXPECT_TRUE(shown(std::string(kPanel) + "Name"));
        EXPECT_FALSE(shown(std::string(kPanel) + "NameInput"));
        EXPECT_FALSE(e().input().textInputWanted);
    }
    // DONE ends the editing as enter does.
    tap("MainMenu/Top/Avatar");
    tap(std::string(kPanel) + "Edit");
    e().input().typeText("Dev");
    step();
    tap(std::string(kPanel) + "Done");
    EXPECT_EQ(UserPrefs::UserName.get(), "मीराDev");
}

TEST_F(ProfileTest, TheRewardVideo) {
    openChosen();
    UserProfileManager* p = UserProfileManager::instance;
    // Advertising off (the dormant manager): the toast, nothing paid.
    tap("MainMenu/Top/Avatar");
    tap(std::string(kPanel) + "Video");
    EXPECT_EQ(toasts, std::vector<std::string>{"Rewarded Video not Available"});
    EXPECT_EQ(UserPrefs::Coins.get(), 10000);

    // A manager on the simulated network with a video loaded.
    testsupport::ScopedEnv probe("RUMMY_PROBE_HTTP_URL", "http://127.0.0.1:1/");
    platform::WebSettings::reload();
    platform::AdNetwork net;
    net.settings().defaults.loadSeconds = 0.1f;
    net.settings().videoSeconds = 1;
    Admanager ads(&net);
    ads.rewareded_id = {"r1"};
    ads.start();
    Admanager::Instance = &ads;
    auto pass = [&](float seconds) {
        for (int i = 0; i < int(seconds * 10 + 0.5f); ++i) {
            net.pump(0.1f);
            e().step(0.1f);
        }
    };
    pass(0.3f);

    // Closed before its end: logged, nothing paid.
    eng::Log::Capture log;
    p->RewardWatchVideoAd();
    pass(0.3f);
    net.close();
    pass(0.1f);
    EXPECT_EQ(log.count("Reward Cancel"), 1);
    EXPECT_EQ(UserPrefs::Coins.get(), 10000);

    // Watched to its end: the purse and the labels that follow it at once when it closes.
    pass(0.3f);
    p->RewardWatchVideoAd();
    pass(1.2f);
    net.close();
    net.pump(0.1f);  // the close is told; the completion action pays
    EXPECT_EQ(UserPrefs::Coins.get(), 10500);
    EXPECT_TRUE(p->Adstarted);
    EXPECT_EQ(textOf("MainMenu/Top/Purse/Coins"), "10500");
    e().step(0.1f);
    EXPECT_EQ(textOf(std::string(kPanel) + "Coins/Value"), "10500");
    EXPECT_FALSE(p->Adstarted);
    EXPECT_FALSE(ads.isrewarded);
    Admanager::Instance = &Admanager::dormantManager();
    platform::WebSettings::reload();
}

TEST_F(ProfileTest, TheChooserListsTheAvatarsTheGalleryItemAndHighlightsTheChoice) {
    ASSERT_TRUE(testsupport::writePng(dir.file("me.png"), 64, 64));
    const struct {
        int dp;
        std::string picture;
        std::vector<std::string> items;
        std::vector<std::string> lit;
    } cases[] = {
        {2, "", {"0", "1", "2", "3", "AddPicture"}, {"2"}},
        {0, "", {"0", "1", "2", "3", "AddPicture"}, {"0"}},
        {4, dir.file("me.png"), {"0", "1", "2", "3", "Gallery", "AddPicture"}, {"Gallery"}},
        {7, dir.file("me.png"), {"0", "1", "2", "3", "Gallery", "AddPicture"}, {"Gallery"}},
    };
    for (const auto& c : cases) {
        eng::Prefs::global().setInt(PrefKeys::DP, c.dp);
        eng::Prefs::global().setString(PrefKeys::userCustomAvatar, c.picture);
        openChosen();
        EXPECT_EQ(chooserItems(), c.items) << c.dp;
        EXPECT_EQ(highlighted(), c.lit) << c.dp;
        if (c.dp > 3) {
            EXPECT_EQ(dp(), 4);  // loading the picture writes 4
            EXPECT_EQ(spriteOf("MainMenu/Top/Avatar")->width, 64);
        }
    }
    // A tap chooses: the store, both pictures and the highlight follow.
    tap("MainMenu/Top/Avatar");
    tap(std::string(kPanel) + "Avatars/1");
    EXPECT_EQ(dp(), 1);
    EXPECT_EQ(highlighted(), std::vector<std::string>{"1"});
    EXPECT_EQ(spriteOf("MainMenu/Top/Avatar"), avatarSprite(1));
    EXPECT_EQ(spriteOf(std::string(kPanel) + "Picture"), avatarSprite(1));
    // The gallery item chooses the picture again.
    tap(std::string(kPanel) + "Avatars/Gallery");
    EXPECT_EQ(dp(), 4);
    EXPECT_EQ(highlighted(), std::vector<std::string>{"Gallery"});
    EXPECT_EQ(spriteOf("MainMenu/Top/Avatar")->width, 64);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(ProfileTest, AGalleryPictureThatIsGoneGivesTheToastAndAvatarZero) {
    const struct {
        const char* what;
        std::string stored;
        bool write;
    } cases[] = {
        {"deleted", dir.file("gone.png"), false},
        {"damaged", dir.file("bad.png"), true},
        {"never picked", "", false},
    };
    for (const auto& c : cases) {
        toasts.clear();
        if (c.write) testsupport::writeBytes(c.stored, testsupport::pngHeader(40, 40, 60));
        eng::Prefs::global().setInt(PrefKeys::DP, 4);
        eng::Prefs::global().setString(PrefKeys::userCustomAvatar, c.stored);
        eng::Log::Capture log;
        openChosen();
        EXPECT_EQ(dp(), 0) << c.what;
        ASSERT_FALSE(toasts.empty()) << c.what;
        EXPECT_EQ(toasts[0], MediaSelector::kFailToast) << c.what;
        EXPECT_GE(log.count("Could Not Load Image Please Select Other Image"), 1) << c.what;
        EXPECT_EQ(spriteOf("MainMenu/Top/Avatar"), avatarSprite(0)) << c.what;
        EXPECT_EQ(spriteOf(std::string(kPanel) + "Picture"), avatarSprite(0)) << c.what;
        if (!c.write) EXPECT_GE(log.count("No File Found"), 1) << c.what;
    }
}

TEST_F(ProfileTest, APictureFromTheFolderIsCopiedScaledAndShownACancelChangesNothing) {
    ASSERT_TRUE(testsupport::writeJpeg(dir.file("pics/beach.jpg"), 1200, 800));
    ASSERT_TRUE(testsupport::writePng(dir.file("pics/cat.png"), 200, 300));
    testsupport::writeBytes(dir.file("pics/broken.png"), testsupport::pngHeader(60, 60, 80));
    testsupport::writeBytes(dir.file("pics/huge.png"), testsupport::pngHeader(80000, 80000, 64));
    testsupport::ScopedEnv gallery("RUMMY_GALLERY_DIR", dir.file("pics").c_str());
    eng::Prefs::global().setInt(PrefKeys::DP, 3);
    openChosen();
    const std::string grid = "MainMenu/GalleryPicker/View/Panel/Grid/";

    // Cancel: pictures, "DP" and "userCustomAvatar" stay.
    tap("MainMenu/Top/Avatar");
    tap(std::string(kPanel) + "Avatars/AddPicture");
    ASSERT_TRUE(shown("MainMenu/GalleryPicker/View"));
    settlePicker();
    EXPECT_EQ(GalleryPanel::instance->files().size(), 4u);
    tap("MainMenu/GalleryPicker/View/Panel/Cancel");
    EXPECT_FALSE(shown("MainMenu/GalleryPicker/View"));
    EXPECT_EQ(dp(), 3);
    EXPECT_EQ(custom(), "");
    EXPECT_EQ(spriteOf("MainMenu/Top/Avatar"), avatarSprite(3));

    // Files by name: beach, broken, cat, huge. The damaged and the huge one show as such and
    // cannot be picked; the others have thumbnails.
    tap(std::string(kPanel) + "Avatars/AddPicture");
    settlePicker();
    EXPECT_EQ(textOf(grid + "1/Caption"), "?");
    EXPECT_EQ(textOf(grid + "3/Caption"), "?");
    EXPECT_FALSE(find(grid + "1")->get<eng::Button>()->interactable);
    EXPECT_TRUE(shown(grid + "0/Thumb"));
    EXPECT_LE(spriteOf(grid + "0/Thumb")->width, GalleryPanel::kThumbSize);

    tap("MainMenu/GalleryPicker/View/Panel/Cancel");

    // A pick: the copy in the data folder, at most 512 a side, shown on both pictures.
    tap(std::string(kPanel) + "Avatars/AddPicture");
    settlePicker();
    tap(grid + "0");
    settlePicker();
    EXPECT_FALSE(shown("MainMenu/GalleryPicker/View"));
    EXPECT_EQ(dp(), 4);
    ASSERT_TRUE(platform::Gallery::isImportedCopy(custom())) << custom();
    std::string why;
    const auto copy = eng::loadImageFile(custom(), &why);
    ASSERT_TRUE(copy) << why;
    EXPECT_EQ(copy->width, 512);
    EXPECT_EQ(copy->height, 341);
    EXPECT_EQ(spriteOf("MainMenu/Top/Avatar")->width, 341);  // the round crop
    EXPECT_EQ(spriteOf(std::string(kPanel) + "Picture"), spriteOf("MainMenu/Top/Avatar"));
    EXPECT_TRUE(toasts.empty());
    // The chooser follows at once: the picture's tile, lit, in place of the old avatar.
    step();
    EXPECT_EQ(chooserItems(),
              (std::vector<std::string>{"0", "1", "2", "3", "Gallery", "AddPicture"}));
    EXPECT_EQ(highlighted(), std::vector<std::string>{"Gallery"});
    EXPECT_EQ(spriteOf(std::string(kPanel) + "Avatars/Gallery/Picture"),
              spriteOf("MainMenu/Top/Avatar"));

    // A damaged file dropped on the window: the toast, the picker stays, nothing changes.
    const std::string before = custom();
    tap(std::string(kPanel) + "Avatars/AddPicture");
    settlePicker();
    e().input().dropFile(dir.file("pics/broken.png"));
    step();
    settlePicker();
    EXPECT_EQ(toasts, std::vector<std::string>{MediaSelector::kFailToast});
    EXPECT_TRUE(shown("MainMenu/GalleryPicker/View"));
    EXPECT_EQ(custom(), before);
    EXPECT_EQ(dp(), 4);
    // A good file dropped is picked.
    e().input().dropFile(dir.file("pics/cat.png"));
    step();
    settlePicker();
    EXPECT_FALSE(shown("MainMenu/GalleryPicker/View"));
    EXPECT_NE(custom(), before);
    EXPECT_FALSE(fs::exists(before));  // the old copy went once the new one was stored
    EXPECT_EQ(spriteOf("MainMenu/Top/Avatar")->height, 200);

    // The next start shows the gallery item, highlighted.
    openChosen();
    EXPECT_EQ(highlighted(), std::vector<std::string>{"Gallery"});
}

// The stored picture is decoded off the main thread: held on a latch, the menu's frames go on
// with the holders as they were and nothing decided; let go, the picture shows on both.
TEST_F(ProfileTest, TheStoredPictureDecodesWhileTheMenuRuns) {
    const std::string path = dir.file("me.png");
    ASSERT_TRUE(testsupport::writePng(path, 64, 64));
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    eng::ImageWorker::setDecoder([&](const eng::ImageWorker::Job& job, std::string* error) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return open; });
        return eng::loadImageFile(job.path, error, job.limits);
    });
    eng::Prefs::global().setInt(PrefKeys::DP, 4);
    eng::Prefs::global().setString(PrefKeys::userCustomAvatar, path);
    UserPrefs::Language = "English";
    engine_ = std::make_unique<eng::Engine>();
    engine_->registerScene("MainMenu", buildMainMenuScene);
    engine_->loadSceneNow("MainMenu");
    step(120);
    EXPECT_GT(MediaSelector::PicturesLoading(), 0);
    EXPECT_EQ(dp(), 4);
    EXPECT_TRUE(toasts.empty());
    const eng::SpritePtr meanwhile = spriteOf("MainMenu/Top/Avatar");
    EXPECT_TRUE(!meanwhile || meanwhile->width != 64);
    {
        std::lock_guard lock(m);
        open = true;
    }
    cv.notify_all();
    settlePictures();
    eng::ImageWorker::setDecoder({});
    EXPECT_EQ(MediaSelector::PicturesLoading(), 0);
    ASSERT_TRUE(spriteOf("MainMenu/Top/Avatar"));
    EXPECT_EQ(spriteOf("MainMenu/Top/Avatar")->width, 64);
    EXPECT_EQ(spriteOf(std::string(kPanel) + "Picture"), spriteOf("MainMenu/Top/Avatar"));
    EXPECT_EQ(dp(), 4);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(ProfileTest, ThePictureIsDecodedAgainOnlyWhenItsFileChanged) {
    openChosen();
    const std::string path = dir.file("me.png");
    ASSERT_TRUE(testsupport::writePng(path, 64, 64));
    const eng::SpritePtr first = MediaSelector::LoadPicture(path);
    EXPECT_EQ(MediaSelector::LoadPicture(path), first);  // the same file: the same picture
    ASSERT_TRUE(testsupport::writePng(path, 90, 90));
    const eng::SpritePtr second = MediaSelector::LoadPicture(path);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->width, 90);
    fs::remove(path);
    EXPECT_EQ(MediaSelector::LoadPicture(path), avatarSprite(0));
    EXPECT_EQ(dp(), 0);
    EXPECT_EQ(toasts, std::vector<std::string>{MediaSelector::kFailToast});
}
