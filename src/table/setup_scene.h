#pragma once
// Seating: the computer opponents are made at their spawn points with their seats, named and
// given avatars, and the deal begins.
//
//   players  spawn points  seats
//   2        1             1
//   3        1, 2          1, 2
//   4        0, 1, 2       1, 2, 3
//
// The human keeps the last seat (noOfPlayer). RandomPlayerManager must have started before
// SetupScene (make it first in the scene): it shuffles the avatar numbers the opponents get.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"

namespace rummy {

class RandomPlayerManager : public eng::Behaviour {
  public:
    static RandomPlayerManager* instance;
    std::string playerNamesString =
        "Emma,Olivia,Ava,Isabella,Sophia,Charlotte,Amelia,Evelyn,Abigail,Harper,Emily,Elizabeth,"
        "Avery,Sofia,Scarlett,Victoria,Aria,Grace,Camila,Riley,Layla,Lillian,Nora,Zoey,Natalie,"
        "Luna,Ellie,Audrey,Skylar,Lucy,Anna,Samantha,Caroline,Genesis,Mariah,Julianna,Rachel,"
        "Daniela,Gracie,Catherine,Angelina";
    static inline std::vector<std::string> playerNames;
    // Avatar numbers 4 .. avatars - 1 in random order.
    static inline std::vector<int> dp;
    // How many avatar pictures there are (the profile's built-in avatars).
    int avatarCount = 0;

    // Splits the names and shuffles the avatar numbers (start() does it).
    void prepare();

  protected:
    void awake() override;
    void start() override { prepare(); }
    void onDestroy() override;
};

class SetupScene : public eng::Behaviour {
  public:
    static SetupScene* instance;

    // Positions around the table; indexes 0, 1 and 2 are used.
    std::array<eng::Node*, 3> spawnPoints{};
    // The bot template: makes a computer opponent with its seat under a spawn point and
    // returns its object, which carries the Opponent and the dealer's TablePlayer.
    std::function<eng::Node*(eng::Node& spawnPoint, int seat)> botTemplate;

    void Setup();
    // Makes the opponents for `players` seats and seats them in front of the human in Players.
    void spawnBots(int players);
    // Spawn point index of each opponent seat, for `players` seats.
    static std::vector<int> spawnIndexes(int players);

  protected:
    void awake() override;
    void start() override { Setup(); }
    void onDestroy() override;
};

}  // namespace rummy
