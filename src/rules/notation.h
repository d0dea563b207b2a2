#pragma once
// Readable card notation for tests, tools and diagnostics.
//   ranks 2..10 (also T), J, Q, K, A;  suits C D H S;  printed joker JK;
//   a wild joker prints with a trailing '*' ("5S*"), and parses so too.
// Letters are accepted in either case; printing uses capitals and "10".
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rules/card_value.h"

namespace rummy {

// The notation in a few lines, for the programs' --help.
const char* notationHelp();

// "4S", "10H", "JK", "5S*". Ranks outside 2..14 print as their number ("1S").
std::string cardText(const CardValue& cv);
// The name a card object goes by in scripts: its notation without the wild mark ("7H", "JK").
std::string cardName(const CardValue& cv);
// One card; nullopt when the word is not a card.
std::optional<CardValue> parseCard(std::string_view word);
// A rank alone ("5", "10", "T", "Q", "A"); nullopt otherwise.
std::optional<int> parseRank(std::string_view word);

// Thrown by CardPool::parse; `word` is the word that is not a card.
class NotationError : public std::runtime_error {
  public:
    explicit NotationError(std::string badWord)
        : std::runtime_error("unknown card '" + badWord + "'"), word(std::move(badWord)) {}
    std::string word;
};

// Owns card values made from text, at stable addresses, so tests and tools can hand out
// CardValue* the way a Deck does.
class CardPool {
  public:
    // Cards of a whitespace-separated list, in order. Every card of rank `wildRank` (0: none)
    // is marked as a wild joker. Throws NotationError naming the first bad word.
    std::vector<CardValue*> parse(std::string_view text, int wildRank = 0);
    CardValue* add(const CardValue& cv) { return &values_.emplace_back(cv); }

  private:
    std::deque<CardValue> values_;
};

// The cards as notation, separated by single spaces.
std::string cardsText(const std::vector<CardValue*>& cards);

}  // namespace rummy
