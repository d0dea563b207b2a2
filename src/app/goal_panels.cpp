/*
 * Builds the menu's two goal boards and the daily rewards calendar, with the bar buttons that open
 * them. The views hold no rules: a tap goes to the model, and refresh() or mirror() then copies
 * the model's state onto the nodes. A board is redrawn when its rows change, a page turns or a
 * prize is claimed, the calendar on every frame. buildGoalPanels() ties it together and must give
 * each view its board and callback before the rows are set up. The calendar itself is static and
 * outlives the menu, while the views and their interface objects are made again with each menu.
 */
#include "app/goal_panels.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "art/table_sprites.h"
#include "art/ui_art.h"
#include "art/ui_shapes.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/wall_clock.h"
#include "progress/daily_rewards.h"
#include "progress/goals.h"
#include "progress/menu_behavior.h"
#include "services/localization_manager.h"
#include "services/sound_manager.h"
#include "store/user_prefs.h"
#include "ui/button_look.h"
#include "ui/kit.h"
#include "ui/localized_text.h"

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

constexpr Color kRowFill = Color::bytes(14, 44, 40, 235);
// Claimable and claimed days share one background; later days are darker.
constexpr Color kColorClaim = Color::bytes(38, 120, 84);
constexpr Color kColorUnclaimed = Color::bytes(28, 44, 52);

// A dimmed screen that takes every tap, with a headed panel and a close button.
Node* sheet(Node* parent, Keep* keep, const std::string& name, Vec2 size, const char* titleKey) {
    // The root stays at the origin and its children are placed about (640, 350) and (640, 360),
    // the middle of a 1280 by 720 screen.
    Node* root = node(parent, name, {0, 0, 0});
    picture(node(root, "Dim", {640, 360, 0}, {1280, 720}), nullptr, Color::bytes(0, 0, 0, 170),
            true);
    Node* panel = piece(root, "Panel", {640, 350, 0}, P::MenuPanel, size, true);
    ui::keyedText(panel, "Title", {0, size.y / 2 - 30, 0}, {size.x - 160, 40}, titleKey, 26, kCream,
                  true);
    clicks(ui::iconButton(panel, "Close", {size.x / 2 - 44, size.y / 2 - 30, 0}, P::IconClose,
                          {44, 44}),
           keep, [root] { root->setActive(false); });
    // The whole sheet is switched on and off by its root, so a board starts hidden and its bar
    // button only has to flip this flag.
    root->setActive(false);
    return root;
}

// The picture of a goal's kind on a coloured disc.
struct IconLook {
    P piece;
    Color disc;
};
// Any name not listed gets the last look, so a new kind of goal still shows a picture.
IconLook iconLook(const std::string& icon) {
    if (icon == "play") return {P::SequenceDone, Color::bytes(40, 110, 170)};
    if (icon == "win") return {P::RateStar, Color::bytes(170, 90, 30)};
    if (icon == "stake") return {P::Coin, Color::bytes(120, 60, 150)};
    if (icon == "wheel") return {P::IconSettings, Color::bytes(30, 130, 120)};
    if (icon == "video") return {P::IconInfo, Color::bytes(170, 50, 70)};
    if (icon == "calendar") return {P::IconStar, Color::bytes(60, 130, 60)};
    return {P::WinnerRing, Color::bytes(150, 120, 30)};  // "week"
}

// Looks the menu up at the time of the call, because this function is handed to GoalPorts and may
// be called when there is no menu; then nothing happens.
void playBurst() {
    if (MenuBehavior::instance) MenuBehavior::instance->ShowCoinExplosion();
}

// --- the boards

struct RowView {
    // Pointers into the node tree, filled once by makeRow(); showRow() rewrites what they show as
    // the row is used for other goals.
    Node* root = nullptr;
    Picture* disc = nullptr;
    Picture* icon = nullptr;
    Label* title = nullptr;
    Label* description = nullptr;
    Label* progress = nullptr;
    Picture* barFill = nullptr;
    Label* reward = nullptr;
    eng::Button* claim = nullptr;
    Picture* claimPicture = nullptr;
    Label* claimCaption = nullptr;
};

