// The themes shop in the real main menu, headless: price tags from the stored bought lists, taps
// that apply or open the purchase popup, the purse checks, the highlight and its failure, the
// background redrawn at once, and the reward video that pays coins but not the item.
#include "progress/themes_shop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/frame_time.h"
#include "../support/scoped_env.h"
#include "../support/temp_dir.h"
#include "app/main_menu_scene.h"
#include "art/card_sprites.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/image_worker.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "platform/ad_network.h"
#include "platform/web_settings.h"
#include "progress/fortune_wheel.h"
#include "progress/menu_ports.h"
#include "services/admanager.h"
#include "services/toast.h"
#include "store/achievements.h"
#include "store/user_prefs.h"

// A namespace of the file's own keeps these names out of the files batched after it.
namespace themes_shop_test {
using namespace rummy;
using shop::BuyItemManager;
using shop::ThemeItem;
using shop::ThemeManager;

namespace {
using testsupport::kDt;

// Fixture that drives the real menu scene by pointer taps on node paths and reads the results back
// from the store, the scene nodes and the recorded toasts. Much of what it touches is
// process-wide, so SetUp and TearDown both reset it. Stored lists and choices that the shop should
// find when it is built are written before open().
class ShopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Prefs::useInMemory();
        eng::Paths::setDataDir(dir.path());
        UserPrefs::WriteFirstLaunchValues("Tester");
        UserPrefs::Language = "English";
        MenuPorts::reset();
        // The template records each message and still builds the usual toast. It captures this, so
        // TearDown has to put the default back before the fixture is gone.
        Toast::setTemplate([this](eng::Node& parent, const std::string& msg) {
            toasts.push_back(msg);
            return buildMessage(parent, msg);
        });
    }
    void TearDown() override {
        // The engine goes first, so the scene's objects are destroyed before the ports and the
        // store are reset.
        engine_.reset();
        Admanager::Instance = saved;
        MenuPorts::reset();
        Toast::useDefaultTemplate();
        eng::Prefs::useInMemory();
    }
    // The menu with the shop open.
    void open() {
        engine_ = std::make_unique<eng::Engine>();
        engine_->registerScene("MainMenu", buildMainMenuScene);
        engine_->loadSceneNow("MainMenu");
        run(1.6f);  // the scene controller's overlay
        tap("MainMenu/Top/Shop");
        step(2);
        ASSERT_TRUE(ThemeManager::instance);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->step(kDt);
    }
    // Steps until the summed frame time reaches the given seconds, so it can run up to one frame
    // longer than asked.
    void run(float seconds) {
        for (float t = 0; t < seconds; t += kDt) engine_->step(kDt);
    }
    // Presses and releases at the node's own position, then steps one frame so the input is
    // handled. A missing or hidden node is a fatal failure, but that leaves only this helper: the
    // calling test goes on.
    void tap(const std::string& path) {
        eng::Node* n = engine_->findPath(path);
        ASSERT_TRUE(n && n->activeInHierarchy()) << path;
        const eng::Vec3 p = n->position();
        engine_->input().pointerDown({p.x, p.y});
        engine_->input().pointerUp({p.x, p.y});
        step();
    }
    // item(0, 3) gives MainMenu/Shop/Panel/Row0/Item3. In the taps below, row 0 holds the card
    // faces, row 2 the backgrounds and row 3 the tables.
    static std::string item(int row, int id) {
        return "MainMenu/Shop/Panel/Row" + std::to_string(row) + "/Item" + std::to_string(id);
    }
    // False for a tag that does not exist as well as for a hidden one, and also when any parent of
    // the tag is inactive.
    bool tagShown(int row, int id) {
        eng::Node* n = engine_->findPath(item(row, id) + "/PriceTag");
        return n && n->activeInHierarchy();
    }
    bool popupShown() {
        return engine_->findPath("MainMenu/Shop/BuyItemPopup")->activeInHierarchy();
    }
    void buy() { tap("MainMenu/Shop/BuyItemPopup/Panel/PurchaseItem"); }
    // A record that is absent or does not parse reads as 0, just like a goal with no progress.
    int goal(const char* id) {
        auto r = parseGoalRecord(eng::Prefs::global().getString(id));
        return r ? r->count : 0;
    }
    std::string bought() { return eng::Prefs::global().getString("CardFace"); }

