#include "app/ad_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/ui_shapes.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "services/admanager.h"
#include "services/localization_manager.h"
#include "ui/kit.h"

namespace rummy {

using platform::AdFormat;
using platform::AdPosition;

namespace {
constexpr float kW = eng::Engine::kWidth, kH = eng::Engine::kHeight;
constexpr float kBannerW = 384, kBannerH = 60;  // the standard 320 × 50 banner at this scale
constexpr float kBarW = 760, kBarH = 14;
constexpr int kBadgeW = 84, kBadgeH = 26;  // room for "विज्ञापन" and "જાહેરાત" at a readable size
const eng::Color kInk = eng::Color::bytes(34, 40, 58);
const eng::Color kBackdrop = eng::Color::bytes(12, 14, 22);

// Gives the banner's centre, not its corner, with y up. Insetting by half the size puts the edges
// flush with the screen: TopLeft is x = 192, y = kH - 30. A value outside the enumeration falls
// through to the top right.
eng::Vec3 bannerPlace(AdPosition p) {
    const float l = kBannerW / 2, r = kW - kBannerW / 2, t = kH - kBannerH / 2, b = kBannerH / 2;
    switch (p) {
        case AdPosition::Top:
            return {kW / 2, t, 0};
        case AdPosition::Bottom:
            return {kW / 2, b, 0};
        case AdPosition::TopLeft:
            return {l, t, 0};
        case AdPosition::TopRight:
            return {r, t, 0};
        case AdPosition::BottomLeft:
            return {l, b, 0};
        case AdPosition::BottomRight:
            return {r, b, 0};
        case AdPosition::Center:
            return {kW / 2, kH / 2, 0};
    }
    return {r, t, 0};
}

// The small "Ad" mark every creative carries.
void badge(eng::Node* parent, eng::Vec3 pos) {
    eng::Node* n = ui::node(parent, "Badge", pos, {kBadgeW, kBadgeH});
    ui::picture(n, ui::panel(kBadgeW, kBadgeH, {ui::kGold, ui::kGold, 4}));
    ui::keyed(ui::text(n, "Text", {0, 0, 0}, {kBadgeW - 8, kBadgeH - 4}, "", 16, kInk, true),
              "ad_badge", ui::Room::Fixed);
}

// The house adverts the simulated network shows: the publisher's other apps, each with its
// colour and mark; the name and the line are texts of strings.tsv. Which one an advert shows
// follows its id, so one advert keeps its creative while it shows.
struct HouseAd {
    const char* name;
    const char* line;
    const char* mark;
    eng::Color colour;
};
const HouseAd& houseAd(platform::AdNetwork::AdId id) {
    static const HouseAd ads[] = {
        {"ad_house_1_name", "ad_house_1_text", "\u25CF", eng::Color::bytes(200, 52, 60)},
        {"ad_house_2_name", "ad_house_2_text", "\u2660", eng::Color::bytes(40, 120, 84)},
        {"ad_house_3_name", "ad_house_3_text", "9", eng::Color::bytes(52, 92, 170)},
    };
    return ads[static_cast<size_t>(id) % std::size(ads)];
}

// Rounds up so the count reaches 0 only when the time is over: 4.2 gives "5", 0.1 gives "1", and a
// negative remainder gives "0".
std::string seconds(float s) {
    return std::to_string(static_cast<int>(std::ceil(std::max(s, 0.f))));
}
}  // namespace

// Empty while there is no ad manager, no network or no visible banner. For AdPosition::Bottom the
// centre is at y = 30, so the box runs from 0 to 60.
std::optional<ScreenBox> bannerBox() {
    const platform::AdNetwork* net = Admanager::Instance ? Admanager::Instance->network() : nullptr;
    const auto banner = net ? net->visibleBanner() : std::nullopt;
    if (!banner) return std::nullopt;
    const eng::Vec3 c = bannerPlace(banner->position);
    return ScreenBox{c.x - kBannerW / 2, c.y - kBannerH / 2, c.x + kBannerW / 2,
                     c.y + kBannerH / 2};
}

void AdScreen::update() {
    const auto banner = net_.visibleBanner();
    if (banner && (!banner_ || bannerId_ != banner->id)) buildBanner(*banner);
    if (!banner && banner_) {
        eng::destroy(banner_);
        banner_ = nullptr;
        bannerId_ = 0;
    }
    // Drawn over every scene, the strip steps aside for what covers the scene: the loading
    // overlay between scenes and the score board's dim.
    if (banner_) {
        eng::Engine& e = eng::Engine::current();
        const eng::Node* overlay = e.findPath("SceneController/LoadingScreen");
        const eng::Node* board = e.findPath("Game/ScoreBoard");
        const bool covered = (overlay && overlay->activeInHierarchy()) ||
                             (board && board->activeInHierarchy());
        if (banner_->activeSelf() == covered) banner_->setActive(!covered);
    }
    const platform::AdNetwork::Shown* shown = net_.fullScreen();
    if (shown && (!full_ || fullId_ != shown->id)) openFullScreen(*shown);
    if (!shown && full_) closeFullScreen();
    if (shown) refresh(*shown);
}

// The engine's cover is this node, so it must be released before the node goes away.
void AdScreen::onDestroy() {
    if (full_) eng::Engine::current().setCover(nullptr);
}

void AdScreen::buildBanner(const platform::AdNetwork::VisibleBanner& b) {
    if (banner_) eng::destroy(banner_);
    bannerId_ = b.id;
    banner_ = ui::node(&node(), "Banner", bannerPlace(b.position), {kBannerW, kBannerH});
    banner_->setAsFirstSibling();  // under a full-screen ad
    node().setAsLastSibling();     // over the scenes and their overlays
    ui::picture(banner_,
                ui::panel(kBannerW, kBannerH,
                          {eng::Color::bytes(255, 255, 255), eng::Color::bytes(214, 228, 246), 6, 2,
                           eng::Color::bytes(90, 120, 170)}));
    // The unit is the network's business: the log names it, the player sees the advert.
    eng::Log::write("advert banner " + b.unitId);
    const HouseAd& ad = houseAd(b.id);
    ui::picture(ui::node(banner_, "Logo", {-kBannerW / 2 + 32, 0, 0}, {40, 40}),
                ui::disc(40, ad.colour));
    ui::text(banner_, "Mark", {-kBannerW / 2 + 32, 0, 0}, {40, 30}, ad.mark, 20, ui::kCream, true);
    ui::keyed(
        ui::text(banner_, "Name", {-10, 11, 0}, {220, 24}, "", 17, kInk, true, eng::Align::Left),
        ad.name, ui::Room::Fixed);
    ui::keyed(ui::text(banner_, "Text", {-10, -13, 0}, {220, 20}, "", 12,
                       eng::Color::bytes(70, 80, 100), false, eng::Align::Left),
              ad.line, ui::Room::Fixed);
    badge(banner_, {kBannerW / 2 - kBadgeW / 2 - 6, 15, 0});
}

void AdScreen::openFullScreen(const platform::AdNetwork::Shown& s) {
    if (full_) eng::destroy(full_);
    subs_.clear();
    fullId_ = s.id;
    eng::Engine& engine = eng::Engine::current();
    full_ = ui::node(&node(), "FullScreen", {kW / 2, kH / 2, 0}, {kW, kH});
    // The backdrop takes every tap: nothing of the game below reacts.
    ui::picture(full_, nullptr, kBackdrop, true);
    const bool video = s.format == AdFormat::Rewarded;

    eng::Node* panel = ui::node(full_, "Creative", {0, 10, 0}, {880, 500});
    ui::picture(panel, ui::panel(880, 500,
                                 video ? ui::PanelStyle{eng::Color::bytes(40, 64, 120),
                                                        eng::Color::bytes(16, 24, 52), 18}
                                       : ui::PanelStyle{eng::Color::bytes(252, 236, 200),
                                                        eng::Color::bytes(236, 170, 90), 18}));
    badge(panel, {-440 + kBadgeW / 2 + 14, 250 - kBadgeH / 2 - 12, 0});
    const eng::Color ink = video ? ui::kCream : kInk;
    eng::Log::write(std::string(video ? "advert video " : "advert interstitial ") + s.unitId);
    const HouseAd& ad = houseAd(s.id);
    if (video)
        ui::keyed(ui::text(panel, "Kind", {0, 214, 0}, {600, 28}, "", 18, ui::kSoft, false),
                  "ad_video_title", ui::Room::Fixed);
    ui::keyed(ui::text(panel, "Title", {0, 166, 0}, {800, 60}, "", 40, ink, true), ad.name);
    ui::picture(ui::node(panel, "Logo", {0, 34, 0}, {170, 170}), ui::disc(170, ad.colour));
    ui::picture(ui::node(panel, "Ring", {0, 34, 0}, {190, 190}), ui::ring(190, 6, ui::kGold));
    ui::text(panel, "Mark", {0, 34, 0}, {170, 100}, video ? "\u25B6" : ad.mark, 72, ui::kCream,
             true);
    ui::keyed(ui::text(panel, "Message", {0, -100, 0}, {800, 40}, "", 24, ink), ad.line,
              ui::Room::Fixed);
    if (!video) {
        // What the advert asks for, on a plate: the simulated network opens no store.
        eng::Node* play = ui::node(panel, "Play", {0, -172, 0}, {240, 56});
        ui::picture(play, ui::panel(240, 56, {eng::Color::bytes(58, 160, 96),
                                              eng::Color::bytes(34, 120, 70), 28}));
        ui::keyed(ui::text(play, "Text", {0, 0, 0}, {220, 40}, "", 22, eng::Color::white(), true),
                  "ad_house_play", ui::Room::Fixed);
    }

    status_ = nullptr;
    fill_ = nullptr;
    if (video) {
        eng::Node* bar = ui::node(panel, "Progress", {0, -200, 0}, {kBarW, kBarH});
        ui::picture(bar, ui::panel(kBarW, kBarH,
                                   {eng::Color::bytes(255, 255, 255, 60),
                                    eng::Color::bytes(255, 255, 255, 60), 6}));
        fill_ = ui::node(bar, "Fill", {-kBarW / 2, 0, 0}, {0, kBarH});
        ui::picture(fill_, nullptr, ui::kGold);
        status_ = ui::text(panel, "Status", {0, -228, 0}, {800, 30}, "", 18, ui::kCream);
    }
    // The close control at the creative's corner, clear of the screen's corners where the
    // menu keeps its own controls (the exit button): a tap meant for an advert that never came
    // opens nothing there. The count-down sits above it; the Indian texts are longer
    // ("... बंद कर सकते हैं").
    closeIn_ = ui::text(full_, "CloseIn", {350, 292, 0}, {280, 30}, "", 18, ui::kSoft, false,
                        eng::Align::Right);
    closeIn_->shrinkToFit = true;
    eng::Button* close =
        ui::iconButton(full_, "Close", {462, 238, 0}, UiPiece::IconClose, {56, 56});
    subs_.push_back(close->onClick.subscribe([this] { net_.close(); }));
    close_ = &close->node();

    // Over everything the app shows (the scene controller's overlay included), as another
    // activity would be; the app goes to the background while the ad has the screen.
    node().setAsLastSibling();
    engine.setCover(&node());
    engine.input().background();
    refresh(s);
}

// Needs the controls made by openFullScreen, so it is called only while a full-screen ad is up.
void AdScreen::refresh(const platform::AdNetwork::Shown& s) {
    const auto& settings = net_.settings();
    const bool canClose = net_.canClose();
    close_->setActive(canClose);
    closeIn_->node().setActive(!canClose);
    if (!canClose)
        closeIn_->setText(LocalizationManager::Format(
            "ad_close_in", {seconds(settings.closeAfterSeconds - s.elapsed)}));
    if (fill_) {
        const float share = std::clamp(s.elapsed / settings.videoSeconds, 0.f, 1.f);
        fill_->setSize({kBarW * share, kBarH});
        // The position is the bar's centre, so it moves as the width grows to keep the left edge
        // at -380. At a quarter of the video the width is 190 and the centre -285.
        fill_->setLocalPosition({-kBarW / 2 + kBarW * share / 2, 0, 0});
        status_->setText(s.rewarded
                             ? LocalizationManager::Text("ad_reward_earned")
                             : LocalizationManager::Format(
                                   "ad_reward_in", {seconds(settings.videoSeconds - s.elapsed)}));
    }
}

// The controls are descendants of full_ and go with it, so every pointer to them is cleared here;
// update relies on a null full_ to know that nothing is open.
void AdScreen::closeFullScreen() {
    eng::destroy(full_);
    full_ = nullptr;
    fullId_ = 0;
    close_ = nullptr;
    fill_ = nullptr;
    status_ = nullptr;
    closeIn_ = nullptr;
    subs_.clear();
    // Back through the same path as any return to the foreground.
    eng::Engine& engine = eng::Engine::current();
    engine.setCover(nullptr);
    engine.input().foreground();
}

// A second call does nothing once the manager object exists. Hanging both components under the
// persistent root keeps them through scene changes.
void addAdvertising(eng::Engine& engine) {
    if (AdmanagerObject::instance) return;
    eng::Node* root = engine.persistentRoot().addChild("Advertising");
    root->add<AdmanagerObject>();
    root->add<AdScreen>(platform::AdNetwork::get());
}

}  // namespace rummy