// A row of 700 in the 760 wide board leaves 30 free on either side.
constexpr float kRowW = 700, kRowH = 76, kBarW = 150;

// Lays out an empty row; its texts, icon and colours come from showRow(). Places are measured from
// the row's middle: the title is 300 wide about -120, so it runs from -270 to 30, between the
// disc, which ends at -280, and the bar, which begins at 35.
RowView makeRow(Node* rows, int index, float y) {
    RowView v;
    v.root = node(rows, std::to_string(index + 1), {0, y, 0}, {kRowW, kRowH});
    picture(v.root, ui::panel(kRowW, kRowH,
                              {kRowFill, ui::kPanelInk, 14, 1.5f, Color::bytes(250, 204, 92, 90)}));
    v.disc = picture(node(v.root, "Disc", {-310, 0, 0}, {60, 60}), ui::disc(60, Color::white()));
    v.icon = picture(node(v.root, "Icon", {-310, 0, 0}, {40, 40}), nullptr);
    // Icons of any shape are fitted into the square without being stretched.
    v.icon->preserveAspect = true;
    v.title =
        text(v.root, "Title", {-120, 16, 0}, {300, 28}, "", 20, kCream, true, eng::Align::Left);
    v.description = text(v.root, "Description", {-120, -16, 0}, {300, 24}, "", 15, kSoft, false,
                         eng::Align::Left);
    // Progress: a bar with the count over it.
    Node* bar = node(v.root, "Bar", {110, -14, 0}, {kBarW, 16});
    picture(bar, ui::panel(kBarW, 16, {ui::kPanelInk, ui::kPanelInk, 8, 1, kSoft}));
    v.barFill = picture(
        node(bar, "Fill", {0, 0, 0}, {kBarW - 4, 12}),
        ui::panel(kBarW - 4, 12, {kGold, Color::bytes(200, 140, 40), 6, 0, Color::clear()}));
    v.progress = text(v.root, "Progress", {110, 12, 0}, {kBarW, 24}, "", 17, kCream, true);
    piece(v.root, "Coin", {196, 14, 0}, P::Coin, {22, 22});
    v.reward = text(v.root, "Reward", {252, 14, 0}, {90, 24}, "", 17, kGold, true);
    v.claim =
        ui::button(v.root, "Claim", {280, -14, 0}, P::ButtonGreen, "goals.claim", 16, {120, 40});
    v.claimPicture = v.claim->node().get<Picture>();
    // Relies on ui::button naming its caption node "Text"; the result is used at once, so another
    // name there would break this line.
    v.claimCaption = v.claim->node().find("Text")->get<Label>();
    return v;
}

// A keyed caption takes another key and follows the language with it.
void setCaption(Label* l, const char* key) {
    // The key is changed on the component as well as the text, otherwise the next change of
    // language would bring the old caption back.
    if (auto* t = l->node().get<LocalizedTextEdited>()) {
        t->key = key;
        t->setText();
    } else if (auto* g = l->node().get<LocalizedText>()) {
        g->key = key;
        g->setText();
    } else {
        // A label without a key component just gets the text in the present language.
        l->setText(LocalizationManager::Text(key));
    }
}

