// Cost of a preference write and read, with heap allocations per operation. The store file goes
// to $TMPDIR (or /tmp): put that on the device you want to measure, since a write with
// Sync::Full costs one fsync.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/prefs.h"
#include "store/user_prefs.h"

namespace {

namespace fs = std::filesystem;
using eng::Prefs;

// A fresh directory for one benchmark run. Declare it before the store that uses it: locals are
// destroyed in reverse, so the store goes first and the directory is removed after it.
struct BenchDir {
    BenchDir() {
        std::string tmpl = (fs::temp_directory_path() / "rummy-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so path can only be taken from tmpl afterwards.
        if (!::mkdtemp(tmpl.data())) std::abort();
        path = tmpl;
    }
    ~BenchDir() {
        // With an error code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string file() const { return path + "/prefs.sqlite"; }
    std::string path;
};

// SQLite allocates with malloc, which the operator new counter does not see: count it apart.
std::atomic<long long> g_sqliteAllocs{0};
// SQLite's own allocator, filled in by main before the counting versions are installed; they
// forward to it.
sqlite3_mem_methods g_sqliteMem;
void* countingMalloc(int n) {
    g_sqliteAllocs.fetch_add(1, std::memory_order_relaxed);
    return g_sqliteMem.xMalloc(n);
}
// Counts as one allocation even when the block is resized in place.
void* countingRealloc(void* p, int n) {
    g_sqliteAllocs.fetch_add(1, std::memory_order_relaxed);
    return g_sqliteMem.xRealloc(p, n);
}

// Runs body once per iteration and reports both allocation counts as averages: 3000 allocations
// over 1000 iterations show as 3. Whatever the caller set up beforehand falls outside both
// differences.
template <class Body>
void run(benchmark::State& state, Body&& body) {
    long long before = benchalloc::count();
    long long sqliteBefore = g_sqliteAllocs.load();
    for (auto _ : state) body();
    auto perOp = [&](long long n) {
        return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
    };
    state.counters["new/op"] = perOp(benchalloc::count() - before);
    state.counters["sqlite_malloc/op"] = perOp(g_sqliteAllocs.load() - sqliteBefore);
}

// arg 0: file with Sync::Full, 1: file with Sync::Normal, 2: in memory
std::unique_ptr<Prefs> makeStore(const BenchDir& dir, int kind) {
    if (kind == 2) return std::make_unique<Prefs>();
    return std::make_unique<Prefs>(dir.file(), kind == 0 ? Prefs::Sync::Full : Prefs::Sync::Normal);
}

void BM_SetInt(benchmark::State& state) {
    BenchDir dir;
    auto prefs = makeStore(dir, static_cast<int>(state.range(0)));
    int v = 0;
    // The value grows by one each time, so no write repeats the one before it.
    run(state, [&] { benchmark::DoNotOptimize(prefs->setInt("games_played", ++v)); });
}
BENCHMARK(BM_SetInt)
    ->ArgName("full0_normal1_mem2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);

void BM_SetString(benchmark::State& state) {
    BenchDir dir;
    auto prefs = makeStore(dir, static_cast<int>(state.range(0)));
    const char* texts[] = {"4,0,7", "1,2,3"};
    int v = 0;
    // The index goes 1, 0, 1, ..., so successive writes differ while the text length stays at five
    // characters.
    run(state, [&] { benchmark::DoNotOptimize(prefs->setString("QuestList", texts[++v & 1])); });
}
BENCHMARK(BM_SetString)
    ->ArgName("full0_normal1_mem2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);

// Coins = Coins + 1: two cached reads, then the float and the exact count in one commit.
void BM_AddCoin(benchmark::State& state) {
    BenchDir dir;
    int kind = static_cast<int>(state.range(0));
    // UserPrefs::Coins is not given a store, so this benchmark sets up the shared one rather than
    // a local from makeStore.
    if (kind == 2)
        Prefs::useInMemory();
    else
        Prefs::open(dir.file(), kind == 0 ? Prefs::Sync::Full : Prefs::Sync::Normal);
    rummy::UserPrefs::Coins = 10000;
    run(state, [] { rummy::UserPrefs::Coins = rummy::UserPrefs::Coins + 1; });
    // Turns the shared store to memory before dir's destructor deletes the directory.
    Prefs::useInMemory();
}
BENCHMARK(BM_AddCoin)
    ->ArgName("full0_normal1_mem2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);

void BM_GetIntCached(benchmark::State& state) {
    BenchDir dir;
    Prefs prefs(dir.file());
    prefs.setInt("games_played", 7);
    run(state, [&] { benchmark::DoNotOptimize(prefs.getInt("games_played")); });
}
BENCHMARK(BM_GetIntCached);

void BM_GetStringCached(benchmark::State& state) {
    BenchDir dir;
    Prefs prefs(dir.file());
    prefs.setString("name", "Guest");
    run(state, [&] { benchmark::DoNotOptimize(prefs.getString("name")); });
}
BENCHMARK(BM_GetStringCached);

void BM_GetCoins(benchmark::State& state) {
    Prefs::useInMemory();
    // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold exactly.
    rummy::UserPrefs::Coins = 16777217;
    run(state, [] { benchmark::DoNotOptimize(rummy::UserPrefs::Coins.get()); });
}
BENCHMARK(BM_GetCoins);

// First read of a key since the store was opened: one SELECT on the file, then cached.
constexpr int kColdKeys = 20000;
// One Prefs object writes the keys and is closed at the end of its scope; a second one then opens
// the same file, so it has read none of them when the loop starts.
void BM_GetIntFirstRead(benchmark::State& state) {
    BenchDir dir;
    std::vector<std::string> keys;
    {
        Prefs prefs(dir.file(), Prefs::Sync::Normal);
        prefs.batch([&] {
            for (int k = 0; k < kColdKeys; ++k) {
                // The key strings are built here so that the measured loop neither builds them nor
                // counts their allocations.
                keys.push_back("key" + std::to_string(k));
                prefs.setInt(keys.back(), k);
            }
        });
    }
    Prefs prefs(dir.file());
    std::size_t k = 0;
    run(state, [&] { benchmark::DoNotOptimize(prefs.getInt(keys[k++])); });
}
// The iteration count is fixed because each pass uses up one key and keys[k++] has no bounds
// check: 20000 passes read indexes 0 to 19999, each once.
BENCHMARK(BM_GetIntFirstRead)->Iterations(kColdKeys);

}  // namespace

int main(int argc, char** argv) {
    // sqlite3_config works only before SQLite is initialised, so this comes ahead of any benchmark
    // opening a store. The default methods must be fetched first, since the counting functions
    // call through g_sqliteMem.
    sqlite3_config(SQLITE_CONFIG_GETMALLOC, &g_sqliteMem);
    sqlite3_mem_methods counting = g_sqliteMem;
    counting.xMalloc = countingMalloc;
    counting.xRealloc = countingRealloc;
    // SQLite copies the structure during the call. The methods not replaced, such as xFree, stay
    // the defaults, which fits because the blocks still come from the default allocator.
    sqlite3_config(SQLITE_CONFIG_MALLOC, &counting);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
