#pragma once
// rummy-tool: one command per call, one JSON object on stdout. Each command lives in its own
// file and is listed once in main.cpp's command table.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rules/meld.h"
#include "rules/notation.h"

namespace tool {

using Json = nlohmann::ordered_json;

// Bad input; the message names the offending word. main prints it and exits with status 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A check that ran and found a difference: main prints `result` and exits with status 1.
class CheckFailed : public std::runtime_error {
  public:
    CheckFailed(const std::string& what, Json result)
        : std::runtime_error(what), result(std::move(result)) {}
    Json result;
};

// The words after the command name.
class Args {
  public:
    explicit Args(std::vector<std::string_view> words) : words_(std::move(words)) {}
    bool done() const { return pos_ >= words_.size(); }
    std::string_view next() { return words_[pos_++]; }
    // The value after `option`; a missing one is a usage error.
    std::string_view value(std::string_view option);

  private:
    std::vector<std::string_view> words_;
    size_t pos_ = 0;
};

inline bool isOption(std::string_view w) {
    return w.size() > 2 && w.substr(0, 2) == "--";
}

int parseWildRank(std::string_view word);
// The words of a command that takes only `--wild RANK` and cards; sets `wild` (0 when absent).
std::vector<std::string_view> wildAndCardWords(Args& args, int& wild);
std::uint64_t parseNumber(std::string_view word);
// The value of `option` as a whole number from `lo` to `hi`; a sign, a fraction, a number past
// 64 bits or one out of range is a usage error (nothing wraps into range).
std::uint64_t parseNumber(std::string_view option, std::string_view word, std::uint64_t lo,
                          std::uint64_t hi);
// No group or hand holds more cards than the game's packs: checked before any sorting, which
// costs the square of the count.
inline constexpr std::size_t kMaxCards = 108;
void checkCardCount(std::size_t count, std::string_view what);
// Cards of one argument (one or more words); unknown words become usage errors.
std::vector<rummy::CardValue*> parseCards(rummy::CardPool& pool, std::string_view text,
                                          int wildRank);
// {"meld":...,"points":...,"display":[...]} for a group sorted and classified as `result`.
Json groupJson(std::span<rummy::CardValue* const> sorted, const rummy::MeldResult& result);
Json cardsJson(std::span<rummy::CardValue* const> cards);

struct Command {
    std::string_view name;
    Json (*run)(Args& args);
    std::string_view usage;
};

Json runMeld(Args& args);
Json runBest(Args& args);
Json runReplay(Args& args);
Json runHand(Args& args);
Json runDeal(Args& args);
Json runSimulate(Args& args);
Json runStake(Args& args);
Json runWheel(Args& args);
Json runChest(Args& args);
Json runState(Args& args);
Json runSettle(Args& args);
Json runMatch(Args& args);
Json runCoins(Args& args);
Json runRecords(Args& args);
Json runCalendar(Args& args);

}  // namespace tool
