/*
 * Builds the more-apps popup as an inactive node tree and returns its MoreGames behaviour for the
 * caller to open. The fixed parts, which are the panel, paged row, arrows, buttons and waiting
 * indicator, are made at once and handed to MoreGames through its fields. App entries are not made
 * here: MoreGames gets a factory, entryTemplate, that adds one entry to a given list node. Every
 * click subscription, including those of entries made later, goes into the caller's Keep.
 */
#include "app/more_games_panel.h"

#include "art/table_sprites.h"
#include "art/ui_shapes.h"
#include "motion/rotation_animation.h"

namespace rummy {
namespace {
using eng::Color;
using eng::Node;
using eng::Vec2;
using eng::Vec3;
using P = UiPiece;
using ui::Keep;
using ui::node;
using ui::picture;

constexpr Vec3 kCentre{640, 360, 0};
constexpr Vec2 kPanelSize{900, 480};
constexpr Vec2 kEntrySize{160, 214};
constexpr Vec2 kIconBox{112, 112};
// Leaves a gap of 18 between entries 160 wide. A page of four spans 3 * 178 + 160 = 694, which
// fits between the paging arrows, whose inner edges are 756 apart; check that again when changing
// the step, the entry width or the page size.
constexpr float kEntryStep = 178;
constexpr int kPerPage = 4;

void onClick(eng::Button* b, Keep* keep, std::function<void()> f) {
    keep->subs.push_back(b->onClick.subscribe([f = std::move(f)] {
        ui::clickSound();
        f();
    }));
}

// One entry: a plate with the icon (or its placeholder), the name and an install button; the
// whole plate opens the store page too.
MoreAppsData* makeEntry(Node* list, Keep* keep) {
    // The child count is read before the new node is added, so the first entry is App0. The names
    // stay unique as long as entries are only added to the list.
    Node* plate = node(list, "App" + std::to_string(list->childCount()), {0, 0, 0}, kEntrySize);
    picture(plate,
            ui::panel(int(kEntrySize.x), int(kEntrySize.y),
                      {Color::bytes(34, 98, 88, 240), Color::bytes(12, 48, 43, 240), 16, 2,
                       Color::bytes(250, 204, 92, 150)}),
            Color::white(), true);
    auto* entry = plate->add<MoreAppsData>();
    onClick(ui::makeButton(plate), keep, [entry] { entry->OnClickDetails(); });

    Node* loading = node(plate, "Loading", {0, 38, 0}, kIconBox);
    picture(loading, ui::panel(int(kIconBox.x), int(kIconBox.y),
                               {Color::bytes(8, 30, 27, 200), Color::bytes(8, 30, 27, 200), 22,
                                1.5f, Color::bytes(200, 214, 208, 90)}));
    ui::keyedText(loading, "Text", {0, 0, 0}, {100, 30}, "shell.loading", 14, ui::kSoft, false,
                  ui::Room::Fixed);
    entry->LoadingText = loading;

    Node* icon = node(plate, "Icon", {0, 38, 0}, kIconBox);
    entry->appIcon = picture(icon, nullptr);
    // The icon has no picture yet and sits exactly over the Loading box, so it starts hidden and
    // the placeholder shows instead.
    icon->setActive(false);

    // One line, drawn smaller when long: a wrapped name pushed the tile out of line.
    eng::Label* name = ui::text(plate, "Name", {0, -44, 0}, {148, 28}, "", 17, ui::kCream, true);
    name->shrinkToFit = true;
    entry->appName = name;

    eng::Button* install =
        ui::button(plate, "Install", {0, -84, 0}, P::ButtonGreen, "more.install", 17, {132, 40});
    onClick(install, keep, [entry] { entry->OnClickDetails(); });
    return entry;
}

// The waiting indicator: a dot going round a ring, over a line of text.
Node* buildLoader(Node* parent) {
    // The dot is a child of the spinner, so turning the spinner carries it round the ring. Its
    // distance of 29 is the middle of the ring's band: outer radius 32, less half the thickness of
    // 6.
    Node* loader = node(parent, "Loader", kCentre);
    Node* spinner = node(loader, "Spinner", {0, 16, 0}, {64, 64});
    picture(spinner, ui::ring(64, 6, Color::bytes(200, 214, 208, 90)));
    picture(node(spinner, "Dot", {0, 29, 0}, {14, 14}), ui::disc(14, ui::kGold));
    // ClockWise takes the node to turn; it is not a direction flag.
    loader->add<RotationAnimation>()->ClockWise = spinner->ref();
    loader->get<RotationAnimation>()->speed = 300;
    ui::keyedText(loader, "Text", {0, -38, 0}, {300, 30}, "shell.loading", 20, ui::kCream);
    return loader;
}

// Hides another object while its own is active (the plain panel the popup stands in for).
class Replaces : public eng::Behaviour {
  public:
    // A null `other` leaves the reference empty, and both handlers then do nothing.
    explicit Replaces(Node* other) : other_(other ? other->ref() : eng::NodeRef{}) {}

