#include "app/shop_panel.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "art/card_art.h"
#include "art/card_sprites.h"
#include "art/table_sprites.h"
#include "art/ui_shapes.h"
#include "engine/components.h"
#include "engine/image.h"
#include "engine/image_worker.h"
#include "engine/later_files.h"
#include "engine/sdl/sprite_pixels.h"
#include "progress/themes_shop.h"

namespace rummy {
namespace {
using eng::Color;
using eng::Node;
using eng::Vec2;
using eng::Vec3;
using ui::clicks;
using P = UiPiece;
using shop::ThemeItem;
using shop::ThemeManager;

constexpr Vec2 kItemSize{124, 92};  // the plate of one item
// Centre to centre: plates 124 wide leave 8 between neighbours.
constexpr float kItemGap = 132;
constexpr Vec2 kCard{46, 64};    // a card as the preview shows it
constexpr Vec2 kScene{112, 63};  // a background or table, 16:9

// The backgrounds' and tables' previews are 1280×720 pictures shown at 112×63: each is decoded
// and reduced to exactly that size on a worker thread when the shop first shows it (ten decodes
// on the main thread held the shop's first frame for about 170 ms), kept for the next opening,
// and its place stays empty until it is ready.
class PreviewLoader final : public eng::Behaviour {
  public:
    // Shows the preview of the picture at `path` on `target` (kept hidden until it is ready).
    void show(Node* target, const std::string& path) {
        target->setActive(false);
        waiting_.push_back({target, path});
        if (ready_.count(path) || asked_.count(path) || coming_.count(path)) return;
        std::error_code ec;
        if (eng::laterFiles().coming && !std::filesystem::exists(path, ec)) {
            coming_.insert(path);  // the browser's later load: asked for once it is in
            return;
        }
        submit(path);
    }

    void update() override {
        if (!coming_.empty() && !eng::laterFiles().coming) {
            for (const std::string& path : coming_) submit(path);
            coming_.clear();
        }
        for (auto it = asked_.begin(); it != asked_.end();) {
            std::optional<eng::ImageWorker::Result> r = worker_->take(it->second);
            if (!r) {
                ++it;
                continue;
            }
            // A picture the worker cannot read is left to the renderer, which says why.
            ready_[it->first] = r->image ? eng::Sprite::fromPixels("preview " + it->first, kW, kH,
                                                                   std::move(r->image->rgba))
                                         : ui::fileSprite(it->first, kW, kH);
            it = asked_.erase(it);
        }
        if (asked_.empty()) worker_.reset();
        for (size_t i = 0; i < waiting_.size();) {
            Waiting& w = waiting_[i];
            const auto ready = ready_.find(w.path);
            Node* n = w.target.get();
            if (n && ready == ready_.end()) {
                ++i;
                continue;
            }
            if (n) {
                n->get<eng::Picture>()->sprite = ready->second;
                n->setActive(true);
            }
            waiting_[i] = std::move(waiting_.back());
            waiting_.pop_back();
        }
    }

  private:
    void submit(const std::string& path) {
        if (!worker_) worker_ = std::make_unique<eng::ImageWorker>(2);
        eng::ImageWorker::Job job;
        job.path = path;
        job.then = [](eng::Image& image, std::string*) {
            std::vector<uint32_t> small;
            eng::pixels::downscale(reinterpret_cast<const uint32_t*>(image.rgba.data()),
                                   image.width, image.height, image.width * 4, kW, kH, small);
            image.width = kW;
            image.height = kH;
            image.rgba.resize(small.size() * 4);
            std::memcpy(image.rgba.data(), small.data(), image.rgba.size());
            return true;
        };
        asked_[path] = worker_->submit(std::move(job));
    }

