#pragma once
// Enumerations shared by the card table, the bots, the shop and the localization. Their
// integer values are stored and indexed elsewhere, so they never change.
#include <string_view>

namespace rummy {

// Classification of a group of cards. InitSeq exists but no rule assigns it.
enum class Meld : int { None = 0, PrimeRun = 1, SecondRun = 2, Set = 3, DeadWood = 4, InitSeq = 5 };

// The four kinds of shop item.
enum class ThemeItem : int { CardFace = 1, CardBack = 2, Background = 3, Table = 4 };

// Interface language; stored by its name text.
enum class Language : int { English = 0, Hindi = 1, Gujarati = 2 };

// A group counts as a meld unless it is unclassified or dead wood.
constexpr bool isMeld(Meld m) {
    return m != Meld::None && m != Meld::DeadWood;
}

// "None", "PrimeRun", ... ; "" for a value outside the enumeration.
std::string_view meldName(Meld m);
// "English", "Hindi", "Gujarati"; "" for a value outside the enumeration.
std::string_view languageName(Language l);

}  // namespace rummy
