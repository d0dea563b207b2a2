#include "app/main_menu_scene.h"

#include <array>
#include <filesystem>
#include <string>

#include "app/goal_panels.h"
#include "app/guided_game.h"
#include "app/help_panels.h"
#include "app/menu_rewards.h"
#include "app/more_games_panel.h"
#include "app/profile_panels.h"
#include "app/shell.h"
#include "app/shop_panel.h"
#include "app/variant_table.h"
#include "bots/bot.h"
#include "art/card_art.h"
#include "art/table_sprites.h"
#include "art/ui_art.h"
#include "art/ui_shapes.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "motion/coin_burst.h"
#include "motion/move_object.h"
#include "motion/slide_panel.h"
#include "platform/connectivity.h"
#include "progress/custome_table.h"
#include "progress/fixed_tables.h"
#include "progress/menu_behavior.h"
#include "progress/menu_ports.h"
#include "progress/settings.h"
#include "progress/user_profile_manager.h"
#include "rules/match_rules.h"
#include "rules/stakes.h"
#include "services/admanager.h"
#include "services/internet_status.h"
#include "services/localization_manager.h"
#include "services/scene_controller.h"
#include "services/share_app.h"
#include "services/sound_manager.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"
#include "ui/button_look.h"
#include "ui/hold_repeat.h"
#include "ui/kit.h"
#include "ui/localized_text.h"
#include "ui/choice_switch.h"
#include "ui/on_off_switch.h"

namespace rummy {
namespace {
using eng::Color;
using eng::Label;
using eng::Node;
using eng::Picture;
using eng::Vec2;
using eng::Vec3;
using ui::clicks;
using P = UiPiece;
using ui::fileSprite;
using ui::kCream;
using ui::Keep;
using ui::kGold;
using ui::kSoft;
using ui::node;
using ui::picture;
using ui::piece;
using ui::text;

// Dark, slightly see-through fill shared by the stake boxes and the seat toggles.
constexpr Color kInk = Color::bytes(8, 22, 20, 200);

// --- layout (1280 x 720, y up)
constexpr float kTopY = 668;
// Positions are centres. With kPanelSize the chooser spans x 50 to 610 and the tables 670 to 1230,
// both y 56 to 576, which stays under the top bar's lower edge at 616.
constexpr Vec3 kChooserPos{330, 316, 0};
constexpr Vec3 kTablesPos{950, 316, 0};
constexpr Vec2 kPanelSize{560, 520};
constexpr float kSettingsW = 380;
// In, the panel's centre is at x = 1078, so its right edge stops 12 short of the screen's. Out,
// the centre is at 1494 and the left edge at 1304, 24 past the screen, so nothing of it shows.
constexpr Vec3 kSettingsIn{1280 - kSettingsW / 2 - 12, 340, 0};
constexpr Vec3 kSettingsOut{1280 + kSettingsW / 2 + 24, 340, 0};

// A label whose text is a key of the screen texts; it grows for Hindi and Gujarati unless it
// fills its room already.
Label* keyed(Node* parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& key,
             int px, Color c = Color::white(), bool bold = false,
             eng::Align align = eng::Align::Center, TextRoom room = TextRoom::Grows) {
    // The last two arguments change places on the way: callers here give the alignment before the
    // room, ui::keyedText takes the room first.
    return ui::keyedText(parent, name, pos, size, key, px, c, bold, room, align);
}

// A control of the menu: clicks with the menu's click sound, then `onClick`.
eng::Button* makeButton(Node* n, Keep* keep, std::function<void()> onClick) {
    return clicks(ui::makeButton(n), keep, std::move(onClick));
}

// A wide button with a caption (a key of the screen texts, or plain text when `plain`).
eng::Button* button(Node* parent, Keep* keep, const std::string& name, Vec3 pos, P look, Vec2 size,
                    const std::string& caption, int px, std::function<void()> onClick,
                    bool plain = false) {
    eng::Button* b = plain ? ui::plainButton(parent, name, pos, look, caption, px, size)
                           : ui::button(parent, name, pos, look, caption, px, size);
    return clicks(b, keep, std::move(onClick));
}

eng::Button* iconButton(Node* parent, Keep* keep, const std::string& name, Vec3 pos, P look,
                        float px, std::function<void()> onClick) {
    return clicks(ui::iconButton(parent, name, pos, look, {px, px}), keep, std::move(onClick));
}

// A popup over a dimmed menu: a headed panel with a title, a sign and a message.
Node* popup(Node* parent, const std::string& name, const std::string& titleKey,
            const std::string& messageKey, P sign) {
    // The root is returned, not the panel, so that hiding it takes the dimming along. Callers get
    // the panel back with find("Panel") and put their buttons on it.
    const ui::Popup p = ui::popup(parent, name, titleKey, sign, {640, 370, 0}, 160);
    ui::keyed(ui::popupMessage(p.panel, "", 20), messageKey, TextRoom::Fixed);
    return p.root;
}

// The not-enough-coins notice says why in one of two messages: the chooser's rule (80 times
// the point value), or a fixed table's own minimum with the purse beside it. It comes back to
// the chooser's message whenever it closes.
class NoticeMessages : public eng::Behaviour {
  public:
    NoticeMessages(Node* rule, Label* table) : rule_(rule), table_(table) {}
    void showTable(const std::string& text) {
        table_->setText(text);
        rule_->setActive(false);
        table_->node().setActive(true);
        node().setActive(true);
    }

