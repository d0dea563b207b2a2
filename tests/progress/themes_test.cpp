// The shop's rows and purchases: the built-in rows match the generated pictures, faulty rows are
// refused with the fault named, bought lists read as stored, and a purchase is paid exactly.
#include "progress/themes.h"

#include <gtest/gtest.h>

#include "art/card_art.h"
#include "engine/prefs.h"
#include "store/user_prefs.h"

// A namespace of the file's own keeps the using-directives out of the files batched after it.
namespace themes_test {
using namespace rummy;
using namespace rummy::shop;

// Parses the built-in text directly, so that a fault in it is reported with the parser's own
// message, then holds each row against the number of pictures drawn for its kind.
TEST(ThemeLists, TheBuiltInRowsAreSound) {
    std::string error;
    const auto lists = parseThemeLists(themeListsJson(), error);
    ASSERT_TRUE(lists) << error;
    EXPECT_EQ(themeLists().CardFaces.size(), lists->CardFaces.size());
    const struct {
        rummy::ThemeItem kind;
        int pictures;
    } rows[] = {{rummy::ThemeItem::CardFace, kCardFaceSets},
                {rummy::ThemeItem::CardBack, kCardBacks},
                {rummy::ThemeItem::Background, kCardBackgrounds},
                {rummy::ThemeItem::Table, kCardTables}};
    for (const auto& r : rows) {
        const auto& row = lists->of(r.kind);
        ASSERT_EQ(static_cast<int>(row.size()), r.pictures);
        int free = 0, priced = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            // An entry's id is its place in the row and also its sprite number, so an id can be
            // used directly as an index.
            EXPECT_EQ(row[i].id, static_cast<int>(i));
            EXPECT_EQ(row[i].sprite, row[i].id);
            EXPECT_EQ(row[i].themeItem, r.kind);
            EXPECT_EQ(row[i].isBuyable, row[i].price > 0);
            (row[i].isBuyable ? priced : free)++;
        }
        // Some of each, the first free, and every price within a first purse.
        EXPECT_FALSE(row.front().isBuyable);
        EXPECT_GT(free, 0);
        EXPECT_GT(priced, 0);
        for (const Themes& t : row) EXPECT_LE(t.price, Constants::INIT_CHIPS) << t.look;
    }
    // The looks players ask for by name are for sale.
    EXPECT_EQ(lists->CardFaces[1].look, "Large index");
    EXPECT_EQ(lists->CardFaces[2].look, "Four colour");
    // A kind outside the four rows gives an empty row, so callers can treat it like a row without
    // items.
    EXPECT_TRUE(lists->of(static_cast<rummy::ThemeItem>(5)).empty());
}

TEST(ThemeLists, FaultyRowsAreRefusedWithTheFaultNamed) {
    // A sound text to break one piece of at a time.
    const std::string sound = std::string(themeListsJson());
    // Returns a copy of the sound text with the first match of a fragment replaced. If the
    // built-in text no longer holds the fragment, the check names it and replace then throws
    // std::out_of_range, so the cases below must follow the wording of the JSON.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = sound;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    // Each case breaks one rule. Messages count entries from 1, so "CardFace 7" is the entry with
    // id 6. A price must be a whole number, not text or a fraction, and both -1 and 20001 fall
    // outside the range allowed.
    const struct {
        std::string json;
        const char* fault;
    } cases[] = {
        {"{", "not valid JSON"},
        {"[]", "expected an object"},
        {with("\"Table\"", "\"Tables\""), "Table: missing"},
        {with(",\n    {\"look\": \"Neon\", \"price\": 8000}", ""), "CardFace: 6 entries for 7"},
        {with("\"Neon\", \"price\": 8000", "\"Neon\", \"price\": \"8000\""), "CardFace 7: needs"},
        {with("\"Neon\", \"price\": 8000", "\"\", \"price\": 8000"), "CardFace 7: needs"},
        {with("\"Neon\", \"price\": 8000", "\"Neon\", \"price\": 80.5"), "CardFace 7: needs"},
        {with("\"Neon\", \"price\": 8000", "\"Neon\", \"price\": -1"), "CardFace 7: price must"},
        {with("\"Neon\", \"price\": 8000", "\"Neon\", \"price\": 20001"), "CardFace 7: price must"},
        {with("\"Red lattice\", \"price\": 0", "\"Red lattice\", \"price\": 10"),
         "CardBack 1: the first entry"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseThemeLists(c.json, error)) << c.fault;
        // Only a fragment of the message is required, so its remaining wording may change freely.
        EXPECT_NE(error.find(c.fault), std::string::npos) << "got: " << error;
    }
}

