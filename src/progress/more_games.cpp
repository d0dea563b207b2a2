/*
 * Fills the more-apps popup and keeps its pictures arriving. Enabling the object starts a routine
 * that waits, chooses between the manager's list and the saved one, makes an entry for each app
 * not yet listed and grows the panel. From then on the frame update polls: entries without a
 * picture ask for theirs, and a page change asks for the icons of the pages near it. The icon
 * source is chosen while the list is still empty and then kept, so the entries and the page window
 * go to the same cache.
 */
#include "progress/more_games.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render_list.h"
#include "motion/move_object.h"
#include "progress/menu_ports.h"
#include "store/storage_handler.h"

namespace rummy {
namespace {

// The icon as a picture for a box of `box` logical units: scaled to fit at twice that (the
// art's scale), its corners rounded like the app icons of a phone's home screen.
eng::SpritePtr iconSprite(const eng::Image& source, eng::Vec2 box, const std::string& name) {
    eng::Image img =
        eng::scaleToFit(source, static_cast<int>(box.x * 2), static_cast<int>(box.y * 2));
    // The radius follows the shorter side. A square icon in a 50 by 50 box becomes 100 pixels wide
    // and gets a radius of 20.
    const float r = std::min(img.width, img.height) * 0.2f;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Distance into the corner's rounding, from the pixel's centre.
            const float dx = std::max({r - (x + 0.5f), (x + 0.5f) - (img.width - r), 0.f});
            const float dy = std::max({r - (y + 0.5f), (y + 0.5f) - (img.height - r), 0.f});
            // Negative inside the rounded outline, positive beyond it. With that radius of 20,
            // pixel (0, 0) has dx and dy of 19.5, so it lies about 7.6 outside and turns
            // transparent; pixel (50, 0) has 0 and 19.5, which gives -0.5, and stays untouched.
            const float outside = std::sqrt(dx * dx + dy * dy) - r;
            if (outside <= -0.5f) continue;
            // A ramp one pixel wide smooths the edge: at 0.25 outside, a quarter of the alpha is
            // kept, so 200 becomes 50. Multiplying keeps the transparency the art already had.
            const float keep = std::clamp(0.5f - outside, 0.f, 1.f);
            uint8_t& a = img.rgba[(size_t(y) * img.width + x) * 4 + 3];
            a = static_cast<uint8_t>(std::lround(a * keep));
        }
    return eng::Sprite::fromPixels("more-apps/" + name, img.width, img.height, std::move(img.rgba));
}

}  // namespace

// --- an entry

void MoreAppsData::SetupApp(int entryId, const std::string& App_Name,
                            const std::string& Package_Name, const eng::Image* Icon,
                            std::function<const CatalogueIcons*()> icons) {
    id = entryId;
    if (appName) appName->setText(App_Name);
    appname = App_Name;
    packageName = Package_Name;
    // Kept as a callback rather than a pointer, because the source may be null now or later; each
    // refresh asks for it again.
    icons_ = std::move(icons);
    shown_ = false;
    if (Icon && !Icon->empty()) {
        show(*Icon);
        return;
    }
    if (LoadingText) LoadingText->setActive(true);
    if (appIcon) appIcon->node().setActive(false);
}

// Does nothing once a picture is shown, so the rounding work in show() is not repeated every
// frame. Both a missing source and a missing icon mean trying again at the next call.
void MoreAppsData::refresh() {
    if (shown_ || !icons_) return;
    if (const CatalogueIcons* icons = icons_())
        if (const eng::Image* icon = icons->icon(static_cast<size_t>(id), appname)) show(*icon);
}

void MoreAppsData::show(const eng::Image& icon) {
    shown_ = true;
    if (LoadingText) LoadingText->setActive(false);
    if (!appIcon) return;
    eng::Node& n = appIcon->node();
    // Read before setSize() below changes it: this size is the space the picture has to fit, not
    // the picture's own.
    const eng::Vec2 box = n.size();
    appIcon->sprite = iconSprite(icon, box, appname);
    // A picture that is not square keeps its proportions inside the box.
    const float s = std::min(box.x / icon.width, box.y / icon.height);
    // A 200 by 100 icon in an 80 by 80 box has a scale of 0.4 and ends up 80 by 40.
    n.setSize({icon.width * s, icon.height * s});
    n.setActive(true);
}

void MoreAppsData::OnClickDetails() {
    const auto address = catalogue::storeAddressOf(packageName);
    if (!address) {
        eng::Log::write("Error: not a store package: " + packageName);
        return;
    }
    MenuPorts::OpenUrl(*address);
}

// --- the popup

void MoreGames::onEnable() {
    startRoutine(opening());
}