  protected:
    void onDisable() override {
        rule_->setActive(true);
        table_->node().setActive(false);
    }

  private:
    Node* rule_;
    Label* table_;
};

// A press on a fixed table the purse does not cover still reaches the table (which logs it),
// and the notice says what the table needs and offers the ways to coins.
class RefusedPress : public eng::Behaviour {
  public:
    RefusedPress(eng::Button* b, CustomeTableItem* item, Node* menu)
        : button_(b), item_(item), menu_(menu) {}
    bool wantsClick() const override { return true; }
    void onPointerClick(const eng::PointerEvent&) override {
        if (button_->interactable) return;
        item_->OnSelectClick();
        Node* notice = menu_->find("Notice");
        if (auto* messages = notice ? notice->get<NoticeMessages>() : nullptr)
            messages->showTable(LocalizationManager::Format(
                "menu.no_coins_fixed",
                {item_->title, std::to_string(StakeRules::fixedMinCoins(item_->points)),
                 std::to_string(UserPrefs::Coins.get())}));
    }

  private:
    eng::Button* button_;
    CustomeTableItem* item_;
    Node* menu_;  // the notice is built after the tables
};

// --- the parts of the menu -------------------------------------------------------------------

void buildTop(Node* menu, Keep* keep, MenuBehavior* behavior, Settings* settings) {
    // Top sits at the origin, so its children use screen coordinates. buildMainMenuScene looks it
    // up by this name to add the shop button, so the name has to stay.
    Node* top = node(menu, "Top", {0, 0, 0});
    picture(node(top, "Bar", {640, kTopY, 0}, {1280, 104}),
            ui::panel(1280, 104,
                      {Color::bytes(6, 26, 24, 235), Color::bytes(4, 16, 15, 200), 0, 0,
                       Color::clear()}));
    node(top, "Line", {640, kTopY - 52, 0}, {1280, 3})->add<Picture>()->color = kGold;

    // The player: picture in a gold ring, name beside it (the profile fills them in).
    picture(node(top, "AvatarRing", {62, kTopY, 0}, {90, 90}), ui::ring(90, 4, kGold));
    picture(node(top, "Avatar", {62, kTopY, 0}, {80, 80}), nullptr, Color::white(), true);
    // A long name or a big purse is drawn smaller rather than running under its neighbours.
    text(top, "Name", {250, kTopY + 12, 0}, {260, 34}, "", 26, kCream, true, eng::Align::Left)
        ->shrinkToFit = true;
    keyed(top, "Greeting", {250, kTopY - 20, 0}, {260, 24}, "menu.greeting", 16, kSoft, false,
          eng::Align::Left);

    // The purse, in the middle.
    Node* purse = node(top, "Purse", {640, kTopY, 0}, {250, 60});
    picture(purse,
            ui::panel(250, 60,
                      {Color::bytes(10, 30, 28, 240), Color::bytes(4, 14, 13, 240), 30, 2, kGold}));
    // The coin covers x -114 to -70 inside the purse and the amount's box starts at -68, so
    // widening either one makes them overlap.
    piece(purse, "Coin", {-92, 0, 0}, P::Coin, {44, 44});
    // The profile writes the purse here (updateCoins).
    text(purse, "Coins", {22, 0, 0}, {180, 40}, "", 28, kGold, true)->shrinkToFit = true;

    // Rate, settings and exit on the right.
    iconButton(top, keep, "Rate", {1086, kTopY, 0}, P::IconStar, 60,
               [behavior] { behavior->RateUs(); });
    // settings->animator is still unset at this point; buildSettings fills it later in the same
    // build, and the lambda runs only on a press.
    iconButton(top, keep, "Settings", {1156, kTopY, 0}, P::IconSettings, 60,
               [settings] { settings->TogglePanel(true); });
    // OnClick takes one number for several actions: 0 to 2 come from the chooser's Play buttons, 3
    // from here. A new player row would collide with this value.
    iconButton(top, keep, "Exit", {1226, kTopY, 0}, P::IconExit, 60,
               [behavior] { behavior->OnClick(3); });
}

void buildChooser(Node* menu, Keep* keep, CustomeTable* chooser, MenuBehavior* behavior) {
    Node* panel = piece(menu, "Chooser", kChooserPos, P::MenuPanel, kPanelSize);
    keyed(panel, "Title", {0, 232, 0}, {480, 40}, "menu.play_now", 28, kCream, true);
    const char* names[] = {"menu.two_players", "menu.three_players", "menu.four_players"};
    std::array<Label**, 3> texts{&chooser->twoPlayerPointText, &chooser->threePlayerPointText,
                                 &chooser->fourPlayerPointText};
    for (int i = 0; i < 3; ++i) {
        const int players = i + 2;
        Node* row = piece(panel, "Row" + std::to_string(players), {0, 128 - i * 104.f, 0},
                          P::TableRow, {520, 88});
        keyed(row, "Players", {-170, 14, 0}, {160, 30}, names[i], 20, kCream, true,
              eng::Align::Left);
        // One seat mark per player.
        for (int s = 0; s < players; ++s)
            picture(node(row, "Seat" + std::to_string(s + 1), {-238 + s * 20.f, -18, 0}, {14, 14}),
                    ui::disc(14, kGold));
        auto step = [chooser, i](int count) {
            if (i == 0) chooser->IncrTwoPlayerPoints(count);
            if (i == 1) chooser->IncrThreePlayerPoints(count);
            if (i == 2) chooser->IncrFourPlayerPoints(count);
        };
        // A tap moves the stake once; held, the button repeats, a tick a move.
        auto stepper = [&](const char* name, Vec3 pos, P look, int count) {
            eng::Button* b = iconButton(row, keep, name, pos, look, 46, nullptr);
            auto* hold = b->node().add<ui::HoldRepeat>();
            keep->subs.push_back(b->onClick.subscribe([step, count, hold] {
                if (!hold->repeated()) step(count);
            }));
            keep->subs.push_back(hold->onRepeat.subscribe([step, count] {
                ui::clickSound();
                step(count);
            }));
        };
        stepper("Minus", {-58, 0, 0}, P::IconMinus, -CustomeTable::kStepCount);
        Node* stake = node(row, "Stake", {28, 0, 0}, {112, 40});
        picture(stake, ui::panel(112, 40, {kInk, kInk, 20, 1.5f, Color::bytes(250, 204, 92, 160)}));
        *texts[i] = text(stake, "Value", {0, 0, 0}, {108, 36}, "", 20, kGold, true);
        stepper("Plus", {114, 0, 0}, P::IconPlus, CustomeTable::kStepCount);
        button(row, keep, "Play", {200, 2, 0}, P::ButtonGreen, {104, 46}, "menu.play", 20,
               [behavior, i] { behavior->OnClick(i); });
    }
    keyed(panel, "Hint", {0, -142, 0}, {500, 24}, "menu.hold_hint", 16, kCream, false,
          eng::Align::Center, TextRoom::Fixed);
    keyed(panel, "Note", {0, -167, 0}, {500, 24}, "menu.stake_note", 15, kSoft, false,
          eng::Align::Center, TextRoom::Fixed);
    // The variant tables (the drop, pool, deals) open from here, in a panel of their own.
    button(panel, keep, "MoreTables", {0, -210, 0}, P::ButtonBlue, {240, 46}, "variant.section", 19,
           [menu] {
               if (Node* p = menu->find("VariantsPanel")) p->setActive(true);
           });
}

void buildTables(Node* menu, Keep* keep, CustomeTable* chooser) {
    Node* panel = piece(menu, "Tables", kTablesPos, P::MenuPanel, kPanelSize);
    keyed(panel, "Title", {0, 232, 0}, {480, 40}, "menu.fixed_tables", 28, kCream, true);

    // The player-count toggles: how many sit at a fixed table.
    Node* seats = node(panel, "Seats", {0, 166, 0});
    keyed(seats, "Caption", {-150, 0, 0}, {150, 30}, "menu.seats", 18, kSoft, true,
          eng::Align::Right);
    for (int i = 0; i < 3; ++i) {
        const int players = i + 2;
        Node* t = node(seats, "Seats" + std::to_string(players), {-20 + i * 84.f, 0, 0}, {72, 38});
        picture(t, ui::panel(72, 38, {kInk, kInk, 19, 1.5f, kSoft}), Color::white(), true);
        makeButton(t, keep, [chooser, players] { chooser->OnTogggleChange(players); });
        Node* on = node(t, "On", {0, 0, 0}, {72, 38});
        picture(on, ui::panel(72, 38, {kGold, Color::bytes(214, 150, 40), 19, 0, Color::clear()}));
        chooser->toggleOn[i] = on;
        text(t, "Text", {0, 1, 0}, {72, 34}, std::to_string(players), 20, kCream, true);
    }

    Node* list = node(panel, "List", {0, 0, 0});
    const auto& tables = fixedTables();
    for (size_t k = 0; k < tables.size(); ++k) {
        const FixedTable& f = tables[k];
        Node* row =
            piece(list, f.id, {0, 108 - static_cast<float>(k) * 60, 0}, P::TableRow, {520, 56});
        auto* item = row->add<CustomeTableItem>();
        item->title = LocalizationManager::Text(f.title);
        item->points = f.points;
        item->titleText = keyed(row, "Title", {-150, 0, 0}, {190, 30}, f.title, 20, kCream, true,
                                eng::Align::Left);
        item->pointsText =
            text(row, "Points", {40, 11, 0}, {190, 20}, "", 15, kGold, true, eng::Align::Left);
        item->minCoinsText =
            text(row, "MinChips", {40, -11, 0}, {190, 20}, "", 15, kSoft, false, eng::Align::Left);
        item->playButton = button(row, keep, "Play", {200, 1, 0}, P::ButtonGold, {100, 40},
                                  "menu.play", 18, [item] { item->OnSelectClick(); });
        item->playButton->node().add<RefusedPress>(item->playButton, item, menu);
    }
}

void buildSettings(Node* menu, Keep* keep, Settings* settings) {
    Node* root = node(menu, "SettingsPanel", {0, 0, 0});
    // While the panel is in, a tap beside it closes it.
    Node* overlay = node(root, "Overlay", {640, 360, 0}, {1280, 720});
    picture(overlay, nullptr, Color::bytes(0, 0, 0, 110), true);
    makeButton(overlay, keep, [settings] { settings->TogglePanel(false); });
    overlay->get<ui::ButtonLook>()->pressedScale = 1;

    Node* panel = piece(root, "Panel", kSettingsOut, P::MenuPanel, {kSettingsW, 620});
    auto* slide = panel->add<SlidePanel>();
    slide->outPos = kSettingsOut;
    slide->inPos = kSettingsIn;
    settings->animator = slide;
    // The overlay follows the panel.
    struct OverlayView : eng::Behaviour {
        SlidePanel* slide = nullptr;
        Node* overlay = nullptr;
        void update() override { overlay->setActive(slide->slideIn() || slide->moving()); }
    };
    auto* view = root->add<OverlayView>();
    view->slide = slide;
    view->overlay = overlay;
    overlay->setActive(false);

    // A little under the panel's top edge: the Indian vowel signs reach above the line.
    keyed(panel, "Title", {0, 276, 0}, {300, 40}, "menu.settings", 26, kCream, true);
    iconButton(panel, keep, "Close", {kSettingsW / 2 - 40, 282, 0}, P::IconClose, 40,
               [settings] { settings->TogglePanel(false); });

    keyed(panel, "SoundCaption", {-60, 190, 0}, {180, 30}, "menu.sound", 22, kCream, true,
          eng::Align::Left);
    Node* sw = node(panel, "Sound", {96, 190, 0}, {96, 44});
    picture(sw,
            ui::panel(96, 44, {Color::white(), Color::bytes(220, 220, 220), 22, 0, Color::clear()}),
            Color::white(), true);
    auto* toggle = sw->add<ui::OnOffSwitch>();
    toggle->track = sw->get<Picture>();
    toggle->knob = node(sw, "Knob", {0, 0, 0}, {36, 36});
    picture(toggle->knob, ui::disc(36, Color::white()));
    toggle->caption = text(sw, "State", {0, 0, 0}, {46, 26}, "", 16, Color::white(), true);
    toggle->knobTravel = 24;
    settings->audioToggle = toggle;
    keep->subs.push_back(toggle->onValueChanged.subscribe([settings](bool) {
        ui::clickSound();
        settings->toggleAudio();
    }));

    // How the opponents play: by their rules, keeping their jokers, or as the expert who
    // remembers the table (the "OpponentLevel" setting, 0, 1 or 2).
    keyed(panel, "OpponentsCaption", {0, -140, 0}, {300, 30}, "menu.opponents", 20, kCream, true);
    Node* strong = node(panel, "StrongOpponents", {0, -180, 0}, {300, 40});
    auto* level = strong->add<ui::ChoiceSwitch>();
    level->setChoices({{"Standard", "menu.level_standard"},
                       {"Strong", "menu.level_strong"},
                       {"Expert", "menu.level_expert"}});
    level->setValueWithoutNotify(static_cast<int>(
        Bot::levelOf(eng::Prefs::global().getInt(PrefKeys::OpponentLevel))));
    keep->subs.push_back(level->onValueChanged.subscribe([](int v) {
        ui::clickSound();
        eng::Prefs::global().setInt(PrefKeys::OpponentLevel, v);
    }));

    // The connection check asks a web page whether the internet is there; off, nothing is
    // sent and the game plays as with no connection (no adverts are loaded).
    keyed(panel, "CheckCaption", {-60, -236, 0}, {180, 30}, "menu.connection_check", 20, kCream,
          true, eng::Align::Left);
    Node* checkRow = node(panel, "ConnectionCheck", {96, -236, 0}, {96, 44});
    picture(checkRow,
            ui::panel(96, 44, {Color::white(), Color::bytes(220, 220, 220), 22, 0, Color::clear()}),
            Color::white(), true);
    auto* check = checkRow->add<ui::OnOffSwitch>();
    check->track = checkRow->get<Picture>();
    check->knob = node(checkRow, "Knob", {0, 0, 0}, {36, 36});
    picture(check->knob, ui::disc(36, Color::white()));
    check->caption = text(checkRow, "State", {0, 0, 0}, {40, 20}, "", 13, Color::white(), true);
    check->knobTravel = 24;
    check->setIsOnWithoutNotify(platform::connectionCheckOn());
    keep->subs.push_back(check->onValueChanged.subscribe([](bool on) {
        ui::clickSound();
        eng::Prefs::global().setInt(PrefKeys::ConnectionCheckOff, on ? 0 : 1);
        platform::setConnectionCheckOn(on);
    }));

    keyed(panel, "LanguageCaption", {0, 110, 0}, {300, 30}, "menu.language", 22, kCream, true);
    // Each language's name in its own script.
    const std::array<std::pair<const char*, const char*>, 3> langs{
        {{"English", "English"}, {"Hindi", "हिन्दी"}, {"Gujarati", "ગુજરાતી"}}};
    for (int i = 0; i < 3; ++i) {
        settings->languageBtn[i] = button(
            panel, keep, langs[i].first, {0, 48 - i * 66.f, 0}, P::ButtonBlue, {220, 54},
            langs[i].second, 22, [settings, i] { settings->setFonts(i + 1); }, true);
    }
}

void buildPopups(Node* menu, Keep* keep, MenuBehavior* behavior) {
    Node* notice = popup(menu, "Notice", "popup.no_coins_title", "menu.no_coins", P::WarningSign);
    Node* noticePanel = notice->find("Panel");
    Label* tableMessage = ui::popupMessage(noticePanel, "", 20);
    tableMessage->node().setName("TableMessage");
    tableMessage->node().setActive(false);
    notice->add<NoticeMessages>(noticePanel->find("Message"), tableMessage);
    iconButton(noticePanel, keep, "Close", {230, 130, 0}, P::IconClose, 40,
               [notice] { notice->setActive(false); });
    // The ways to coins the menu has, right here: each closes the notice and does what its own
    // control does (the profile's reward video, the wheel, the chest, the calendar).
    struct Way {
        const char* name;
        const char* caption;
        P look;
        const char* control;  // the control it presses; none for the video
    };
    const Way ways[] = {{"Video", "shop.watch", P::ButtonGold, nullptr},
                        {"Wheel", "menu.way_wheel", P::ButtonBlue, "FortuneWheel/WheelButton"},
                        {"Chest", "menu.way_chest", P::ButtonBlue, "MagicChest/ChestButton"},
                        {"Calendar", "menu.way_calendar", P::ButtonBlue, "Top/Calendar"}};
    for (int i = 0; i < 4; ++i) {
        const Way w = ways[i];
        button(noticePanel, keep, w.name, {-177 + i * 118.f, -104, 0}, w.look, {112, 50}, w.caption,
               16, [notice, menu, w] {
                   notice->setActive(false);
                   if (!w.control) {
                       if (UserProfileManager::instance)
                           UserProfileManager::instance->RewardWatchVideoAd();
                   } else if (Node* n = menu->find(w.control)) {
                       if (auto* b = n->get<eng::Button>(); b && b->interactable)
                           b->onClick.raise();
                   }
               });
    }
    notice->setActive(false);
    behavior->notice = notice;

    Node* exit = popup(menu, "ExitPopup", "menu.exit_title", "menu.exit_message", P::RateStar);
    Node* panel = exit->find("Panel");
    button(panel, keep, "Exit", {-96, -104, 0}, P::ButtonRed, {160, 55}, "menu.exit", 24,
           [] { MenuPorts::Quit(); });
    button(panel, keep, "Stay", {96, -104, 0}, P::ButtonGreen, {160, 55}, "menu.stay", 24,
           [behavior] { behavior->showTryMoreAppPopUp(false); });
    behavior->TryMoreAppsPopUp = exit->add<eng::CanvasGroup>();
    behavior->moreGames = buildMoreGamesPopup(exit, keep, "MoreGames", panel,
                                              [behavior] { behavior->showTryMoreAppPopUp(false); });
}

// A store found damaged at start was set aside and what could be read came back: the player
// hears of it once, with where the old file is, over everything else (the language question
// included). OK ends it for good.
void buildStoreNotice(Node* menu, Keep* keep) {
    const std::string aside = eng::Prefs::global().getString(eng::Prefs::kSetAsideKey);
    if (aside.empty()) return;
    const ui::Popup p = ui::popup(menu, "StoreNotice", "popup.store_damaged_title", P::WarningSign,
                                  {640, 370, 0}, 190);
    // The folder and the file's name on lines of their own: a long path has no spaces to wrap.
    const std::size_t slash = aside.rfind('/');
    const std::string where = slash == std::string::npos
                                  ? aside
                                  : aside.substr(0, slash + 1) + "\n" + aside.substr(slash + 1);
    ui::popupMessage(p.panel, LocalizationManager::Format("popup.store_damaged", {where}), 15);
    Node* root = p.root;
    button(p.panel, keep, "OK", {0, -112, 0}, P::ButtonGold, {150, 50}, "popup.ok", 24, [root] {
        eng::Prefs::global().setString(eng::Prefs::kSetAsideKey, "");
        root->setActive(false);
    });
}

}  // namespace

void buildMainMenuScene(Node& root) {
    // Back at the menu, the next table is the points game unless a variant's PLAY says otherwise.
    BoardManager::variant = nullptr;
    BoardManager::match.reset();
    addSceneController(root);
    // The profile's first-launch values (purse, name, sound) before anything reads them.
    UserProfileManager::WriteFirstLaunchValues();
    Node* menu = root.addChild("MainMenu");
    Node* managers = menu->addChild("Managers");
    auto* keep = managers->add<Keep>();
    managers->addChild("LocalizationManager")->add<LocalizationManager>();
    managers->addChild("MoveObject")->add<MoveObject>();
    managers->addChild("SoundManager")->add<SoundManager>();
    // Checks the connection from the start, so the exit knows the answer; with the run's
    // advertising manager there, that manager's probe answers and this one would go unread.
    if (Admanager::Instance->dormant()) managers->addChild("InternetStatus")->add<InternetStatus>();
    auto* behavior = managers->addChild("MenuBehavior")->add<MenuBehavior>();
    auto* chooser = managers->addChild("CustomeTable")->add<CustomeTable>();

    // The saved background.
    Node* bg = node(menu, "Background", {640, 360, 0}, {1280, 720});
    bg->setTag(SceneController::BackTag);
    picture(bg,
            fileSprite(cardBackgroundPath(UserPrefs::Background), kSceneArtWidth, kSceneArtHeight));
    if (!bg->get<Picture>()->sprite) bg->get<Picture>()->color = Color::bytes(16, 40, 36);

    auto* settingsNode = managers->addChild("Settings");
    auto* settings = settingsNode->add<Settings>();

    buildTop(menu, keep, behavior, settings);
    buildChooser(menu, keep, chooser, behavior);
    buildTables(menu, keep, chooser);
    // The chest's and the wheel's controls sit in the top bar: the boards drawn after them
    // cover and dim them like the rest of the menu.
    buildMagicChest(menu, keep);
    buildFortuneWheel(menu, keep);
    buildGoalPanels(menu, managers);

    Node* burst = node(menu, "CoinBurst", {640, 300, 0});
    auto* coins = burst->add<CoinBurst>();
    coins->sprite = uiSprite(P::Coin);
    behavior->CoinExplosion = coins;
    burst->setActive(false);

    buildProfilePanels(menu, managers, settings);
    buildSettings(menu, keep, settings);
    buildPopups(menu, keep, behavior);

    Node* shop = buildShopPanel(menu, keep);
    button(menu->find("Top"), keep, "Shop", {940, kTopY, 0}, P::ButtonGold, {150, 54}, "menu.shop",
           22, [shop] { shop->setActive(true); });

    // How to play and the invitation, at either end of the bottom row.
    auto* share = managers->addChild("ShareApp")->add<ShareApp>();
    Node* howTo = buildHowToPlayPanel(menu, keep, [] { startGuidedGame(); });
    menuBarButton(menu->find("Top"), keep, "HowToPlay", 190, P::IconInfo,
                  Color::bytes(150, 110, 30), "howto.button", [howTo] { howTo->setActive(true); });
    menuBarButton(menu->find("Top"), keep, "Share", 1090, P::IconBack, Color::bytes(170, 70, 60),
                  "menu.share", [share] { share->shareText(); });
    // The back arrow turned round: the invitation goes out.
    menu->find("Top/Share/Icon")->setLocalScale({-1, 1, 1});
    buildVariantsPanel(menu, keep);
    buildStoreNotice(menu, keep);
}

}  // namespace rummy