    testsupport::TempDir dir;
    std::unique_ptr<eng::Engine> engine_;
    std::vector<std::string> toasts;
    // Taken when the fixture is constructed, before a test body can put its own manager in place;
    // TearDown restores it.
    Admanager* saved = Admanager::Instance;
};

TEST_F(ShopTest, StoredBoughtItemsShowNoPriceAndApplyWhilePricedOnesOpenThePopup) {
    eng::Prefs::global().setString("CardFace", "2,5,");
    open();
    // Two kinds of item go without a tag: those that are not buyable, and those whose id is in the
    // stored list, here 2 and 5.
    const auto& faces = shop::themeLists().CardFaces;
    for (int id = 0; id < static_cast<int>(faces.size()); ++id)
        EXPECT_EQ(tagShown(0, id), faces[id].isBuyable && id != 2 && id != 5) << id;
    EXPECT_EQ(engine_->findPath(item(0, 3) + "/PriceTag/Price")->get<eng::Label>()->text(),
              std::to_string(faces[3].price));

    // An owned item is applied by the tap alone: the stored choice and the value the card sprites
    // use both change, with no popup between.
    tap(item(0, 5));
    EXPECT_EQ(UserPrefs::CardFace.get(), 5);
    EXPECT_EQ(CardSpriteHolder::cardFace, 5);
    EXPECT_FALSE(popupShown());
    tap(item(0, 3));
    EXPECT_TRUE(popupShown());
    // The tapped item reaches the popup through static fields, which its purchase button then
    // works from. Opening the popup must not touch the current choice.
    EXPECT_EQ(BuyItemManager::id, 3);
    EXPECT_EQ(BuyItemManager::cost, faces[3].price);
    EXPECT_EQ(UserPrefs::CardFace.get(), 5);
}

TEST_F(ShopTest, OneCoinShortChangesNothingAndExactlyThePriceLeavesNothing) {
    eng::Prefs::global().setString("CardFace", "2,5,");
    UserPrefs::CardFace = 2;
    open();
    const int price = shop::themeLists().CardFaces[3].price;
    // The purse is set after the shop has opened, so the check has to use the coins held when the
    // button is pressed.
    UserPrefs::Coins = price - 1;
    tap(item(0, 3));
    buy();
    EXPECT_TRUE(popupShown());
    EXPECT_EQ(UserPrefs::Coins.get(), price - 1);
    EXPECT_EQ(bought(), "2,5,");
    EXPECT_EQ(UserPrefs::CardFace.get(), 2);

    // The refusal left the popup open on the same item, so the second press needs no new tap on
    // the row.
    UserPrefs::Coins = price;
    buy();
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(UserPrefs::Coins.get(), 0);
    // The new id goes at the end with its own comma, in order of purchase and not sorted.
    EXPECT_EQ(bought(), "2,5,3,");
    EXPECT_EQ(UserPrefs::CardFace.get(), 3);
    EXPECT_EQ(CardSpriteHolder::cardFace, 3);
    step();
    EXPECT_FALSE(tagShown(0, 3));
    // The rebuilt row carries the highlight on the new choice.
    EXPECT_EQ(ThemeManager::instance->itemAt(rummy::ThemeItem::CardFace, 3)->ItemImage->color,
              ThemeManager::instance->selectedItemColor);
    // The highlight moves: the former choice, 2, must be back to plain white.
    EXPECT_EQ(ThemeManager::instance->itemAt(rummy::ThemeItem::CardFace, 2)->ItemImage->color,
              eng::Color::white());
}

