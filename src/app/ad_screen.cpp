/*
 * Draws the ad network's current state as nodes on top of the game. The network holds the truth
 * and AdScreen polls it each update, comparing ids to decide whether to build, replace or remove
 * the banner and the full-screen ad. Between those changes only the full-screen ad's count-down,
 * progress and close control are refreshed. A full-screen ad also makes the advertising node the
 * engine's cover and sends input to the background, and closing it undoes both. bannerBox reports
 * the banner's area from the same placement the drawing uses.
 */
#include "app/ad_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/ui_shapes.h"
#include "engine/engine.h"
#include "services/admanager.h"
#include "services/localization_manager.h"
#include "ui/kit.h"

namespace rummy {

using platform::AdFormat;
using platform::AdPosition;

namespace {
constexpr float kW = eng::Engine::kWidth, kH = eng::Engine::kHeight;
// Both sides are scaled by 1.2: 320 × 1.2 = 384 and 50 × 1.2 = 60.
constexpr float kBannerW = 384, kBannerH = 60;  // the standard 320 × 50 banner at this scale
constexpr float kBarW = 760, kBarH = 14;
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
    eng::Node* n = ui::node(parent, "Badge", pos, {64, 22});
    ui::picture(n, ui::panel(64, 22, {ui::kGold, ui::kGold, 4}));
    ui::keyed(ui::text(n, "Text", {0, 0, 0}, {64, 22}, "", 13, kInk, true), "ad_badge",
              ui::Room::Fixed);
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
    // The id is compared as well as the pointer, because one banner can give way to another
    // between two updates without a moment when none is visible.
    if (banner && (!banner_ || bannerId_ != banner->id)) buildBanner(*banner);
    if (!banner && banner_) {
        eng::destroy(banner_);
        banner_ = nullptr;
        bannerId_ = 0;
    }
    const platform::AdNetwork::Shown* shown = net_.fullScreen();
    if (shown && (!full_ || fullId_ != shown->id)) openFullScreen(*shown);
    if (!shown && full_) closeFullScreen();
    // Runs after the open and close steps, so the controls refresh writes to already exist.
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
    ui::picture(ui::node(banner_, "Logo", {-kBannerW / 2 + 32, 0, 0}, {40, 40}),
                ui::disc(40, eng::Color::bytes(200, 52, 60)));
    ui::text(banner_, "Mark", {-kBannerW / 2 + 32, 0, 0}, {40, 30}, "13", 17, ui::kCream, true);
    ui::keyed(
        ui::text(banner_, "Text", {30, 9, 0}, {300, 26}, "", 17, kInk, true, eng::Align::Left),
        "ad_banner_text", ui::Room::Fixed);
    ui::text(banner_, "Unit", {2, -15, 0}, {244, 18}, b.unitId, 12, eng::Color::bytes(90, 100, 120),
             false, eng::Align::Left);
    badge(banner_, {kBannerW / 2 - 38, -15, 0});
}

// Also replaces one ad directly with another: the old nodes and their click subscription go first,
// and the cover is simply set again without passing through closeFullScreen.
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
    badge(panel, {-440 + 48, 250 - 24, 0});
    const eng::Color ink = video ? ui::kCream : kInk;
    ui::keyed(ui::text(panel, "Title", {0, 170, 0}, {800, 60}, "", 40, ink, true),
              video ? "ad_video_title" : "ad_sponsored");
    ui::picture(
        ui::node(panel, "Logo", {0, 30, 0}, {170, 170}),
        ui::disc(170, video ? eng::Color::bytes(230, 70, 80) : eng::Color::bytes(200, 52, 60)));
    ui::picture(ui::node(panel, "Ring", {0, 30, 0}, {190, 190}), ui::ring(190, 6, ui::kGold));
    ui::text(panel, "Mark", {0, 30, 0}, {170, 80}, video ? "\u25B6" : "13", 64, ui::kCream, true);
    ui::keyed(ui::text(panel, "Message", {0, -110, 0}, {800, 40}, "", 24, ink), "ad_banner_text",
              ui::Room::Fixed);
    ui::text(panel, "Unit", {0, -150, 0}, {800, 24}, s.unitId, 15,
             video ? ui::kSoft : eng::Color::bytes(110, 80, 50));

    // Both stay null for an interstitial. refresh tests only fill_ before using either, so the two
    // must be set and cleared together.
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
    // Shares the top right corner with the close button; refresh shows one or the other, never
    // both.
    closeIn_ =
        ui::text(full_, "CloseIn", {kW / 2 - 110, kH / 2 - 40, 0}, {200, 30}, "", 18, ui::kSoft);
    eng::Button* close =
        ui::iconButton(full_, "Close", {kW / 2 - 44, kH / 2 - 44, 0}, UiPiece::IconClose, {56, 56});
    // The click only tells the network. The nodes are removed by a later update that finds no
    // full-screen ad, so the button is not destroyed inside its own click handler.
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
