#pragma once
// Key-value preference store: integer, float and string entries under case-sensitive keys, kept
// in one SQLite file (WAL). Everything the player owns lives here, so the rules are strict:
// - a key never written, or read as another type than it was written, reads 0, 0.0f or "";
// - a write is visible to every later read at once;
// - a write that has returned survives the process being killed (and, with Sync::Full, a power
//   cut); a batch is durable, all or nothing, once batch() returns;
// - the store never fails to the game: a damaged (or empty) file is moved aside, a new store
//   starts with every entry that could still be read from it (salvaged()), and setAside()
//   names the file kept; a file that can be read but not written (a read-only folder, a full disk)
//   is read as it is and left untouched; a file that cannot be opened at all falls back to a store
//   in memory; a failed write is logged and its value still reads back for the rest of the run.
//   unsaved() tells the game when writes are not reaching the file, so it can tell the player.
// Use it from the main loop only; it takes no locks. One Prefs object per file per process:
// reads are served from a cache that only this object's own writes keep current.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Prefs {
  public:
    enum class Type { Int, Float, String };
    // Full: every commit is synced to the device (survives a power cut; costs an fsync per
    // write). Normal: a commit survives the process being killed; syncs happen at checkpoints
    // and on flush().
    enum class Sync { Full, Normal };
    static constexpr const char* kInMemory = ":memory:";

    explicit Prefs(std::string path = kInMemory, Sync sync = Sync::Full);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int getInt(std::string_view key) const;  // a wider stored integer reads at the nearest limit
    // An integer entry as the file holds it, which may be wider than 32 bits when it was edited
    // by hand; 0 for a key that is not an integer.
    std::int64_t getInt64(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;

    // Each returns true once the value is stored in the file (or the memory store); false when
    // the database refused it: the value still reads back until the store is closed.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);  // NaN is refused and not stored
    bool setString(std::string_view key, std::string_view value);

    // The type the key was last written as; nothing for a key never written.
    std::optional<Type> typeOf(std::string_view key) const;
    // The stored value as text (ints in decimal, floats in their shortest exact form, strings as
    // they are); nothing for a key never written.
    std::optional<std::string> getAsText(std::string_view key) const;
    // Writes `text` keeping the key's stored type. A new key takes `newKeyType` when given,
    // otherwise int when the text is a 32-bit decimal integer, float when it is a finite number,
    // string otherwise. Returns false (and writes nothing) when the text does not fit the type;
    // a write the file refuses returns true (see unsaved()).
    bool setFromText(std::string_view key, std::string_view text,
                     std::optional<Type> newKeyType = std::nullopt);

    // Runs `writes` as one transaction: the writes inside reach the file together or not at all.
    // Batches nest; the outermost one commits.
    template <class Fn>
    bool batch(Fn&& writes) {
        beginBatch();
        struct End {  // commits what was written even if `writes` throws
            Prefs* p;
            ~End() {
                if (p) p->endBatch();
            }
        } end{this};
        writes();
        end.p = nullptr;
        return endBatch();
    }

    // Runs `then` once the outermost batch has ended (committed, or refused by the file), or at
    // once outside a batch: for work that must follow the commit, as making a file written
    // before it visible.
    void afterCommit(std::function<void()> then);

    // Called before each write reaches the file, with its key: tests look at what the file
    // holds at that moment, which is what a restart after a kill there would find.
    void setWriteObserver(std::function<void(std::string_view key)> observer) {
        writeObserver_ = std::move(observer);
    }

    // Pushes committed writes through to the device (a WAL checkpoint); matters with Sync::Normal.
    // Inside a batch it waits for the batch's commit.
    bool flush();

    const std::string& path() const { return path_; }
    // False when this store lives in memory only (asked for, or a file could not be opened).
    bool persistent() const { return persistent_; }
    // The file could only be opened to read: every write stays in this run.
    bool readOnly() const { return readOnly_; }
    // Progress is not being kept: a file was asked for but is read-only or could not be opened,
    // or a write or a batch did not reach it this run. Stays true for the rest of the run.
    bool unsaved() const { return unsaved_; }

    // The file a damaged store was moved to when this object opened it (empty otherwise), and
    // how many of its entries were read back into the new store.
    const std::string& setAside() const { return setAside_; }
    int salvaged() const { return salvaged_; }
    // Keys whose entry must be a number (int or float): another type (text, a blob) in the file
    // means the file is damaged, as a page that does not read. Set before opening.
    static void setNumericKeys(std::vector<std::string> keys);
    // Written into the new store with setAside()'s path, in the same transaction as the entries
    // read back, so the game can tell the player even if this run ends before it could; the
    // game clears it once told.
    static constexpr const char* kSetAsideKey = "storeSetAside";

    // The process-wide store the game uses. Until open() or useInMemory() is called it is an
    // empty store in memory. open() and useInMemory() replace it: take no references across them.
    static Prefs& global();
    static Prefs& open(const std::string& path, Sync sync = Sync::Full);
    static Prefs& useInMemory();

  private:
    // Integers are held as the file holds them (64 bits); getInt() narrows them.
    using Value = std::variant<std::monostate, std::int64_t, float, std::string>;
    struct Entry {
        Value value;
        bool stored = false;  // the file holds `value`
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Cache = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    enum class OpenResult { Ok, Damaged, Failed };
    // ReadOnly reads a WAL store whose -shm file exists; Immutable one without a write-ahead log
    // left to replay, in a folder where the -shm file cannot be made.
    enum class OpenMode { ReadWrite, ReadOnly, Immutable };
    OpenResult openFile(OpenMode mode, std::string* reason);
    bool openReadOnly(std::string* reason);
    void openMemory();
    void close();
    bool moveAside(const std::string& reason);
    void salvage(const std::string& from);

    const Value& read(std::string_view key) const;
    template <class T>
    bool write(std::string_view key, const T& value);
    bool storeValue(std::string_view key, const Value& value);
    bool exec(const char* sql);
    void beginBatch();
    bool endBatch();

    std::string path_;
    Sync sync_;
    bool persistent_ = false;
    bool readOnly_ = false;
    bool unsaved_ = false;
    std::string setAside_;
    int salvaged_ = 0;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    mutable Cache cache_;
    int batchDepth_ = 0;
    bool inTransaction_ = false;
    bool batchFailed_ = false;
    std::vector<Entry*> batchEntries_;
    std::vector<std::function<void()>> afterCommit_;
    bool flushAfterCommit_ = false;
    std::function<void(std::string_view)> writeObserver_;
};

}  // namespace eng