// The backgrounds' and tables' 1280×720 pictures are decoded and made small on a worker: their
// places stay empty while it works, then each shows a picture of exactly the size it is drawn.
TEST_F(ShopTest, ThePreviewsComeFromTheWorkerAtTheSizeShown) {
    // Static, so the decoder below can read it without a capture, and atomic because the worker's
    // thread reads it while the test writes it. Being static it outlives the test, hence the reset
    // on the next line.
    static std::atomic<bool> release;
    release = false;
    // Let go however the test ends: the worker's thread is joined with the scene.
    struct Release {
        // Runs as the test body ends, also after a failed ASSERT, and so before TearDown destroys
        // the engine. Without it a decoder still waiting for release would hold up the join for
        // ever.
        ~Release() {
            release = true;
            eng::ImageWorker::setDecoder(nullptr);
        }
    } releaseAtEnd;
    // Installed before open(), which builds the shop and so sets off the decoding.
    eng::ImageWorker::setDecoder([](const eng::ImageWorker::Job& job, std::string*) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Every byte is 200, so averaging pixels while shrinking must still give 200, which the
        // check on the first byte relies on.
        eng::Image im{1280, 720, std::vector<uint8_t>(1280 * 720 * 4, 200)};
        EXPECT_FALSE(job.path.empty());
        return std::optional<eng::Image>(std::move(im));
    });
    open();
    std::vector<eng::Node*> previews;
    for (int row : {2, 3})
        for (int i = 0; i < 5; ++i) {
            const std::string path = "MainMenu/Shop/Panel/Row" + std::to_string(row) + "/Item" +
                                     std::to_string(i) + "/Scene/Picture";
            eng::Node* n = engine_->findPath(path);
            ASSERT_TRUE(n) << path;
            EXPECT_FALSE(n->activeInHierarchy()) << path << " before the worker is done";
            previews.push_back(n);
        }
    // Further frames must neither show a picture nor block while the worker is held.
    step(3);
    EXPECT_FALSE(previews[0]->activeInHierarchy());
    release = true;
    EXPECT_TRUE(eng::ImageWorker::waitForAll(10));
    step();
    for (eng::Node* n : previews) {
        ASSERT_TRUE(n->activeInHierarchy());
        const eng::Sprite* s = n->get<eng::Picture>()->sprite.get();
        ASSERT_TRUE(s);
        // 1280×720 at a width of 112 is 112 × 720 / 1280 = 63 high, so the shape is kept exactly.
        // At four bytes a pixel that makes 28,224 bytes, not the 3,686,400 of the decoded picture.
        EXPECT_EQ(s->width, 112);
        EXPECT_EQ(s->height, 63);
        EXPECT_EQ(s->pixels().size(), 112u * 63 * 4);
        EXPECT_EQ(s->pixels()[0], 200);
        EXPECT_EQ(n->size().x, 112.f);
        EXPECT_EQ(n->size().y, 63.f);
    }
}

TEST_F(ShopTest, ABackgroundRedrawsTheMenuAtOnceAndATableRedrawsNothing) {
    open();
    eng::Node* bg = engine_->findPath("MainMenu/Background");
    // Sprites are compared by identity, not by pixels: a redraw has to put a different sprite in
    // the node.
    const auto before = bg->get<eng::Picture>()->sprite;
    tap(item(2, 1));  // free
    EXPECT_EQ(UserPrefs::Background.get(), 1);
    EXPECT_EQ(CardSpriteHolder::background, 1);
    EXPECT_NE(bg->get<eng::Picture>()->sprite, before);

    const auto redrawn = bg->get<eng::Picture>()->sprite;
    tap(item(3, 0));
    EXPECT_EQ(UserPrefs::Tabel.get(), 0);
    EXPECT_EQ(bg->get<eng::Picture>()->sprite, redrawn);
    // A priced table is refused with an empty purse; the choice stays.
    UserPrefs::Coins = 0;
    tap(item(3, 1));
    buy();
    EXPECT_TRUE(popupShown());
    EXPECT_EQ(UserPrefs::Tabel.get(), 0);
}