// Fills a slot completely from one goal. Slots are reused from page to page, so anything left
// unset here would still show the goal that was there before.
void showRow(RowView& v, const AchievemetItem& row) {
    const Achievement& g = *row.achivemet;
    const IconLook look = iconLook(g.icon);
    v.disc->color = look.disc;
    v.icon->sprite = uiSprite(look.piece);
    v.title->setText(LocalizationManager::Text(g.name));
    // Only a goal with a non-zero argument has its number put into the description; the others use
    // the text as it stands.
    v.description->setText(g.arg
                               ? LocalizationManager::Format(g.description, {std::to_string(g.arg)})
                               : LocalizationManager::Text(g.description));
    v.progress->setText(row.conditionText);
    // Progress past the goal still gives a full bar, and a goal with a condition of 0 gives an
    // empty one instead of a division by zero.
    const float frac =
        g.condition > 0 ? std::min(1.f, float(row.progress) / float(g.condition)) : 0;
    // Progress 3 of 4 gives 0.75 of 146, a width of 109.5. The fill is placed by its middle, so it
    // is moved to -18.25, which keeps its left edge at -73, the same as that of a full bar.
    const float w = std::max(0.f, (kBarW - 4) * frac);
    v.barFill->node().setSize({w, 12});
    v.barFill->node().setLocalPosition({-(kBarW - 4 - w) / 2, 0, 0});
    // A sliver is hidden: 1 of 300 would be about 0.49 wide.
    v.barFill->node().setActive(w > 0.5f);
    v.reward->setText(std::to_string(row.reward));
    // Three looks: locked (grey, not pressable), ready (green), claimed (gold, "Claimed").
    using L = AchievemetItem::ButtonLook;
    v.claim->interactable = row.look == L::Ready;
    // Locked and claimed rows are both not pressable, so the button's disabled picture is what
    // tells them apart.
    if (auto* b = v.claim->node().get<ui::ButtonLook>())
        b->disabled = uiSprite(row.look == L::Claimed ? P::ButtonGold : P::ButtonGrey);
    setCaption(v.claimCaption, row.look == L::Claimed ? "goals.claimed" : "goals.claim");
}

// Mirrors a board: one slot per visible row, a page at a time.
class BoardPanel : public eng::Behaviour {
  public:
    // Owned here and set by buildGoalPanels() after the view is made. pages(), refresh() and
    // claim() use it without a check, so nothing may call them before that.
    std::unique_ptr<AchievementBoard> board;
    Node* root = nullptr;
    std::vector<RowView> slots;
    Label* pageText = nullptr;
    int page = 0;

    // Rounds up: 14 rows in 6 slots make (14 + 5) / 6 = 3 pages. An empty board still has one
    // page, which keeps the range in turn() valid.
    int pages() const {
        const int n = static_cast<int>(board->rows.size()), per = static_cast<int>(slots.size());
        return per ? std::max(1, (n + per - 1) / per) : 1;
    }
    // Stops at the ends: a step back from the first page stays there.
    void turn(int by) {
        page = std::clamp(page + by, 0, pages() - 1);
        refresh();
    }
    void refresh() {
        const int per = static_cast<int>(slots.size());
        for (int i = 0; i < per; ++i) {
            // The third page (page 2) of six slots starts at row 12. With 14 rows its first two
            // slots are filled and the other four are hidden.
            const size_t r = static_cast<size_t>(page * per + i);
            slots[i].root->setActive(r < board->rows.size());
            if (r < board->rows.size()) showRow(slots[i], board->rows[r]);
        }
        if (pageText) pageText->setText(std::to_string(page + 1) + " / " + std::to_string(pages()));
    }
    // The slot is turned into a row at the time of the tap, so the same button claims whatever
    // goal the current page shows there.
    void claim(int slot) {
        const size_t r = static_cast<size_t>(page * static_cast<int>(slots.size()) + slot);
        if (r >= board->rows.size()) return;
        board->rows[r].claimAchivement();
        // Drawn again here in any case, so the button changes its look at once.
        refresh();
    }
    // The board goes with its view, because its onRowsChanged callback holds a bare pointer to
    // this panel.
    void onDestroy() override { board.reset(); }
};

