/*
 * Runs the themes shop on screen: it builds a row of items per kind, marks the current choices and
 * takes a purchase through the popup. A click on an owned or free item changes the choice at once;
 * a click on a locked one puts id, cost and kind into the popup's static fields and shows it.
 * Buying there pays, extends the bought list, rebuilds that row and selects the item. Rebuilt
 * items carry no highlight, so each rebuild has to be followed by UpdateUI().
 */
#include "progress/themes_shop.h"

#include <stdexcept>
#include <string>

#include "art/card_sprites.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "progress/fortune_wheel.h"
#include "rules/match_rules.h"
#include "services/admanager.h"
#include "services/localization_manager.h"
#include "services/scene_controller.h"
#include "services/toast.h"
#include "store/purse.h"
#include "store/achievements.h"
#include "store/user_prefs.h"
#include "ui/coin_text.h"

namespace rummy::shop {

namespace {
// Kinds are numbered from 1 and rows from 0: CardFace, 1, is row 0 and Table, 4, is row 3. A value
// of 0 gives -1, which itemAt() rejects.
int rowIndex(rummy::ThemeItem ti) {
    return static_cast<int>(ti) - 1;
}
// The rows' items, kept here so a rebuilt row is found at once (destroyed objects go later).
std::vector<ThemeItem*> gRows[4];
}  // namespace

// Looks at the bought list alone, so a free item that was never listed answers false. Callers test
// isBuyable first.
bool ThemeItem::IsBought(int id, rummy::ThemeItem ti) {
    const char* key = boughtListKey(ti);
    return key && listHolds(eng::Prefs::global().getString(key), id);
}

void ThemeItem::OnClick() {
    ThemeManager* shop = ThemeManager::instance;
    if (!shop) return;
    if (isBuyable && !IsBought(id, themeItem)) {
        shop->BuyItem(id, themeItem);
        return;
    }
    shop->changeChoice(themeItem, id);
}

void ThemeManager::awake() {
    instance = this;
    const ThemeLists& lists = themeLists();
    // A row that was filled before awake() is kept; only empty ones take the built-in list.
    if (CardFaces.empty()) CardFaces = lists.CardFaces;
    if (CardBack.empty()) CardBack = lists.CardBack;
    if (Background.empty()) Background = lists.Background;
    if (Tables.empty()) Tables = lists.Tables;
}

void ThemeManager::start() {
    SetUpCardFaces();
    SetUpCardBack();
    SetUpBackground();
    SetUpTables();
    // Last, because it looks up the items that the four calls above create.
    UpdateUI();
}

void ThemeManager::onDestroy() {
    // Another shop may have become the instance since; only its own registration is withdrawn.
    if (instance == this) instance = nullptr;
    // These are plain pointers to components that belong to the scene's nodes and must not be kept
    // once those are gone.
    for (auto& row : gRows) row.clear();
}

const std::vector<Themes>& ThemeManager::listOf(rummy::ThemeItem ti) const {
    static const std::vector<Themes> none;
    switch (ti) {
        case rummy::ThemeItem::CardFace:
            return CardFaces;
        case rummy::ThemeItem::CardBack:
            return CardBack;
        case rummy::ThemeItem::Background:
            return Background;
        case rummy::ThemeItem::Table:
            return Tables;
    }
    return none;
}

eng::Node* ThemeManager::containerOf(rummy::ThemeItem ti) const {
    switch (ti) {
        case rummy::ThemeItem::CardFace:
            return CardFaceContent;
        case rummy::ThemeItem::CardBack:
            return CardBackContent;
        case rummy::ThemeItem::Background:
            return BackContent;
        case rummy::ThemeItem::Table:
            return TableContent;
    }
    return nullptr;
}

// The position in gRows equals the entry's id, because setUpRow() adds the items in list order.
// Out-of-range kinds and positions give null, which also covers rows not yet built.
ThemeItem* ThemeManager::itemAt(rummy::ThemeItem ti, int i) const {
    const int r = rowIndex(ti);
    if (r < 0 || r > 3 || i < 0 || i >= static_cast<int>(gRows[r].size())) return nullptr;
    return gRows[r][i];
}

void ThemeManager::setUpRow(const std::vector<Themes>& list, eng::Node* container) {
    // An empty list has no first entry to tell its kind, so nothing is touched, not even items
    // already in the container.
    if (!container || list.empty()) return;
    // The first entry's kind decides the row for the whole list, so a list must not mix kinds.
    auto& row = gRows[rowIndex(list.front().themeItem)];
    row.clear();
    // The children are copied out first, so that removing them cannot disturb the walk over the
    // container.
    std::vector<eng::Node*> old;
    for (size_t i = 0; i < container->childCount(); ++i) old.push_back(container->child(i));
    for (eng::Node* n : old) {
        // Destruction comes later, so the old items are switched off now and do not show beside
        // the new ones.
        n->setActive(false);
        eng::destroy(n);
    }
    for (const Themes& t : list) {
        eng::Node* n = container->addChild("Item" + std::to_string(t.id));
        auto* item = n->add<ThemeItem>();
        item->id = t.id;
        item->themeItem = t.themeItem;
        item->isBuyable = t.isBuyable;
        item->price = t.price;
        item->sprite = t.sprite;
        // Gets the item before the label and tag are used below, as nothing else in this function
        // sets those pointers.
        if (itemTemplate) itemTemplate(n, *item, static_cast<int>(list.size()));
        // The price tag marks what still has to be paid for, so it depends on the bought list as
        // stored at this moment.
        const bool tagged = t.isBuyable && !ThemeItem::IsBought(t.id, t.themeItem);
        if (item->priceText) item->priceText->setText(std::to_string(t.price));
        if (item->PriceTag) item->PriceTag->setActive(tagged);
        row.push_back(item);
    }
}

void ThemeManager::SetUpCardFaces() {
    setUpRow(CardFaces, CardFaceContent);
}
void ThemeManager::SetUpCardBack() {
    setUpRow(CardBack, CardBackContent);
}
void ThemeManager::SetUpBackground() {
    setUpRow(Background, BackContent);
}
void ThemeManager::SetUpTables() {
    setUpRow(Tables, TableContent);
}

// Takes the row number from rowIndex(), not the kind's own value: 1 rebuilds the card backs. Other
// numbers do nothing.
void ThemeManager::RefreshItems(int i) {
    switch (i) {
        case 0:
            SetUpCardFaces();
            break;
        case 1:
            SetUpCardBack();
            break;
        case 2:
            SetUpBackground();
            break;
        case 3:
            SetUpTables();
            break;
        default:
            break;
    }
}

void ThemeManager::UpdateUI() {
    // All items go back to white first, so the previous choice loses its mark without having to be
    // remembered.
    for (const auto& row : gRows)
        for (ThemeItem* item : row)
            if (item->ItemImage) item->ItemImage->color = eng::Color::white();
    try {
        for (auto ti : {rummy::ThemeItem::CardFace, rummy::ThemeItem::CardBack,
                        rummy::ThemeItem::Background, rummy::ThemeItem::Table}) {
            const int choice = currentChoice(ti);
            ThemeItem* item = itemAt(ti, choice);
            // The try encloses the whole loop, so the first missing item ends the pass. With a
            // stored card back of 9 and no such item, "no item 9 in row 2" is logged and the
            // background and table rows stay white.
            if (!item)
                throw std::out_of_range("no item " + std::to_string(choice) + " in row " +
                                        std::to_string(static_cast<int>(ti)));
            if (item->ItemImage) item->ItemImage->color = selectedItemColor;
        }
    } catch (const std::exception& e) {
        eng::Log::write(std::string("Exception UpdateUI: ") + e.what());
    }
}

void ThemeManager::ChangeCardFaces(int i) {
    // Written along with the preference, so the running sprite holder and the stored choice agree
    // without a reload.
    CardSpriteHolder::cardFace = i;
    UserPrefs::CardFace = i;
    UpdateUI();
}

void ThemeManager::ChangeCardBacks(int i) {
    CardSpriteHolder::cardBack = i;
    UserPrefs::CardBack = i;
    UpdateUI();
}

void ThemeManager::ChangeBackground(int i) {
    CardSpriteHolder::background = i;
    UserPrefs::Background = i;
    UpdateUI();
    // Called after the holder and the preference both have the new value, so the scene controller
    // finds it in either place.
    if (SceneController::instance) SceneController::instance->ChangeBackground();
}

void ThemeManager::ChangeTable(int i) {
    UserPrefs::Tabel = i;
    UpdateUI();
}

void ThemeManager::changeChoice(rummy::ThemeItem ti, int id) {
    switch (ti) {
        case rummy::ThemeItem::CardFace:
            ChangeCardFaces(id);
            break;
        case rummy::ThemeItem::CardBack:
            ChangeCardBacks(id);
            break;
        case rummy::ThemeItem::Background:
            ChangeBackground(id);
            break;
        case rummy::ThemeItem::Table:
            ChangeTable(id);
            break;
    }
}

// Pays nothing yet. The static fields are set before show(), which prints the cost from them, and
// they keep describing this item until the next locked one is clicked.
void ThemeManager::BuyItem(int id, rummy::ThemeItem ti) {
    const auto& list = listOf(ti);
    BuyItemManager::id = id;
    BuyItemManager::cost = id >= 0 && id < static_cast<int>(list.size()) ? list[id].price : 0;
    BuyItemManager::themeItem = ti;
    if (BuyItemPopup) BuyItemPopup->show();
}

void ThemeManager::AddToBoughtItemList(int id, rummy::ThemeItem ti) {
    const char* key = boughtListKey(ti);
    if (!key) return;
    auto& prefs = eng::Prefs::global();
    prefs.setString(key, appendToList(prefs.getString(key), id));
    // Rebuilt after the write, because setUpRow() reads the list again to decide on the price tag.
    // The new items are unmarked until UpdateUI() runs.
    RefreshItems(rowIndex(ti));
}

void BuyItemManager::show() {
    if (costText) costText->setText(std::to_string(cost));
    // Hides the shortfall message that an earlier attempt may have left.
    if (shortText) shortText->node().setActive(false);
    node().setActive(true);
    // Hidden and shown again: its appearance starts over.
    if (WatchVideo) {
        WatchVideo->setActive(false);
        WatchVideo->setActive(true);
    }
}

void BuyItemManager::hide() {
    node().setActive(false);
}

void BuyItemManager::BuyItem() {
    if (UserPrefs::Coins.get() < cost) {
        // The popup stays and says by how much the purse falls short.
        if (shortText) {
            // With a cost of 5000 and 3200 coins, the text is given the formatted form of 1800.
            shortText->setText(LocalizationManager::Format(
                "shop.short", {rummy::GetStringFromCoin(cost - UserPrefs::Coins.get())}));
            shortText->node().setActive(true);
        }
        return;
    }
    ThemeManager* shop = ThemeManager::instance;
    // The coins, the bought list and the choice: one transaction.
    eng::Prefs::global().batch([&] {
        Purse::add(-cost);
        if (shop) {
            // Must precede changeChoice(): this call replaces the row's items, and the highlight
            // that follows has to land on the new ones.
            shop->AddToBoughtItemList(id, themeItem);
            shop->changeChoice(themeItem, id);
        } else if (const char* key = boughtListKey(themeItem)) {
            // Without a shop there are no items to rebuild, so only the stored list is extended.
            auto& prefs = eng::Prefs::global();
            prefs.setString(key, appendToList(prefs.getString(key), id));
        }
        // Without a shop this is the one write of the choice; with a shop it repeats the value
        // changeChoice() has just stored.
        setCurrentChoice(themeItem, id);
    });
    hide();
    if (shop) shop->UpdateUI();
}

void BuyItemManager::WatchVideoAd() {
    Admanager* ads = Admanager::Instance;
    if (ads && ads->Adsenabled) {
        ads->ShowRewardedvideo([this, ads] {
            eng::Log::write(std::string("isrewarded ") + (ads->isrewarded ? "True" : "False"));
            // The flag, not the callback itself, tells whether a reward is due; without it the
            // popup stays open and only the log gets a line.
            if (ads->isrewarded) {
                hide();
                // Paid and the flag cleared in one step: no other caller pays it again.
                eng::Prefs::global().batch([] { Purse::add(Constants::AD_REWARD); });
                ads->isrewarded = false;
            } else {
                eng::Log::write("Reward Cancel");
            }
        });
    } else {
        Toast::ShowToast(LocalizationManager::Text("toast.no_video"), Toast::POSITION::BOTTOM,
                         Toast::LENGTH::MEDIUM);
    }
    // Either way the wheel's buttons are brought up to date with the stored spin.
    if (FortuneWheelManager::instance) FortuneWheelManager::instance->CheckDate();
    // The shop's own object runs the count, so a popup closed by the reward still counts.
    if (ThemeManager::instance)
        ThemeManager::instance->startRoutine(countVideoPress());
    else
        startRoutine(countVideoPress());
}

// Counts presses rather than rewards, since it is also started when no video was offered. It uses
// no member of the popup, which lets the shop's object run it. One press adds to both counters.
eng::Routine BuyItemManager::countVideoPress() {
    co_await eng::seconds(1.0f);  // game time; the menu runs at time scale 1
    AchievementInterface::Increment("DailyVideo");
    AchievementInterface::Increment("video");
}

}  // namespace rummy::shop
