/*
 * Turns command-line words into checked numbers, ranks and cards, and turns cards and melds back
 * into JSON. A command takes words from Args in order, parses them here, applies the rules itself
 * and passes the result to the JSON helpers. Input that cannot be used is thrown as UsageError,
 * which main reports with exit status 2. Cards are parsed into a pool that the caller supplies and
 * are handled as pointers from then on.
 */
#include <charconv>

#include "tool.h"

namespace tool {

// A following option does not count as a value: "--wild --loose" reports --wild as missing its
// value. done() is tested first, so words_ is not read past its end.
std::string_view Args::value(std::string_view option) {
    if (done() || isOption(words_[pos_]))
        throw UsageError("missing value for '" + std::string(option) + "'");
    return next();
}

std::uint64_t parseNumber(std::string_view option, std::string_view word, std::uint64_t lo,
                          std::uint64_t hi) {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // from_chars stops at the first character it cannot use, so the check on `end` is what refuses
    // "12x" instead of reading it as 12.
    if (ec != std::errc() || end != word.data() + word.size() || word.empty() || v < lo || v > hi)
        throw UsageError(std::string(option) + " must be " + std::to_string(lo) + " to " +
                         std::to_string(hi) + ", not '" + std::string(word) + "'");
    return v;
}

void checkCardCount(std::size_t count, std::string_view what) {
    // Exactly 108 cards pass; 109 are refused.
    if (count > kMaxCards)
        throw UsageError(std::string(what) + " of " + std::to_string(count) +
                         " cards: two packs hold " + std::to_string(kMaxCards));
}

int parseWildRank(std::string_view word) {
    const auto rank = rummy::parseRank(word);
    if (!rank) throw UsageError("unknown rank '" + std::string(word) + "'");
    return *rank;
}

std::uint64_t parseNumber(std::string_view word) {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || word.empty())
        throw UsageError("bad number '" + std::string(word) + "'");
    return v;
}

std::vector<rummy::CardValue*> parseCards(rummy::CardPool& pool, std::string_view text,
                                          int wildRank) {
    // main catches UsageError but not NotationError, so the error is translated here to reach the
    // user as a message.
    try {
        return pool.parse(text, wildRank);
    } catch (const rummy::NotationError& e) {
        throw UsageError(e.what());
    }
}

Json cardsJson(std::span<rummy::CardValue* const> cards) {
    Json a = Json::array();
    for (const rummy::CardValue* c : cards) a.push_back(rummy::cardText(*c));
    return a;
}

Json groupJson(std::span<rummy::CardValue* const> sorted, const rummy::MeldResult& result) {
    Json display = Json::array();
    // Each display entry is a position in `sorted`: 2, 0, 1 writes the third card, then the first,
    // then the second. The result must therefore belong to this very group and order.
    for (int p = 0; p < static_cast<int>(sorted.size()); ++p)
        display.push_back(rummy::cardText(*sorted[result.display.at(p)]));
    Json g;
    g["meld"] = rummy::meldName(result.meld);
    g["points"] = result.points;
    g["display"] = std::move(display);
    return g;
}

}  // namespace tool

namespace tool {

std::vector<std::string_view> wildAndCardWords(Args& args, int& wild) {
    // Reset so that a value left by the caller does not survive. If --wild is repeated, the last
    // one wins.
    wild = 0;
    std::vector<std::string_view> words;
    while (!args.done()) {
        const std::string_view w = args.next();
        if (w == "--wild")
            wild = parseWildRank(args.value(w));
        else if (isOption(w))
            throw UsageError("unknown option '" + std::string(w) + "'");
        else
            words.push_back(w);
    }
    return words;
}

}  // namespace tool
