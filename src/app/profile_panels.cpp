/*
 * Builds the main menu's profile, language and gallery screens as node trees and hands pointers to
 * their parts to the managers that fill and drive them. The managers are created first, because
 * the builders store widgets in their fields and the tap handlers capture them as raw pointers. A
 * screen starts from sheet, whose "Panel" child the builder then looks up and fills. Subscriptions
 * made here go to one Keep on the managers node. The profile must be built before the stats
 * panels, which are attached to its panel.
 */
#include "app/profile_panels.h"

#include <array>
#include <string>

#include "app/guided_game.h"
#include "app/replay.h"
#include "app/stats_panels.h"
#include "art/table_sprites.h"
#include "art/ui_art.h"
#include "art/ui_shapes.h"
#include "engine/components.h"
#include "progress/gallery_panel.h"
#include "progress/media_selector.h"
#include "progress/settings.h"
#include "progress/user_dp.h"
#include "progress/user_profile_manager.h"
#include "services/localization_manager.h"
#include "services/sound_manager.h"
#include "ui/kit.h"
#include "ui/on_off_switch.h"
#include "ui/text_field.h"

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
using ui::kCream;
using ui::Keep;
using ui::kGold;
using ui::kSoft;
using ui::node;
using ui::picture;
using ui::piece;
using ui::text;

// A dimmed screen that takes every tap, with a headed panel over it.
Node* sheet(Node* parent, const std::string& name, Vec3 pos, Vec2 size, const char* titleKey) {
    // The root sits at the parent's origin, so `pos` is in the 1280 by 720 screen's coordinates,
    // while whatever is put on the panel is placed from the panel's centre, y upwards. The
    // builders find the panel again by the name "Panel", so that name must stay.
    Node* root = node(parent, name, {0, 0, 0});
    picture(node(root, "Dim", {640, 360, 0}, {1280, 720}), nullptr, Color::bytes(0, 0, 0, 170),
            true);
    Node* panel = piece(root, "Panel", pos, P::MenuPanel, size, true);
    // The title's centre is 30 under the top edge: y is 270 on a panel 600 high. Taking 140 off
    // the width leaves room for a close button: on the 760 wide profile the title ends at x 310
    // and the button begins at 314.
    ui::keyedText(panel, "Title", {0, size.y / 2 - 30, 0}, {size.x - 140, 40}, titleKey, 26, kCream,
                  true);
    return root;
}

// A caption over a value on a dark plate.
Label* statRow(Node* panel, Keep*, const std::string& name, Vec3 pos, const char* captionKey) {
    // The caption runs from x -140 to 20 and the value from 35 to 145, inside a row that ends at
    // 150. The value starts empty and is filled through the returned label.
    Node* row = node(panel, name, pos, {300, 40});
    picture(row,
            ui::panel(300, 40,
                      {ui::kPanelInk, ui::kPanelInk, 12, 1.5f, Color::bytes(250, 204, 92, 120)}));
    ui::keyedText(row, "Caption", {-60, 0, 0}, {160, 30}, captionKey, 18, kSoft, false,
                  TextRoom::Fixed, eng::Align::Left);
    Label* value =
        text(row, "Value", {90, 0, 0}, {110, 30}, "", 20, kGold, true, eng::Align::Right);
    value->shrinkToFit = true;  // a purse of eleven digits and more
    return value;
}

