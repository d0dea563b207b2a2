/*
 * Builds the two pop-up screens opened from the profile panel, one of play statistics and one that
 * pages through recent games. Both are made once, hidden, by the function at the end, which also
 * hands a shared component the screens and the replay callback. Each time a button opens a screen,
 * the component reads the game logs again, builds a new body inside the screen's panel and then
 * shows it. Turning a page rebuilds the body from the records already in memory. Lifetime totals
 * come from the saved preferences and the other figures from the logs, so the two can differ.
 */
#include "app/stats_panels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/game_stats.h"
#include "art/table_sprites.h"
#include "art/ui_shapes.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/wall_clock.h"
#include "rules/variants.h"
#include "services/localization_manager.h"
#include "services/sound_manager.h"
#include "store/user_prefs.h"
#include "ui/charts.h"
#include "ui/kit.h"

namespace rummy {
namespace {
using eng::Color;
using eng::Label;
using eng::Node;
using eng::Vec2;
using eng::Vec3;
using ui::clicks;
using P = UiPiece;
using L = LocalizationManager;

// A counted text: the key's "_one" form for a single game, the key itself for any other count.
std::string counted(const std::string& key, int n) {
    return L::Format(n == 1 ? key + "_one" : key, {groupedNumber(n)});
}
using ui::kCream;
using ui::kGold;
using ui::kSoft;
using ui::node;
using ui::picture;
using ui::text;

constexpr Color kPlate = Color::bytes(8, 22, 20, 150);
constexpr Color kWon = Color::bytes(120, 230, 130);
constexpr Color kLost = Color::bytes(255, 130, 110);
// Eight rows of 52 units run from y 148 down to -216, just above the pager at -272. A ninth would
// land at -268, on top of the pager, so the row spacing must change along with this number.
constexpr int kRowsPerPage = 8;
// Counts the combined "others" row too. Rows start at -120 and step by 34, so the fourth sits at
// -222; a fifth at -256 would touch the net plate centred at -284.
constexpr int kStakeRows = 4;

// A text in the current language with Indian scripts a little larger, as keyed labels draw
// them, for the texts made from figures.
int px(int base) {
    // Compares the stored language name itself, so these spellings must match the ones the
    // preference holds. For Hindi px(16) gives 19.
    const std::string lang = UserPrefs::Language.get();
    return lang == "Hindi" || lang == "Gujarati" ? base + 3 : base;
}

std::string percent(int p) {
    return std::to_string(p) + "%";
}

std::string oneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// "Today, 09:15", "Yesterday, 21:40", "12 Dec, 18:05", "3 Nov 2025"; "Earlier" for a log that
// kept no date.
std::string dateText(std::int64_t date) {
    // Zero and negative dates both count as unknown and must be caught here, or they would be
    // shown as a day around 1970.
    if (date <= 0) return L::Text("recent.unknown_date");
    const eng::LocalDateTime now = eng::WallClock::now();
    // The log's time is converted with the offset in force now, so both day numbers below are
    // counted in the same local time and can be subtracted.
    const eng::LocalDateTime t = eng::LocalDateTime::fromUnix(date, now.offsetMinutes);
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", t.hour, t.minute);
    // Counts calendar days, not spans of 24 hours: a game at 23:50 seen at 00:10 gives 1 and reads
    // as yesterday. A date ahead of the clock gives a negative count and falls through to the
    // written date.
    const std::int64_t days = now.dayNumber() - t.dayNumber();
    if (days == 0) return L::Format("recent.today", {clock});
    if (days == 1) return L::Format("recent.yesterday", {clock});
    // Day before month in all three languages; only the month's name is translated.
    std::string out = std::to_string(t.day) + " " + L::Text("month." + std::to_string(t.month));
    // Another year takes the place of the clock time. Yesterday was handled before this, so a game
    // of 31 December seen on 1 January still gets its time.
    return t.year != now.year ? out + " " + std::to_string(t.year) : out + ", " + clock;
}

std::string tableText(const GameRecord& r) {
    return L::Format("recent.table", {std::to_string(r.seats), groupedNumber(r.stake)});
}

// A dimmed screen that takes every tap, a headed panel with a close button over it.
Node* sheet(Node* menu, ui::Keep* keep, const std::string& name, Vec2 size, const char* titleKey) {
    Node* root = node(menu, name, {0, 0, 0});
    picture(node(root, "Dim", {640, 360, 0}, {1280, 720}), nullptr, Color::bytes(0, 0, 0, 170),
            true);
    // The name matters: openStats and showPage look the panel up as "Panel" to put their body in
    // it.
    Node* panel = ui::piece(root, "Panel", {640, 356, 0}, P::MenuPanel, size, true);
    ui::keyedText(panel, "Title", {0, size.y / 2 - 34, 0}, {size.x - 160, 44}, titleKey, 26, kCream,
                  true);
    // The handler only hides the screen, so its last body stays in place until the next opening
    // replaces it.
    clicks(ui::iconButton(panel, "Close", {size.x / 2 - 46, size.y / 2 - 34, 0}, P::IconClose,
                          {44, 44}),
           keep, [root] { root->setActive(false); });
    root->setActive(false);
    return root;
}

// A fresh body for a panel: the last one is renamed and goes at the end of the frame.
Node* freshBody(Node* panel) {
    // The rename keeps a second call within the same frame from finding the body that is already
    // on its way out. The late destruction matters as well: the pager's handlers call showPage
    // from inside the very body being replaced, and must be able to return first.
    if (Node* old = panel->find("Body")) {
        old->setName("Body-gone");
        eng::Engine::current().destroy(old);
    }
    return node(panel, "Body", {0, 0, 0});
}

Node* plate(Node* parent, const std::string& name, Vec3 pos, Vec2 size, Color fill = kPlate) {
    Node* n = node(parent, name, pos, size);
    picture(n, ui::panel(static_cast<int>(size.x), static_cast<int>(size.y),
                         {fill, fill, 10, 1, Color::bytes(250, 204, 92, 70)}));
    return n;
}

// Holds what both screens share. The stats and recent pointers must be set before a button can
// call in, and the handlers made here capture this component, so it has to live as long as they
// do.
struct StatsScreens : eng::Behaviour {
    Node* stats = nullptr;
    Node* recent = nullptr;
    ui::Keep* keep = nullptr;
    ReplayOpener openReplay;
    // Filled by read() and shared by both screens. Paging uses it as it stands, so games logged
    // while the list is open appear at the next opening.
    std::vector<GameRecord> records;
    // Counts from zero; the pager shows it plus one. Valid values run from 0 to pages() - 1.
    int page = 0;

