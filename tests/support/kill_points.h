#pragma once
// What a restart would find if the app were killed at each write of an action: the store is
// opened on a real file, and before every write reaches it a second connection reads what the
// file has committed. An action that is one transaction shows two states only, before and after.
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs.h"

namespace testsupport {

// Every committed entry as "key=value" text, and the game logs a folder shows.
using StoreState = std::map<std::string, std::string>;

inline StoreState committedState(const std::string& file, const std::string& logDir = {}) {
    StoreState s;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, quote(value) FROM prefs", -1, &st, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                s[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    std::error_code ec;
    if (!logDir.empty())
        for (const auto& e : std::filesystem::directory_iterator(logDir, ec)) {
            const std::string n = e.path().filename().string();
            if (n.ends_with(".log")) s["file " + n] = "";
        }
    return s;
}

class KillPoints {
  public:
    // Opens the process's store on `dir`/prefs.sqlite; the game logs are looked for in `logDir`.
    explicit KillPoints(const std::string& dir, std::string logDir = {})
        : file_(dir + "/prefs.sqlite"), logDir_(std::move(logDir)) {
        eng::Prefs::open(file_);
    }
    ~KillPoints() { eng::Prefs::global().setWriteObserver(nullptr); }

    StoreState now() const { return committedState(file_, logDir_); }

    // Runs `action` and returns the states a kill could leave: the one before it, one at each
    // of its writes, and the one after it.
    std::vector<StoreState> during(const std::function<void()>& action) {
        std::vector<StoreState> seen{now()};
        eng::Prefs::global().setWriteObserver([&](std::string_view) { seen.push_back(now()); });
        action();
        eng::Prefs::global().setWriteObserver(nullptr);
        seen.push_back(now());
        writes_ = seen.size() - 2;
        return seen;
    }
    // The writes the last action made.
    std::size_t writes() const { return writes_; }

    // The keys on which `s` differs from `base`, for a failure message.
    static std::string differences(const StoreState& base, const StoreState& s) {
        std::set<std::string> keys;
        for (const auto& [k, v] : base) keys.insert(k);
        for (const auto& [k, v] : s) keys.insert(k);
        std::string out;
        for (const std::string& k : keys) {
            const auto a = base.find(k), b = s.find(k);
            const std::string va = a == base.end() ? "(none)" : a->second;
            const std::string vb = b == s.end() ? "(none)" : b->second;
            if (va != vb) out += " " + k + ": " + va + " -> " + vb + ";";
        }
        return out;
    }

  private:
    std::string file_, logDir_;
    std::size_t writes_ = 0;
};

}  // namespace testsupport