BoardPanel* buildBoard(Node* menu, Keep* keep, const std::string& name, const char* titleKey,
                       int slots, bool paged) {
    // Six paged slots give 130 + 6 * 86 + 50 = 696, three without pages 130 + 3 * 86 + 20 = 408.
    // The last part is room for the page buttons or a plain margin.
    const float h = 130 + slots * (kRowH + 10) + (paged ? 50 : 20);
    Node* root = sheet(menu, keep, name, {760, h}, titleKey);
    Node* panel = root->find("Panel");
    auto* view = root->add<BoardPanel>();
    view->root = root;
    Node* rows = node(panel, "Rows", {0, 0, 0});
    // For the 408 high board this is 104, so its rows lie at 104, 18 and -68.
    const float top = h / 2 - 100;
    for (int i = 0; i < slots; ++i) {
        view->slots.push_back(makeRow(rows, i, top - i * (kRowH + 10)));
        // Captures the slot's number, not its address: the vector may move its elements as more
        // rows are added.
        clicks(view->slots.back().claim, keep, [view, i] { view->claim(i); });
    }
    // A board without pages leaves pageText null, which refresh() checks.
    if (paged) {
        const float y = -h / 2 + 36;
        clicks(ui::iconButton(panel, "Prev", {-90, y, 0}, P::IconMinus, {44, 44}), keep,
               [view] { view->turn(-1); });
        view->pageText = text(panel, "Page", {0, y, 0}, {120, 30}, "", 20, kCream, true);
        clicks(ui::iconButton(panel, "Next", {90, y, 0}, P::IconPlus, {44, 44}), keep,
               [view] { view->turn(1); });
    }
    return view;
}

// --- the calendar

struct DayView {
    Picture* background = nullptr;
    Picture* highlight = nullptr;
    Label* reward = nullptr;
    Node* tick = nullptr;  // on a claimed day
};

// The calendar's clock for the whole run: ticked by real frame time in every scene, and read
// again from the device when the app comes back from the background. It lives on the
// persistent root, so a minute at the table counts like a minute in the menu.
class CalendarClock : public eng::Behaviour {
  public:
    static constexpr const char* kName = "CalendarClock";
    // Borrowed from CalendarPanel, which owns the calendar. While it is null the clock does
    // nothing.
    static inline DailyRewards* calendar = nullptr;
    eng::Subscription pause;

    void awake() override {
        // The flag is true when the app goes away and false when it returns.
        pause = eng::Engine::current().applicationPause.subscribe([](bool away) {
            if (!calendar) return;
            if (away)
                calendar->OnBackground();
            else
                calendar->OnForeground();
        });
    }
    void update() override {
        // Unscaled time, so slowing or stopping the game's time does not hold up the countdown.
        if (calendar) calendar->TickTime(eng::Time::unscaledDeltaTime());
    }
    void onDestroy() override { pause.reset(); }

    // One clock per engine, made with the first menu.
    static void ensure() {
        eng::Node& root = eng::Engine::current().persistentRoot();
        // Found by name on the root that outlives the scenes, so a second menu does not add a
        // second clock, which would count the time twice.
        if (!root.find(kName)) root.addChild(kName)->add<CalendarClock>();
    }
};

// Runs about something else (most tests) keep the calendar shut unless asked:
// RUMMY_CALENDAR_OPENS=0.
bool opensByItselfHere() {
    // Only the exact value "0" keeps it shut; unset or anything else lets it open.
    const char* v = std::getenv("RUMMY_CALENDAR_OPENS");
    return !(v && std::string(v) == "0");
}

class CalendarPanel : public eng::Behaviour {
  public:
    static inline std::unique_ptr<DailyRewards> calendar;  // outlives the menu, with its clock
    // Whether the panel has shown itself this run: it opens by itself once, at the first menu
    // where a prize waits and no first-launch language choice is up.
    static inline bool openedByItself = false;
    std::unique_ptr<DailyRewardsInterface> model;
    std::unique_ptr<IntegrationDailyRewards> total;
    Node* root = nullptr;
    Node* prize = nullptr;
    Label* prizeText = nullptr;
    Picture* prizePicture = nullptr;
    eng::Button* claimButton = nullptr;
    eng::Button* closeButton = nullptr;
    Label* status = nullptr;
    // Needed for the first pass: an empty countdown and an empty language would equal the empty
    // strings kept below, and the line would never be written.
    bool statusMade = false;
    std::string statusCountdown, statusLanguage;
    Node* badge = nullptr;  // on the top bar's button while a prize waits
    std::vector<DayView> days;