    // Replaces the whole list, so a reference or index into the old records must not be kept
    // across a call.
    void read() { records = readGameRecords(gameLogDir()); }

    // --- statistics

    void openStats() {
        read();
        // Needs the records just read. The two preference counters go in beside them because they
        // also cover games that have no log.
        const GameStats s =
            gameStats(records, UserPrefs::GamesPlayed.get(), UserPrefs::GamesWon.get());
        Node* body = freshBody(stats->find("Panel"));
        buildTiles(body, s);
        buildNote(body, s);
        buildTables(body, s);
        buildCharts(body, s);
        stats->setActive(true);
    }

    void buildTiles(Node* body, const GameStats& s) {
        // Without a logged game the win rate shows a dash and the source line says there are no
        // records, while the two lifetime tiles still show their counts.
        const bool any = s.recorded.played > 0;
        const std::string recorded =
            any ? counted("stats.recorded_games", s.recorded.played) : L::Text("stats.no_records");
        const std::string all = L::Text("stats.all_games");
        struct Tile {
            const char *name, *captionKey;
            std::string value, source;
        };
        // The order counts: the loop below colours the first two as lifetime figures and the rest
        // as log figures. The last tile tests s.lost by itself, because a player who has won every
        // logged game has a win rate but no average loss.
        const Tile tiles[] = {
            {"Played", "profile.games_played", groupedNumber(s.storePlayed), all},
            {"Won", "profile.games_won", groupedNumber(s.storeWon), all},
            {"Rate", "stats.win_rate", any ? percent(s.recorded.winPercent()) : "\xE2\x80\x94",
             recorded},
            {"Lost", "stats.avg_lost", s.lost ? oneDecimal(s.averageLostPoints) : "\xE2\x80\x94",
             recorded},
        };
        Node* row = ui::node(body, "Tiles", {0, 204, 0});
        for (int i = 0; i < 4; ++i) {
            const Tile& t = tiles[i];
            // Centres fall at -420, -140, 140 and 420; with tiles 264 wide that leaves gaps of 16.
            Node* tile = plate(row, t.name, {-420 + i * 280.f, 0, 0}, {264, 96}, ui::kPanelInk);
            // The store's two and the logs' two in different inks, as the note says.
            const bool fromStore = i < 2;
            text(tile, "Value", {0, 18, 0}, {250, 44}, t.value, 34, fromStore ? kCream : kGold,
                 true);
            ui::keyedText(tile, "Caption", {0, -15, 0}, {250, 26}, t.captionKey, px(16), kSoft,
                          false, ui::Room::Fixed);
            text(tile, "Source", {0, -35, 0}, {250, 18}, t.source, px(13),
                 fromStore ? Color::bytes(200, 214, 208, 170) : Color::bytes(250, 204, 92, 170));
        }
    }

