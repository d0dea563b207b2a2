/*
 * Runs the game's readers of outside data on arbitrary bytes and reports the first property they
 * break, an empty string meaning that all held. The usual method is to work out the expected
 * answer a second, plainer way, with the expected helpers or a separate JSON parse, and compare it
 * with what the reader gave. Where there is no second way, the result is written out and read
 * back. The table behind targets() pairs each check with a test of whether its reader accepts an
 * input. Mutator, readDictionary and printable make changed inputs, load their tokens and show an
 * input in a message.
 */
#include "parser_checks.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/game_log.h"
#include "engine/image.h"
#include "engine/paths.h"
#include "platform/json_nesting.h"
#include "platform/store_page.h"
#include "platform/web_settings.h"
#include "services/more_games_data.h"
#include "services/player_records.h"

namespace rummy::fuzzcheck {
namespace {

using Json = nlohmann::ordered_json;
using Manager = MoreGamesDataManager;
namespace cat = catalogue;

// Past this many brackets the checks leave out their own recursive work (copies, comparisons)
// and only run what the game runs, so a deep input finds the game's faults, not the checks'.
constexpr size_t kShallowBrackets = 200;

// Counts opening brackets without pairing them or skipping strings, so the result is never below
// the real nesting depth. For example [[],"{"] gives 3 though it is only two deep.
size_t brackets(std::string_view s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return c == '[' || c == '{'; }));
}

