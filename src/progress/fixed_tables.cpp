/*
 * Turns the menu's table list from JSON text into checked FixedTable values, all or nothing: the
 * first bad entry stops the parse, fills the error text and discards the entries read so far. The
 * accessor for the built-in list runs that parse on its first call and hands out the same stored
 * vector from then on. If the built-in text fails the checks, the fault is logged and the stored
 * vector stays empty, so callers must cope with a list of no tables.
 */
#include "progress/fixed_tables.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/log.h"
#include "progress/fixed_tables_data.h"
#include "rules/stakes.h"
#include "services/localization_manager.h"

namespace rummy {

std::optional<std::vector<FixedTable>> parseFixedTables(std::string_view json, std::string& error) {
    // The false turns exceptions off, so malformed text comes back as a discarded value that can
    // be tested below.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_array() || doc.empty() || doc.size() > kMaxFixedTables) {
        error = "expected an array of 1 to " + std::to_string(kMaxFixedTables) + " tables";
        return std::nullopt;
    }
    std::vector<FixedTable> out;
    std::set<std::string> ids;
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& t = doc[i];
        const std::string where = "table " + std::to_string(i + 1) + ": ";
        if (!t.is_object() || !t.contains("id") || !t["id"].is_string() || !t.contains("title") ||
            !t["title"].is_string() || !t.contains("points") || !t["points"].is_number_integer()) {
            error = where + "needs a text \"id\", a text \"title\" and a whole number \"points\"";
            return std::nullopt;
        }
        FixedTable f;
        f.id = t["id"].get<std::string>();
        f.title = t["title"].get<std::string>();
        // Kept as long long until the range test has passed: narrowed to int first, 4294967297
        // would become 1.
        const auto points = t["points"].get<long long>();
        // Starts false for an empty id, which the loop alone would let through. The cast is needed
        // because isalnum is undefined for negative char values.
        bool plainId = !f.id.empty();
        for (char c : f.id) plainId = plainId && std::isalnum(static_cast<unsigned char>(c));
        if (!plainId) {
            error = where + "the id must be letters and digits";
            return std::nullopt;
        }
        if (!ids.insert(f.id).second) {
            error = where + "the id '" + f.id + "' is used twice";
            return std::nullopt;
        }
        if (LocalizationManager::Find(BuiltInLocalizationTable(), f.title, "English") ==
            LocalizationManager::kNotFound) {
            error = where + "the title '" + f.title + "' is not a key of the screen texts";
            return std::nullopt;
        }
        if (points < StakeRules::kMinStake || points > StakeRules::kMaxFixedStake) {
            error = where + "points must be " + std::to_string(StakeRules::kMinStake) + " to " +
                    std::to_string(StakeRules::kMaxFixedStake);
            return std::nullopt;
        }
        f.points = static_cast<int>(points);
        out.push_back(std::move(f));
    }
    return out;
}

std::string_view fixedTablesJson() {
    return kFixedTablesJson;
}

const std::vector<FixedTable>& fixedTables() {
    static const std::vector<FixedTable> list = [] {
        std::string error;
        auto parsed = parseFixedTables(fixedTablesJson(), error);
        if (!parsed) {
            eng::Log::write("fixed_tables.json: " + error);
            return std::vector<FixedTable>{};
        }
        return std::move(*parsed);
    }();
    return list;
}

}  // namespace rummy