TEST(BoughtList, ReadsTheStoredFormAsWritten) {
    // An entry is the text before a comma, compared whole: "12," holds neither 1 nor 2. Spaces are
    // not trimmed and "5x" is not 5, yet a malformed or empty entry does not hide a good one after
    // it.
    const struct {
        const char* list;
        int id;
        bool held;
    } cases[] = {
        {"2,5,", 2, true}, {"2,5,", 5, true}, {"2,5,", 3, false}, {"2,5,", 0, false},
        {"", 0, false},    {"0,", 0, true},   {"12,", 1, false},  {"12,", 2, false},
        {"2,5", 5, false},  // the text after the last comma is no entry
        {"x,5,", 5, true}, {" 5,", 5, false}, {"5x,", 5, false},  {",,5,", 5, true},
    };
    for (const auto& c : cases) EXPECT_EQ(listHolds(c.list, c.id), c.held) << c.list << " " << c.id;
    // Every append ends in a comma, which keeps the last id readable, since text without a closing
    // comma is no entry.
    EXPECT_EQ(appendToList("2,5,", 3), "2,5,3,");
    EXPECT_EQ(appendToList("", 0), "0,");
}

// Runs purchases against a small made-up price list and a fresh in-memory store, so the sums do
// not depend on the built-in prices.
class Purchase : public ::testing::Test {
  protected:
    void SetUp() override { eng::Prefs::useInMemory(); }
    // Six card faces: id 0 is free, id 3 costs 5000 and the others cost 100 times their id, so id
    // 2 costs 200. The other three rows stay empty.
    ThemeLists lists() {
        ThemeLists l;
        for (int i = 0; i < 6; ++i)
            l.CardFaces.push_back(
                {i, rummy::ThemeItem::CardFace, i != 0, i == 3 ? 5000 : 100 * i, i, "x"});
        return l;
    }
};

TEST_F(Purchase, ExactlyThePriceLeavesNothingAndAppendsTheId) {
    auto& prefs = eng::Prefs::global();
    prefs.setString("CardFace", "2,5,");
    UserPrefs::Coins = 5000;
    EXPECT_EQ(payForItem(lists(), 3, rummy::ThemeItem::CardFace), BuyResult::Bought);
    EXPECT_EQ(UserPrefs::Coins.get(), 0);
    EXPECT_EQ(prefs.getString("CardFace"), "2,5,3,");
    // Ownership is read from the store, so a freshly built list sees the purchase at once.
    EXPECT_TRUE(owns(lists().CardFaces[3]));
}

TEST_F(Purchase, OneCoinShortOrNoSuchItemChangesNothing) {
    auto& prefs = eng::Prefs::global();
    prefs.setString("CardFace", "2,5,");
    UserPrefs::CardFace = 2;
    UserPrefs::Coins = 4999;
    EXPECT_EQ(payForItem(lists(), 3, rummy::ThemeItem::CardFace), BuyResult::TooFewCoins);
    // The purse now covers any price here, so the refusals that follow can only come from the id
    // or the row.
    UserPrefs::Coins = 1'000'000;
    // The ids just outside the valid range of 0 to 5.
    for (int id : {-1, 6})
        EXPECT_EQ(payForItem(lists(), id, rummy::ThemeItem::CardFace), BuyResult::NoSuchItem);
    // Id 0 exists among the faces, but the table row is empty: the lookup must use the row of the
    // kind asked for.
    EXPECT_EQ(payForItem(lists(), 0, rummy::ThemeItem::Table), BuyResult::NoSuchItem);
    EXPECT_EQ(UserPrefs::Coins.get(), 1'000'000);
    EXPECT_EQ(prefs.getString("CardFace"), "2,5,");
    EXPECT_EQ(prefs.getString("Table"), "");
    EXPECT_EQ(UserPrefs::CardFace.get(), 2);
}

TEST_F(Purchase, FreeItemsAreOwnedWithoutBeingListed) {
    const auto l = lists();
    EXPECT_TRUE(owns(l.CardFaces[0]));
    // Item 1 has a price and is not in the list yet; writing its id to the store is enough to make
    // it owned.
    EXPECT_FALSE(owns(l.CardFaces[1]));
    eng::Prefs::global().setString("CardFace", "1,");
    EXPECT_TRUE(owns(l.CardFaces[1]));
    // Choices go to the four properties, the table's under "table".
    setCurrentChoice(rummy::ThemeItem::Table, 4);
    EXPECT_EQ(UserPrefs::Tabel.get(), 4);
    EXPECT_EQ(currentChoice(rummy::ThemeItem::Table), 4);
    // An unknown kind reads as choice 0.
    EXPECT_EQ(currentChoice(static_cast<rummy::ThemeItem>(0)), 0);
}

}  // namespace themes_test
