/*
 * Turns the shop's JSON into four checked rows and keeps the player's side of them in the
 * preference store. The text is parsed once, on first use, and a single fault rejects all of it.
 * Ownership is a comma-terminated list of positions per kind, which owns() reads and payForItem()
 * extends. Since an entry's id is its position, reordering the authored rows would change what
 * stored choices and bought lists refer to.
 */
#include "progress/themes.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "art/card_art.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "progress/themes_data.h"
#include "store/purse.h"
#include "store/user_prefs.h"

namespace rummy::shop {

namespace {

// Ties a JSON key to its kind and to the exact number of entries required. The parser uses rowOf()
// on these kinds without a null check, so a kind added here needs a case there too.
struct Row {
    const char* key;
    rummy::ThemeItem kind;
    int pictures;  // how many the art generator makes of this kind
};
constexpr Row kRows[] = {{"CardFace", rummy::ThemeItem::CardFace, kCardFaceSets},
                         {"CardBack", rummy::ThemeItem::CardBack, kCardBacks},
                         {"Background", rummy::ThemeItem::Background, kCardBackgrounds},
                         {"Table", rummy::ThemeItem::Table, kCardTables}};

std::vector<Themes>* rowOf(ThemeLists& l, rummy::ThemeItem ti) {
    switch (ti) {
        case rummy::ThemeItem::CardFace:
            return &l.CardFaces;
        case rummy::ThemeItem::CardBack:
            return &l.CardBack;
        case rummy::ThemeItem::Background:
            return &l.Background;
        case rummy::ThemeItem::Table:
            return &l.Tables;
    }
    return nullptr;
}

}  // namespace

const std::vector<Themes>& ThemeLists::of(rummy::ThemeItem ti) const {
    // Returned by reference, so the empty row has to outlive the call.
    static const std::vector<Themes> none;
    // The cast only lets rowOf() serve both uses; nothing is modified, and the row goes back out
    // as const.
    const auto* row = rowOf(const_cast<ThemeLists&>(*this), ti);
    return row ? *row : none;
}

std::optional<ThemeLists> parseThemeLists(std::string_view json, std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "expected an object of four rows";
        return std::nullopt;
    }
    ThemeLists out;
    for (const Row& r : kRows) {
        const std::string row = r.key;
        // Presence is tested before indexing because operator[] on a const JSON object must not be
        // given a missing key.
        if (!doc.contains(row) || !doc[row].is_array()) {
            error = row + ": missing, or not an array";
            return std::nullopt;
        }
        const auto& items = doc[row];
        if (static_cast<int>(items.size()) != r.pictures) {
            error = row + ": " + std::to_string(items.size()) + " entries for " +
                    std::to_string(r.pictures) + " pictures";
            return std::nullopt;
        }
        for (size_t i = 0; i < items.size(); ++i) {
            const auto& e = items[i];
            // Messages count from 1 while ids count from 0: a fault in the entry with id 0 of the
            // first row reads "CardFace 1: ".
            const std::string where = row + " " + std::to_string(i + 1) + ": ";
            // The tests run from left to right, each guarding the next, so get() is not reached on
            // a wrong type. A price written as 100.0 is refused, being a floating-point number in
            // JSON.
            if (!e.is_object() || !e.contains("look") || !e["look"].is_string() ||
                e["look"].get<std::string>().empty() || !e.contains("price") ||
                !e["price"].is_number_integer()) {
                error = where + "needs a text \"look\" and a whole number \"price\"";
                return std::nullopt;
            }
            // Read wide and checked against the limits before it is narrowed to int below.
            const auto price = e["price"].get<long long>();
            if (price < 0 || price > kMaxThemePrice) {
                error = where + "price must be 0 to " + std::to_string(kMaxThemePrice);
                return std::nullopt;
            }
            if (i == 0 && price != 0) {
                error =
                    where + "the first entry is every player's starting choice and must be free";
                return std::nullopt;
            }
            Themes t;
            t.id = static_cast<int>(i);
            t.themeItem = r.kind;
            t.isBuyable = price > 0;
            t.price = static_cast<int>(price);
            t.sprite = t.id;
            t.look = e["look"].get<std::string>();
            rowOf(out, r.kind)->push_back(std::move(t));
        }
    }
    return out;
}