  private:
    static constexpr int kW = 112, kH = 63;  // kScene, in pixels
    struct Waiting {
        eng::NodeRef target;
        std::string path;
    };
    std::vector<Waiting> waiting_;
    std::map<std::string, eng::SpritePtr> ready_;
    std::map<std::string, uint64_t> asked_;
    std::set<std::string> coming_;
    std::unique_ptr<eng::ImageWorker> worker_;
};

PreviewLoader* loaderAbove(Node* n) {
    for (; n; n = n->parent())
        if (auto* l = n->get<PreviewLoader>()) return l;
    return nullptr;
}

// A preview of a picture file on `n`: off the main thread when a loader is above it.
void scenePreview(Node* n, const std::string& path, const eng::SpritePtr& drawn) {
    PreviewLoader* loader = path.empty() ? nullptr : loaderAbove(n);
    Node* p = ui::node(n, "Picture", {0, 0, 0}, kScene);
    if (!loader) {
        ui::picture(p, drawn);
        return;
    }
    ui::picture(p, nullptr);
    loader->show(p, path);
}

// Three cards fanned as a hand holds them: the face set at its own colours, a court card, a red
// and a black one, so a four-colour or large-index set shows what sets it apart.
void facePreview(Node* n, int set) {
    const int faces[] = {cardArtIndex(4, 14), cardArtIndex(3, 13), cardArtIndex(2, 10),
                         cardArtIndex(1, 7)};
    // Face sets are asked for one higher than the item's sprite number: sprite 0 shows set 1.
    const auto& sprites = CardSpriteHolder::faceSet(set + 1);
    for (int k = 0; k < 4; ++k) {
        // Cards 46 wide in steps of 22 overlap, and x runs from -33 to 33, which keeps the fan
        // centred on the plate.
        Node* c = ui::node(n, "Card" + std::to_string(k), {-33 + 22.f * k, 6, 0}, kCard);
        ui::picture(c, sprites.at(faces[k]));
    }
}

void dressItem(Node* n, ThemeItem& item, int count) {
    n->setLocalPosition({(item.id - (count - 1) / 2.f) * kItemGap, 0, 0});
    n->setSize(kItemSize);
    // A clear plate takes the taps (the button tints its own picture while pressed); the frame
    // over it is the item's picture holder: white, or the highlight colour when chosen.
    const int w = static_cast<int>(kItemSize.x), h = static_cast<int>(kItemSize.y);
    ui::picture(
        n, ui::panel(w, h, {Color{1, 1, 1, 0.14f}, Color{1, 1, 1, 0.06f}, 10, 0, Color::clear()}),
        Color::white(), true);
    Node* frame = ui::node(n, "Frame", {0, 0, 0}, kItemSize);
    item.ItemImage = ui::picture(
        frame, ui::panel(w, h, {Color::clear(), Color::clear(), 10, 3, Color::white()}));
    switch (item.themeItem) {
        case rummy::ThemeItem::CardFace:
            facePreview(n, item.sprite);
            break;
        case rummy::ThemeItem::CardBack:
            for (int k = 0; k < 2; ++k)
                ui::picture(ui::node(n, "Back" + std::to_string(k), {-12 + 24.f * k, 6, 0}, kCard),
                            CardSpriteHolder::CardBackSprite.at(item.sprite));
            break;
        case rummy::ThemeItem::Background: {
            // The room's dark until the picture is ready.
            Node* s = ui::node(n, "Scene", {0, 6, 0}, kScene);
            s->add<eng::Picture>()->color = Color::bytes(14, 30, 28);
            const std::string path = cardBackgroundPath(item.sprite);
            eng::SpritePtr file = ui::fileSprite(path, kSceneArtWidth, kSceneArtHeight);
            scenePreview(s, file ? path : "", file);
            break;
        }
        case rummy::ThemeItem::Table: {
            // The table as it sits on the room: over the current background's dark.
            Node* s = ui::node(n, "Scene", {0, 6, 0}, kScene);
            s->add<eng::Picture>()->color = Color::bytes(14, 30, 28);
            const eng::SpritePtr& table = CardSpriteHolder::tableSprite.at(item.sprite);
            scenePreview(s, table ? table->path : "", table);
            break;
        }
    }
    Node* tag = ui::node(n, "PriceTag", {0, -36, 0}, {96, 26});
    ui::picture(tag, ui::panel(96, 26,
                               {Color::bytes(20, 20, 20, 230), Color::bytes(8, 8, 8, 230), 13, 1.5f,
                                ui::kGold}));
    ui::piece(tag, "Coin", {-34, 0, 0}, P::Coin, {20, 20});
    item.priceText = ui::text(tag, "Price", {10, 0, 0}, {70, 24}, "", 17, ui::kGold, true);
    item.PriceTag = tag;
    auto* b = ui::makeButton(n);
    ThemeItem* it = &item;
    item.click = b->onClick.subscribe([it] {
        ui::clickSound();
        it->OnClick();
    });
}

}  // namespace

Node* buildShopPanel(Node* menu, ui::Keep* keep) {
    Node* root = ui::node(menu, "Shop", {0, 0, 0});
    root->add<PreviewLoader>();
    ui::picture(ui::node(root, "Dim", {640, 360, 0}, {1280, 720}), nullptr, Color{0, 0, 0, 0.6f},
                true);
    Node* panel = ui::piece(root, "Panel", {640, 344, 0}, P::MenuPanel, Vec2{1220, 640});
    ui::keyedText(panel, "Title", {0, 284, 0}, {600, 40}, "shop.title", 28, ui::kCream, true);
    clicks(ui::iconButton(panel, "Close", {570, 284, 0}, P::IconClose, {44, 44}), keep,
           [root] { root->setActive(false); });

    auto* manager = root->addChild("ThemeManager")->add<ThemeManager>();
    const char* titles[] = {"shop.card_faces", "shop.card_backs", "shop.backgrounds",
                            "shop.tables"};
    Node* rows[4];
    for (int r = 0; r < 4; ++r) {
        const float y = 196 - r * 124.f;
        ui::keyedText(panel, std::string("RowTitle") + std::to_string(r), {-470, y, 0}, {230, 30},
                      titles[r], 20, ui::kGold, true, TextRoom::Fixed, eng::Align::Left);
        rows[r] = ui::node(panel, std::string("Row") + std::to_string(r), {96, y, 0});
    }
    manager->CardFaceContent = rows[0];
    manager->CardBackContent = rows[1];
    manager->BackContent = rows[2];
    manager->TableContent = rows[3];
    manager->itemTemplate = dressItem;
    ui::keyedText(panel, "Hint", {0, -262, 0}, {1000, 26}, "shop.hint", 16, ui::kSoft, false,
                  TextRoom::Fixed);

    // The purchase popup over the shop.
    const ui::Popup p =
        ui::popup(root, "BuyItemPopup", "shop.buy_title", P::Coin, {640, 360, 0}, 120);
    ui::keyed(ui::popupMessage(p.panel, "", 20), "shop.buy_message", TextRoom::Fixed);
    auto* popup = p.root->add<shop::BuyItemManager>();
    // The price where the sign would be: a coin and the amount.
    if (Node* sign = p.panel->find("Sign")) sign->setActive(false);
    Node* cost = ui::node(p.panel, "Cost", {0, 52, 0}, {200, 44});
    ui::piece(cost, "Coin", {-62, 0, 0}, P::Coin, {40, 40});
    popup->costText = ui::text(cost, "Price", {20, 0, 0}, {130, 40}, "", 32, ui::kGold, true);
    // A BUY the purse does not cover says so here, over the buttons.
    popup->shortText = ui::text(p.panel, "Short", {0, -62, 0}, {480, 26}, "", 17,
                                eng::Color::bytes(255, 140, 120), true);
    popup->shortText->shrinkToFit = true;
    popup->shortText->node().setActive(false);
    eng::Button* buy = ui::button(p.panel, "PurchaseItem", {-110, -104, 0}, P::ButtonGreen,
                                  "shop.buy", 24, {180, 55});
    clicks(buy, keep, [popup] { popup->BuyItem(); });
    eng::Button* watch = ui::button(p.panel, "WatchVideo", {110, -104, 0}, P::ButtonGold,
                                    "shop.watch", 22, {200, 55});
    clicks(watch, keep, [popup] { popup->WatchVideoAd(); });
    clicks(ui::iconButton(p.panel, "Close", {230, 130, 0}, P::IconClose, {40, 40}), keep,
           [popup] { popup->hide(); });
    popup->PurchaseItem = &buy->node();
    popup->WatchVideo = &watch->node();
    manager->BuyItemPopup = popup;
    p.root->setActive(false);
    root->setActive(false);
    return root;
}

}  // namespace rummy
