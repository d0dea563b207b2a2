/*
 * Turns the codes of suits, ranks, melds and languages into fixed English words. Codes without a
 * word fall back to decimal digits for suits and ranks, and to empty text for melds and languages.
 * Only getSuit and getRank build strings; the others return views.
 */
#include "rules/card_value.h"

#include "rules/enums.h"

namespace rummy {

std::string getSuit(int suit) {
    switch (suit) {
        case kClub:
            return "Club";
        case kDiamond:
            return "Diamond";
        case kHeart:
            return "Heart";
        case kSpade:
            return "Spade";
        default:
            return std::to_string(suit);
    }
}

// The result may point into `digits`, so that buffer must outlive the view. Twelve characters are
// enough, as the longest text, "-2147483648", has eleven.
std::string_view rankName(int rank, char (&digits)[12]) {
    switch (rank) {
        case 0:
            return "Joker";
        case kJack:
            return "Jack";
        case kQueen:
            return "Queen";
        case kKing:
            return "King";
        case kAce:
            return "Ace";
        case 15:
            return "<color=red>NC</color>";
        default: {
            char* end = digits + sizeof digits;
            char* p = end;
            // Negating in unsigned arithmetic keeps the smallest int from overflowing. Digits are
            // then written backwards from the end: -7 stores '7', then '-', and the view starts at
            // the sign.
            unsigned v = rank < 0 ? 0u - static_cast<unsigned>(rank) : static_cast<unsigned>(rank);
            do {
                *--p = static_cast<char>('0' + v % 10);
                v /= 10;
            } while (v != 0);
            if (rank < 0) *--p = '-';
            return {p, static_cast<size_t>(end - p)};
        }
    }
}

std::string getRank(int rank) {
    char digits[12];
    // The copy is made before `digits` goes out of scope.
    return std::string(rankName(rank, digits));
}

std::string_view meldName(Meld m) {
    switch (m) {
        case Meld::None:
            return "None";
        case Meld::PrimeRun:
            return "PrimeRun";
        case Meld::SecondRun:
            return "SecondRun";
        case Meld::Set:
            return "Set";
        case Meld::DeadWood:
            return "DeadWood";
        case Meld::InitSeq:
            return "InitSeq";
    }
    return "";
}

std::string_view languageName(Language l) {
    switch (l) {
        case Language::English:
            return "English";
        case Language::Hindi:
            return "Hindi";
        case Language::Gujarati:
            return "Gujarati";
    }
    return "";
}

}  // namespace rummy