    // Makes the models only. The root, buttons and labels are filled in by buildCalendar() after
    // the component is added, so they must not be used here; mirror() first runs in start().
    void awake() override {
        // Only the first menu of the run makes the calendar; later ones find it with its state and
        // countdown.
        if (!calendar) {
            calendar = std::make_unique<DailyRewards>();
            DailyRewards::instance = calendar.get();
            openedByItself = false;
        }
        // Set before ensure(), so the clock has its calendar from its first tick.
        CalendarClock::calendar = calendar.get();
        CalendarClock::ensure();
        model = std::make_unique<DailyRewardsInterface>(*calendar);
        model->localize = [](const std::string& k) { return LocalizationManager::Text(k); };
        model->ticksClock = false;  // CalendarClock ticks it in every scene
        // Decided before OnEnable(). An empty language means that the first-launch choice has not
        // been made yet, so the panel waits for a later menu.
        model->opensByItself =
            !openedByItself && !UserPrefs::Language.get().empty() && opensByItselfHere();
        total = std::make_unique<IntegrationDailyRewards>(*calendar);
        model->OnEnable();
        total->OnEnable();
    }
    void start() override {
        model->StartPanel();
        if (!calendar->isInitialized) {
            calendar->Start();
        } else {
            // Back in the menu: the running calendar is asked again, as at its start.
            calendar->CheckRewards();
            // A running calendar is not started twice, so the new interface is told by hand that
            // it is ready.
            model->OnInitialize(false, "");
        }
        mirror();
    }
    void update() override {
        model->Update(eng::Time::unscaledDeltaTime(), eng::Time::deltaTime());
        // Remembered for the whole run in the static flag, so the next menu's awake() turns the
        // automatic opening off.
        if (model->rewardPanel && model->opensByItself) openedByItself = true;
        mirror();
    }
    // The calendar lives on after this panel, so both objects are disabled before they are
    // destroyed. The checks cover a panel whose awake() never ran.
    void onDestroy() override {
        if (model) model->OnDisable();
        if (total) total->OnDisable();
    }
    // The one place where the calendar's nodes are switched on or off after they are built. A tap
    // therefore changes the model first and then calls this; a node changed directly would be set
    // back on the next frame.
    void mirror() {
        // The prize popup keeps the dimmed screen and the panel behind it even when the panel
        // itself is closed.
        const bool shown = model->rewardPanel || model->panelReward;
        root->find("Dim")->setActive(shown);
        root->find("Panel")->setActive(shown);
        prize->setActive(model->panelReward);
        // Bounded by both lists, as the cells are built from the goals data and the states come
        // from the model.
        for (size_t i = 0; i < days.size() && i < model->dailyRewardsUI.size(); ++i) {
            const DailyRewardUI& c = model->dailyRewardsUI[i];
            days[i].background->color = c.claimColour() ? kColorClaim : kColorUnclaimed;
            days[i].highlight->node().setActive(c.state == DailyRewardState::UNCLAIMED_AVAILABLE);
            days[i].reward->setText(c.textReward);
            days[i].tick->setActive(c.state == DailyRewardState::CLAIMED);
        }
        claimButton->node().setActive(model->buttonClaim);
        // The badge is attached last, at the end of buildGoalPanels(), so it may still be null.
        if (badge) badge->setActive(model->readyToClaim);
        closeButton->node().setActive(model->buttonClose);
        // Mirrored every frame: the line is made again only when its countdown or language
        // changed.
        const std::string language = UserPrefs::Language.get();
        if (!statusMade || model->countdown != statusCountdown || language != statusLanguage) {
            statusMade = true;
            statusCountdown = model->countdown;
            statusLanguage = language;
            status->setText(model->countdown.empty()
                                ? LocalizationManager::Text("goals.ready")
                                : LocalizationManager::Format("goals.come_back", {model->countdown}));
        }
        if (model->panelReward)
            prizeText->setText(LocalizationManager::Text("reward_message") + " " +
                               std::to_string(model->popupAmount));
    }
};