// Fills the fields of `profile` and `chooser` as it goes; no player data is read here, so the
// labels start empty and the manager supplies the text. The finished screen is hidden and waits
// for the tap on the top bar's avatar.
void buildProfile(Node* menu, Keep* keep, UserProfileManager* profile, UserDP* chooser,
                  MediaSelector* media) {
    constexpr Vec2 kSize{760, 600};
    Node* root = sheet(menu, "Profile", {640, 350, 0}, kSize, "profile.title");
    Node* panel = root->find("Panel");
    clicks(ui::iconButton(panel, "Close", {kSize.x / 2 - 44, kSize.y / 2 - 30, 0}, P::IconClose,
                          {44, 44}),
           keep, [root] { root->setActive(false); });
    // The avatar's tap handler in buildProfilePanels opens the screen through this field.
    profile->userProfile = root;

    // The picture in a gold ring on the left, the name, the stats and the video on the right.
    picture(node(panel, "Ring", {-220, 130, 0}, {168, 168}), ui::ring(168, 5, kGold));
    // Picture 0 stands here until another is set. At 150 wide it reaches 75 from the centre and
    // the ring's inner edge is at 79, so a gap of 4 shows between them.
    profile->myProfileImage =
        picture(node(panel, "Picture", {-220, 130, 0}, {150, 150}), avatarSprite(0));
    // A picture that is not square is fitted into the square instead of being stretched.
    profile->myProfileImage->preserveAspect = true;

    Node* plate = node(panel, "NamePlate", {90, 196, 0}, {330, 50});
    picture(plate, ui::panel(330, 50, {ui::kPanelInk, ui::kPanelInk, 14, 2, kGold}));
    profile->nameText =
        text(panel, "Name", {82, 196, 0}, {280, 40}, "", 26, kCream, true, eng::Align::Left);
    profile->nameText->shrinkToFit = true;  // twenty wide letters fill more than the plate
    // Lies exactly over the name label, with the same place and size, so typing seems to happen in
    // place.
    Node* inputNode = node(panel, "NameInput", {82, 196, 0}, {280, 40});
    // Invisible, but it gives the field an area that takes taps.
    picture(inputNode, nullptr, Color::clear(), true);
    auto* field = inputNode->add<ui::TextField>();
    field->label =
        text(inputNode, "Text", {0, 0, 0}, {280, 40}, "", 26, kGold, true, eng::Align::Left);
    field->label->shrinkToFit = true;
    field->characterLimit = 20;
    profile->nameInput = field;
    // Ending the typing and tapping DONE take the same path, so a name is accepted in one place
    // only.
    keep->subs.push_back(
        field->onEndEdit.subscribe([profile](const std::string&) { profile->EditName(); }));
    // Hidden at first, which also makes EditButtons show EDIT and not DONE.
    inputNode->setActive(false);
    // EDIT while the name shows, DONE while it is typed.
    eng::Button* edit = clicks(
        ui::button(panel, "Edit", {300, 196, 0}, P::ButtonBlue, "profile.edit", 18, {96, 46}), keep,
        [profile] { profile->OnClickNameEdit(); });
    eng::Button* done = clicks(
        ui::button(panel, "Done", {300, 196, 0}, P::ButtonGreen, "profile.done", 18, {96, 46}),
        keep, [profile] { profile->EditName(); });
    // Asks the input node each frame whether it is shown instead of being told, so the two buttons
    // follow the field whichever code shows or hides it, and exactly one of them is on after each
    // update.
    struct EditButtons : eng::Behaviour {
        Node *edit, *done, *input;
        void update() override {
            const bool typing = input->activeSelf();
            edit->setActive(!typing);
            done->setActive(typing);
        }
    };
    // Sits on the panel, not on a button, because it switches both buttons off in turn and must
    // not be switched off with them. Its pointers have no defaults, so all three are set right
    // here, before an update can run.
    auto* eb = panel->add<EditButtons>();
    eb->edit = &edit->node();
    eb->done = &done->node();
    eb->input = inputNode;

    profile->totalCoins = statRow(panel, keep, "Coins", {130, 130, 0}, "profile.coins");
    profile->gamesPlayed = statRow(panel, keep, "Played", {130, 80, 0}, "profile.games_played");
    profile->gamesWon = statRow(panel, keep, "Won", {130, 30, 0}, "profile.games_won");
    clicks(ui::button(panel, "Video", {130, -30, 0}, P::ButtonGold, "profile.watch_video", 20,
                      {300, 54}),
           keep, [profile] { profile->RewardWatchVideoAd(); });

    // The avatar chooser along the bottom.
    ui::keyedText(panel, "AvatarCaption", {0, -100, 0}, {600, 30}, "profile.avatar", 20, kCream,
                  true);
    Node* content = node(panel, "Avatars", {0, -190, 0}, {700, 120});
    // The layout spaces the items, which is why each is made at the origin. The four avatars, the
    // gallery picture and the add button take 6 * 104 + 5 * 14 = 694 of the 700 available, so a
    // seventh would not fit.
    content->add<eng::HorizontalLayout>()->setSpacing(14);
    chooser->content = content;
    // Called later by the chooser, once for each item it wants, so it captures `keep` by value and
    // nothing local to this function.
    chooser->avatarItem = [keep](Node& parent, bool addPicture) {
        // Counted before the new node is added, so the first item is named 0 and the next 1.
        const int index = static_cast<int>(parent.childCount());
        Node* n = node(&parent, std::to_string(index), {0, 0, 0}, {104, 104});
        auto* item = n->add<AvatarItem>();
        // The frame is white, or the highlight's colour for the current choice.
        // The tap area carries the button (its pressed look must not touch the frame's colour).
        picture(n, nullptr, Color::clear(), true);
        item->frame =
            picture(node(n, "Frame", {0, 0, 0}, {104, 104}),
                    ui::panel(104, 104, {Color::white(), Color::white(), 18, 0, Color::clear()}));
        // Covers the middle of the frame and leaves 6 on each side, and that border is the part
        // whose colour marks the choice.
        picture(node(n, "Back", {0, 0, 0}, {92, 92}),
                ui::panel(92, 92, {ui::kPanelInk, ui::kPanelInk, 14, 0, Color::clear()}));
        item->picture = picture(node(n, "Picture", {0, 0, 0}, {88, 88}), nullptr);
        item->picture->preserveAspect = true;
        if (addPicture) {
            // Until it shows the gallery picture: a plus on the dark square.
            item->picture->sprite = uiSprite(P::IconPlus);
            item->picture->node().setSize({56, 56});
        }
        clicks(ui::makeButton(n), keep, [item] { item->onClick(); });
        return item;
    };
    (void)media;
    root->setActive(false);
}