// -?[0-9]{1,9}: the strings `integer` reads, with the value they hold.
std::optional<int> digitString(const std::string& s) {
    // A leading minus is not a digit: "-12" leaves 2, while "-" and the empty string leave 0 and
    // are refused below.
    const size_t digits = s.size() - (!s.empty() && s[0] == '-' ? 1 : 0);
    // Nine digits reach 999999999 at most, which fits an int, so the conversion below cannot
    // overflow and its result needs no test.
    if (digits == 0 || digits > 9) return std::nullopt;
    // Looks at the last `digits` characters only, which is everything except the one minus already
    // allowed for.
    if (!std::all_of(s.end() - static_cast<long>(digits), s.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// The int a JSON value should yield: an integer within 32 bits, or a string that digitString
// accepts. Fractions such as 1.0, booleans, null and containers give nothing.
std::optional<int> expectedInteger(const Json& value) {
    // Unsigned has to be asked first, because is_number_integer() is true for unsigned values too.
    // Read as int64, 18446744073709551615 would turn into -1 and pass the range test.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_string()) return digitString(value.get_ref<const std::string&>());
    return std::nullopt;
}

// `text` and `integer` on every member of an element.
std::string checkMembers(const Json& element) {
    // Two lookups, one by each reader, stand for all member names here, since a value that is not
    // an object has no members to find.
    if (!element.is_object()) {
        if (cat::text(element, Manager::AppName) || cat::integer(element, Manager::Ads))
            return "a member is read from what is not an object";
        return {};
    }
    for (const auto& [key, value] : element.items()) {
        if (key.find('\0') != std::string::npos) continue;  // no C string names it
        const auto t = cat::text(element, key.c_str());
        if (t.has_value() != (value.is_string() || value.is_number()))
            return "text() reads exactly the string and number members";
        if (t && value.is_string() && *t != value.get_ref<const std::string&>())
            return "text() changes a string member";
        // The parse is told not to throw, so number text that is not JSON ends in this comparison
        // instead of an exception.
        if (t && value.is_number() && Json::parse(*t, nullptr, false) != value)
            return "text() of a number does not read back as that number";
        // Compares optionals, so both sides must be empty or both must hold the same number.
        if (cat::integer(element, key.c_str()) != expectedInteger(value))
            return "integer() reads other than an int-sized JSON integer or a string of at most "
                   "nine digits with an optional '-'";
    }
    return {};
}

// Asks only whether text() finds each member. An empty string counts as present, and so does a
// number, which text() also reads.
bool hasEntryMembers(const Json& e) {
    return cat::text(e, Manager::AppName) && cat::text(e, Manager::PackageName) &&
           cat::text(e, Manager::Image);
}

// Rebuilds the expected list with a simple loop over the elements and compares it with the
// reader's, both the entries and the complete flag.
std::string checkPromotionList(const Json& records, const std::string& own) {
    const cat::PromotionList got = cat::readPromotionList(records, own);
    if (!records.is_array()) {
        if (got.complete || !got.entries.empty()) return "a list is read from what is not an array";
        return {};
    }
    if (got.entries.size() > records.size()) return "more entries than elements";
    for (const auto& e : got.entries)
        if (e.Package_Name == own) return "the entries hold the app's own package";
    // The elements before the first one lacking a member, in order, the own package left out.
    std::vector<MoreAppsGameData> want;
    bool complete = true;
    for (const Json& element : records) {
        // This comes before the own-package test, so an element of the own package that lacks a
        // member still ends the list. With A, own, B without an image, then C, the expected
        // entries are just A and complete is false.
        if (!hasEntryMembers(element)) {
            complete = false;
            break;
        }
        MoreAppsGameData d{*cat::text(element, Manager::AppName),
                           *cat::text(element, Manager::PackageName),
                           *cat::text(element, Manager::Image)};
        // Leaving out the own package does not clear `complete`; a list holding nothing else is
        // complete and has no entries.
        if (d.Package_Name != own) want.push_back(std::move(d));
    }
    if (got.complete != complete) return "complete is not 'no element lacks a member'";
    if (got.entries != want)
        return "the entries are not the complete elements before the first incomplete one";
    return {};
}

// Every complete element overwrites the value, so the last one before the first incomplete element
// decides: Ads 1 then Ads 0 gives false. The result stays empty when the list is empty or its
// first element is incomplete.
std::optional<bool> expectedAdSwitch(const Json& records) {
    std::optional<bool> on;
    for (const Json& e : records) {
        const auto ads = cat::integer(e, Manager::Ads);
        if (!hasEntryMembers(e) || !ads || !cat::integer(e, Manager::Virsion) ||
            !cat::integer(e, Manager::adp) || !cat::integer(e, Manager::aid))
            break;
        // Just 1 switches the ads on; any other integer, 2 or -1 included, gives false and not an
        // empty result.
        on = *ads == 1;
    }
    return on;
}

// Compares the reader with expectedAdSwitch, then lengthens a copy of the list to prove that
// reading stops at an incomplete element.
std::string checkAdSwitch(const Json& records) {
    const auto got = cat::readAdSwitch(records);
    if (!records.is_array()) {
        if (got) return "an ad switch is read from what is not an array";
        return {};
    }
    if (got != expectedAdSwitch(records))
        return "the ad switch is not the last complete element's \"Ads\" == 1";
    // Whatever follows an incomplete element is never read.
    Json more = records;
    // The empty object is the incomplete element, and the one after it is complete with Ads 1. A
    // reader that skipped the first instead of stopping would now answer true where it had
    // answered false or nothing.
    more.push_back(Json::object());
    more.push_back({{Manager::AppName, "a"},
                    {Manager::PackageName, "b.c"},
                    {Manager::Image, ""},
                    {Manager::Ads, 1},
                    {Manager::Virsion, 1},
                    {Manager::adp, 0},
                    {Manager::aid, 0}});
    if (cat::readAdSwitch(more) != got) return "an element after an incomplete one is read";
    return {};
}

// The casts to unsigned char matter: the <cctype> functions are undefined for negative values,
// which bytes from 0x80 up become where char is signed.
bool isIdentifierPart(std::string_view p) {
    if (p.empty() || !std::isalpha(static_cast<unsigned char>(p[0]))) return false;
    return std::all_of(p.begin(), p.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Two or more dot-separated parts, each a letter then letters, digits or '_'; 255 at most.
bool expectedPackageIdentifier(std::string_view s) {
    if (s.size() > 255) return false;
    int parts = 0;
    for (size_t start = 0;;) {
        const size_t dot = s.find('.', start);
        // For the last part `dot` is npos, and substr cuts the oversized count to what is left.
        // Empty parts fail here, so "a..b", ".a" and "a.b." are refused, as is the empty string.
        if (!isIdentifierPart(s.substr(start, dot - start))) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // A single part is not enough: "abc" is refused and "abc.d" accepted.
    return parts >= 2;
}

bool sameAddress(const platform::WebAddress& a, const platform::WebAddress& b) {
    return a.scheme == b.scheme && a.host == b.host && a.port == b.port && a.path == b.path;
}

// Checks the fields of a parsed address one by one, then that url() written from them parses to
// the same fields. The url need not equal the input text.
std::string checkWebAddress(const std::string& s) {
    const auto a = platform::WebAddress::parse(s);
    if (cat::isIconAddress(s) != a.has_value()) return "isIconAddress() is not the address parse";
    if (!a) return {};
    if (a->scheme != "http" && a->scheme != "https") return "an address other than http(s) parses";
    std::string lower = s.substr(0, a->scheme.size() + 3);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != a->scheme + "://") return "the scheme is not the address's start";
    if (a->host.empty() || a->host.find_first_of("/?#@") != std::string::npos)
        return "a parsed host is empty or holds '/', '?', '#' or '@'";
    if (a->port < 1 || a->port > 65535) return "a parsed port is outside 1-65535";
    if (a->path.empty() || a->path[0] != '/') return "a parsed path does not start with '/'";
    const auto back = platform::WebAddress::parse(a->url());
    if (!back || !sameAddress(*back, *a)) return "a parsed address's url() parses otherwise";
    return {};
}

std::string checkIconFile(const std::string& name) {
    const std::string file = cat::iconCacheFile(name);
    const std::string folder = eng::Paths::dataDir() + "/";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (file.rfind(folder, 0) != 0) return "the icon file is not in the data folder";
    const std::string part = file.substr(folder.size());
    // Without a slash, and with "." and ".." ruled out next, the name stays directly inside the
    // data folder.
    if (part.find('/') != std::string::npos || part.find('\0') != std::string::npos)
        return "the icon file's name holds a separator or a NUL";
    if (part == "." || part == ".." || part.rfind("app", 0) != 0 || !part.ends_with(".png"))
        return "the icon file's name is not app….png";
    // 255 bytes is the usual limit for one file name. The five bytes of ".part" leave at most 250
    // for the icon's own name.
    if (part.size() + std::string_view(".part").size() > 255)
        return "the icon file's name, or the download's beside it, is past 255 bytes";
    // The name must depend on nothing but the app name, or a stored icon would not be found again.
    if (cat::iconCacheFile(name) != file) return "the same name gives another icon file";
    return {};
}

// Ranges every accepted log must keep. Seats count from 1, and a declarer of 0 is allowed as well
// as any seat.
std::string checkGameLogShape(const GameLog& g) {
    if (g.players < 2 || g.players > 4 || g.humanSeat < 1 || g.humanSeat > g.players)
        return "an accepted log seats other than 2-4 players with the human among them";
    // A list is either absent or has one item per seat: with three players, 0 or 3 items.
    const auto perSeat = [&](size_t n) { return n == 0 || n == static_cast<size_t>(g.players); };
    if (!perSeat(g.points.size()) || !perSeat(g.chips.size()))
        return "an accepted log has points or chips for other than every seat";
    if (g.deck.size() > 108 || g.waste.size() > 108)
        return "an accepted log has more cards than two packs";
    if (g.declarer < 0 || g.declarer > g.players) return "an accepted log's declarer has no seat";
    for (size_t i = 0; i < g.moves.size(); ++i) {
        const GameLogMove& m = g.moves[i];
        // The first move may carry any turn number; each later one must be exactly one above the
        // move before it.
        if (m.seat < 1 || m.seat > g.players || (m.pile != 'S' && m.pile != 'W') ||
            (i > 0 && m.turn != g.moves[i - 1].turn + 1))
            return "an accepted log's moves are not consecutive turns of seated players";
    }
    return {};
}

}  // namespace

std::string checkCatalogueRecords(std::string_view input) {
    const auto records = cat::recordsOf(input);
    // Stands ahead of the bracket test so that the size limit is checked for deeply nested bodies
    // too.
    if (input.size() > cat::kMaxBodyBytes && records) return "a body over the limit is read";
    if (brackets(input) > kShallowBrackets) {
        // What the game does with an answer: save the list, read its entries and its switch.
        if (records) {
            (void)records->dump();
            (void)cat::readPromotionList(*records, Manager::ownPackage());
            (void)cat::readAdSwitch(*records);
        }
        return {};
    }
    // With exceptions off, a malformed body gives a discarded value, which is not an object and so
    // counts as having no records.
    const Json whole = Json::parse(input.begin(), input.end(), nullptr, false);
    // The order of these tests matters: indexing a const object by a key it lacks is undefined in
    // nlohmann, so contains() must come first.
    const bool hasRecords =
        whole.is_object() && whole.contains(Manager::records) && whole[Manager::records].is_array();
    // Refusing one nested too deep is allowed; a few brackets never are.
    if (records && !hasRecords) return "recordsOf() reads other than an object's \"records\" array";
    // The bracket count is never below the depth, so at or under kMaxJsonNesting brackets the
    // nesting limit cannot explain a refusal. Above it a refusal is accepted without question.
    if (!records && hasRecords && input.size() <= cat::kMaxBodyBytes &&
        brackets(input) <= platform::kMaxJsonNesting)
        return "recordsOf() refuses an object's \"records\" array";
    if (records && *records != whole[Manager::records])
        return "recordsOf() changes the \"records\" array";
    // Any JSON at all stands for the records too, so the readers see every shape.
    const Json& list = records ? *records : whole;
    if (list.is_discarded()) return {};
    if (list.is_array())
        for (const Json& element : list)
            if (auto fault = checkMembers(element); !fault.empty()) return fault;
    // Random input will rarely name the game's own package, so the first element's package is
    // tried as the own one too. That makes the leaving-out of entries run on ordinary lists.
    std::vector<std::string> owns{Manager::ownPackage()};
    if (list.is_array() && !list.empty())
        if (auto first = cat::text(list.front(), Manager::PackageName)) owns.push_back(*first);
    for (const std::string& own : owns)
        if (auto fault = checkPromotionList(list, own); !fault.empty()) return fault;
    return checkAdSwitch(list);
}

// Treats one input in turn as a package name, a store or web address and an app name. Most inputs
// are none of the first three, so the refusals are tested as much as the acceptances.
std::string checkCatalogueAddresses(std::string_view input) {
    const std::string s(input);
    const bool identifier = expectedPackageIdentifier(s);
    if (cat::isPackageIdentifier(s) != identifier)
        return "isPackageIdentifier() is not 'two or more dot-separated parts, each a letter "
               "then letters, digits or _'";
    // Ties the two functions together: an address exists for exactly those strings that are
    // package identifiers.
    const auto store = cat::storeAddressOf(s);
    if (store.has_value() != identifier)
        return "a store address is built exactly for a package identifier";
    if (store) {
        if (*store != platform::storePageAddress(s))
            return "the store address is not the store page of the package";
        if (!platform::desktopAddress(*store))
            return "the desktop refuses the store address of a package identifier";
    }
    if (const auto web = platform::desktopAddress(s)) {
        constexpr std::string_view market = "market://details?id=";
        const bool http = s.starts_with("http://") || s.starts_with("https://");
        // The length test is needed because all_of is true for an empty range, which would let an
        // address without an id through. An id such as "a.b&x=1" fails on the '&'.
        const bool plainId = s.starts_with(market) && s.size() > market.size() &&
                             std::all_of(s.begin() + market.size(), s.end(), [](unsigned char c) {
                                 return std::isalnum(c) || c == '.' || c == '_';
                             });
        if (!(http && *web == s) && !(plainId && web->ends_with(s.substr(market.size()))))
            return "the desktop opens what is neither an http(s) address nor a plain store page";
    }
    if (auto fault = checkWebAddress(s); !fault.empty()) return fault;
    if (auto fault = checkIconFile(s); !fault.empty()) return fault;
    // Two names, two files.
    const size_t cut = s.find('\n');
    // Splits at the first newline only: "x\ny\nz" gives "x" and "y\nz". Equal halves are passed
    // over, since one name must give one file.
    if (cut != std::string::npos) {
        const std::string a = s.substr(0, cut), b = s.substr(cut + 1);
        if (a != b && cat::iconCacheFile(a) == cat::iconCacheFile(b))
            return "two app names share an icon file";
    }
    return {};
}

// Both readers get the same body. The registration lines are checked for every input, the empty
// one included; the lookup rules then split by body: empty, "Error", or anything else.
std::string checkPlayerRecords(std::string_view input) {
    const std::string body(input);
    const auto registered = registrationAnswer(body);
    // The size is tested first so that the indexing after it is valid. The match with "Exist" is
    // exact, so "Exist" followed by a newline still means a new registration.
    if (registered.size() != 2 || registered[0] != "Result: " + body ||
        registered[1] != (body == "Exist" ? "Updating User" : "User Registered"))
        return "a registration answer is not logged as its result and what it means";
    const auto lines = lookupAnswer(body);
    if (body.empty()) return lines.empty() ? std::string() : "an empty lookup answer is logged";
    if (lines.empty() || lines.size() > 2 || lines[0] != "Got PLayer All Data" + body)
        return "a lookup answer is not logged first as it came";
    if (body == "Error") {
        if (lines.size() != 2 || lines[1] != "Ther was internal server error !!!")
            return "the server's error answer is not logged as one";
        return {};
    }
    // The checks above need no JSON and have already run; past the limit the recursive parse and
    // comparison are left out.
    if (brackets(body) > kShallowBrackets) return {};
    const auto parsed = nlohmann::ordered_json::parse(body, nullptr, false);
    const bool array = !parsed.is_discarded() && parsed.is_array();
    if (lines.size() == 2 && !array) return "records are logged for what is not a JSON array";
    // As with the catalogue, a missing second line is excused only when the body has more brackets
    // than the nesting limit.
    if (lines.size() != 2 && array && brackets(body) <= platform::kMaxJsonNesting)
        return "the records of a JSON array are not logged";
    if (array && lines.size() == 2) {
        const auto back = nlohmann::ordered_json::parse(lines[1], nullptr, false);
        // JSON writes a newline inside a string as an escape, so a raw one could come only from
        // the layout. ordered_json keeps member order, so reordered members count as a change.
        if (back != parsed || lines[1].find('\n') != std::string::npos)
            return "the logged records are not the answer's array on one line";
    }
    return {};
}

// A refused log must explain itself in short printable ASCII. An accepted one must survive being
// written, read and written again.
std::string checkGameLog(std::string_view input) {
    std::string error;
    const auto g = parseGameLog(input, error);
    if (!g) {
        if (error.empty()) return "a refused log gives no reason";
        if (error.size() > 200) return "the reason a log is refused is over 200 bytes";
        for (unsigned char c : error)
            if (c < 0x20 || c >= 0x7f) return "the reason a log is refused is not plain text";
        return {};
    }
    if (auto fault = checkGameLogShape(*g); !fault.empty()) return fault;
    // The written text is not compared with the input, so a log may be accepted in more than one
    // spelling. From this first writing on, the text has to stay the same.
    const std::string text = gameLogText(*g);
    std::string again;
    const auto back = parseGameLog(text, again);
    if (!back) return "the text of an accepted log is refused: " + again;
    if (!(*back == *g)) return "the text of an accepted log reads back as another log";
    if (gameLogText(*back) != text) return "an accepted log's text is not written the same again";
    return {};
}

// Reads the header from memory and the whole picture through a file, then holds the two results
// against each other.
std::string checkIconPicture(std::string_view input) {
    const std::vector<std::uint8_t> bytes(input.begin(), input.end());
    const auto header = eng::readImageHeader(bytes);
    if (header) {
        // The sizes are tested before the bytes are indexed, as the input may be shorter than
        // either signature.
        const bool png = bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P';
        const bool jpeg = bytes.size() >= 2 && bytes[0] == 0xff && bytes[1] == 0xd8;
        // The conditional falls back to Jpeg for any start that is not PNG, so the second half of
        // the test is what catches a Jpeg header read from other bytes.
        if (header->format != (png ? eng::ImageFormat::Png : eng::ImageFormat::Jpeg) ||
            (!png && !jpeg))
            return "a header is read from what starts as neither PNG nor JPEG";
        if (header->width <= 0 || header->height <= 0) return "a header gives no size";
    }
    if (bytes.empty()) return {};
    // One file a process, so parallel runs keep apart.
    const std::string file =
        eng::Paths::inDataDir("icon-check-" + std::to_string(::getpid()) + ".part");
    {
        // The inner block closes the stream, which flushes the bytes to disk before loadImageFile
        // opens the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    const eng::ImageLimits limits = cat::iconLimits();
    std::string error;
    const auto image = eng::loadImageFile(file, &error, limits);
    std::error_code ec;
    // Removed before any verdict is returned, so no outcome leaves the file behind. The error_code
    // form does not throw, and a failed removal is ignored.
    std::filesystem::remove(file, ec);
    // A good header does not oblige the loader to accept the picture: the data after it may be
    // damaged or past the limits. Only a refusal without a reason is a fault.
    if (!image) return error.empty() ? "a refused picture gives no reason" : std::string();
    // A picture that decodes although readImageHeader refused its header is a fault as well.
    if (!header || image->width != header->width || image->height != header->height)
        return "a decoded picture is not of its header's size";
    // Widened before multiplying, because 65536 × 65536 would overflow an int.
    if (std::int64_t(image->width) * image->height > limits.maxPixels)
        return "a decoded picture is past the icon's pixel limit";
    if (image->rgba.size() != std::size_t(image->width) * image->height * 4)
        return "a decoded picture's pixels are not four bytes each";
    return {};
}

// Built on the first call and kept until the program ends, so the reference stays valid. The
// lambdas capture nothing, which lets them convert to the plain function pointers of Target. For
// player_records, two logged lines mean accepted, which takes in the body "Error" as well as an
// array.
const std::vector<Target>& targets() {
    static const std::vector<Target> all{
        {"catalogue_records", checkCatalogueRecords,
         [](std::string_view s) { return cat::recordsOf(s).has_value(); }},
        {"catalogue_addresses", checkCatalogueAddresses,
         [](std::string_view s) {
             // Being accepted by one of the three readers is enough, as the check feeds the same
             // text to each of them.
             return cat::isPackageIdentifier(s) || cat::isIconAddress(s) ||
                    platform::desktopAddress(s).has_value();
         }},
        {"player_records", checkPlayerRecords,
         [](std::string_view s) { return lookupAnswer(std::string(s)).size() == 2; }},
        {"game_log", checkGameLog,
         [](std::string_view s) {
             std::string error;
             return parseGameLog(s, error).has_value();
         }},
        {"icon_picture", checkIconPicture,
         [](std::string_view s) {
             return eng::readImageHeader({s.begin(), s.end()}).has_value();
         }},
    };
    return all;
}

std::vector<std::string> readDictionary(const std::string& text) {
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        // A last line without a newline ends at the end of the text; pos then passes the end and
        // the loop stops.
        if (eol == std::string::npos) eol = text.size();
        const std::string_view line(text.data() + pos, eol - pos);
        pos = eol + 1;
        const size_t open = line.find('"');
        // A '#' before the first quote makes the line a comment, while one inside the quotes
        // belongs to the token. Without a '#', find returns npos, which is never below `open`.
        if (open == std::string_view::npos || line.find('#') < open) continue;
        std::string token;
        // Stops at the first unescaped quote; what follows on the line is ignored.
        for (size_t i = open + 1; i < line.size() && line[i] != '"'; ++i) {
            // A backslash that ends the line has nothing to escape and is kept as it is.
            if (line[i] != '\\' || i + 1 >= line.size()) {
                token += line[i];
            } else if (line[i + 1] == 'x' && i + 3 < line.size()) {
                // Reads the two characters after the 'x': \x0a gives the byte 10. Adding 3, with
                // the loop's own step, moves past all four characters.
                token += static_cast<char>(std::stoi(std::string(line.substr(i + 2, 2)), 0, 16));
                i += 3;
            } else {
                // Any other escaped character stands for itself, which covers \" and \\; so \n
                // gives the letter n, not a newline.
                token += line[++i];
            }
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// The generator's state runs on from call to call, so repeating a run takes the same seed and the
// same calls in the same order.
Mutator::Mutator(std::uint64_t seed) : random_(seed) {}

// Works on its own copy of the input and returns it. The result can equal the input, for instance
// when the input or the token list is empty and the chosen change needs it.
std::string Mutator::mutate(std::string s, const std::vector<std::string>& tokens,
                            std::string_view other) {
    // Gives 0 to n - 1, and 0 for n = 0, where the remainder would divide by zero.
    const auto below = [this](size_t n) {
        return n ? static_cast<size_t>(random_.next64() % n) : size_t{0};
    };
    // Ten equal draws: the token cases and the line cases hold two each, so each pair comes up
    // twice as often as any other change.
    switch (below(10)) {
        case 0:  // a bit flipped
            if (!s.empty()) s[below(s.size())] ^= static_cast<char>(1u << below(8));
            break;
        case 1:  // a byte put in, often one that matters to the readers
            // The literal has 14 characters, and index 14 is its terminating NUL, so a NUL byte is
            // among the choices. The + 1 in the position allows adding at the end.
            s.insert(below(s.size() + 1), 1,
                     below(2) ? "{}[]\",:- \n0139"[below(15)] : static_cast<char>(below(256)));
            break;
        case 2:  // a piece cut out
            if (!s.empty()) {
                const size_t at = below(s.size());
                // Cuts 1 to 16 bytes but never past the end: at position 3 of 5 bytes, two remain,
                // so 1 or 2 go.
                s.erase(at, 1 + below(std::min<size_t>(s.size() - at, 16)));
            }
            break;
        case 3:  // a piece repeated
            if (!s.empty()) {
                const size_t at = below(s.size());
                // Up to 64 bytes are asked for; substr shortens the piece when it would run past
                // the end.
                const std::string piece = s.substr(at, 1 + below(std::min<size_t>(64, s.size())));
                s.insert(below(s.size() + 1), piece);
            }
            break;
        case 4:  // a token put in
        case 5:  // or put over what was there
            if (!tokens.empty()) {
                const std::string& t = tokens[below(tokens.size())];
                const size_t at = below(s.size() + 1);
                // Half the time room is made first by erasing as many bytes as the token has, so
                // the length stays the same unless the token reaches past the end.
                if (below(2)) s.erase(at, std::min(t.size(), s.size() - at));
                s.insert(at, t);
            }
            break;
        case 6:  // the start of this input, the end of another
            // Both cuts may fall at either end, so the result can be empty, all of one input, or
            // the two joined whole.
            s = s.substr(0, below(s.size() + 1)) +
                std::string(other.substr(below(other.size() + 1)));
            break;
        case 7:    // a whole line repeated, dropped or moved: the log's own kind of damage
        case 8: {  // (and a JSON text's, written one element a line)
            std::vector<std::string> lines;
            for (size_t pos = 0; pos < s.size();) {
                // A last line without a newline makes find return npos, and the minimum turns that
                // into the last index. "a\nb" splits into "a\n" and "b", and pos ends at 3, the
                // size.
                const size_t eol = std::min(s.find('\n', pos), s.size() - 1);
                lines.push_back(s.substr(pos, eol + 1 - pos));
                pos = eol + 1;
            }
            if (lines.empty()) break;
            const size_t a = below(lines.size()), b = below(lines.size());
            switch (below(3)) {
                case 0:
                    // Puts a copy of line a in front of line b; when both are the same line it is
                    // simply doubled.
                    lines.insert(lines.begin() + b, lines[a]);
                    break;
                case 1:
                    lines.erase(lines.begin() + a);
                    break;
                default:
                    std::swap(lines[a], lines[b]);
                    break;
            }
            // Lines keep their own newlines, so moving an unended last line up joins it to the
            // next: "a\nb" swapped becomes "ba\n".
            s.clear();
            for (const std::string& line : lines) s += line;
            break;
        }
        default:  // a word put over by a token
            if (!tokens.empty() && !s.empty()) {
                // Goes back from a random byte to the separator at or before it; the word starts
                // just after. In "ab cd", byte 1 finds none, so at is 0, end is 2 and "ab" is
                // replaced.
                const size_t at = s.find_last_of(" \n", below(s.size())) + 1;  // npos + 1 == 0
                // The minimum turns npos into the end of the text. When the chosen byte is a
                // separator at the very end, the word is empty and the token is added there.
                const size_t end = std::min(s.find_first_of(" \n", at), s.size());
                s.replace(at, end - at, tokens[below(tokens.size())]);
            }
            break;
    }
    return s;
}

// The limit counts input bytes, and an escaped byte takes four characters, so the default of 400
// can give up to 1600 before the closing note.
std::string printable(std::string_view input, size_t max) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Taking bytes as unsigned keeps c >> 4 within 0 to 15 for values from 0x80 up, so it is a
    // valid index into kHex.
    for (unsigned char c : input.substr(0, max)) {
        // The backslash is escaped too, as \x5c, so a \x in the output always begins an escape and
        // the bytes can be recovered.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (input.size() > max) out += "… (" + std::to_string(input.size()) + " bytes)";
    return out;
}

}  // namespace rummy::fuzzcheck
