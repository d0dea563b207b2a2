#include "app/shell.h"

#include <cmath>
#include <filesystem>

#include "app/shell_widgets.h"
#include "art/card_art.h"
#include "art/card_sprites.h"
#include "art/ui_shapes.h"
#include "engine/engine.h"
#include "services/scene_controller.h"
#include "services/window_manager.h"

namespace rummy {
namespace {
using namespace shell;
using eng::Color;
using eng::Node;

// The generated backgrounds; a missing file gets a plain felt-coloured picture.
std::vector<eng::SpritePtr> backgroundSprites() {
    std::vector<eng::SpritePtr> out;
    for (int k = 0; k < kCardBackgrounds; ++k) {
        const std::string path = cardBackgroundPath(k);
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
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
    for (int k = 0; k < CardSpriteHolder::tableSprite.size(); ++k)
        out.push_back(CardSpriteHolder::tableSprite.at(k));
    return out;
}

// Turns its object steadily on real time, so it keeps going while a scene is frozen.
class Spinner final : public eng::Behaviour {
  protected:
    void update() override {
        angle_ = std::fmod(angle_ - 300 * eng::Time::unscaledDeltaTime(), 360.f);
        node().setLocalEuler({0, 0, angle_});
    }

  private:
    float angle_ = 0;
};

Node* buildOverlay(Node* parent) {
    Node* overlay = cover(parent, "LoadingScreen", Color::bytes(6, 14, 14, 235));
    Node* spinner = node(overlay, "Spinner", {0, 30, 0});
    constexpr int kDots = 10;
    for (int i = 0; i < kDots; ++i) {
        const float a = 6.2831853f * i / kDots;
        Node* dot = node(spinner, "Dot", {36 * std::cos(a), 36 * std::sin(a), 0}, {12, 12});
        picture(dot, ui::disc(12, Color::white()),
                Color(kGold.r, kGold.g, kGold.b, 0.15f + 0.85f * i / (kDots - 1)));
    }
    spinner->add<Spinner>();
    label(overlay, "Text", {0, -50, 0}, {600, 40}, "Loading...", 26, kCream, true, "shell.loading");
    return overlay;
}

}  // namespace

void addSceneController(Node& root) {
    if (SceneController::instance) return;
    Node* n = root.addChild("SceneController");
    Node* overlay = buildOverlay(n);
    auto* sc = n->add<SceneController>();
    sc->loadingScreen = overlay;
    sc->BackgroundSprite = backgroundSprites();
    sc->TableSprite = tableSprites();
    overlay->setActive(false);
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
    Node* canvas = n->addChild("QuitCanvas");
    auto* group = canvas->add<eng::CanvasGroup>();
    cover(canvas, "Dim", Color::bytes(0, 0, 0, 160));
    Node* panel = piece(canvas, "Panel", {640, 380, 0}, UiPiece::PopupPanel);
    label(panel, "Title", {0, 132, 0}, {480, 40}, "QUIT?", 26, kCream, true, "shell.quit_title");
    eng::Label* msg = label(panel, "Message", {0, 20, 0}, {440, 90},
                            "Leave this screen and go back to the main menu?", 22, kCream, false,
                            "shell.quit_message");
    msg->wrap = true;
    eng::Button* yes =
        button(panel, "Yes", {-110, -104, 0}, UiPiece::ButtonGreen, "YES", "shell.yes");
    eng::Button* no = button(panel, "No", {110, -104, 0}, UiPiece::ButtonRed, "NO", "shell.no");
    auto* wm = n->add<WindowManager>();
    wm->QuitCanvas = group;
    wm->DoConfirmQuitNo();  // hidden from the first frame
    onClick(yes, [wm] { wm->DoConfirmQuitYes(); });
    onClick(no, [wm] { wm->DoConfirmQuitNo(); });
}

}  // namespace rummy
