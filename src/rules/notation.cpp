/*
 * Converts between card words and card values. parseCard strips a trailing '*', settles the
 * printed joker, then reads the last character as the suit and what stands before it as the rank;
 * cardText builds the same form in reverse. CardPool::parse feeds each word of a list through
 * parseCard and hands out pointers to the copies the pool stores, and cardsText joins such a list
 * back into one line.
 */
#include "rules/notation.h"

#include <cctype>

namespace rummy {
namespace {

// std::toupper is undefined for negative values other than EOF, so a char above 127 must pass
// through unsigned char first.
char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

int suitOf(char c) {
    switch (upper(c)) {
        case 'C':
            return kClub;
        case 'D':
            return kDiamond;
        case 'H':
            return kHeart;
        case 'S':
            return kSpade;
        default:
            return -1;
    }
}

// Indexed by the suit constant, so the letters must stay in the order of kClub to kSpade.
const char kSuitLetters[] = {'?', 'C', 'D', 'H', 'S'};

}  // namespace

std::optional<int> parseRank(std::string_view w) {
    if (w == "10") return 10;
    if (w.size() != 1) return std::nullopt;
    const char c = upper(w[0]);
    if (c >= '2' && c <= '9') return c - '0';
    switch (c) {
        case 'T':
            return 10;
        case 'J':
            return kJack;
        case 'Q':
            return kQueen;
        case 'K':
            return kKing;
        case 'A':
            return kAce;
        default:
            return std::nullopt;
    }
}

std::optional<CardValue> parseCard(std::string_view word) {
    std::string_view w = word;
    bool wild = false;
    if (!w.empty() && w.back() == '*') {
        wild = true;
        w.remove_suffix(1);
    }
    // Tested before the suit is split off, because K is no suit letter and "JK" would be rejected
    // below.
    if (w.size() == 2 && upper(w[0]) == 'J' && upper(w[1]) == 'K') {
        if (wild) return std::nullopt;  // a printed joker is never "wild"
        return CardValue::printedJoker();
    }
    if (w.size() < 2) return std::nullopt;
    const int suit = suitOf(w.back());
    // For "10H*" the mark is already gone, H is the suit and "10" goes to parseRank.
    const auto rank = parseRank(w.substr(0, w.size() - 1));
    if (suit < 0 || !rank) return std::nullopt;
    CardValue cv(suit, *rank);
    cv.setIsJoker(wild);
    return cv;
}

const char* notationHelp() {
    return "cards: rank then suit, as in 10H or QS: ranks 2 to 10 (10 also T), J, Q, K, A;\n"
           "  suits C D H S (clubs, diamonds, hearts, spades); JK is a printed joker;\n"
           "  a trailing * marks a card made wild by the turned joker (5S*)\n";
}

std::string cardName(const CardValue& cv) {
    return cardText(CardValue(cv.suit, cv.rank));
}

std::string cardText(const CardValue& cv) {
    if (cv.suit == kJokerSuit) return "JK";
    std::string s;
    switch (cv.rank) {
        case 10:
            s = "10";
            break;
        case kJack:
            s = "J";
            break;
        case kQueen:
            s = "Q";
            break;
        case kKing:
            s = "K";
            break;
        case kAce:
            s = "A";
            break;
        default:
            s = std::to_string(cv.rank);
            break;
    }
    // The range check keeps an unknown suit from indexing outside the table.
    s += (cv.suit >= kClub && cv.suit <= kSpade) ? kSuitLetters[cv.suit] : '?';
    if (cv.isJoker()) s += '*';
    return s;
}

std::vector<CardValue*> CardPool::parse(std::string_view text, int wildRank) {
    std::vector<CardValue*> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        // Trailing whitespace ends here, so parseCard never gets an empty word from this loop.
        if (j == i) break;
        const std::string_view word = text.substr(i, j - i);
        auto cv = parseCard(word);
        // Cards added before the bad word stay in the pool, although the caller receives no list.
        if (!cv) throw NotationError(std::string(word));
        if (wildRank != 0 && cv->suit != kJokerSuit && cv->rank == wildRank) cv->setIsJoker(true);
        out.push_back(add(*cv));
        i = j;
    }
    return out;
}

std::string cardsText(const std::vector<CardValue*>& cards) {
    std::string s;
    for (const CardValue* c : cards) {
        if (!s.empty()) s += ' ';
        s += cardText(*c);
    }
    return s;
}

}  // namespace rummy
