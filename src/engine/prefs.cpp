#include "engine/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/sdl/system.h"
#include "engine/wall_clock.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type, so SQLite keeps each value's own storage class, and
// the column type read back tells how the key was last written (anything else reads as unset).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2)"
    " ON CONFLICT(key) DO UPDATE SET value = excluded.value";

#ifdef __EMSCRIPTEN__
// The browser's files are kept in memory and reach IndexedDB as whole snapshots after each
// transaction (sdl::savedFilesChanged). WAL needs shared memory that the page's file system
// lacks; with a rollback journal every snapshot is whole, since a hot journal caught in one is
// rolled back when the store next opens.
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
#endif

// The low byte is the primary result code; the higher bits only refine it. An extended code such
// as 267 (256 + 11) thus still counts as SQLITE_CORRUPT, which is 11.
bool isDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// The whole text must be one number in int range: "12 " stops before the end, "+5" does not parse
// and "2147483648" is out of range, so each gives nothing.
std::optional<int> parseInt(std::string_view t) {
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<float> parseFloat(std::string_view t) {
    float v = 0;
    auto [end, ec] = fromChars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string utcStamp() {
    const LocalDateTime t = LocalDateTime::fromUnix(static_cast<int64_t>(WallClock::unixTime()), 0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

// A file: URI for a path (absolute, with the characters URIs treat specially escaped).
std::string fileUri(const std::string& path, bool immutable) {
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    const std::string p = ec ? path : abs.string();
    std::string uri = "file://";
    for (unsigned char c : p) {
        // An unescaped '?' would start the URI's parameters and '#' its fragment, cutting the path
        // short: "a#1" has to travel as "a%231".
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    // immutable=1 makes SQLite skip locking and ignore any write-ahead log, which is why
    // openReadOnly() checks the log before asking for it.
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

std::vector<std::string>& numericKeys() {
    static std::vector<std::string> keys;
    return keys;
}

// A numeric key that holds anything else, or nothing: "\"coin\" holds text".
std::optional<std::string> wrongType(sqlite3* db) {
    for (const std::string& key : numericKeys()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT typeof(value) FROM prefs WHERE key = ?1", -1, &stmt,
                               nullptr) != SQLITE_OK)
            return std::nullopt;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::string type;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        if (!type.empty() && type != "integer" && type != "real")
            return "\"" + key + "\" holds " + type + ", not a number";
    }
    return std::nullopt;
}

// The one slot behind global(), open() and useInMemory(); it is empty until one of them fills it.
std::unique_ptr<Prefs>& globalSlot() {
    static std::unique_ptr<Prefs> slot;
    return slot;
}

}  // namespace

Prefs::Prefs(std::string path, Sync sync) : path_(std::move(path)), sync_(sync) {
    if (path_.empty() || path_ == kInMemory) {
        openMemory();
        return;
    }
    std::string reason;
    OpenResult result = openFile(OpenMode::ReadWrite, &reason);
    if (result == OpenResult::Damaged) {
        // Moved while still open: closing would otherwise delete the damaged -wal file.
        bool moved = moveAside(reason);
        close();
        if (moved) result = openFile(OpenMode::ReadWrite, &reason);
        if (moved && result == OpenResult::Ok) salvage(setAside_);
    }
    std::error_code ec;
    if (result == OpenResult::Failed && fs::exists(path_, ec)) {
        // The player's file is there but cannot be written: show what it holds, change nothing.
        close();
        std::string readReason;
        if (openReadOnly(&readReason)) {
            Log::write("Prefs: cannot write " + path_ + " (" + reason +
                       "); reading it as it is, nothing will be saved");
            unsaved_ = true;
            return;
        }
        reason += "; read-only: " + readReason;
    }
    if (result != OpenResult::Ok) {
        close();
        Log::write("Prefs: cannot open " + path_ + " (" + reason +
                   "); using a store in memory, nothing will be saved");
        openMemory();
        unsaved_ = true;
    }
}

Prefs::~Prefs() {
    close();
}

bool Prefs::openReadOnly(std::string* reason) {
    if (openFile(OpenMode::ReadOnly, reason) == OpenResult::Ok) return true;
    close();
    // Without its -shm file a WAL store opens only as immutable, which would not see a log that
    // still holds writes: those are the player's latest, so never skip them.
    std::error_code ec;
    // A missing log sets `ec`, which counts as nothing left to replay, so the immutable attempt
    // goes ahead.
    const auto walSize = fs::file_size(path_ + "-wal", ec);
    if (!ec && walSize > 0) return false;
    if (openFile(OpenMode::Immutable, reason) == OpenResult::Ok) return true;
    close();
    return false;
}

Prefs::OpenResult Prefs::openFile(OpenMode mode, std::string* reason) {
    std::error_code ec;
    // A store of no bytes is not a first launch: the file was there and lost its content.
    if (fs::exists(path_, ec) && fs::file_size(path_, ec) == 0 && !ec &&
        !(fs::exists(path_ + "-wal", ec) && fs::file_size(path_ + "-wal", ec) > 0)) {
        *reason = "empty file";
        return OpenResult::Damaged;
    }
    int rc;
    if (mode == OpenMode::ReadWrite) {
        rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    } else {
        rc = sqlite3_open_v2(fileUri(path_, mode == OpenMode::Immutable).c_str(), &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    auto fail = [&](int code) {
        *reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return isDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, 2000);

    // Checks first, before anything writes to the file: a damaged file is kept as it was found.
    // A file whose pages do not hang together is damaged even when its header reads.
    sqlite3_stmt* stmt = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr)) != SQLITE_OK)
        return fail(rc);
    rc = sqlite3_step(stmt);
    std::string verdict;
    if (rc == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        *reason = "integrity check: " + verdict;
        return OpenResult::Damaged;
    }
    // A readable database of another shape cannot hold our entries: treat it as damaged.
    auto prepareStatements = [&] {
        return sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr) ==
                   SQLITE_OK &&
               sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) ==
                   SQLITE_OK;
    };
    if ((rc = sqlite3_prepare_v2(db_,
                                 "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                 "name = 'prefs'",
                                 -1, &stmt, nullptr)) != SQLITE_OK)
        return fail(rc);
    rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
    if (rc == SQLITE_ROW && !prepareStatements()) {
        *reason = std::string("unexpected layout: ") + sqlite3_errmsg(db_);
        return OpenResult::Damaged;
    }
    if (select_ && mode == OpenMode::ReadWrite) {
        if (auto wrong = wrongType(db_)) {
            *reason = *wrong;
            return OpenResult::Damaged;
        }
    }

    if (mode != OpenMode::ReadWrite) {
        if (!select_) {
            *reason = "no entries table";
            return OpenResult::Failed;
        }
        persistent_ = readOnly_ = true;
        return OpenResult::Ok;
    }
    if ((rc = sqlite3_exec(db_, kJournalMode, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    const char* syncSql =
        sync_ == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((rc = sqlite3_exec(db_, syncSql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    if (!select_) {
        if ((rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc);
        if (!prepareStatements()) return fail(sqlite3_errcode(db_));
    }
    persistent_ = true;
    return OpenResult::Ok;
}

void Prefs::openMemory() {
    persistent_ = false;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) !=
            SQLITE_OK) {
        // Only the cache is left; reads still see every write of this run.
        Log::write("Prefs: cannot create a store in memory");
        // Leaves db_, select_ and upsert_ null, which read(), storeValue() and exec() test before
        // they touch SQLite.
        close();
    }
}

// Statements go first: sqlite3_close_v2 would otherwise keep the connection alive until they were
// finalized. Nulling the handles lets the constructor's fallbacks and the destructor both call
// this, as finalizing null does nothing. The cache and unsaved_ are left alone.
void Prefs::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = upsert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    persistent_ = readOnly_ = false;
}

bool Prefs::moveAside(const std::string& reason) {
    std::error_code ec;
    std::string aside = path_ + ".damaged-" + utcStamp();
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = path_ + ".damaged-" + utcStamp() + "-" + std::to_string(n);
    // The -wal and -shm files go too: a stale log must not be replayed into the fresh store.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string from = path_ + suffix;
        if (*suffix && !fs::exists(from, ec)) continue;
        fs::rename(from, aside + suffix, ec);
        if (ec) {
            Log::write("Prefs: store " + path_ + " is damaged (" + reason + ") and could not be " +
                       "moved aside: " + ec.message());
            return false;
        }
    }
    Log::write("Prefs: store " + path_ + " is damaged (" + reason + "); moved it to " + aside);
    setAside_ = aside;
    return true;
}

void Prefs::salvage(const std::string& from) {
    // Read as found: the copy set aside is never written, its log is read but not replayed
    // into it.
    std::error_code ec;
    const bool hasWal = fs::file_size(from + "-wal", ec) > 0 && !ec;
    sqlite3* old = nullptr;
    if (sqlite3_open_v2(fileUri(from, !hasWal).c_str(), &old,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(old);
        Log::write("Prefs: nothing could be read back from " + from);
        return;
    }
    // Row by row, from the front until a row does not read, then from the back until one does
    // not: the entries on either side of a damaged page are kept.
    struct Row {
        std::string key;
        Value value;
    };
    std::vector<Row> rows;
    std::unordered_set<std::string> seen;
    for (const char* sql : {"SELECT key, value FROM prefs ORDER BY key",
                            "SELECT key, value FROM prefs ORDER BY key DESC"}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(old, sql, -1, &stmt, nullptr) != SQLITE_OK) break;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* k = sqlite3_column_text(stmt, 0);
            if (!k) continue;
            std::string key(reinterpret_cast<const char*>(k),
                            static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            if (seen.count(key)) continue;
            Row row{key, {}};
            const bool numeric =
                std::find(numericKeys().begin(), numericKeys().end(), key) != numericKeys().end();
            switch (sqlite3_column_type(stmt, 1)) {
                case SQLITE_INTEGER:
                    row.value = static_cast<std::int64_t>(sqlite3_column_int64(stmt, 1));
                    break;
                case SQLITE_FLOAT: {
                    const double d = sqlite3_column_double(stmt, 1);
                    if (std::isfinite(d) && std::fabs(d) <= FLT_MAX)
                        row.value = static_cast<float>(d);
                    break;
                }
                case SQLITE_TEXT: {
                    std::string text(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
                    // A number that must be one is taken only when the text is a number.
                    if (!numeric)
                        row.value = std::move(text);
                    else if (auto f = parseFloat(text))
                        row.value = *f;
                    break;
                }
                default:  // a blob or a null holds no entry of ours
                    break;
            }
            seen.insert(key);
            if (!std::holds_alternative<std::monostate>(row.value)) rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(old);
    batch([&] {
        for (const Row& r : rows)
            if (storeValue(r.key, r.value)) ++salvaged_;
        storeValue(kSetAsideKey, Value(std::string(from)));
    });
    Log::write("Prefs: read " + std::to_string(salvaged_) + " entries back from " + from);
}

void Prefs::setNumericKeys(std::vector<std::string> keys) {
    numericKeys() = std::move(keys);
}

// The reference points into the cache, whose entries stay put when the map grows and are not
// erased while the store lives.
const Prefs::Value& Prefs::read(std::string_view key) const {
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.value;
    static const Value kNothing;
    if (!select_) return kNothing;

    Entry entry;
    // The cache agrees with the file from the start, so writing back the same value costs nothing.
    // A key with no row is cached as well, with an empty value that matches no type, so its first
    // write still goes through.
    entry.stored = true;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(select_, 0)) {
            case SQLITE_INTEGER: {
                entry.value = static_cast<std::int64_t>(sqlite3_column_int64(select_, 0));
                break;
            }
            case SQLITE_FLOAT: {
                // A value edited in by hand may lie beyond the float's range.
                const double d = sqlite3_column_double(select_, 0);
                constexpr float kInf = std::numeric_limits<float>::infinity();
                // Casting a double beyond float's range is undefined, so 1e300 is turned into
                // infinity explicitly.
                entry.value = d > FLT_MAX ? kInf : d < -FLT_MAX ? -kInf : static_cast<float>(d);
                break;
            }
            case SQLITE_TEXT:
                entry.value.emplace<std::string>(
                    reinterpret_cast<const char*>(sqlite3_column_text(select_, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
                break;
            default:
                break;
        }
    }
    // Ends the read so that it holds no lock on the file. Text had to be copied before this,
    // because SQLite's column pointer does not outlive the reset.
    sqlite3_reset(select_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // Not cached: a passing fault must not pin the default for the rest of the run.
        Log::write("Prefs: cannot read \"" + std::string(key) + "\" (" + sqlite3_errmsg(db_) + ")");
        return kNothing;
    }
    return cache_.emplace(std::string(key), std::move(entry)).first->second.value;
}

int Prefs::getInt(std::string_view key) const {
    const std::int64_t v = getInt64(key);
    // Clamps instead of wrapping: a stored 3000000000 reads as 2147483647.
    return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
}

std::int64_t Prefs::getInt64(std::string_view key) const {
    // No conversion between types: a key stored as the float 2.5 gives 0 here, and an integer key
    // gives 0.0f from getFloat().
    const std::int64_t* v = std::get_if<std::int64_t>(&read(key));
    return v ? *v : 0;
}

float Prefs::getFloat(std::string_view key) const {
    const float* v = std::get_if<float>(&read(key));
    return v ? *v : 0.0f;
}

std::string Prefs::getString(std::string_view key) const {
    const std::string* v = std::get_if<std::string>(&read(key));
    return v ? *v : std::string();
}

std::optional<Prefs::Type> Prefs::typeOf(std::string_view key) const {
    const Value& v = read(key);
    // The numbers are positions in the Value variant (0 is unset), so reordering its alternatives
    // means changing these cases too.
    switch (v.index()) {
        case 1:
            return Type::Int;
        case 2:
            return Type::Float;
        case 3:
            return Type::String;
        default:
            return std::nullopt;
    }
}

std::optional<std::string> Prefs::getAsText(std::string_view key) const {
    const Value& v = read(key);
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    char buf[32];
    std::to_chars_result r{};
    if (const std::int64_t* i = std::get_if<std::int64_t>(&v))
        r = std::to_chars(buf, buf + sizeof buf, *i);
    else if (const float* f = std::get_if<float>(&v))
        r = toChars(buf, buf + sizeof buf, *f);
    else
        return std::nullopt;
    return std::string(buf, r.ptr);
}

bool Prefs::setFromText(std::string_view key, std::string_view text,
                        std::optional<Type> newKeyType) {
    // The stored type wins over `newKeyType`, so "4.2" is refused for a key that holds an integer.
    std::optional<Type> type = typeOf(key);
    if (!type) type = newKeyType;
    if (!type) {
        // Narrowest type first: "42" becomes an int, "4.2" a float and "abc" a string.
        // "2147483648" is too large for an int and becomes a float.
        if (parseInt(text))
            type = Type::Int;
        else if (parseFloat(text))
            type = Type::Float;
        else
            type = Type::String;
    }
    switch (*type) {
        // A write the file refuses still reads back (and shows in unsaved()): the text fitted.
        case Type::Int:
            if (auto v = parseInt(text)) setInt(key, *v);
            return parseInt(text).has_value();
        case Type::Float:
            if (auto v = parseFloat(text)) setFloat(key, *v);
            return parseFloat(text).has_value();
        case Type::String:
            setString(key, text);
            return true;
    }
    return false;
}

bool Prefs::setInt(std::string_view key, int value) {
    return write(key, value);
}

bool Prefs::setFloat(std::string_view key, float value) {
    // SQLite would bind NaN as NULL, and the key would read as unset after the next start.
    if (std::isnan(value)) {
        Log::write("Prefs: refused NaN for \"" + std::string(key) + "\"");
        return false;
    }
    return write(key, value);
}

bool Prefs::setString(std::string_view key, std::string_view value) {
    return write(key, value);
}

template <class T>
bool Prefs::write(std::string_view key, const T& value) {
    using Held = std::conditional_t<std::is_same_v<T, std::string_view>, std::string,
                                    std::conditional_t<std::is_same_v<T, int>, std::int64_t, T>>;
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(std::string(key), Entry{}).first;
    Entry& entry = it->second;
    Held* held = std::get_if<Held>(&entry.value);
    // Rewriting the value the file already holds would only cost a sync.
    if (held && entry.stored && *held == value) return true;
    if (held)
        *held = Held(value);
    else
        entry.value.template emplace<Held>(Held(value));

    if (writeObserver_) writeObserver_(key);
    entry.stored = storeValue(key, entry.value);
    if (inTransaction_) batchEntries_.push_back(&entry);
    if (!entry.stored) batchFailed_ = true;
    return entry.stored;
}

bool Prefs::storeValue(std::string_view key, const Value& value) {
    if (!upsert_) return false;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const std::int64_t* i = std::get_if<std::int64_t>(&value))
        sqlite3_bind_int64(upsert_, 2, *i);
    else if (const float* f = std::get_if<float>(&value))
        sqlite3_bind_double(upsert_, 2, static_cast<double>(*f));
    else if (const std::string* s = std::get_if<std::string>(&value))
        sqlite3_bind_text(upsert_, 2, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_DONE) {
        if (batchDepth_ == 0) sdl::savedFilesChanged();
        return true;
    }
    unsaved_ = true;
    Log::write("Prefs: cannot store \"" + std::string(key) + "\" (" + sqlite3_errmsg(db_) + ")");
    return false;
}

bool Prefs::exec(const char* sql) {
    if (!db_) return false;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Log::write(std::string("Prefs: ") + sql + " failed (" + sqlite3_errmsg(db_) + ")");
    return false;
}

// Only the outermost call, at depth 0, clears the failure flag and the entry list and opens a
// transaction; nested calls just count, and each needs its own endBatch().
void Prefs::beginBatch() {
    if (batchDepth_++ > 0) return;
    batchFailed_ = false;
    batchEntries_.clear();
    // IMMEDIATE takes the write lock now, so contention with another connection shows here and not
    // at some write midway.
    inTransaction_ = exec("BEGIN IMMEDIATE");
}

bool Prefs::endBatch() {
    if (--batchDepth_ > 0) return !batchFailed_;
    if (inTransaction_) {
        inTransaction_ = false;
        if (!exec("COMMIT")) {
            exec("ROLLBACK");
            unsaved_ = true;
            // The file lost the whole batch: the values stay readable, a later write stores them.
            for (Entry* e : batchEntries_) e->stored = false;
            batchFailed_ = true;
        } else {
            sdl::savedFilesChanged();
        }
    }
    batchEntries_.clear();
    const bool ok = !batchFailed_;
    if (std::exchange(flushAfterCommit_, false)) flush();
    // Taken first: an action may start a batch of its own.
    auto then = std::move(afterCommit_);
    afterCommit_.clear();
    for (auto& f : then) f();
    return ok;
}

void Prefs::afterCommit(std::function<void()> then) {
    if (!then) return;
    if (batchDepth_ > 0)
        afterCommit_.push_back(std::move(then));
    else
        then();
}

bool Prefs::flush() {
    if (!persistent_) return true;
    if (batchDepth_ > 0) {
        flushAfterCommit_ = true;
        return true;
    }
    return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
           SQLITE_OK;
}

Prefs& Prefs::global() {
    auto& slot = globalSlot();
    if (!slot) slot = std::make_unique<Prefs>();
    return *slot;
}

// The old store's cache goes with it, so values it could not save are lost here.
Prefs& Prefs::open(const std::string& path, Sync sync) {
    auto& slot = globalSlot();
    slot.reset();  // one connection per file: close the old store before opening anew
    slot = std::make_unique<Prefs>(path, sync);
    return *slot;
}

Prefs& Prefs::useInMemory() {
    return open(kInMemory);
}

}  // namespace eng
