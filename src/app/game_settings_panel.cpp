#include "app/game_settings_panel.h"

#include "app/shell_widgets.h"
#include "art/ui_shapes.h"
#include "progress/game_settings.h"

namespace rummy {

void buildGameSettingsPanel(eng::Node& game) {
    using namespace shell;
    using eng::Color;
    eng::Node* root = game.addChild("Settings");

    // Over the table while the panel is in; a tap on it slides the panel out.
    eng::Node* overlay = cover(root, "Overlay", Color::bytes(0, 0, 0, 110));
    auto* overlayTap = overlay->add<eng::Button>();

    constexpr float kWidth = 300, kHeight = 720;
    eng::Node* panel = node(root, "Panel", {kWidth / 2, 360, 0}, {kWidth, kHeight});
    picture(panel,
            ui::panel(static_cast<int>(kWidth), static_cast<int>(kHeight),
                      {Color::bytes(22, 44, 42, 245), Color::bytes(10, 22, 22, 245), 0, 2,
                       Color::bytes(250, 204, 92, 170)}),
            Color::white(), true);
    label(panel, "Title", {0, 220, 0}, {260, 40}, "SETTINGS", 28, kCream, true, "settings.title");
    eng::Button* resume =
        button(panel, "Resume", {0, 120, 0}, UiPiece::ButtonBlue, "RESUME", "settings.resume");
    eng::Button* leave =
        button(panel, "Leave", {0, 40, 0}, UiPiece::ButtonRed, "LEAVE TABLE", "settings.leave", 22);

    eng::Button* toggle = iconButton(root, "Button", {158, 680, 0}, UiPiece::IconSettings);

    // The confirmation, over everything of the table.
    eng::Node* exit = root->addChild("Exit");
    cover(exit, "Dim", Color::bytes(0, 0, 0, 160));
    eng::Node* box = piece(exit, "Panel", {640, 380, 0}, UiPiece::PopupPanel);
    label(box, "Title", {0, 132, 0}, {480, 40}, "LEAVE THE GAME?", 26, kCream, true,
          "settings.leave_title");
    piece(box, "Sign", {0, 62, 0}, UiPiece::WarningSign, 0.7f);
    eng::Label* warning = label(box, "Message", {0, -14, 0}, {460, 70}, "", 22, kCream, true);
    warning->wrap = true;
    eng::Button* yes = button(box, "Yes", {-110, -104, 0}, UiPiece::ButtonRed, "YES", "shell.yes");
    eng::Button* no = button(box, "No", {110, -104, 0}, UiPiece::ButtonGreen, "NO", "shell.no");

    auto* gs = root->add<GameSettings>();
    gs->animator = panel;
    gs->slidInAt = {kWidth / 2, 360, 0};
    gs->slidOutAt = {-kWidth / 2 - 10, 360, 0};
    gs->settinButtonImage = toggle->node().get<eng::Picture>();
    gs->slideInImg = uiSprite(UiPiece::IconClose);
    gs->slideOutImg = uiSprite(UiPiece::IconSettings);
    gs->Overlay = overlay;
    gs->warningText = warning;
    gs->exit = exit;
    // Hidden from the first frame; GameSettings sets them up as it starts.
    overlay->setActive(false);
    exit->setActive(false);
    panel->setLocalPosition(GameSettings::slideIn ? gs->slidInAt : gs->slidOutAt);

    for (eng::Button* b : {toggle, resume, overlayTap}) onClick(b, [gs] { gs->Toggle(); });
    onClick(leave, [gs] {
        if (GameSettings::slideIn) gs->Toggle();
        gs->ShowExit();
    });
    onClick(yes, [gs] { gs->DoConfirmQuitYes(); });
    onClick(no, [gs] { gs->DoConfirmQuitNo(); });
}

}  // namespace rummy
