/*
 * Builds small node trees in code and connects them to the components that drive them. The scene
 * controller is made at most once per run: it is handed its loading overlay, its progress label
 * and the background and table pictures, and the overlay is then hidden. The quit popup's two
 * buttons only forward to the WindowManager, through subscriptions held by a Keep on the same
 * node. The background is a plain tagged picture with no sprite of its own at first.
 */
#include "app/shell.h"

#include <cmath>
#include <filesystem>

#include "art/card_art.h"
#include "art/card_sprites.h"
#include "art/ui_shapes.h"
#include "engine/engine.h"
#include "engine/later_files.h"
#include "services/notif.h"
#include "services/scene_controller.h"
#include "services/window_manager.h"
#include "ui/kit.h"

namespace rummy {
namespace {
using eng::Color;
using eng::Node;
using ui::kCream;
using ui::node;
using ui::picture;

// The generated backgrounds; a missing file gets a plain felt-coloured picture (one still
// coming in the browser's later load is drawn once it is in).
std::vector<eng::SpritePtr> backgroundSprites() {
    std::vector<eng::SpritePtr> out;
    for (int k = 0; k < kCardBackgrounds; ++k) {
        const std::string path = cardBackgroundPath(k);
        // With an error code passed in, a failed lookup counts as no file instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec) || eng::laterFiles().coming)
            out.push_back(eng::Sprite::fromFile("background_" + std::to_string(k), path,
                                                kSceneArtWidth, kSceneArtHeight));
        else
            out.push_back(ui::panel(
                kSceneArtWidth, kSceneArtHeight,
                {Color::bytes(20, 70, 52), Color::bytes(10, 36, 30), 0, 0, Color::clear()}));
    }
    return out;
}

std::vector<eng::SpritePtr> tableSprites() {
    std::vector<eng::SpritePtr> out;
    // The list keeps the holder's order, so an index means the same table in both.
    for (int k = 0; k < CardSpriteHolder::tableSprite.size(); ++k)
        out.push_back(CardSpriteHolder::tableSprite.at(k));
    return out;
}

// Turns its object steadily on real time, so it keeps going while a scene is frozen.
class Spinner final : public eng::Behaviour {
  protected:
    void update() override {
        // A frame of 1/60 s turns it 5 degrees. The remainder stays between -360 and 0, so the
        // float does not lose precision however long the overlay is up.
        angle_ = std::fmod(angle_ - 300 * eng::Time::unscaledDeltaTime(), 360.f);
        node().setLocalEuler({0, 0, angle_});
    }

  private:
    float angle_ = 0;
};

Node* buildOverlay(Node* parent) {
    Node* overlay = node(parent, "LoadingScreen", {640, 360, 0}, {1280, 720});
    picture(overlay, nullptr, Color::bytes(6, 14, 14, 235), true);  // takes every tap
    Node* spinner = node(overlay, "Spinner", {0, 30, 0});
    constexpr int kDots = 10;
    // The dots sit evenly on a circle of radius 36 and grow more opaque around it, which makes the
    // turning visible. Dot 0 has alpha 0.15, dot 5 lies opposite it with about 0.62, and dot 9 is
    // fully opaque.
    for (int i = 0; i < kDots; ++i) {
        const float a = 6.2831853f * i / kDots;
        Node* dot = node(spinner, "Dot", {36 * std::cos(a), 36 * std::sin(a), 0}, {12, 12});
        picture(dot, ui::disc(12, Color::white()),
                Color(ui::kGold.r, ui::kGold.g, ui::kGold.b, 0.15f + 0.85f * i / (kDots - 1)));
    }
    spinner->add<Spinner>();
    ui::keyedText(overlay, "Text", {0, -50, 0}, {600, 40}, "shell.loading", 26, kCream, true);
    // How far the later files are, while a scene waits for them (SceneController).
    ui::text(overlay, "Progress", {0, -100, 0}, {800, 40}, "", 24, kCream);
    return overlay;
}

}  // namespace

void addSceneController(Node& root) {
    // A later scene that asks again gets no second controller, overlay or Notif.
    if (SceneController::instance) return;
    Node* n = root.addChild("SceneController");
    Node* overlay = buildOverlay(n);
    auto* sc = n->add<SceneController>();
    sc->loadingScreen = overlay;
    // The lookup goes by name, so it must match the label's name in buildOverlay.
    sc->progressText = overlay->find("Progress")->get<eng::Label>();
    sc->BackgroundSprite = backgroundSprites();
    sc->TableSprite = tableSprites();
    overlay->setActive(false);
    // Push messages for the whole run (the controller's object is kept through scene loads).
    n->addChild("Notif")->add<Notif>();
}

Node* addBackground(Node& parent) {
    Node* bg =
        node(&parent, "Background", {640, 360, 0}, {eng::Engine::kWidth, eng::Engine::kHeight});
    bg->setTag(SceneController::BackTag);
    picture(bg, nullptr, Color::bytes(16, 40, 36));
    return bg;
}

void addWindowManager(Node& root) {
    Node* n = root.addChild("WindowManager");
    ui::Popup quit =
        ui::popup(n, "QuitCanvas", "shell.quit_title", UiPiece::WarningSign, {640, 380, 0}, 160);
    ui::keyed(ui::popupMessage(quit.panel, "", 22), "shell.quit_message", ui::Room::Fixed);
    eng::Button* yes =
        ui::button(quit.panel, "Yes", {-110, -104, 0}, UiPiece::ButtonGreen, "shell.yes");
    eng::Button* no = ui::button(quit.panel, "No", {110, -104, 0}, UiPiece::ButtonRed, "shell.no");
    auto* wm = n->add<WindowManager>();
    wm->QuitCanvas = quit.root->add<eng::CanvasGroup>();
    wm->DoConfirmQuitNo();  // hidden from the first frame
    // The handlers hold a bare pointer to the WindowManager; the Keep sits on the same node, so
    // the subscriptions and their target belong to one object.
    auto* keep = n->add<ui::Keep>();
    keep->subs.push_back(yes->onClick.subscribe([wm] { wm->DoConfirmQuitYes(); }));
    keep->subs.push_back(no->onClick.subscribe([wm] { wm->DoConfirmQuitNo(); }));
}

}  // namespace rummy
