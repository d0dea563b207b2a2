#include "app/loading_scene.h"

#include "app/shell.h"
#include "art/card_sprites.h"
#include "art/ui_shapes.h"
#include "services/loading.h"
#include "services/more_games_data.h"
#include "ui/kit.h"

namespace rummy {

void buildLoadingScene(eng::Node& root) {
    using eng::Color;
    using ui::node;
    using ui::picture;
    addSceneController(root);
    // The catalogue's manager lives for the run from here; a later visit finds it and adds none.
    addMoreGamesDataManager(root);
    eng::Node* scene = root.addChild("Loading");
    addBackground(*scene);

    // A fan of five cards over the title.
    eng::Node* fan = node(scene, "Fan", {640, 446, 0});
    const int faces[] = {9, 23, 52, 37, 51};  // JC QD joker KH AS
    for (int i = 0; i < 5; ++i) {
        const float turn = (i - 2) * 12.f;
        eng::Node* c = node(fan, "Card" + std::to_string(i),
                            {(i - 2) * 62.f, -std::abs(i - 2) * 12.f, 0}, {112, 157});
        c->setLocalEuler({0, 0, -turn});
        picture(c, CardSpriteHolder::CardFaceSprite_1.at(faces[i]));
    }
    ui::keyedText(scene, "Title", {640, 286, 0}, {800, 90}, "shell.title", 76, ui::kGold, true);
    ui::keyedText(scene, "Subtitle", {640, 222, 0}, {800, 36}, "menu.greeting", 24, ui::kCream,
                  true);

    // The bar: a rounded track, the fill growing from its left edge.
    constexpr float kWidth = 560, kHeight = 18;
    // Above the toasts' place (100 units over the bottom edge), so the welcome does not
    // cover the loading line.
    eng::Node* bar = node(scene, "Bar", {640, 183, 0}, {kWidth + 12, kHeight + 12});
    picture(bar, ui::panel(static_cast<int>(kWidth + 12), static_cast<int>(kHeight + 12),
                           {Color::bytes(8, 16, 16, 220), Color::bytes(8, 16, 16, 220), 15, 1.5f,
                            Color::bytes(250, 204, 92, 160)}));
    eng::Node* fill = node(bar, "Fill", {0, 0, 0}, {kWidth, kHeight});
    picture(fill, nullptr, ui::kGold);
    ui::keyedText(scene, "Text", {640, 150, 0}, {600, 26}, "shell.loading", 20, ui::kSoft, true);
    bar->add<Loading>(fill, kWidth);

    addWindowManager(root);
}

}  // namespace rummy