void buildCalendar(Node* menu, Keep* keep) {
    constexpr Vec2 kSize{980, 440};
    // The holder stays active: the calendar's clock runs while the panel is hidden.
    Node* root = node(menu, "Calendar", {0, 0, 0});
    picture(node(root, "Dim", {640, 360, 0}, {1280, 720}), nullptr, Color::bytes(0, 0, 0, 170),
            true);
    Node* panel = piece(root, "Panel", {640, 350, 0}, P::MenuPanel, kSize, true);
    ui::keyedText(panel, "Title", {0, kSize.y / 2 - 30, 0}, {kSize.x - 160, 40},
                  "goals.daily_rewards", 26, kCream, true);
    auto* view = root->add<CalendarPanel>();
    view->root = root;
    // Closing goes through the model; hiding the nodes alone would last only until the next
    // mirror().
    clicks(ui::iconButton(panel, "Close", {kSize.x / 2 - 44, kSize.y / 2 - 30, 0}, P::IconClose,
                          {44, 44}),
           keep, [view] {
               view->model->OnClosePanel();
               view->mirror();
           });

    Node* cells = node(panel, "Days", {0, 40, 0});
    const auto& prizes = goalsData().prizes;
    for (size_t d = 0; d < prizes.size(); ++d) {
        // Seven prizes run from -405 to 405 and so lie centred. With half a cell more the row ends
        // at 465, inside the panel's half width of 490; another number of prizes needs other
        // figures here.
        const float x = -405 + d * 135.f;
        Node* cell = node(cells, std::to_string(d + 1), {x, 0, 0}, {120, 170});
        DayView v;
        // 14 larger than the cell both ways, so a gold frame shows 7 outside each edge. Its fill
        // is clear, which leaves the cell visible.
        v.highlight = picture(node(cell, "Highlight", {0, 0, 0}, {134, 184}),
                              ui::panel(134, 184, {Color::clear(), Color::clear(), 18, 4, kGold}));
        // Drawn in white so that the colour set in mirror() shows as it is.
        v.background = picture(
            cell, ui::panel(120, 170,
                            {Color::white(), Color::bytes(200, 200, 200), 14, 0, Color::clear()}));
        text(cell, "Day", {0, 62, 0}, {110, 28},
             LocalizationManager::Format("goals.day", {std::to_string(d + 1)}), 20, kCream, true);
        const bool chest = prizes[d].icon == "chest";
        piece(cell, "Picture", {0, 4, 0}, chest ? P::RateStar : P::Coin,
              {chest ? 64.f : 56.f, chest ? 64.f : 56.f});
        v.reward = text(cell, "Reward", {0, -56, 0}, {116, 40}, "", 16, kGold, true);
        // A claimed day carries a tick in its corner, over the picture.
        v.tick = piece(cell, "Tick", {40, 30, 0}, P::SequenceDone, {34, 34});
        v.tick->setActive(false);
        // The order matters: mirror() matches cell i with the model's day i.
        view->days.push_back(v);
    }
    view->status = text(panel, "Status", {0, -110, 0}, {800, 30}, "", 20, kCream, true);
    view->claimButton = clicks(
        ui::button(panel, "Claim", {0, -170, 0}, P::ButtonGreen, "goals.claim", 22, {220, 56}),
        keep, [view] {
            view->model->OnClaimButton();
            view->mirror();
        });
    // Lies in the same place as Claim and has the same size; the model's buttonClaim and
    // buttonClose decide which of them is seen.
    view->closeButton =
        clicks(ui::button(panel, "Done", {0, -170, 0}, P::ButtonBlue, "goals.close", 22, {220, 56}),
               keep, [view] {
                   view->model->OnClosePanel();
                   view->mirror();
               });

    const ui::Popup popup =
        ui::popup(root, "Prize", "goals.daily_rewards", P::RateStar, {640, 370, 0}, 120);
    view->prize = popup.root;
    view->prizeText = ui::popupMessage(popup.panel, "", 26);
    clicks(
        ui::button(popup.panel, "OK", {0, -110, 0}, P::ButtonGreen, "goals.close", 22, {180, 54}),
        keep, [view] {
            view->model->OnClosePopup();
            view->mirror();
        });
    // Hides the parts one by one and leaves the root active, because CalendarPanel on it must keep
    // updating to open the panel and light the badge.
    root->find("Dim")->setActive(false);
    panel->setActive(false);
    popup.root->setActive(false);
}

// A button of the strip under the menu's panels: a plate with the goal's picture on a coloured
// disc and a caption.
}  // namespace