std::string_view themeListsJson() {
    return kThemesJson;
}

const ThemeLists& themeLists() {
    // A function-local static, so the parse and a possible log line happen once. After a fault the
    // rows stay empty for the whole run, and payForItem() answers NoSuchItem for any id.
    static const ThemeLists lists = [] {
        std::string error;
        auto parsed = parseThemeLists(themeListsJson(), error);
        if (!parsed) {
            eng::Log::write("themes.json: " + error);
            return ThemeLists{};
        }
        return std::move(*parsed);
    }();
    return lists;
}

const char* boughtListKey(rummy::ThemeItem ti) {
    switch (ti) {
        case rummy::ThemeItem::CardFace:
            return PrefKeys::boughtCardFace;
        case rummy::ThemeItem::CardBack:
            return PrefKeys::boughtCardBack;
        case rummy::ThemeItem::Background:
            return PrefKeys::boughtBackground;
        case rummy::ThemeItem::Table:
            return PrefKeys::boughtTable;
    }
    return nullptr;
}

// For "2,5," and id 5, the first part "2" does not match, the next start is 2, and the part "5"
// does. In "2,5" the 5 would not be found, since no comma closes it.
bool listHolds(std::string_view list, int id) {
    // Every part but the last: the text after the final comma is not an entry.
    size_t start = 0;
    for (size_t comma = list.find(','); comma != std::string_view::npos;
         start = comma + 1, comma = list.find(',', start)) {
        const std::string_view part = list.substr(start, comma - start);
        int value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part must be consumed, so "5x" is not 5, and a number too large for int fails
        // through `ec`. Comparing values rather than text keeps id 2 from matching "12".
        if (ec == std::errc() && end == part.data() + part.size() && !part.empty() && value == id)
            return true;
    }
    return false;
}

// The trailing comma is what makes the new id visible to listHolds(): "2," with 5 becomes "2,5,",
// and an empty list becomes "5,".
std::string appendToList(std::string_view list, int id) {
    return std::string(list) + std::to_string(id) + ",";
}

int currentChoice(rummy::ThemeItem ti) {
    switch (ti) {
        case rummy::ThemeItem::CardFace:
            return UserPrefs::CardFace.get();
        case rummy::ThemeItem::CardBack:
            return UserPrefs::CardBack.get();
        case rummy::ThemeItem::Background:
            return UserPrefs::Background.get();
        case rummy::ThemeItem::Table:
            return UserPrefs::Tabel.get();
    }
    return 0;
}

// Stores the id only, without checking its range or ownership; sprites already in use and the
// shop's highlight are left to the caller.
void setCurrentChoice(rummy::ThemeItem ti, int id) {
    switch (ti) {
        case rummy::ThemeItem::CardFace:
            UserPrefs::CardFace = id;
            break;
        case rummy::ThemeItem::CardBack:
            UserPrefs::CardBack = id;
            break;
        case rummy::ThemeItem::Background:
            UserPrefs::Background = id;
            break;
        case rummy::ThemeItem::Table:
            UserPrefs::Tabel = id;
            break;
    }
}

// A free entry is owned without being listed, so the store is read only for priced ones.
bool owns(const Themes& t) {
    const char* key = boughtListKey(t.themeItem);
    return !t.isBuyable || (key && listHolds(eng::Prefs::global().getString(key), t.id));
}

BuyResult payForItem(const ThemeLists& lists, int id, rummy::ThemeItem ti) {
    const auto& row = lists.of(ti);
    // Comes before row[id] and also covers an unknown kind, whose row is empty. That is why the
    // key below cannot be null.
    if (id < 0 || id >= static_cast<int>(row.size())) return BuyResult::NoSuchItem;
    const int cost = row[id].price;
    // A purse equal to the price is enough: 500 coins buy an entry of 500 and leave 0.
    if (UserPrefs::Coins.get() < cost) return BuyResult::TooFewCoins;
    const char* key = boughtListKey(ti);
    auto& prefs = eng::Prefs::global();
    // The coins and the item together, or neither.
    prefs.batch([&] {
        Purse::add(-cost);
        prefs.setString(key, appendToList(prefs.getString(key), id));
    });
    return BuyResult::Bought;
}

}  // namespace rummy::shop