    void buildNote(Node* body, const GameStats& s) {
        std::string note;
        // Three cases: no logs at all, logs for every game, or logs for some, where a second
        // sentence tells how many games the logs leave out.
        if (s.recorded.played == 0) {
            note = L::Text("stats.no_logs");
        } else {
            note = counted("stats.from_logs", s.recorded.played);
            if (s.unrecorded() > 0) note += "  " + counted("stats.older", s.unrecorded());
        }
        auto* l = text(body, "Note", {0, 138, 0}, {1080, 26}, note, px(16), kSoft);
        // Two sentences joined in a long translation can outgrow the single line.
        l->shrinkToFit = true;
    }

    // A row of a small table: a caption and three figures.
    void tableRow(Node* parent, const std::string& name, float y, const std::string& caption,
                  const Tally& t, bool header = false) {
        // The header has no plate and ignores the tally, so its callers pass an empty one.
        Node* row = header ? ui::node(parent, name, {0, y, 0}, {400, 26})
                           : plate(parent, name, {0, y, 0}, {400, 30});
        const Color ink = header ? kSoft : kCream;
        const int size = header ? px(14) : px(17);
        text(row, "Caption", {-100, 0, 0}, {180, 26}, caption, size, ink, !header, eng::Align::Left)
            ->shrinkToFit = true;
        if (header) {
            const char* keys[] = {"stats.col_played", "stats.col_won", "stats.col_rate"};
            // The columns at 40, 110 and 180 are repeated for the figures further down; move both
            // together or the headings no longer stand over their numbers.
            for (int i = 0; i < 3; ++i)
                ui::keyedText(row,
                              i == 0   ? "Played"
                              : i == 1 ? "Won"
                                       : "Rate",
                              {40 + i * 70.f, 0, 0}, {68, 28}, keys[i], px(14), kSoft, false,
                              ui::Room::Fixed);
            return;
        }
        // With no games played a rate has no meaning, so the row shows a dash and dims all three
        // figures.
        const bool none = t.played == 0;
        text(row, "Played", {40, 0, 0}, {68, 26}, groupedNumber(t.played), 17,
             none ? kSoft : kCream);
        text(row, "Won", {110, 0, 0}, {68, 26}, groupedNumber(t.won), 17, none ? kSoft : kCream);
        text(row, "Rate", {180, 0, 0}, {68, 26}, none ? "\xE2\x80\x94" : percent(t.winPercent()),
             17, none ? kSoft : kGold, true);
    }

