#pragma once
// The avatar chooser of the profile panel: the built-in avatars, the player's gallery picture
// when one is chosen ("DP" above 3), and the item that opens the gallery picker. The current
// choice is highlighted.
#include <functional>

#include "engine/components.h"
#include "engine/node.h"
#include "engine/render_list.h"

namespace rummy {

class UserDP;

class AvatarItem : public eng::Behaviour {
  public:
    int id = 0;                       // the "DP" it chooses; -1 for the item that opens the picker
    eng::Picture* frame = nullptr;    // painted white, or the highlight
    eng::Picture* picture = nullptr;  // the avatar
    void onClick();
};

class UserDP : public eng::Behaviour {
  public:
    static inline UserDP* instance = nullptr;
    static constexpr eng::Color selectedItemColor{0.2f, 1.f, 0.2f, 1.f};

    // Builds one item under `content` and returns it (an avatar item; an add-picture item
    // when `addPicture`).
    using Template = std::function<AvatarItem*(eng::Node& content, bool addPicture)>;
    Template avatarItem;
    eng::Node* content = nullptr;
    int avtarToDisplay = 4;

    void SetupAvatars();
    void UpdateUi();
    void setDp(int i);
    static eng::SpritePtr getSprite(int i);

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
};

}  // namespace rummy
