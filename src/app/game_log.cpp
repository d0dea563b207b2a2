/*
 * Turns a finished game into line-based text and back, compares a recorded game with its replay,
 * and keeps a limited number of numbered logs in a folder. The writer and the parser share one
 * grammar, so a new line kind needs both, and usually a check in the comparison too. Saving runs
 * in two steps: the text is written and synced under a side name, then renamed to its final name,
 * after which the oldest logs are removed. After a stop, leftover side files are either published
 * or deleted. File errors come back as empty paths or false, parse errors as one line of text.
 */
#include "app/game_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/log.h"
#include "engine/paths.h"
#include "rules/notation.h"
#include "rules/variants.h"

namespace rummy {

namespace {
// The version written; a log of version 1 (before the variant tables) still reads.
constexpr std::string_view kMagic = "rummy-game-log 2";
// Must stay as long as kMagic: the parser takes kMagic's length as the end of the first line for
// both versions.
constexpr std::string_view kMagicV1 = "rummy-game-log 1";
// A log being written waits beside its name under this ending until the game is counted.
const std::string kAside = ".tmp";

// The file holds `text` on the device when this returns true.
bool writeSynced(const std::string& path, const std::string& text) {
    // O_TRUNC matters when an earlier attempt left a file under this name: without it, a shorter
    // text would keep the old tail after its end line.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal can interrupt the write before any byte is taken; the same bytes are then tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as a failure, since retrying it could loop forever. A short
        // write is fine: the next pass goes on from `done`.
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close stands on the left of && so that it runs even after a failed write or sync; otherwise
    // the descriptor would leak. Its own error also makes the whole write fail.
    ok = ::close(fd) == 0 && ok;
    // No half-written file stays behind to be taken for a whole log after a stop.
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// Syncs the directory entry, so that a rename inside the folder survives a power loss and not just
// the file's contents. It is a best effort: errors are ignored, as the log is already in place. An
// empty path means the current folder.
void syncFolder(const std::string& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
constexpr std::size_t kMaxText = 1 << 20;  // a game of 1000 turns is well under this

// Puts a space before each item and none after, so the caller writes the key first and an empty
// list leaves the bare key, as in "waste".
template <class T>
void join(std::ostringstream& out, const std::vector<T>& items) {
    for (const T& i : items) out << ' ' << i;
}

// The words are views into `line`, so they live no longer than the text being parsed. Runs of
// spaces count as one, and a blank line gives no words.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) w.push_back(line.substr(start, i - start));
    }
    return w;
}

// Accepts a word only if all of it is a number within lo and hi: "12x", an empty word and a value
// too large for T are refused. `out` changes only on success, so a field keeps its default after a
// failure.
template <class T>
bool number(std::string_view w, T& out, T lo, T hi) {
    T v{};
    const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool isCard(std::string_view w) {
    return parseCard(w).has_value();
}

// A word of a damaged file as its error shows it: short, and each byte that is not printable
// ASCII as '?', so the one line stays readable on a terminal.
std::string shown(std::string_view w) {
    constexpr size_t kMax = 24;
    std::string out;
    // The unsigned char matters: with a signed char, bytes from 0x80 up would be negative.
    // Replacing control bytes also keeps escape sequences of a damaged file off the terminal.
    for (unsigned char c : w.substr(0, kMax)) out += c >= 0x20 && c < 0x7f ? char(c) : '?';
    if (w.size() > kMax) out += "...";
    return out;
}

constexpr int kMaxMs = 24 * 3600 * 1000;
constexpr size_t kMaxHandCards = 14;  // the dealt thirteen and a drawn card

// Groups are parted by spaces and their cards by commas, so two groups read " 2C,3C,4C 5D,5H". An
// empty group would leave a lone space, which the reader drops.
void writeGroups(std::ostringstream& out, const std::vector<std::vector<std::string>>& groups) {
    for (const auto& g : groups) {
        out << ' ';
        for (size_t i = 0; i < g.size(); ++i) out << (i ? "," : "") << g[i];
    }
}

// A drop wins over a declaration if both flags are set. A discard without a card is written as
// "-", so the groups still start at the eighth word.
void writeHuman(std::ostringstream& out, const GameLogHumanTurn& h) {
    out << "human " << h.turn << ' ' << h.pile << ' ' << h.drawMs << ' ' << h.endMs;
    if (h.dropped)
        out << " drop";
    else if (h.declared)
        out << " declare";
    else
        out << " discard " << (h.discard.empty() ? "-" : h.discard);
    writeGroups(out, h.groups);
    out << '\n';
}

// Groups from words of comma-separated cards; false on an empty group, an unknown card or more
// cards than a hand holds.
bool readGroups(const std::vector<std::string_view>& w, size_t from,
                std::vector<std::vector<std::string>>& groups) {
    // Counts over all groups of the line, since the limit is for the whole hand and not for one
    // group.
    size_t cards = 0;
    for (size_t i = from; i < w.size(); ++i) {
        std::vector<std::string>& g = groups.emplace_back();
        std::string_view rest = w[i];
        for (;;) {
            const size_t comma = rest.find(',');
            const std::string_view card = rest.substr(0, comma);
            // The count goes up only for a valid card: the fourteenth passes and the fifteenth is
            // refused. On false, `groups` keeps what was read so far, so the caller must throw it
            // away.
            if (!isCard(card) || ++cards > kMaxHandCards) return false;
            g.emplace_back(card);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    return true;
}
}  // namespace

// The pointer leads into `log.human` and is valid only while that log lives and its list is
// unchanged.
const GameLogHumanTurn* humanTurnAt(const GameLog& log, int turn) {
    for (const GameLogHumanTurn& h : log.human)
        if (h.turn == turn) return &h;
    return nullptr;
}

// The order of lines is part of the format: the seed line comes first because the parser needs the
// number of players, and the variant comes before the standing and the drops, which are checked
// against it.
std::string gameLogText(const GameLog& g) {
    std::ostringstream out;
    out << kMagic << '\n';
    out << "seed " << g.seed << " players " << g.players << " stake " << g.stake << " level "
        << g.level << " human " << g.humanSeat << '\n';
    if (!g.variant.empty()) out << "variant " << g.variant << '\n';
    if (g.match) out << "match " << g.match << '\n';
    if (!g.standing.empty()) out << "standing " << g.standing << '\n';
    out << "date " << g.date << '\n';
    out << "purse " << g.purseBefore << ' ' << g.purseAfter << '\n';
    if (!g.streams.empty()) {
        out << "streams";
        join(out, g.streams);
        out << '\n';
    }
    if (!g.dealt.empty()) {
        out << "dealt";
        join(out, g.dealt);
        out << '\n';
    }
    out << "joker " << (g.joker.empty() ? "-" : g.joker) << '\n';
    out << "deck";
    join(out, g.deck);
    out << "\nwaste";
    join(out, g.waste);
    out << '\n';
    // Each of the player's turns follows its move; one without a move comes after them all.
    size_t h = 0;
    // Both lists must be in rising turn order. With moves 1 to 5 and a player's turn 4, the "human
    // 4" line lands right after "move 4".
    for (const GameLogMove& m : g.moves) {
        out << "move " << m.turn << ' ' << m.seat << ' ' << m.pile << ' '
            << (m.discard.empty() ? "-" : m.discard) << '\n';
        while (h < g.human.size() && g.human[h].turn <= m.turn) writeHuman(out, g.human[h++]);
    }
    while (h < g.human.size()) writeHuman(out, g.human[h++]);
    for (const GameLogDrop& d : g.drops)
        out << "drop " << d.turn << ' ' << d.seat << ' ' << (d.middle ? "middle" : "first") << '\n';
    // Seats count from 1, so a declarer of 0 means that nobody declared and the line is left out.
    if (g.declarer) out << "declare " << g.declareTurn << ' ' << g.declarer << '\n';
    if (g.show) {
        out << "show " << g.show->endMs;
        writeGroups(out, g.show->groups);
        out << '\n';
    }
    // Points and chips are written even when empty, because the parser refuses a log without both
    // lines.
    out << "points";
    join(out, g.points);
    out << "\nchips";
    join(out, g.chips);
    out << "\nend\n";
    return out.str();
}

std::optional<Deck> dealtDeck(const GameLog& g) {
    if (g.dealt.empty()) return std::nullopt;
    std::vector<CardValue> order;
    // A word that is not a card is skipped here, so the full count of 108 rests on the check in
    // parseGameLog.
    for (const std::string& w : g.dealt)
        if (const auto cv = parseCard(w)) order.push_back(*cv);
    return Deck::fromOrder(order);
}

// Reads line by line and stops at the first fault, so a result means that every line passed.
// `error` is written only on failure; a caller that reuses the string should look at the result,
// not at the text.
std::optional<GameLog> parseGameLog(std::string_view text, std::string& error) {
    auto fail = [&error](std::string why) -> std::optional<GameLog> {
        error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > kMaxText) return fail("too large for a game log");
    const bool v1 = text.substr(0, kMagicV1.size()) == kMagicV1;
    // The second test refuses longer first lines such as "rummy-game-log 21". A text that is the
    // first line alone passes here and fails later for want of an end line.
    if ((!v1 && text.substr(0, kMagic.size()) != kMagic) ||
        (text.size() > kMagic.size() && text[kMagic.size()] != '\n'))
        return fail("not a game log");
    GameLog g;
    bool ended = false, header = false, sawPoints = false, sawChips = false;
    int lineNo = 1;
    size_t pos = kMagic.size() + 1;
    while (pos < text.size()) {
        const size_t eol = text.find('\n', pos);
        // The last line needs its newline too, so a file cut in the middle of a line is refused
        // even if the part left looks whole.
        if (eol == std::string_view::npos)
            return fail("cut short at line " + std::to_string(lineNo + 1));
        const std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        if (ended) return fail("line " + std::to_string(lineNo) + " follows the end");
        const auto w = words(line);
        const std::string at = "line " + std::to_string(lineNo) + ": ";
        if (w.empty()) return fail(at + "empty");
        const std::string_view key = w[0];
        // Seats in later lines are checked against g.players, which is 0 until the seed line has
        // been read.
        if (key != "seed" && !header) return fail(at + "the seed line must come first");
        if (v1 && (key == "variant" || key == "match" || key == "standing" || key == "drop"))
            return fail(at + "a version 1 log has no '" + std::string(key) + "' line");
        if (key == "variant") {
            if (!g.variant.empty() || w.size() != 2 || !findVariant(w[1]))
                return fail(at + "a bad variant");
            g.variant = std::string(w[1]);
        } else if (key == "match") {
            // 0 stands for "no match" in GameLog, so the lowest number accepted is 1, and a
            // nonzero value here means that the line came twice.
            if (g.match || w.size() != 2 || !number<std::int64_t>(w[1], g.match, 1, 1LL << 40))
                return fail(at + "a bad match");
        } else if (key == "standing") {
            const std::string_view rest = line.substr(line.find("standing") + 9);
            const auto m = parseStanding(rest);
            // The standing must fit the table already read: its variant and its number of seats. A
            // standing placed before its variant line is therefore refused.
            if (!g.standing.empty() || !m || m->variant != g.variant || m->seatCount() != g.players)
                return fail(at + "a bad standing");
            g.standing = std::string(rest);
        } else if (key == "drop") {
            // Turn 0 is allowed, for a drop before any turn was played. There can be no more drops
            // than seats, and the points game, which has no variant, takes none.
            GameLogDrop d;
            if (w.size() != 4 || !number(w[1], d.turn, 0, 100000) ||
                !number(w[2], d.seat, 1, g.players) || (w[3] != "first" && w[3] != "middle") ||
                g.variant.empty() || g.drops.size() >= static_cast<size_t>(g.players))
                return fail(at + "a bad drop");
            d.middle = w[3] == "middle";
            g.drops.push_back(d);
        } else if (key == "seed") {
            // The order of the tests matters: the word count guards the indexing, and the players
            // must be read before the human's seat, whose upper limit they are.
            if (header || w.size() != 10 || w[2] != "players" || w[4] != "stake" ||
                w[6] != "level" || w[8] != "human" ||
                !number<std::uint64_t>(w[1], g.seed, 0, UINT64_MAX) ||
                !number(w[3], g.players, 2, 4) || !number(w[5], g.stake, 1, 1000000) ||
                !number(w[7], g.level, 0, 2) || !number(w[9], g.humanSeat, 1, g.players))
                return fail(at + "a bad seed line");
            header = true;
        } else if (key == "date") {
            if (w.size() != 2 || !number<std::int64_t>(w[1], g.date, 0, 1LL << 40))
                return fail(at + "a bad date");
        } else if (key == "purse") {
            constexpr std::int64_t kMaxPurse = 1000000000000000LL;
            if (w.size() != 3 || !number<std::int64_t>(w[1], g.purseBefore, 0, kMaxPurse) ||
                !number<std::int64_t>(w[2], g.purseAfter, 0, kMaxPurse))
                return fail(at + "a bad purse");
        } else if (key == "streams") {
            // Four words make a stream, so 1 to 16 streams are accepted. Four streams give 16
            // numbers, 17 words with the key: (17 - 1) % 4 is 0.
            if (!g.streams.empty() || w.size() < 5 || (w.size() - 1) % 4 != 0 || w.size() > 65)
                return fail(at + "bad random streams");
            for (size_t i = 1; i < w.size(); ++i) {
                std::uint64_t v = 0;
                if (!number<std::uint64_t>(w[i], v, 0, UINT64_MAX))
                    return fail(at + "bad random streams");
                g.streams.push_back(v);
            }
        } else if (key == "human" || key == "show") {
            // A player's turn and the show share one struct and the group reader; groupsFrom tells
            // where the groups begin after the differing first words.
            GameLogHumanTurn t;
            size_t groupsFrom = 0;
            bool ok = true;
            if (key == "human") {
                // The pile is checked here as a word but stored only once the whole head of the
                // line has passed.
                ok = w.size() >= 6 && number(w[1], t.turn, 1, 100000) &&
                     (w[2] == "S" || w[2] == "W" || w[2] == "-") &&
                     number(w[3], t.drawMs, 0, kMaxMs) && number(w[4], t.endMs, 0, kMaxMs);
                if (ok && w[5] == "declare") {
                    t.declared = true;
                    groupsFrom = 6;
                } else if (ok && w[5] == "drop" && !v1) {
                    t.dropped = true;
                    groupsFrom = 6;
                } else if (ok && w[5] == "discard" && w.size() >= 7 &&
                           (w[6] == "-" || isCard(w[6]))) {
                    // "-" leaves the discard empty, just as the writer turns an empty discard into
                    // "-".
                    if (w[6] != "-") t.discard = w[6];
                    groupsFrom = 7;
                } else {
                    ok = false;
                }
                if (ok) t.pile = w[2][0];
                // Turns must rise strictly, which rules out two entries for one turn. Gaps are
                // normal, since the other seats play in between.
                if (ok && !g.human.empty() && t.turn <= g.human.back().turn)
                    return fail(at + "the player's turns are out of order");
            } else {
                // The turn stays 0, which marks the show. A second show line is refused by the
                // test on g.show.
                ok = !g.show && w.size() >= 2 && number(w[1], t.endMs, 0, kMaxMs);
                t.declared = true;
                groupsFrom = 2;
            }
            if (!ok || !readGroups(w, groupsFrom, t.groups))
                return fail(at + (key == "human" ? "a bad turn of the player" : "a bad show"));
            if (key == "human")
                g.human.push_back(std::move(t));
            else
                g.show = std::move(t);
        } else if (key == "joker") {
            if (w.size() != 2 || (w[1] != "-" && !isCard(w[1]))) return fail(at + "a bad joker");
            if (w[1] != "-") g.joker = w[1];
        } else if (key == "deck" || key == "waste") {
            auto& cards = key == "deck" ? g.deck : g.waste;
            for (size_t i = 1; i < w.size(); ++i) {
                if (!isCard(w[i])) return fail(at + "unknown card '" + shown(w[i]) + "'");
                cards.emplace_back(w[i]);
            }
            // Each pile is held to 108 on its own; the joker, the stock and the waste are not
            // checked against each other for extra copies.
            if (cards.size() > 108) return fail(at + "more cards than two packs");
        } else if (key == "dealt") {
            // Exactly the two packs: each ordinary card twice, the four printed jokers.
            if (!g.dealt.empty() || w.size() != 109) return fail(at + "a dealt deck is 108 cards");
            std::map<std::string, int> seen;
            for (size_t i = 1; i < w.size(); ++i) {
                const auto cv = parseCard(w[i]);
                if (!cv) return fail(at + "unknown card '" + shown(w[i]) + "'");
                // Counting and storing go by the name made from the parsed card, not by the word
                // as written, so both copies of a card fall under one key.
                const std::string name = cardName(*cv);
                g.dealt.push_back(name);
                if (++seen[name] > (cv->suit == kJokerSuit ? 4 : 2))
                    return fail(at + "more " + name + " than two packs hold");
            }
        } else if (key == "move") {
            GameLogMove m;
            if (w.size() != 5 || !number(w[1], m.turn, 1, 100000) ||
                !number(w[2], m.seat, 1, g.players) || (w[3] != "S" && w[3] != "W") ||
                (w[4] != "-" && !isCard(w[4])))
                return fail(at + "a bad move");
            // The first move may carry any turn number; from there each one must be exactly one
            // higher, with no gap or repeat.
            if (!g.moves.empty() && m.turn != g.moves.back().turn + 1)
                return fail(at + "the turns are out of order");
            m.pile = w[3][0];
            if (w[4] != "-") m.discard = w[4];
            g.moves.push_back(std::move(m));
        } else if (key == "declare") {
            if (w.size() != 3 || !number(w[1], g.declareTurn, 1, 100000) ||
                !number(w[2], g.declarer, 1, g.players))
                return fail(at + "a bad declaration");
        } else if (key == "points" || key == "chips") {
            // A bare key is accepted as "no figures", which is what the writer gives for an empty
            // list. Otherwise a table of four needs five words: the key and four figures.
            if (w.size() != 1 && w.size() != static_cast<size_t>(g.players) + 1)
                return fail(at + "not one figure per seat");
            // A second line would give a seat two figures.
            if (key == "points" ? sawPoints : sawChips)
                return fail(at + "a second " + std::string(key) + " line");
            for (size_t i = 1; i < w.size(); ++i) {
                if (key == "points") {
                    int p = 0;
                    if (!number(w[i], p, 0, 1000)) return fail(at + "bad points");
                    g.points.push_back(p);
                } else {
                    std::int64_t c = 0;
                    if (!number<std::int64_t>(w[i], c, -1000000000000LL, 1000000000000LL))
                        return fail(at + "bad chips");
                    g.chips.push_back(c);
                }
            }
            (key == "points" ? sawPoints : sawChips) = true;
        } else if (key == "end") {
            if (w.size() != 1) return fail(at + "a bad end line");
            ended = true;
        } else {
            return fail(at + "unknown line '" + shown(key) + "'");
        }
    }
    // Reaching the end of the text is not enough: without the end line the file may have been cut
    // exactly between two lines.
    if (!ended) return fail("cut short: no end line");
    if (!header || !sawPoints || !sawChips) return fail("the seed, points or chips are missing");
    return g;
}

namespace {
// Whether move `i` of the log is an opponent taking the open card that it had thrown itself on
// its turn before (that card handed back, or the other pack's copy of it).
bool tookBackOwnThrow(const GameLog& log, size_t i) {
    // The open card is the one thrown in the move just before, so the first move of a log has none
    // to judge by.
    const GameLogMove& m = log.moves[i];
    if (m.pile != 'W' || m.seat == log.humanSeat || i == 0) return false;
    const std::string& open = log.moves[i - 1].discard;
    // The decrement in the condition makes the search begin at i - 2 and stop at the seat's latest
    // earlier move. If seat 1 throws 7H, seat 2 throws 7H and seat 1 then draws from the waste,
    // the answer is true.
    for (size_t j = i - 1; j-- > 0;)
        if (log.moves[j].seat == m.seat) return !open.empty() && log.moves[j].discard == open;
    return false;
}
}  // namespace

// Compares in the order in which a game unfolds, so the line returned names the earliest cause: a
// different deal would also change the moves and the chips. The match number is left out, like the
// date and the purse.
std::string gameLogDifference(const GameLog& a, const GameLog& b) {
    if (a.seed != b.seed || a.streams != b.streams || a.players != b.players ||
        a.stake != b.stake || a.level != b.level || a.humanSeat != b.humanSeat ||
        a.variant != b.variant || a.standing != b.standing)
        return "the table differs";
    if (a.drops != b.drops) return "the drops differ";
    if (a.dealt != b.dealt || a.deck != b.deck || a.waste != b.waste || a.joker != b.joker)
        return "the deal differs";
    // Only the turns both games have are compared first, so a differing move is reported before a
    // differing number of moves.
    const size_t n = std::min(a.moves.size(), b.moves.size());
    for (size_t i = 0; i < n; ++i) {
        // The card a declaration puts away was, in logs written before it was named, whatever
        // lay on the waste as the turn ended, which its flight may not yet have reached.
        GameLogMove replayed = b.moves[i];
        // For the declaring move alone, the recorded discard is copied over the replayed one, so
        // that only the turn, seat and pile are compared.
        if (a.declarer && a.moves[i].turn == a.declareTurn && a.moves[i].seat == a.declarer)
            replayed.discard = a.moves[i].discard;
        if (!(a.moves[i] == replayed)) {
            // Where they part: who moved and how, in the log's own words.
            const auto said = [](const GameLogMove& m) {
                return "seat " + std::to_string(m.seat) + " " + m.pile + " " +
                       (m.discard.empty() ? "-" : m.discard);
            };
            std::string why = "turn " + std::to_string(a.moves[i].turn) + " differs (recorded " +
                              said(a.moves[i]) + ", replayed " + said(b.moves[i]) + ")";
            // The hint is added only when the recorded opponent took its own card back and the
            // replay drew from the stock instead.
            if (tookBackOwnThrow(a, i) && b.moves[i].pile == 'S')
                why +=
                    ": the opponent no longer takes back the card it has just thrown, so a log "
                    "of a game that passed one card back and forth parts here";
            return why;
        }
    }
    if (a.moves.size() != b.moves.size())
        return "recorded " + std::to_string(a.moves.size()) + " turns, replayed " +
               std::to_string(b.moves.size());
    // The player's moves, without their timings.
    const auto sameTurn = [](const GameLogHumanTurn& x, const GameLogHumanTurn& y) {
        // Each field but drawMs and endMs is compared; a new field of GameLogHumanTurn has to be
        // added here to count.
        return x.turn == y.turn && x.pile == y.pile && x.declared == y.declared &&
               x.dropped == y.dropped && x.discard == y.discard && x.groups == y.groups;
    };
    const size_t nh = std::min(a.human.size(), b.human.size());
    for (size_t i = 0; i < nh; ++i)
        if (!sameTurn(a.human[i], b.human[i]))
            return "the player's turn " + std::to_string(a.human[i].turn) + " differs";
    if (a.human.size() != b.human.size())
        return "recorded " + std::to_string(a.human.size()) + " turns of the player, replayed " +
               std::to_string(b.human.size());
    if (a.declarer != b.declarer || a.declareTurn != b.declareTurn)
        return "the declaration differs";
    // Only the groups of the show are compared, not the time it took.
    if (a.show.has_value() != b.show.has_value() || (a.show && a.show->groups != b.show->groups))
        return "the player's shown hand differs";
    if (a.points != b.points) return "the points differ";
    if (a.chips != b.chips) return "the chips differ";
    return {};
}

std::string gameLogDir() {
    return eng::Paths::inDataDir("games");
}

// The length is fixed: 5 for "game-", 6 digits and 4 for ".log" make 15. "game-000012.log" gives
// 12, while "game-000000.log" gives 0 and so counts as no log.
long gameLogNumber(const std::string& name) {
    if (name.size() != 15 || name.rfind("game-", 0) != 0 || name.compare(11, 4, ".log") != 0)
        return 0;
    long n = 0;
    for (int i = 5; i < 11; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

namespace {
// Pads to six digits, the form gameLogNumber reads back. A number above kMaxGameLogNumber would
// give a longer name that it refuses.
std::string gameLogName(long number) {
    char name[32];
    std::snprintf(name, sizeof name, "game-%06ld.log", number);
    return name;
}
}  // namespace

// The path returned is the final name, where nothing lies yet; publishGameLog adds the ending
// again. Side files are not counted for the next number, so publish one log before writing
// another, or the second takes the same number and overwrites the first.
std::string writeGameLogAside(const std::string& dir, const GameLog& log) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return {};
    // Only the game's own names count: the next number follows the largest one, whatever else
    // lies in the folder (a copy, a stray file), so no log is written over another.
    std::vector<long> numbers;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (const long n = gameLogNumber(it->path().filename().string())) numbers.push_back(n);
    // A listing that broke off may have missed the highest number, so no name is chosen from it.
    if (ec) return {};
    std::sort(numbers.begin(), numbers.end());
    if (!numbers.empty() && numbers.back() >= kMaxGameLogNumber) {
        // The numbers ran out: the kept logs move down to 1, 2, ... in their order, so the
        // newest still has the highest number. Each moves to a number below its own, never
        // onto a log not yet moved; a kill in between leaves them in order.
        for (size_t i = 0; i < numbers.size(); ++i) {
            // The numbers are sorted, distinct and at least 1, so the target is at most the log's
            // own number. Logs 999998 and 999999 become 1 and 2, and the new one gets 3.
            const long to = static_cast<long>(i) + 1;
            if (numbers[i] == to) continue;
            fs::rename(fs::path(dir) / gameLogName(numbers[i]), fs::path(dir) / gameLogName(to),
                       ec);
            if (ec) return {};
            // Kept up to date because the next number is taken from the last entry below.
            numbers[i] = to;
        }
    }
    const long next = numbers.empty() ? 1 : numbers.back() + 1;
    const fs::path final = fs::path(dir) / gameLogName(next);
    if (!writeSynced(final.string() + kAside, gameLogText(log))) return {};
    return final.string();
}

bool publishGameLog(const std::string& path, int keep) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A rename within one folder replaces the name in one step, so a reader sees the whole log or
    // none.
    fs::rename(path + kAside, path, ec);
    if (ec) return false;
    const fs::path dir = fs::path(path).parent_path();
    // The new name is synced before old logs are removed.
    syncFolder(dir.string());
    // The oldest (lowest numbers) go past the limit; the one just shown is the newest.
    std::vector<long> numbers;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (const long n = gameLogNumber(it->path().filename().string())) numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    // With 52 logs and a keep of 50, i runs over 0 and 1 and the two lowest go. A log that cannot
    // be removed does not make the publishing fail.
    for (size_t i = 0; i + keep < numbers.size(); ++i)
        fs::remove(dir / gameLogName(numbers[i]), ec);
    return true;
}

// For callers with nothing to commit between the two halves. It returns the path only if both
// succeeded.
std::string saveGameLog(const std::string& dir, const GameLog& log, int keep) {
    const std::string path = writeGameLogAside(dir, log);
    return !path.empty() && publishGameLog(path, keep) ? path : std::string();
}

// Names are gathered first and handled after, because renaming and deleting while the folder is
// being listed could upset the listing.
void finishStoppedGameLog(const std::string& dir, std::string_view counted, int keep) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> aside;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        // Only the game's own names with the side ending qualify, so a stray "notes.tmp" is left
        // alone.
        if (n.size() > kAside.size() && n.ends_with(kAside) &&
            gameLogNumber(n.substr(0, n.size() - kAside.size())))
            aside.push_back(n.substr(0, n.size() - kAside.size()));
    }
    for (const std::string& n : aside) {
        // A log already under the final name is not replaced; the side file is then removed like
        // the uncounted ones.
        const fs::path final = fs::path(dir) / n;
        // The store counted this game: its log is shown. Any other was never counted.
        if (n == counted && !fs::exists(final, ec) && publishGameLog(final.string(), keep)) {
            // The rename has used up the side file, so the removal below is skipped.
            eng::Log::write("Game log " + n + " finished after a stop");
            continue;
        }
        fs::remove(final.string() + kAside, ec);
    }
}

}  // namespace rummy
