#pragma once
// The variant tables at the table (the drop, pool and deals): the DROP button with its cost and
// its confirmation, the score strip, the note when a seat drops, the match's step after each
// hand (its standing stored, the prize paid once at its end, the rejoin) and the result board.
// Starting and resuming a match from the menu are here too, so the entry and the standing are
// written in one place.
//
// Script paths: Game/Buttons/Drop, Game/DropPopup/Panel/Yes|No, Game/ScoreStrip/Text,
// Game/DropNote, Game/RejoinPopup/Panel/Yes|No, Game/MatchResult/Panel/Menu,
// Game/MatchResult/Panel/Row1..4.
#include <optional>
#include <string>

#include "rules/variants.h"

namespace eng {
class Node;
}

namespace rummy {
namespace ui {
struct Keep;
}

class BoardManager;
class ScoreBoard;
class User;

// Adds the parts of the variant table BoardManager::variant names (nothing at a points table).
void addVariantTable(eng::Node* game, BoardManager* board, User* user, ScoreBoard* scores);

// The main menu's section of the variant tables, "VariantsPanel" under `menu`, hidden until
// the menu's MORE TABLES opens it: the seats, a row a table (its name, its entry or stake, PLAY)
// and RESUME for a match under way. Paths: MainMenu/VariantsPanel/Panel/Seats2..4,
// .../Panel/<variant>/Play (pool101, deals2, points-drop...), .../Panel/Resume/Play, .../Close.
void buildVariantsPanel(eng::Node* menu, ui::Keep* keep);

// The match stored as under way (its standing at the start of the hand), if any.
std::optional<MatchStanding> storedMatch();
// Sets the table up for a variant: the seats, the stake and, for a pool or deals match, its
// standing. A new pool or deals match takes its entry and stores its standing in one
// transaction; false (nothing taken) when the purse does not cover it.
bool startVariantTable(const VariantRules& rules, int seats);
// Sets the table up for the stored match, at the start of the hand it was in; false if none.
bool resumeStoredMatch();

}  // namespace rummy