TEST_F(ShopTest, AChoiceBeyondItsRowIsLoggedAndHighlightsNothingFurther) {
    UserPrefs::CardBack = 40;
    open();
    // Capturing starts after open(), so only lines logged by the explicit UpdateUI() call count.
    eng::Log::Capture log;
    ThemeManager::instance->UpdateUI();
    bool named = false;
    // rfind with position 0 matches only at the start of the line, so this is a prefix test.
    for (const auto& l : log.lines()) named = named || l.rfind("Exception UpdateUI: ", 0) == 0;
    EXPECT_TRUE(named);
    // The faces before it are highlighted; the backgrounds after it are not.
    EXPECT_EQ(ThemeManager::instance->itemAt(rummy::ThemeItem::CardFace, 0)->ItemImage->color,
              ThemeManager::instance->selectedItemColor);
    EXPECT_EQ(ThemeManager::instance->itemAt(rummy::ThemeItem::Background, 0)->ItemImage->color,
              eng::Color::white());
}

TEST_F(ShopTest, VideoPressesCountAfterASecondWhateverTheOutcome) {
    // Both goals start from a stored record with count 0, so one press must bring each to exactly
    // 1.
    for (const char* id : {"video", "DailyVideo"})
        eng::Prefs::global().setString(id, formatGoalRecord({0, false}));
    open();
    Admanager off;  // dormant
    off.Adsenabled = false;
    Admanager::Instance = &off;
    tap(item(0, 3));
    const std::int64_t coins = UserPrefs::Coins.get();
    // A spin stored behind the wheel's back: the press brings the wheel's buttons up to date.
    ASSERT_TRUE(FortuneWheelManager::instance);
    // The spin button has to be hidden beforehand, or finding it shown after the press would prove
    // nothing.
    ASSERT_FALSE(FortuneWheelManager::instance->spinnButton->activeSelf());
    eng::Prefs::global().setInt(FortuneWheelManager::Isspinavailable, 1);
    tap("MainMenu/Shop/BuyItemPopup/Panel/WatchVideo");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], "Rewarded Video not Available");
    EXPECT_TRUE(FortuneWheelManager::instance->spinnButton->activeSelf());
    EXPECT_FALSE(FortuneWheelManager::instance->watchVideo->activeSelf());
    // 0.9 s after the press nothing is counted yet; at 1.1 s both goals are. The two checks
    // bracket the one-second delay without depending on an exact frame.
    run(0.9f);
    EXPECT_EQ(goal("video"), 0);
    run(0.2f);
    EXPECT_EQ(goal("video"), 1);
    EXPECT_EQ(goal("DailyVideo"), 1);
    EXPECT_EQ(UserPrefs::Coins.get(), coins);
    EXPECT_TRUE(popupShown());
}

TEST_F(ShopTest, AWatchedVideoPays500AndClosesThePopupButTheItemStaysForSale) {
    testsupport::ScopedEnv probe{"RUMMY_PROBE_HTTP_URL", "http://127.0.0.1:1/"};
    platform::WebSettings::reload();
    platform::AdNetwork net;
    net.settings().defaults.loadSeconds = 0.1f;
    net.settings().videoSeconds = 0.5f;
    net.settings().closeAfterSeconds = 5;
    // Declared after the network it points to, so it is destroyed before it.
    Admanager ads{&net};
    ads.rewareded_id = {"r1"};
    open();
    Admanager::Instance = &ads;
    ads.start();
    // Each pass advances the network by 0.1 s and then the scene by one frame. Three passes cover
    // the 0.1 s load time, so a video is ready before the tap.
    for (int i = 0; i < 3; ++i) net.pump(0.1f), step();
    const std::int64_t coins = UserPrefs::Coins.get();
    tap(item(0, 3));
    tap("MainMenu/Shop/BuyItemPopup/Panel/WatchVideo");
    // 0.8 s is past the end of the 0.5 s video but well short of the 5 s set for closing, so the
    // close comes from the explicit call below.
    for (int i = 0; i < 8; ++i) net.pump(0.1f), step();
    net.close();
    for (int i = 0; i < 3; ++i) net.pump(0.1f), step();
    EXPECT_EQ(UserPrefs::Coins.get(), coins + Constants::AD_REWARD);
    EXPECT_FALSE(popupShown());
    // The reward flag must be lowered once paid, or a later check of it could pay for the same
    // video again.
    EXPECT_FALSE(ads.isrewarded);
    EXPECT_TRUE(tagShown(0, 3));
    EXPECT_EQ(bought(), "");
    platform::WebSettings::reload();
}

}  // namespace

}  // namespace themes_shop_test
