#pragma once
// The themes shop on the main menu: four rows of looks (ThemeManager), each item a tappable
// picture with a price tag (ThemeItem), and the purchase popup (BuyItemManager) that pays from
// the purse or offers a reward video. Choices are written to the preferences and to the card
// pictures' theme indexes, so the next game's table shows them; a background shows at once.
#include <functional>
#include <vector>

#include "engine/components.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "progress/themes.h"

namespace rummy::shop {

class ThemeItem : public eng::Behaviour {
  public:
    eng::Node* PriceTag = nullptr;
    eng::Picture* ItemImage = nullptr;
    eng::Label* priceText = nullptr;  // the price inside PriceTag
    int id = 0;
    rummy::ThemeItem themeItem = rummy::ThemeItem::CardFace;
    bool isBuyable = false;
    int price = 0;
    int sprite = 0;

    // Whether `id` is in the stored bought list of `ti` ("2,5,"); nothing outside 1..4.
    static bool IsBought(int id, rummy::ThemeItem ti);
    // Tapped: a free or bought item becomes the current choice; any other opens the popup.
    void OnClick();
    eng::Subscription click;
};

class BuyItemManager;

class ThemeManager : public eng::Behaviour {
  public:
    static inline ThemeManager* instance = nullptr;

    eng::Node* CardFaceContent = nullptr;
    eng::Node* CardBackContent = nullptr;
    eng::Node* BackContent = nullptr;
    eng::Node* TableContent = nullptr;
    // The item template: dresses a new item's object in its row (picture, price tag, a button
    // whose click is the item's OnClick) and fills the item's PriceTag, priceText, ItemImage.
    std::function<void(eng::Node* itemNode, ThemeItem& item, int count)> itemTemplate;
    BuyItemManager* BuyItemPopup = nullptr;
    std::vector<Themes> CardFaces, CardBack, Background, Tables;
    eng::Color selectedItemColor{0.2f, 1.f, 0.2f, 1.f};

    void SetUpCardFaces();
    void SetUpCardBack();
    void SetUpBackground();
    void SetUpTables();
    void RefreshItems(int i);  // 0 faces, 1 backs, 2 backgrounds, 3 tables
    void UpdateUI();
    void ChangeCardFaces(int i);
    void ChangeCardBacks(int i);
    void ChangeBackground(int i);
    void ChangeTable(int i);
    // The kind's change operation above.
    void changeChoice(rummy::ThemeItem ti, int id);
    void BuyItem(int id, rummy::ThemeItem ti);
    void AddToBoughtItemList(int id, rummy::ThemeItem ti);

    // The item at position i of a row; nullptr outside it.
    ThemeItem* itemAt(rummy::ThemeItem ti, int i) const;
    const std::vector<Themes>& listOf(rummy::ThemeItem ti) const;
    eng::Node* containerOf(rummy::ThemeItem ti) const;

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    void setUpRow(const std::vector<Themes>& list, eng::Node* container);
};

class BuyItemManager : public eng::Behaviour {
  public:
    eng::Node* PurchaseItem = nullptr;  // the buy control
    eng::Node* WatchVideo = nullptr;    // the watch-a-video control
    eng::Label* costText = nullptr;     // the pending price, shown on show()
    eng::Label* shortText = nullptr;    // how much a refused BUY lacks, hidden on show()
    static inline int id = 0;
    static inline int cost = 0;
    static inline rummy::ThemeItem themeItem = rummy::ThemeItem::CardFace;

    // Shows the popup (this object) for the pending purchase.
    void show();
    void hide();
    void BuyItem();
    void WatchVideoAd();

  private:
    eng::Routine countVideoPress();
};

}  // namespace rummy::shop