// Unlike the other screens here, this one is not hidden after building; it is handed to the
// profile manager through languageSelcetionPanel. It has no close button: the language buttons are
// its only actions besides the guide switch.
void buildLanguage(Node* menu, Keep* keep, UserProfileManager* profile, Settings* settings) {
    Node* root = sheet(menu, "Language", {640, 360, 0}, {520, 400}, "language.title");
    Node* panel = root->find("Panel");
    // The same three buttons as the settings panel's, each language in its own script.
    const std::array<std::pair<const char*, const char*>, 3> langs{
        {{"English", "English"}, {"Hindi", "हिन्दी"}, {"Gujarati", "ગુજરાતી"}}};
    // The offer of the guided first game: on, the language chosen opens it.
    ui::keyedText(panel, "GuideCaption", {-50, -150, 0}, {300, 30}, "language.guide", 18, kCream, true,
              TextRoom::Fixed, eng::Align::Left);
    Node* row = node(panel, "Guide", {170, -150, 0}, {96, 44});
    picture(row,
            ui::panel(96, 44, {Color::white(), Color::bytes(220, 220, 220), 22, 0, Color::clear()}),
            Color::white(), true);
    auto* guide = row->add<ui::OnOffSwitch>();
    guide->track = row->get<Picture>();
    guide->knob = node(row, "Knob", {0, 0, 0}, {36, 36});
    picture(guide->knob, ui::disc(36, Color::white()));
    guide->caption = text(row, "State", {0, 0, 0}, {46, 26}, "", 16, Color::white(), true);
    guide->knobTravel = 24;
    // Off at first, so choosing a language starts no guided game unless the player asks for it.
    guide->setIsOnWithoutNotify(false);
    keep->subs.push_back(guide->onValueChanged.subscribe([](bool) { ui::clickSound(); }));
    // The buttons step down by 76, to y 90, 14 and -62; being 58 high they leave 18 between them
    // and stay clear of the guide row at -150.
    for (int i = 0; i < 3; ++i)
        clicks(ui::plainButton(panel, langs[i].first, {0, 90 - i * 76.f, 0}, P::ButtonBlue,
                               langs[i].second, 24, {260, 58}),
               keep, [settings, guide, i] {
                   // Languages count from 1 here: English 1, Hindi 2, Gujarati 3, so the order of
                   // `langs` matters. The choice is applied before the guided game starts, and the
                   // switch is read at the tap, not when the panel is built.
                   settings->setFonts(i + 1);
                   if (guide->isOn()) startGuidedGame();
               });
    profile->languageSelcetionPanel = root;
}

