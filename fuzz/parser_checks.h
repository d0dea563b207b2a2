#pragma once
// What the readers of outside data must hold for any input at all: the catalogue's records and
// ad settings, the addresses and file names made from them, the player-record service's
// answers, the game log and the downloaded icons. The libFuzzer targets (fuzz_target.cpp) and
// the seeded random-input test in the normal suite run the same checks, so the two cannot drift
// apart.
//
// Each check takes any bytes and returns the first property they break, as one line naming it
// (empty when all hold). The icon file names are made under whatever data folder is set
// (eng::Paths::setDataDir) before they run; only the picture check writes there.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random.h"

namespace rummy::fuzzcheck {

// The body of a catalogue or ad-settings answer: `recordsOf`, `readPromotionList`,
// `readAdSwitch`, `text` and `integer`.
std::string checkCatalogueRecords(std::string_view input);
// Outside text as a package name, an icon address, an app name (`isPackageIdentifier`,
// `storeAddressOf`, the desktop's form of a store address, `isIconAddress`, `WebAddress::parse`,
// `iconCacheFile`); a first line and the rest as two app names whose icon files must differ.
std::string checkCatalogueAddresses(std::string_view input);
// The body of a player-record answer: `registrationAnswer` and `lookupAnswer`.
std::string checkPlayerRecords(std::string_view input);
// A game log file: `parseGameLog`, with `gameLogText` of what it accepts.
std::string checkGameLog(std::string_view input);
// A downloaded icon: `readImageHeader`, and `loadImageFile` under the icon limits (through one
// file in the data folder, as the download goes).
std::string checkIconPicture(std::string_view input);

struct Target {
    const char* name;  // the folder of its seeds (fuzz/corpus/NAME) and its dictionary
    std::string (*check)(std::string_view);
    // Whether the reader takes the input in: the seeded test changes those further, a plain
    // stand-in for libFuzzer's coverage.
    bool (*accepts)(std::string_view);
};
const std::vector<Target>& targets();

// The tokens of a libFuzzer dictionary file (lines `name="text"` or `"text"`, with \\, \" and
// \xNN escapes; '#' starts a comment).
std::vector<std::string> readDictionary(const std::string& text);

// One random change to `input`: bytes flipped, inserted, removed or repeated, a token of
// `tokens` put in, or a piece of `other` spliced on. Same generator state, same change.
struct Mutator {
    explicit Mutator(std::uint64_t seed);
    std::string mutate(std::string input, const std::vector<std::string>& tokens,
                       std::string_view other);

  private:
    eng::RandomStream random_;
};

// Shown in a failure: the input with every byte outside printable ASCII as \xNN, cut to `max`.
std::string printable(std::string_view input, size_t max = 400);

}  // namespace rummy::fuzzcheck
