/*
 * Builds the table's settings drawer as a "Settings" node under the game node: a dark overlay, a
 * panel that slides in from the left edge, the button that moves it and a quit popup. The nodes
 * and switches are made first, then handed to a GameSettings behaviour that does the sliding and
 * the quitting, and last the buttons are subscribed to it. Switches take their starting value from
 * the stored settings and write changes straight back. The game node's score board and popups
 * should exist before this runs, as they are looked up once here.
 */
#include "app/game_settings_panel.h"

#include <string>
#include <vector>

#include "app/table_comfort.h"
#include "art/table_sprites.h"
#include "art/ui_shapes.h"
#include "progress/game_settings.h"
#include "store/user_prefs.h"
#include "table/user.h"
#include "ui/kit.h"
#include "ui/on_off_switch.h"

namespace rummy {

void buildGameSettingsPanel(eng::Node& game) {
    using eng::Color;
    using eng::Node;
    Node* root = game.addChild("Settings");
    // Holds every subscription made below. It sits on the same root as GameSettings, whose raw
    // pointer the button callbacks capture.
    auto* keep = root->add<ui::Keep>();

    // Over the table while the panel is in; a tap on it slides the panel out.
    Node* overlay = ui::node(root, "Overlay", {640, 360, 0}, {1280, 720});
    ui::picture(overlay, nullptr, Color::bytes(0, 0, 0, 110), true);
    auto* overlayTap = overlay->add<eng::Button>();

    constexpr float kWidth = 300, kHeight = 720;
    Node* panel = ui::node(root, "Panel", {kWidth / 2, 360, 0}, {kWidth, kHeight});
    ui::picture(panel,
                ui::panel(static_cast<int>(kWidth), static_cast<int>(kHeight),
                          {Color::bytes(22, 44, 42, 245), Color::bytes(10, 22, 22, 245), 0, 2,
                           Color::bytes(250, 204, 92, 170)}),
                Color::white(), true);
    ui::keyedText(panel, "Title", {0, 220, 0}, {260, 40}, "settings.title", 28, ui::kCream, true);
    eng::Button* resume =
        ui::button(panel, "Resume", {0, 120, 0}, UiPiece::ButtonBlue, "settings.resume");
    eng::Button* leave =
        ui::button(panel, "Leave", {0, 40, 0}, UiPiece::ButtonRed, "settings.leave", 22);

    // The hints: the hand's hint control and what the hint line says after a draw.
    ui::keyedText(panel, "HintsCaption", {-50, -50, 0}, {150, 30}, "settings.hints", 20, ui::kCream,
                  true, ui::Room::Fixed, eng::Align::Left);
    Node* hintsRow = ui::node(panel, "Hints", {86, -50, 0}, {96, 44});
    ui::picture(
        hintsRow,
        ui::panel(96, 44, {Color::white(), Color::bytes(220, 220, 220), 22, 0, Color::clear()}),
        Color::white(), true);
    auto* hints = hintsRow->add<ui::OnOffSwitch>();
    // The track is the picture added to the row just above, so that picture has to be there before
    // this lookup.
    hints->track = hintsRow->get<eng::Picture>();
    hints->knob = ui::node(hintsRow, "Knob", {0, 0, 0}, {36, 36});
    ui::picture(hints->knob, ui::disc(36, Color::white()));
    hints->caption = ui::text(hintsRow, "State", {0, 0, 0}, {40, 20}, "", 13, Color::white(), true);
    hints->knobTravel = 24;
    // Set without notifying, so that building the panel neither plays the click nor writes the
    // setting back.
    hints->setIsOnWithoutNotify(User::hintsOn());
    keep->subs.push_back(hints->onValueChanged.subscribe([](bool on) {
        ui::clickSound();
        // With no User object the choice goes directly to the preferences. The stored key is the
        // inverse of the switch: hints on writes 0, hints off writes 1.
        if (User::instance)
            User::instance->setHintsOn(on);
        else
            eng::Prefs::global().setInt(PrefKeys::HintsOff, on ? 0 : 1);
    }));

    // Comfort: large cards and the left-handed layout, applied at once and kept.
    auto comfortRow = [&](const char* name, const char* caption, float y, bool on, void (*set)(bool)) {
        ui::keyedText(panel, std::string(name) + "Caption", {-50, y, 0}, {150, 30}, caption, 20,
                      ui::kCream, true, ui::Room::Fixed, eng::Align::Left);
        Node* row = ui::node(panel, name, {86, y, 0}, {96, 44});
        ui::picture(row,
                    ui::panel(96, 44, {Color::white(), Color::bytes(220, 220, 220), 22, 0,
                                       Color::clear()}),
                    Color::white(), true);
        auto* sw = row->add<ui::OnOffSwitch>();
        sw->track = row->get<eng::Picture>();
        sw->knob = ui::node(row, "Knob", {0, 0, 0}, {36, 36});
        ui::picture(sw->knob, ui::disc(36, Color::white()));
        sw->caption = ui::text(row, "State", {0, 0, 0}, {40, 20}, "", 13, Color::white(), true);
        sw->knobTravel = 24;
        sw->setIsOnWithoutNotify(on);
        // `set` is captured by value because the callback outlives this call of comfortRow; a
        // reference to the parameter would dangle by the first tap.
        keep->subs.push_back(sw->onValueChanged.subscribe([set](bool v) {
            ui::clickSound();
            set(v);
        }));
    };
    comfortRow("LargeCards", "settings.large_cards", -120, largeCardsOn(), setLargeCards);
    comfortRow("LeftHanded", "settings.left_handed", -190, leftHandedOn(), setLeftHanded);

    // A child of the root and not of the panel, so it stays in place while the panel slides and
    // can bring it back.
    eng::Button* toggle = ui::iconButton(root, "Button", {158, 680, 0}, UiPiece::IconSettings,
                                         uiLogicalSize(UiPiece::IconSettings) * 0.85f);

    // The confirmation, over everything of the table.
    ui::Popup exit =
        ui::popup(root, "Exit", "settings.leave_title", UiPiece::WarningSign, {640, 380, 0}, 160);
    eng::Label* warning = ui::popupMessage(exit.panel, "", 22);
    warning->setStyle(eng::FontStyle::Bold);
    eng::Button* yes =
        ui::button(exit.panel, "Yes", {-110, -104, 0}, UiPiece::ButtonRed, "shell.yes");
    eng::Button* no =
        ui::button(exit.panel, "No", {110, -104, 0}, UiPiece::ButtonGreen, "shell.no");

    // Drawn over everything, the control would stay lit and open the panel over the score
    // board and the popups of its end: it steps aside while one of them is up.
    struct AsideUnderCovers : eng::Behaviour {
        // Must not be the node this behaviour sits on: the behaviour belongs to the root, so
        // hiding the button does not hide the object that has to show it again.
        Node* control = nullptr;
        std::vector<Node*> covers;
        void update() override {
            bool covered = false;
            for (Node* c : covers) covered = covered || c->activeInHierarchy();
            // Acts only when the state has to change: a shown button with a cover up, or a hidden
            // one with none.
            if (control->activeSelf() == covered) control->setActive(!covered);
        }
    };
    auto* aside = root->add<AsideUnderCovers>();
    aside->control = &toggle->node();
    for (const char* name : {"ScoreBoard", "WarningPopup", "RateUsPopup"})
        if (Node* n = game.find(name)) aside->covers.push_back(n);

    auto* gs = root->add<GameSettings>();
    gs->animator = panel;
    gs->slidInAt = {kWidth / 2, 360, 0};
    // The panel is placed by its centre: in, x is 150 and it spans 0 to 300; out, x is -160 and
    // its right edge rests at -10, just off the screen.
    gs->slidOutAt = {-kWidth / 2 - 10, 360, 0};
    gs->settinButtonImage = toggle->node().get<eng::Picture>();
    gs->slideInImg = uiSprite(UiPiece::IconClose);
    gs->slideOutImg = uiSprite(UiPiece::IconSettings);
    gs->Overlay = overlay;
    gs->warningText = warning;
    gs->exit = exit.root;
    // Hidden from the first frame; GameSettings sets them up as it starts.
    overlay->setActive(false);
    exit.root->setActive(false);
    // slideIn is static, so it can already be set when the panel is built; the starting place
    // follows it to keep flag and position in step.
    panel->setLocalPosition(GameSettings::slideIn ? gs->slidInAt : gs->slidOutAt);

    for (eng::Button* b : {toggle, resume, overlayTap})
        keep->subs.push_back(b->onClick.subscribe([gs] { gs->Toggle(); }));
    keep->subs.push_back(leave->onClick.subscribe([gs] {
        // Toggle flips whichever state it finds, so it is called only while the panel is in;
        // otherwise leaving would slide the panel in behind the confirmation.
        if (GameSettings::slideIn) gs->Toggle();
        gs->ShowExit();
    }));
    keep->subs.push_back(yes->onClick.subscribe([gs] { gs->DoConfirmQuitYes(); }));
    keep->subs.push_back(no->onClick.subscribe([gs] { gs->DoConfirmQuitNo(); }));
}

}  // namespace rummy
