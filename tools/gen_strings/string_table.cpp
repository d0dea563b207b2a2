/*
 * Turns the tab-separated text file into checked rows and the rows into C++ source. The parser
 * walks the input line by line and puts each data line through checks in a fixed order, where the
 * first failure records one problem and drops the row. Rows and problems are collected side by
 * side, so one run reports every bad line, and a caller must look at the problems before using the
 * rows. Texts are held unescaped in between, and the writer escapes them again for string
 * literals.
 */
#include "string_table.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace strings {
namespace {

constexpr const char* kColumn[4] = {"key", "English", "Hindi", "Gujarati"};

// The lead byte gives the length of each character and the bytes after it must look like 10xxxxxx.
// For example 0xE0 >> 4 is 0xE, so two more bytes are expected.
bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xE  ? 3
                  : (c >> 3) == 0x1E ? 4
                                     : 0;
        // Length 0 means a byte that cannot start a character, such as a stray 0x80. The size test
        // keeps the loop below from reading past the end when the last character is cut short.
        if (len == 0 || i + len > s.size()) return false;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// An empty key passes here, so parse() tests for that first.
bool validKey(std::string_view k) {
    return std::all_of(k.begin(), k.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    });
}

// Undoes the escapes; false on one it does not know.
bool unescape(std::string_view in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        // A backslash as the last character has nothing to escape, so it fails too. On failure out
        // keeps the part done so far.
        if (++i == in.size()) return false;
        switch (in[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                return false;
        }
    }
    return true;
}

// The {0}, {1}... a text fills in, in sorted order, so the three languages can be compared.
std::multiset<std::string> placeholders(std::string_view s) {
    // A multiset, so repeats count: "{0} {0}" does not match "{0}", while "{1} {0}" matches "{0}
    // {1}".
    std::multiset<std::string> out;
    // The search resumes one past the last '{', not past its '}', so "{{0}" still yields 0: the
    // first try sees "{0", which is not all digits, and the second sees "0".
    for (size_t i = s.find('{'); i != std::string_view::npos; i = s.find('{', i + 1)) {
        const size_t end = s.find('}', i);
        if (end == std::string_view::npos) break;
        std::string_view inside = s.substr(i + 1, end - i - 1);
        if (!inside.empty() &&
            std::all_of(inside.begin(), inside.end(), [](char c) { return c >= '0' && c <= '9'; }))
            out.insert(std::string(inside));
    }
    return out;
}

// Texts arrive unescaped, so a real line break has to become \n again, or it would split the
// literal over two source lines.
void cppString(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;  // UTF-8 passes through: the compiler reads the source as UTF-8
        }
    }
    out += '"';
}

}  // namespace

Table parse(std::string_view text) {
    Table t;
    std::unordered_map<std::string, int> seen;
    int line = 0;
    size_t from = 0;
    while (from < text.size()) {
        size_t nl = text.find('\n', from);
        // The last line may lack a line break; from then lands past the end and stops the loop.
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view l = text.substr(from, nl - from);
        from = nl + 1;
        // Counted before blank lines and '#' lines are skipped, so the numbers match the file in
        // an editor.
        ++line;
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        if (l.empty() || l.front() == '#') continue;
        auto problem = [&](std::string what) { t.problems.push_back({line, std::move(what)}); };
        if (!validUtf8(l)) {
            problem("not valid UTF-8");
            continue;
        }
        std::vector<std::string_view> cols;
        // Empty columns are kept: "a\t\tb" gives three, and a tab at the end of a line adds an
        // empty one, which the count below then rejects.
        for (size_t at = 0;;) {
            const size_t tab = l.find('\t', at);
            cols.push_back(l.substr(at, tab == std::string_view::npos ? tab : tab - at));
            if (tab == std::string_view::npos) break;
            at = tab + 1;
        }
        if (cols.size() != 4) {
            problem("expected 4 columns (key, English, Hindi, Gujarati) separated by tabs, found " +
                    std::to_string(cols.size()));
            continue;
        }
        Row r;
        r.line = line;
        r.key = std::string(cols[0]);
        if (r.key.empty()) {
            problem("empty key");
            continue;
        }
        if (!validKey(r.key)) {
            problem("key \"" + r.key + "\" may hold only letters, digits, '_' and '.'");
            continue;
        }
        // Column c goes to texts[c - 1], as column 0 is the key.
        std::string* texts[3] = {&r.english, &r.hindi, &r.gujarati};
        bool ok = true;
        for (int c = 1; c < 4 && ok; ++c) {
            // A text of spaces alone counts as empty.
            if (cols[c].find_first_not_of(' ') == std::string_view::npos) {
                problem(std::string("empty ") + kColumn[c] + " text for \"" + r.key + "\"");
                ok = false;
            } else if (!unescape(cols[c], *texts[c - 1])) {
                problem(std::string("unknown escape in the ") + kColumn[c] + " text for \"" +
                        r.key + "\" (use \\n, \\t or \\\\)");
                ok = false;
            }
        }
        if (!ok) continue;
        // English is the reference; only the Hindi and Gujarati columns are compared with it.
        const auto wanted = placeholders(r.english);
        for (int c = 2; c < 4 && ok; ++c) {
            if (placeholders(*texts[c - 1]) != wanted) {
                problem(std::string("the ") + kColumn[c] + " text for \"" + r.key +
                        "\" does not fill in the same {n} places as the English one");
                ok = false;
            }
        }
        if (!ok) continue;
        // emplace leaves an existing entry alone, so a third copy of a key is also reported
        // against the first line. Only rows that passed the checks above get here, so a key on a
        // rejected row is not remembered.
        auto [it, fresh] = seen.emplace(r.key, line);
        if (!fresh) {
            problem("key \"" + r.key + "\" is already defined on line " +
                    std::to_string(it->second));
            continue;
        }
        t.rows.push_back(std::move(r));
    }
    return t;
}

std::string describe(const std::vector<Problem>& problems, std::string_view file) {
    std::string out;
    for (const Problem& p : problems)
        out += std::string(file) + ":" + std::to_string(p.line) + ": " + p.what + "\n";
    return out;
}

std::string toCpp(const std::vector<Row>& rows) {
    std::string out =
        "// Made by gen_strings from assets/localization/strings.tsv; edit that file instead.\n"
        "#include \"services/localization_manager.h\"\n\n"
        "namespace rummy {\n"
        "namespace {\n"
        "constexpr LocalizationData kRows[] = {\n";
    for (const Row& r : rows) {
        out += "    {";
        cppString(out, r.key);
        out += ", ";
        cppString(out, r.english);
        out += ", ";
        cppString(out, r.hindi);
        out += ", ";
        cppString(out, r.gujarati);
        out += "},\n";
    }
    // C++ has no zero-length arrays, so an empty table still gets one blank row, and the generated
    // function returns an empty span instead of kRows.
    if (rows.empty()) out += "    {\"\", \"\", \"\", \"\"},\n";
    out += "};\n}  // namespace\n\n";
    out += "std::span<const LocalizationData> BuiltInLocalizationTable() {\n";
    out += rows.empty() ? "    return {};\n" : "    return kRows;\n";
    out += "}\n\n}  // namespace rummy\n";
    return out;
}

}  // namespace strings