    void buildTables(Node* body, const GameStats& s) {
        Node* bySeats = ui::node(body, "BySeats", {-360, 0, 0});
        ui::keyedText(bySeats, "Title", {-60, 106, 0}, {280, 28}, "stats.by_table", px(19), kGold,
                      true, ui::Room::Fixed, eng::Align::Left);
        tableRow(bySeats, "Header", 80, "", {}, true);
        float y = 50;
        // Rows go down from 50 in steps of 34. Three fit, at 50, 16 and -18; a fourth at -52 would
        // meet the title of the stake table at -62.
        for (const auto& [seats, t] : s.bySeats) {
            tableRow(bySeats, std::to_string(seats), y,
                     L::Format("stats.players", {std::to_string(seats)}), t);
            y -= 34;
        }

        Node* byStake = ui::node(body, "ByStake", {-360, 0, 0});
        ui::keyedText(byStake, "Title", {-60, -62, 0}, {280, 28}, "stats.by_stake", px(19), kGold,
                      true, ui::Room::Fixed, eng::Align::Left);
        tableRow(byStake, "Header", -90, "", {}, true);
        // The most played stakes, lowest first, then the variant tables; the rest together in
        // the last row.
        std::vector<std::pair<int, Tally>> stakes(s.byStake.begin(), s.byStake.end());
        // A variant table sorts after every stake, in the menu's order.
        constexpr int kVariantKey = 1 << 30;
        // Variant tables join the stakes in one list so that both compete for the same few rows.
        // Each gets the key 2^30 plus its position in variantIds(), which the row loop turns back
        // into the variant.
        for (const auto& [variant, t] : s.byVariant) {
            const auto ids = variantIds();
            const auto at = std::find(ids.begin(), ids.end(), variant);
            stakes.push_back({kVariantKey + static_cast<int>(at - ids.begin()), t});
        }
        // Most played first, to choose which rows survive. Being stable, the sort leaves ties in
        // their incoming order, so a stake comes before a variant table with as many games.
        std::stable_sort(stakes.begin(), stakes.end(), [](const auto& a, const auto& b) {
            return a.second.played > b.second.played;
        });
        Tally others;
        int otherCount = 0;
        // Exactly four entries are all shown. With six, the first three stay and the other three
        // are summed into one row, so that row stands for at least two tables. The sums must be
        // taken before the resize drops their entries.
        if (stakes.size() > kStakeRows) {
            for (size_t i = kStakeRows - 1; i < stakes.size(); ++i) {
                others.played += stakes[i].second.played;
                others.won += stakes[i].second.won;
                ++otherCount;
            }
            stakes.resize(kStakeRows - 1);
        }
        // Puts the surviving rows back in key order: stakes from low to high, then the variants,
        // whose keys are larger.
        std::sort(stakes.begin(), stakes.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        y = -120;
        int i = 0;
        for (const auto& [stake, t] : stakes) {
            // Undoes the key: a stake of 10 gives a negative number and finds no rules, while the
            // second variant gives 1 and is looked up by its id. The range check guards the index
            // into variantIds().
            const int v = stake - kVariantKey;
            const VariantRules* rules = v >= 0 && v < static_cast<int>(variantIds().size())
                                            ? findVariant(variantIds()[v])
                                            : nullptr;
            tableRow(
                byStake, std::to_string(i++), y,
                rules ? L::Text(rules->title) : L::Format("stats.stake", {groupedNumber(stake)}),
                t);
            y -= 34;
        }
        // The number in this caption is how many stakes and variants were merged, not how many
        // games; the games are in the tally.
        if (otherCount > 0)
            tableRow(byStake, std::to_string(i++), y, counted("stats.other_stakes", otherCount),
                     others);
        // What the logged games paid and cost, at the foot of the column.
        if (s.recorded.played > 0) {
            Node* net = plate(body, "Net", {-360, -284, 0}, {400, 30}, ui::kPanelInk);
            text(net, "Caption", {-50, 0, 0}, {280, 26}, counted("stats.net", s.recorded.played),
                 px(15), kSoft, false, eng::Align::Left)
                ->shrinkToFit = true;
            // A total of exactly zero takes the winning colour.
            text(net, "Value", {130, 0, 0}, {120, 26}, signedNumber(s.chipsTotal), 17,
                 s.chipsTotal < 0 ? kLost : kWon, true, eng::Align::Right);
        }
        // No row was drawn in this case, so y is still at the first row's place and the name "0"
        // is free.
        if (stakes.empty()) {
            Node* row = plate(byStake, "0", {0, y, 0}, {400, 30});
            text(row, "Caption", {0, 0, 0}, {380, 26}, L::Text("stats.no_stakes"), px(15), kSoft);
        }
    }

    void buildCharts(Node* body, const GameStats& s) {
        Node* right = ui::node(body, "Charts", {230, 0, 0});
        ui::keyedText(right, "PurseTitle", {-120, 106, 0}, {420, 28}, "stats.purse_chart", px(19),
                      kGold, true, ui::Room::Fixed, eng::Align::Left);
        plate(right, "PurseBack", {0, 2, 0}, {680, 172}, Color::bytes(8, 22, 20, 110));
        std::vector<double> purse(s.purse.begin(), s.purse.end());
        if (!purse.empty()) {
            text(right, "PurseLast", {200, 106, 0}, {260, 28},
                 L::Format("stats.purse_last", {groupedNumber(s.purse.back())}), px(17), kCream,
                 true, eng::Align::Right);
        }
        // Game numbers under the axis: the first, every fifth or tenth, the last.
        std::vector<std::pair<int, std::string>> xs;
        const int n = static_cast<int>(purse.size());
        // Wider steps past 30 games keep the labels apart. A step label closer than two games to
        // the last one is left out: 12 games give 1, 5, 10, 12, but 11 games give 1, 5, 11.
        const int every = n > 30 ? 10 : 5;
        for (int i = 0; i < n; ++i)
            if (i == 0 || i == n - 1 || ((i + 1) % every == 0 && n - 1 - i >= 2))
                xs.push_back({i, std::to_string(i + 1)});
        // An empty purse list is passed on too, together with the text to show in that case. Axis
        // values are rounded to whole chips before grouping.
        ui::lineChart(
            right, "PurseChart", {0, 2, 0}, {672, 168}, purse, xs,
            [](double v) { return groupedNumber(std::llround(v)); }, L::Text("stats.purse_empty"));

        ui::keyedText(right, "PointsTitle", {-120, -110, 0}, {420, 28}, "stats.points_chart",
                      px(19), kGold, true, ui::Room::Fixed, eng::Align::Left);
        plate(right, "PointsBack", {0, -214, 0}, {680, 170}, Color::bytes(8, 22, 20, 110));
        std::vector<ui::Bar> bars;
        // Bucket 3 is labelled 30–39. The last bucket is a single value, not a range, and is
        // marked so in its bar. Its label is fixed text, so changing the number of buckets means
        // changing it by hand.
        for (int b = 0; b < kLostPointBuckets; ++b) {
            const bool full = b == kLostPointBuckets - 1;
            bars.push_back(
                {s.lostPoints[b],
                 full ? "80" : std::to_string(b * 10) + "\xE2\x80\x93" + std::to_string(b * 10 + 9),
                 full});
        }
        ui::barChart(right, "PointsChart", {0, -214, 0}, {672, 166}, bars,
                     L::Text("stats.points_empty"));
    }

    // --- recent games

    void openRecent() {
        read();
        // The list may be shorter than at the last opening, so the old page number might no longer
        // exist.
        page = 0;
        showPage();
        recent->setActive(true);
    }

    int pages() const {
        // Rounds up: 8 records make one page, 9 make two. An empty list still counts as one page,
        // so the page number stays in range.
        return std::max(1, static_cast<int>((records.size() + kRowsPerPage - 1) / kRowsPerPage));
    }

    void showPage() {
        Node* body = freshBody(recent->find("Panel"));
        // Returns before any rows or pager are built, so the empty screen has nothing but its
        // message and the close button.
        if (records.empty()) {
            picture(ui::node(body, "EmptyIcon", {0, 40, 0}, {96, 96}), ui::icon(ui::Icon::Info, 96),
                    Color::bytes(250, 204, 92, 200));
            text(body, "Empty", {0, -40, 0}, {700, 60}, L::Text("recent.empty"), px(20), kSoft);
            return;
        }
        ui::keyedText(body, "Hint", {0, 220, 0}, {760, 28}, "recent.hint", px(16), kSoft, false,
                      ui::Room::Fixed);
        Node* head = ui::node(body, "Header", {0, 190, 0});
        ui::keyedText(head, "Date", {-250, 0, 0}, {230, 28}, "recent.col_date", px(15), kSoft,
                      false, ui::Room::Fixed, eng::Align::Left);
        ui::keyedText(head, "Table", {20, 0, 0}, {280, 28}, "recent.col_table", px(15), kSoft,
                      false, ui::Room::Fixed, eng::Align::Left);
        ui::keyedText(head, "Result", {228, 0, 0}, {200, 28}, "recent.col_result", px(15), kSoft,
                      false, ui::Room::Fixed, eng::Align::Right);
        Node* rows = ui::node(body, "Rows", {0, 0, 0});
        // The rows' and the pager's handlers go with this page.
        auto* pageKeep = body->add<ui::Keep>();
        const int first = page * kRowsPerPage;
        // The last page may be short: with 19 records page 2 starts at record 16 and draws three
        // rows.
        for (int i = 0; i < kRowsPerPage && first + i < static_cast<int>(records.size()); ++i) {
            const GameRecord& r = records[first + i];
            Node* row = ui::piece(rows, std::to_string(i), {0, 148 - i * 52.f, 0}, P::TableRow,
                                  Vec2{800, 48}, true);
            text(row, "Date", {-250, 0, 0}, {230, 30}, dateText(r.date), px(17), kCream, false,
                 eng::Align::Left)
                ->shrinkToFit = true;
            text(row, "Table", {20, 0, 0}, {280, 30}, tableText(r), px(17), kSoft, false,
                 eng::Align::Left)
                ->shrinkToFit = true;
            const std::string result =
                L::Format(r.won ? "recent.won" : "recent.lost", {signedNumber(r.chips)});
            text(row, "Result", {228, 0, 0}, {200, 30}, result, px(18), r.won ? kWon : kLost, true,
                 eng::Align::Right)
                ->shrinkToFit = true;
            picture(ui::node(row, "PlayBack", {362, 0, 0}, {34, 34}),
                    ui::disc(34, Color::bytes(250, 204, 92, 230)));
            text(row, "Play", {364, 0, 0}, {30, 30}, "\xE2\x96\xB6", 16, Color::bytes(40, 30, 10));
            // Copied because the tap comes long after this loop, when the record it came from may
            // have been replaced by another read().
            const std::string file = r.file;
            clicks(ui::makeButton(row), pageKeep, [this, file] {
                if (openReplay) openReplay(file);
            });
        }
        Node* pager = ui::node(body, "Pager", {0, -272, 0});
        // Tapping this rebuilds the body that holds the button, which works only because freshBody
        // puts off the destruction. The handler changes the page before the rebuild, since
        // showPage reads it.
        eng::Button* prev = clicks(
            ui::iconButton(pager, "Prev", {-110, 0, 0}, P::IconMinus, {46, 46}), pageKeep, [this] {
                if (page > 0) {
                    --page;
                    showPage();
                }
            });
        eng::Button* next = clicks(
            ui::iconButton(pager, "Next", {110, 0, 0}, P::IconPlus, {46, 46}), pageKeep, [this] {
                if (page + 1 < pages()) {
                    ++page;
                    showPage();
                }
            });
        // The buttons are new on each page, so their state is set once here and never updated; at
        // either end of the list the matching one is disabled.
        prev->interactable = page > 0;
        next->interactable = page + 1 < pages();
        text(pager, "Page", {0, 0, 0}, {140, 30},
             std::to_string(page + 1) + " / " + std::to_string(pages()), 20, kCream, true);
    }
};

}  // namespace

// Call once for a menu, as each call adds another pair of screens and profile buttons. The
// component and the keep for the lasting handlers sit on one holder node under the menu, so the
// raw pointer those handlers capture goes away together with them.
void buildStatsPanels(Node* menu, Node* profilePanel, ReplayOpener openReplay) {
    Node* holder = node(menu, "StatsScreens", {0, 0, 0});
    auto* keep = holder->add<ui::Keep>();
    auto* screens = holder->add<StatsScreens>();
    screens->keep = keep;
    screens->openReplay = std::move(openReplay);
    // The screens are set before the profile buttons are wired, because openStats and openRecent
    // use these pointers without a check.
    screens->stats = sheet(menu, keep, "Stats", {1180, 680}, "stats.title");
    screens->recent = sheet(menu, keep, "Recent", {900, 620}, "recent.title");
    // Their buttons on the profile, under the picture.
    clicks(ui::button(profilePanel, "Statistics", {-220, 13, 0}, P::ButtonBlue,
                      "profile.statistics", 19, {230, 54}),
           keep, [screens] { screens->openStats(); });
    clicks(ui::button(profilePanel, "RecentGames", {-220, -49, 0}, P::ButtonBlue,
                      "profile.recent_games", 19, {230, 54}),
           keep, [screens] { screens->openRecent(); });
}

}  // namespace rummy
