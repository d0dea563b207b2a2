#pragma once
// The themes shop's model: the four authored rows of looks (card faces, card backs,
// backgrounds, tables), which of them the player has bought, and a purchase against the purse.
// The rows come from assets/shop/themes.json, built into the program and checked when first
// read; entry i of a row shows the generated picture i of its kind, so the stored choice and
// the bought lists, which hold positions, pick the same picture at the table.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/enums.h"

namespace rummy::shop {

// One authored shop entry.
struct Themes {
    int id = 0;  // its position in its row
    rummy::ThemeItem themeItem = rummy::ThemeItem::CardFace;
    bool isBuyable = false;  // false: free
    int price = 0;           // coins
    int sprite = 0;          // index of the generated picture of its kind (equal to id)
    std::string look;        // the authors' name of the look (for the log, not shown)
};

struct ThemeLists {
    std::vector<Themes> CardFaces, CardBack, Background, Tables;
    // The row of a kind; an empty row for a value outside 1..4.
    const std::vector<Themes>& of(rummy::ThemeItem ti) const;
};

// The highest price an entry may ask: a few days of play (a first purse is 10000 coins).
inline constexpr int kMaxThemePrice = 20000;

// The rows in a JSON text: an object with the arrays "CardFace", "CardBack", "Background" and
// "Table", each exactly as long as the generated pictures of its kind, entries
// {"look": text, "price": 0..kMaxThemePrice}, the first of each row free. Nothing, with `error`
// naming the first fault, for anything else.
std::optional<ThemeLists> parseThemeLists(std::string_view json, std::string& error);
// The built-in rows (all empty, with the fault logged, should the built-in file be faulty).
const ThemeLists& themeLists();
std::string_view themeListsJson();

// The preference key of a kind's bought list ("CardFace", ...); nullptr outside 1..4.
const char* boughtListKey(rummy::ThemeItem ti);
// Whether `id` is in a bought list as stored ("2,5,"): every part before the last comma, as a
// decimal integer. A part that is no number matches nothing.
bool listHolds(std::string_view list, int id);
// The list with `id` appended in the stored form.
std::string appendToList(std::string_view list, int id);

// The stored choice of a kind (UserPrefs CardFace, CardBack, Background, Tabel); 0 outside 1..4.
int currentChoice(rummy::ThemeItem ti);
void setCurrentChoice(rummy::ThemeItem ti, int id);
// Whether the player holds an entry: free, or its id in the kind's bought list.
bool owns(const Themes& t);

enum class BuyResult { Bought, TooFewCoins, NoSuchItem };
// Pays `price` of entry `id` of kind `ti` from the purse and appends the id to the kind's bought
// list. With too few coins, or an id outside the row, nothing changes. The choice is left to
// the caller (the shop makes the bought item current).
BuyResult payForItem(const ThemeLists& lists, int id, rummy::ThemeItem ti);

}  // namespace rummy::shop