eng::Routine MoreGames::opening() {
    if (Loader) Loader->setActive(true);
    if (eng::Node* p = panel()) p->setLocalScale(0);
    moreGamesDataManager = MoreGamesDataManager::Instance;
    // The manager found on the named object takes precedence over the static instance, which stays
    // as the fallback.
    if (eng::Node* n = eng::Engine::current().findPath(MoreGamesDataManager::kObjectName))
        if (auto* m = n->get<MoreGamesDataManager>()) moreGamesDataManager = m;
    co_await eng::seconds(kOpenWait);  // game time
    if (portraitPanel) portraitPanel->setActive(isGamePortrait);
    // The list is built after the wait, so a catalogue that arrives during it is still used.
    NewSettingUp();
    eng::Node* p = panel();
    // Runs even without a panel, since it also rewinds the pages and hides the waiting indicator.
    PopupOn(p, true);
    if (!p) co_return;
    if (MoveObject::instance)
        co_await MoveObject::instance->ScaleAnimation(p->ref(), eng::Vec3::one(), kGrowSeconds, 0);
    else
        p->setLocalScale(1);
}

std::vector<MoreAppsGameData> MoreGames::entries() const {
    if (moreGamesDataManager && !moreGamesDataManager->moreApps.empty())
        return moreGamesDataManager->moreApps;
    auto saved = StorageUtilities::StorageHandler().LoadData(MoreGamesDataManager::kSavedFile);
    if (!saved) return {};
    return catalogue::readPromotionList(*saved, MoreGamesDataManager::ownPackage()).entries;
}

// The manager is looked up at each call and may be gone, so callers must accept null.
CatalogueIcons* MoreGames::icons() {
    if (fromManager_)
        return MoreGamesDataManager::Instance ? &MoreGamesDataManager::Instance->icons : nullptr;
    return &savedIcons_;
}

void MoreGames::update() {
    if (!fromManager_) savedIcons_.pump();
    // Every entry, on the page shown or not, takes its icon once it is there.
    if (eng::Node* list = isGamePortrait ? portraitContent : landscapeContent)
        for (size_t i = 0; i < list->childCount(); ++i)
            if (auto* entry = list->child(i)->get<MoreAppsData>()) entry->refresh();
    // The page shown and the next have their icons loaded; the manager lets go of far ones.
    if (!scrollRect || scrollRect->page() == shownPage_) return;
    // Recorded even when there is no source, so the request is made once per page change and not
    // every frame.
    shownPage_ = scrollRect->page();
    if (CatalogueIcons* source = icons()) {
        const size_t perPage = static_cast<size_t>(std::max(1, scrollRect->perPage));
        // Two pages starting at the one shown: with 4 per page, page 2 asks for entries 8 to 15.
        source->want(static_cast<size_t>(shownPage_) * perPage, 2 * perPage);
    }
}

// Safe to repeat on a filled list: `number` counts the apps by position, and positions below the
// list's child count are skipped. With three entries present, a list of three adds none. This
// relies on entryTemplate adding its entry to the list as a child.
void MoreGames::NewSettingUp() {
    eng::Node* list = isGamePortrait ? portraitContent : landscapeContent;
    if (!list || !entryTemplate) return;
    std::vector<MoreAppsGameData> apps = entries();
    if (apps.size() > MoreGamesDataManager::kMaxEntries)
        apps.resize(MoreGamesDataManager::kMaxEntries);
    const bool managerIcons = moreGamesDataManager && !moreGamesDataManager->moreApps.empty();
    if (list->childCount() == 0) {
        fromManager_ = managerIcons;
        // A saved list of an earlier run: its cached icons only, nothing downloaded.
        if (!fromManager_) savedIcons_.reset(apps, false);
        // update() already runs during the opening wait and may have recorded page 0; -1 makes it
        // ask again, now from the source just chosen.
        shownPage_ = -1;
    }
    const std::string own = MoreGamesDataManager::ownPackage();
    size_t number = 0;
    for (const MoreAppsGameData& app : apps) {
        if (app.Package_Name == own) continue;
        // Entries already listed by an earlier opening stay as they are.
        if (number < list->childCount()) {
            ++number;
            continue;
        }
        if (list->childCount() >= apps.size()) break;
        MoreAppsData* entry = entryTemplate(list);
        if (!entry) break;
        const eng::Image* icon = nullptr;
        if (CatalogueIcons* source = icons()) icon = source->icon(number, app.App_Name);
        entry->SetupApp(static_cast<int>(number), app.App_Name, app.Package_Name, icon,
                        [this] { return icons(); });
        ++number;
    }
    const bool empty = list->childCount() == 0;
    if (emptyText) emptyText->setActive(empty);
    if (eng::Node* shown = isGamePortrait ? portraitPanel : landscapePanel)
        shown->setActive(!empty);
}

// IsCall turns away a nested call made while the panel is being switched. It is cleared at the
// end, so no return may be added in between.
void MoreGames::PopupOn(eng::Node* p, bool on) {
    if (IsCall) return;
    IsCall = true;
    if (on) {
        if (p) {
            // A popup closed before comes back with its panel.
            p->setActive(true);
            p->setLocalScale(0);
        }
        if (scrollRect) scrollRect->toStart();
        if (Loader) Loader->setActive(false);
    } else {
        if (p) p->setActive(false);
        // Closing leaves the app only when the popup's own object bears the manager's object name;
        // otherwise just the panel is hidden.
        if (node().name() == MoreGamesDataManager::kObjectName) MenuPorts::Quit();
    }
    IsCall = false;
}

void MoreGames::Exit() {
    MenuPorts::Quit();
}

}  // namespace rummy