// The picker component sits on the holder, which stays active; only the view under it is hidden.
void buildGallery(Node* menu, Keep* keep) {
    Node* holder = node(menu, "GalleryPicker", {0, 0, 0});
    auto* picker = holder->add<GalleryPanel>();
    constexpr Vec2 kSize{1100, 640};
    Node* view = sheet(holder, "View", {640, 360, 0}, kSize, "gallery.title");
    Node* panel = view->find("Panel");
    picker->view = view;
    picker->emptyText = LocalizationManager::Text("gallery.empty");
    picker->loadingText = LocalizationManager::Text("gallery.loading");
    Node* grid = node(panel, "Grid", {0, 20, 0});
    picker->grid = grid;
    picker->makeTile = [](Node& g, int i) {
        GalleryPanel::Tile t;
        // Six columns 170 apart, centred on the grid, and rows 180 apart. Tile 8 is column 2 of
        // row 1: x = -425 + 340 = -85, y = 90 - 180 = -90. The division must stay a whole-number
        // one, or the rows would slant.
        const float x = -425 + (i % 6) * 170.f, y = 90 - (i / 6) * 180.f;
        t.root = node(&g, std::to_string(i), {x, y, 0}, {160, 160});
        picture(t.root, ui::panel(160, 160, {ui::kPanelInk, ui::kPanelInk, 12, 2, kSoft}),
                Color::white(), true);
        t.picture = picture(node(t.root, "Thumb", {0, 0, 0}, {148, 148}), nullptr);
        t.picture->preserveAspect = true;
        t.caption = text(t.root, "Caption", {0, 0, 0}, {140, 40}, "", 36, kSoft, true);
        // No action is attached here; the picker receives the button inside the tile.
        t.button = ui::makeButton(t.root);
        return t;
    };
    picker->status = text(panel, "Status", {0, 20, 0}, {900, 40}, "", 22, kCream);
    ui::keyedText(panel, "DropHint", {0, -210, 0}, {600, 28}, "gallery.drop_hint", 18, kSoft, false,
                  TextRoom::Fixed);
    picker->prevButton =
        clicks(ui::iconButton(panel, "Prev", {-120, -262, 0}, P::IconMinus, {48, 48}), keep,
               [picker] { picker->page(-1); });
    picker->pageText = text(panel, "Page", {0, -262, 0}, {140, 30}, "", 20, kCream, true);
    picker->nextButton =
        clicks(ui::iconButton(panel, "Next", {120, -262, 0}, P::IconPlus, {48, 48}), keep,
               [picker] { picker->page(1); });
    // Goes through the picker instead of just hiding the view, since the picker was handed the
    // answer that the request is waiting for.
    clicks(
        ui::button(panel, "Cancel", {400, -262, 0}, P::ButtonRed, "gallery.cancel", 20, {180, 54}),
        keep, [picker] { picker->cancel(); });
    view->setActive(false);
}

}  // namespace

// `menu` must already have its "Top" node; the avatar, name and purse under it are optional, and
// one that is missing is simply not wired.
void buildProfilePanels(Node* menu, Node* managers, Settings* settings) {
    auto* keep = managers->add<Keep>();
    auto* media = managers->addChild("MediaSelector")->add<MediaSelector>();
    auto* profile = managers->addChild("UserProfileManager")->add<UserProfileManager>();
    auto* chooser = managers->addChild("UserDP")->add<UserDP>();

    // The top bar's picture, name and purse are the profile's.
    Node* top = menu->find("Top");
    if (Node* avatar = top->find("Avatar")) {
        profile->mainCanvas_myProfile_image = avatar->get<Picture>();
        profile->mainCanvas_myProfile_image->preserveAspect = true;
        clicks(ui::makeButton(avatar), keep, [profile] {
            // Tested at the tap, because userProfile is set only when buildProfile runs further
            // down.
            if (profile->userProfile) profile->userProfile->setActive(true);
        });
    }
    if (Node* name = top->find("Name")) profile->mainCanvas_userName_text = name->get<Label>();
    if (Node* coins = top->find("Purse/Coins"))
        profile->mainCanvas_totalCoins_text = coins->get<Label>();

    buildProfile(menu, keep, profile, chooser, media);
    buildStatsPanels(menu, menu->find("Profile/Panel"),
                     [](const std::string& file) { openReplay(file); });
    buildGallery(menu, keep);
    buildLanguage(menu, keep, profile, settings);

    // The desktop's picker answers the profile's requests while the menu is up.
    platform::Gallery::setPresenter(
        [](const platform::GalleryRequest& r, platform::GalleryAnswer answer) {
            // The picker is looked up at each request, not captured, as this presenter is
            // registered globally and may be asked when no picker exists. The request is then
            // answered at once instead of being left open.
            if (GalleryPanel::instance) {
                GalleryPanel::instance->open(r, std::move(answer));
            } else if (answer) {
                answer("");
            }
        });
}

}  // namespace rummy
