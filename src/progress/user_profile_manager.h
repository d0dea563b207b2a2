#pragma once
// The player's profile in the main menu: the first-launch values, the language panel of a
// first start, the name (edited in place), the purse, the games played and won, the picture,
// and 500 coins for a watched reward video. Both coin labels follow the purse (Purse::changed).
#include <string>

#include "engine/components.h"
#include "engine/event.h"
#include "engine/node.h"

namespace rummy {

namespace ui {
class TextField;
}

class UserProfileManager : public eng::Behaviour {
  public:
    static inline UserProfileManager* instance = nullptr;

    eng::Node* userProfile = nullptr;
    ui::TextField* nameInput = nullptr;
    eng::Label* nameText = nullptr;
    eng::Label* totalCoins = nullptr;
    eng::Label* gamesPlayed = nullptr;
    eng::Label* gamesWon = nullptr;
    eng::Picture* myProfileImage = nullptr;
    eng::Label* mainCanvas_userName_text = nullptr;
    eng::Label* mainCanvas_totalCoins_text = nullptr;
    eng::Picture* mainCanvas_myProfile_image = nullptr;
    int isFirstGameLaunch = 0;
    // The name shown now; "Guest" until the store has one.
    static inline std::string _userName = "Guest";
    eng::Node* languageSelcetionPanel = nullptr;
    bool Adstarted = false;

    // The first-launch values when "isFirstGameLaunch" reads 0 (one batch); true when written.
    static bool WriteFirstLaunchValues();

    // The avatar, the name, the purse and the game counts on the panel and the menu.
    void UpdateProfile();
    // The purse on both coin labels.
    void updateCoins();
    // Above 3 the gallery picture, else the built-in avatar of the stored "DP", on both pictures.
    void setDp(int i);
    void OnClickNameEdit();
    // The name field is done: its whole text, as typed, becomes the name.
    void EditName();
    void RewardWatchVideoAd();

  protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    eng::Subscription purseSub_;
};

}  // namespace rummy
