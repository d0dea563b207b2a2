/*
 * Drives the table menu: a stake for each table size, the chosen player count, and fixed tables
 * gated by the purse. The stakes go from the preferences into static ints in awake(), are shown in
 * start(), and each change is written back to its preference. Choosing a fixed table hands its
 * stake to BoardManager::betPoints before the scene is loaded.
 */
#include "progress/custome_table.h"

#include "engine/log.h"
#include "progress/menu_ports.h"
#include "rules/seats.h"
#include "rules/stakes.h"
#include "services/localization_manager.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"

namespace rummy {

void CustomeTable::LoadStakes() {
    twoPlayerPoints = StakeRules::loaded(UserPrefs::Points2Player);
    threePlayerPoints = StakeRules::loaded(UserPrefs::Points3Player);
    fourPlayerPoints = StakeRules::loaded(UserPrefs::Points4Player);
}

int CustomeTable::stakeFor(int players) {
    switch (players) {
        case 2:
            return twoPlayerPoints;
        case 3:
            return threePlayerPoints;
        case 4:
            return fourPlayerPoints;
        default:
            return 0;
    }
}

void CustomeTable::awake() {
    instance = this;
    LoadStakes();
}

void CustomeTable::onDestroy() {
    // Only the registered chooser clears the pointer; if a newer one has already run awake(), its
    // registration stays.
    if (instance == this) instance = nullptr;
}

void CustomeTable::start() {
    // `player` outlives the menu, so the count chosen earlier is put back here, before
    // showToggles() compares against it.
    Seats::noOfPlayer = player;
    showStakes();
    showToggles();
}

void CustomeTable::showStakes() {
    if (twoPlayerPointText) twoPlayerPointText->setText(StakeRules::text(twoPlayerPoints));
    if (threePlayerPointText) threePlayerPointText->setText(StakeRules::text(threePlayerPoints));
    if (fourPlayerPointText) fourPlayerPointText->setText(StakeRules::text(fourPlayerPoints));
}

void CustomeTable::showToggles() {
    // Slot i stands for i + 2 players: with noOfPlayer 3 only toggleOn[1] is active.
    for (int i = 0; i < 3; ++i)
        if (toggleOn[i]) toggleOn[i]->setActive(Seats::noOfPlayer == i + 2);
}

void CustomeTable::OnTogggleChange(int p) {
    if (p < 2 || p > 4) return;
    player = p;
    Seats::noOfPlayer = p;
    showToggles();
}

namespace {
// Takes the static stake by reference, so the variable, its label and its preference all end up
// with the same value.
void changeStake(int& stake, const IntProperty& pref, eng::Label* text, int value) {
    stake = StakeRules::change(stake, value, UserPrefs::Coins);
    if (text) text->setText(StakeRules::text(stake));
    pref = stake;
}
}  // namespace

void CustomeTable::IncrTwoPlayerPoints(int value) {
    changeStake(twoPlayerPoints, UserPrefs::Points2Player, twoPlayerPointText, value);
}
void CustomeTable::IncrThreePlayerPoints(int value) {
    changeStake(threePlayerPoints, UserPrefs::Points3Player, threePlayerPointText, value);
}
void CustomeTable::IncrFourPlayerPoints(int value) {
    changeStake(fourPlayerPoints, UserPrefs::Points4Player, fourPlayerPointText, value);
}

void CustomeTableItem::start() {
    minCoins = StakeRules::fixedMinCoins(points);
    if (titleText) titleText->setText(title);
    if (pointsText)
        pointsText->setText(
            LocalizationManager::Format("menu.table.points", {std::to_string(points)}));
    if (minCoinsText)
        minCoinsText->setText(
            LocalizationManager::Format("menu.table.min_chips", {std::to_string(minCoins)}));
    // Sets the play button at once rather than leaving it to the first update.
    update();
}

void CustomeTableItem::update() {
    // The purse changes under the menu (a prize, a video, a look bought): the button follows.
    if (playButton) playButton->interactable = UserPrefs::Coins >= minCoins;
}

void CustomeTableItem::OnSelectClick() {
    // Worked out again from `points`, so the test holds even if they changed after start(). A
    // purse equal to minCoins is enough.
    minCoins = StakeRules::fixedMinCoins(points);
    if (UserPrefs::Coins < minCoins) {
        eng::Log::write("You Dont Have Enough Money To Play On This Table");
        return;
    }
    BoardManager::betPoints = points;
    MenuPorts::LoadScene("Game");
}

}  // namespace rummy
