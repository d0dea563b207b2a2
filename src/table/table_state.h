#pragma once
// The table as plain values, and its one stable text form:
//
//   table players 3 stake 10 turn 3 winner 0 purse 10000
//   phase discard level 0 shown -        (the seats that have declared or shown, or -)
//   joker 7H*
//   stock 79: 5D 2C* ...                 (top first)
//   waste 1: 9S                          (bottom first, top last)
//   seat 1 bot "Scarlett" points 45
//     PrimeRun 0: 2C 3C 4C
//     DeadWood 23: 9H KD
//   seat 3 human "Guest" points 80
//     loose: 5H
//
// A card of the joker's rank carries "*". Groups are listed as they lie, left to right, each
// with its meld and points. rummy-tool state, the golden tests and the log print this form.
#include <optional>
#include <string>
#include <vector>

#include "rules/card_value.h"
#include "rules/enums.h"

namespace rummy {

struct GroupSnapshot {
    std::vector<CardValue> cards;
    Meld meld = Meld::None;
    int points = 0;
};

struct SeatSnapshot {
    int seat = 0;
    bool human = false;
    std::string name;
    int points = 0;
    std::vector<GroupSnapshot> groups;
    std::vector<CardValue> loose;  // held in no group
};

struct TableSnapshot {
    int players = 0;
    int stake = 0;
    int turn = 0;
    int winner = 0;
    std::string phase = "-";  // the model's phase: draw, discard, showing, over
    int level = 0;            // the opponents' level
    std::vector<int> shown;   // seats that have declared or shown their hands
    std::optional<long long> purse;
    std::optional<CardValue> joker;
    std::vector<CardValue> stock;  // top first
    std::vector<CardValue> waste;  // top last
    std::vector<SeatSnapshot> seats;
};

std::string tableStateText(const TableSnapshot& table);

// The table of the game scene as it is now, read off the match's model (the names and each
// seat's figures off the screen, as last counted); empty (players 0) without a match.
TableSnapshot snapshotTable();

}  // namespace rummy
