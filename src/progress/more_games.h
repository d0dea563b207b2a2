#pragma once
// The more-apps popup: the publisher's other apps, listed from the catalogue manager ("API-1")
// when the popup's object becomes active, each entry opening its store page.
//
// Activating the object is what builds the list: the waiting indicator shows, the panel (the
// object's first child) shrinks to nothing, and 0.6 s of game time later the entries are made
// and the panel grows back. The list is built on the first opening; later openings find it
// full and add nothing. While this run's catalogue has not arrived the entries come from the
// saved list of an earlier run, with their cached icons.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "services/more_games_data.h"
#include "ui/paged_row.h"

namespace rummy {

// One entry of the popup.
class MoreAppsData : public eng::Behaviour {
  public:
    int id = 0;
    eng::Picture* appIcon = nullptr;
    eng::Label* appName = nullptr;
    eng::Node* LoadingText = nullptr;  // shown while the entry has no picture
    std::string appname, packageName;

    // Shows the entry; without `Icon` it keeps its loading text until `icons` (when given)
    // has its picture, which it then shows.
    void SetupApp(int id, const std::string& App_Name, const std::string& Package_Name,
                  const eng::Image* Icon, std::function<const CatalogueIcons*()> icons = {});
    // Opens the package's store page; a package name that is not a package identifier opens
    // nothing.
    void OnClickDetails();

    // Shows the icon once `icons` has it (the popup asks every frame).
    void refresh();

  private:
    void show(const eng::Image& icon);
    std::function<const CatalogueIcons*()> icons_;
    bool shown_ = false;
};

class MoreGames : public eng::Behaviour {
  public:
    static constexpr float kOpenWait = 0.6f;     // game time, from the activation to the list
    static constexpr float kGrowSeconds = 0.3f;  // the panel growing from nothing
    // Set by the main menu's exit; the popup does not read them.
    static inline bool isLoaded = false;
    static inline bool startLoading = false;

    bool isGamePortrait = false;
    eng::Node* portraitPanel = nullptr;
    eng::Node* landscapePanel = nullptr;
    eng::Node* portraitContent = nullptr;  // the lists that receive the entries
    eng::Node* landscapeContent = nullptr;
    // Makes one entry in a list (the entry template).
    std::function<MoreAppsData*(eng::Node* list)> entryTemplate;
    eng::Node* Loader = nullptr;
    ui::PagedRow* scrollRect = nullptr;
    // Shown instead of the list's panel when there is no entry to list.
    eng::Node* emptyText = nullptr;
    MoreGamesDataManager* moreGamesDataManager = nullptr;
    bool IsCall = false;

    // The popup's panel: its object's first child.
    eng::Node* panel() const { return node().child(0); }
    void PopupOn(eng::Node* panel, bool on);
    void Close() { PopupOn(panel(), false); }
    void Exit();

    // The entries the popup lists: the manager's, or else the saved list's (this app left
    // out); the pictures the manager has loaded, one slot per entry.
    std::vector<MoreAppsGameData> entries() const;

  protected:
    void onEnable() override;
    void update() override;

  private:
    eng::Routine opening();
    void NewSettingUp();
    // Where the entries' icons come from: the manager's, or the saved list's (cache files only).
    CatalogueIcons* icons();
    bool fromManager_ = false;
    int shownPage_ = -1;
    std::vector<std::optional<eng::Image>> savedSlots_;
    CatalogueIcons savedIcons_{&savedSlots_};
};

}  // namespace rummy