// The plate is 210 wide and the callers here place the buttons 220 apart, which leaves gaps of 10.
// The caption's room runs from -55 to 91, clear of the disc that ends at -60.
void menuBarButton(Node* top, Keep* keep, const std::string& name, float x, P look, Color disc,
               const char* captionKey, std::function<void()> onClick) {
    constexpr float y = 30, w = 210, h = 46;
    Node* n = node(top, name, {x, y, 0}, {w, h});
    picture(n, ui::panel(w, h, {Color::bytes(10, 30, 28, 240), ui::kPanelInk, 23, 2, kGold}),
            Color::white(), true);
    picture(node(n, "Disc", {-w / 2 + 26, 0, 0}, {38, 38}), ui::disc(38, disc));
    piece(n, "Icon", {-w / 2 + 26, 0, 0}, look, {26, 26});
    clicks(ui::makeButton(n), keep, std::move(onClick));
    ui::keyedText(n, "Caption", {18, 1, 0}, {w - 64, 30}, captionKey, 17, kCream, true,
                  TextRoom::Fixed);
}

void buildGoalPanels(Node* menu, Node* managers) {
    // One Keep on the managers node serves all the click handlers made here.
    auto* keep = managers->add<Keep>();
    BoardPanel* board = buildBoard(menu, keep, "Achievements", "goals.achievements", 6, true);
    board->board = std::make_unique<AchievementBoard>();
    BoardPanel* quests = buildBoard(menu, keep, "Quests", "goals.daily_quests", 3, false);
    quests->board = std::make_unique<DailyQuest>();
    GoalPorts::coinBurst = playBurst;
    // Every row is built when the menu starts, so goals count from the first menu on.
    board->board->onRowsChanged = [board] { board->refresh(); };
    // Both callbacks are in place before the rows are set up below, so changes made during the
    // setup are drawn too.
    quests->board->onRowsChanged = [quests] { quests->refresh(); };
    board->board->SetUpAchivement();
    // The cast is valid because this view was given a DailyQuest above; the pointer is held as the
    // base type, and Start takes the present day and the menus' random source.
    static_cast<DailyQuest*>(quests->board.get())
        ->Start(eng::WallClock::now().day, eng::Random::menus());
    buildCalendar(menu, keep);

    Node* top = menu->find("Top");
    // The buttons flip the board's root, so a second tap closes what the first one opened.
    Node* achievementsRoot = board->root;
    Node* questsRoot = quests->root;
    menuBarButton(top, keep, "Achievements", 420, P::RateStar, Color::bytes(120, 60, 150),
              "goals.achievements",
              [achievementsRoot] { achievementsRoot->setActive(!achievementsRoot->activeSelf()); });
    menuBarButton(top, keep, "Quests", 640, P::SequenceDone, Color::bytes(40, 110, 170),
              "goals.daily_quests",
              [questsRoot] { questsRoot->setActive(!questsRoot->activeSelf()); });
    // Looked up before the bar button of the same name is made, so this is the panel's root.
    Node* calendarRoot = menu->find("Calendar");
    menuBarButton(top, keep, "Calendar", 860, P::Coin, Color::bytes(38, 120, 84), "goals.daily_rewards",
              [calendarRoot] {
                  // The calendar is opened through its model and not by its root, which has to
                  // stay active.
                  auto* v = calendarRoot->get<CalendarPanel>();
                  v->model->OnGiftIconClick();
                  v->mirror();
              });
    // A prize waiting lights the button: a gold glow and a dot.
    Node* button = top->find("Calendar");
    Node* badge = node(button, "Waiting", {0, 0, 0});
    // -79 is the middle of the button's disc (-210 / 2 + 26), so the glow surrounds the coin; the
    // dot sits near the upper right end of the plate.
    picture(node(badge, "Glow", {-79, 0, 0}, {60, 60}), ui::glow(60, 8, kGold));
    picture(node(badge, "Dot", {92, 16, 0}, {16, 16}), ui::disc(16, Color::bytes(230, 60, 50)));
    calendarRoot->get<CalendarPanel>()->badge = badge;
}

}  // namespace rummy
