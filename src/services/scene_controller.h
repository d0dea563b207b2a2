#pragma once
// The scene changes of the menus. One controller lives for the whole run (it survives scene
// loads); a scene change shows its loading overlay, waits 1.5 s of game time, loads the scene and
// waits for it, then hides the overlay. A scene other than the main menu first waits, on the
// overlay with their progress, for the files that come after the first screen (the browser
// build's later load; engine/later_files.h). Every scene load while it is active, also one started
// elsewhere, dresses the new scene's objects tagged "Background" with the saved background.
//
// Each scene that needs one makes a controller; a second one removes its own object, so the
// first stays and scenes started on their own (--scene) still have one.
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/node.h"
#include "engine/render_list.h"
#include "engine/routine.h"

namespace rummy {

class SceneController final : public eng::Behaviour {
  public:
    static inline SceneController* instance = nullptr;
    static constexpr const char* MAINMENU = "MainMenu";
    static constexpr const char* GAME = "Game";
    static constexpr const char* BackTag = "Background";
    static constexpr const char* TableTag = "Table";
    static constexpr float kOverlaySeconds = 1.5f;

    // The loading overlay: a child of the controller, so it survives scene loads too.
    eng::Node* loadingScreen = nullptr;
    // On the overlay: how far the later files are while a scene waits for them (empty else).
    eng::Label* progressText = nullptr;
    // Indexed by the saved choices UserPrefs::Background and UserPrefs::Tabel.
    std::vector<eng::SpritePtr> BackgroundSprite;
    std::vector<eng::SpritePtr> TableSprite;
    // From the moment a scene load is started until the new scene reports it has loaded.
    bool isLoading = false;

    // Starts the scene change and returns at once. Callers put the time scale back to 1 first.
    void LoadScene(const std::string& name);
    // After a language change: the overlay's labels take the new fonts ("setFonts" to every
    // part below the controller), all within this frame.
    void fontsChanged();
    // Sets every active object tagged "Background" to the saved background; failures are
    // logged as "Exception :" with the error and leave the rest as they are.
    void ChangeBackground();
    // Sets the one object tagged "Table" to the saved table, with the same failure rule.
    void ChangeTable();

    // A scene load whatever the controller: through it when there is one, else directly.
    static void Load(const std::string& name);

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    eng::Routine LoadSceneWithName(std::string levelName);
    void OnSceneLoded(const std::string& name);
    void showOverlay(bool on);
    eng::Subscription loaded_;
    bool claimed_ = false;
};

}  // namespace rummy