  protected:
    void onEnable() override {
        // The reference is resolved at each use and tested, so the handler copes when there is no
        // node to hide.
        if (Node* o = other_.get()) o->setActive(false);
    }
    void onDisable() override {
        // Shows the other object again without remembering whether it was active before.
        if (Node* o = other_.get()) o->setActive(true);
    }

  private:
    eng::NodeRef other_;
};

}  // namespace

MoreGames* buildMoreGamesPopup(Node* parent, Keep* keep, const std::string& name, Node* replaces,
                               std::function<void()> onStay) {
    Node* root = node(parent, name, {0, 0, 0});
    root->setActive(false);  // its parts start when it is opened
    auto* popup = root->add<MoreGames>();
    // Added while the root is inactive, so `replaces` stays visible until the popup is really
    // opened.
    if (replaces) root->add<Replaces>(replaces);

    // The panel first: the popup grows its first child from nothing.
    Node* panel = ui::piece(root, "Panel", kCentre, P::ScoreBoardPanel, kPanelSize, true);
    ui::keyedText(panel, "Title", {0, 209, 0}, {620, 44}, "menu.exit_title", 28, ui::kCream, true);
    Node* list = node(panel, "List", {0, -8, 0});
    ui::keyedText(list, "Heading", {0, 154, 0}, {700, 36}, "more.heading", 24, ui::kGold, true);
    Node* content = node(list, "Content", {0, 0, 0});
    auto* row = content->add<ui::PagedRow>();
    row->perPage = kPerPage;
    row->spacing = kEntryStep;
    eng::Button* previous = ui::iconButton(list, "Previous", {-404, 0, 0}, P::IconBack, {52, 52});
    eng::Button* next = ui::iconButton(list, "Next", {404, 0, 0}, P::IconBack, {52, 52});
    // Both arrows use the back icon; half a turn makes this one point forward.
    next->node().setLocalEuler({0, 0, 180});
    onClick(previous, keep, [row] { row->previous(); });
    onClick(next, keep, [row] { row->next(); });
    row->previousArrow = &previous->node();
    row->nextArrow = &next->node();
    previous->node().setActive(false);
    next->node().setActive(false);

    eng::Label* empty =
        ui::keyedText(panel, "Empty", {0, 20, 0}, {620, 90}, "menu.exit_message", 24, ui::kCream);
    empty->wrap = true;
    // Hung under the label's own node, so the star shows and hides together with the thank-you
    // line.
    ui::piece(&empty->node(), "Sign", {0, 92, 0}, P::RateStar, 0.8f);
    empty->node().setActive(false);

    onClick(ui::button(panel, "Exit", {-110, -180, 0}, P::ButtonRed, "menu.exit", 24, {180, 58}),
            keep, [popup] { popup->Exit(); });
    onClick(ui::button(panel, "Stay", {110, -180, 0}, P::ButtonGreen, "menu.stay", 24, {180, 58}),
            keep, [popup, onStay] {
                popup->Close();
                // Calling an empty std::function throws, so a caller with nothing to run may pass
                // one and it is skipped.
                if (onStay) onStay();
            });

    popup->landscapePanel = list;
    popup->landscapeContent = content;
    popup->scrollRect = row;
    popup->emptyText = &empty->node();
    // Placed under the root and not the panel, so the panel's growing does not scale it. Coming
    // after the panel also keeps the panel the first child.
    popup->Loader = buildLoader(root);
    popup->Loader->setActive(false);
    // Runs later, whenever an entry is needed, and holds only the raw `keep` pointer, so the Keep
    // must outlive the popup's use of it. Each call adds two subscriptions there.
    popup->entryTemplate = [keep](Node* l) { return makeEntry(l, keep); };
    return popup;
}

}  // namespace rummy
