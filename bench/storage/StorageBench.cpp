// The cost of the settings store: a save as the game makes one (the player record as a 4 KB
// JSON text plus counters), a get, opening the store at start-up, an atomic file write, and
// the journal modes the store could use, committing the same rows through SQLite directly.
// Run it on the disk the game uses: the figures are fsync-bound. TMPDIR picks the folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>
#include <string>

#include "bench/support/ScratchDir.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFiles.h"
#include "engine/storage/SettingsStore.h"

namespace {
namespace fs = std::filesystem;

using bench_support::ScratchDir;

// Builds the player record by appending equal song entries until the text reaches 4,096 bytes.
// With generation 1 the opening takes 19 bytes and an entry 41, so 100 entries give 4,119 bytes,
// and the closing brace makes it 4,120.
std::string RecordJson(int generation) {
  std::string json = engine::Concat(R"({"coin":)", generation, R"(,"songs":[)");
  while (json.size() < 4096) json += R"({"best":12345,"stars":3,"unlocked":true},)";
  // The loop has run at least once, because the opening is far shorter than 4,096 bytes, so the
  // last character is an entry's trailing comma. Turning it into the bracket closes the array and
  // keeps the JSON valid.
  json.back() = ']';
  return json + "}";
}

// Sets 1 text, 2 floats and 17 counters, 20 keys in all. From one generation to the next all
// values change except "sound"; "music" alternates between 0.5 and 0.6.
void FillTwentyKeys(engine::SettingsStore& store, int generation) {
  store.SetString("saveData", RecordJson(generation));
  store.SetFloat("music", 0.5f + static_cast<float>(generation % 2) * 0.1f);
  store.SetFloat("sound", 0.8f);
  for (int i = 0; i < 17; ++i) store.SetInt(engine::Concat("counter_", i), generation + i);
}

void BM_SaveTwentyKeys(benchmark::State& state) {
  ScratchDir dir;
  engine::SettingsStore store(dir / "settings.db");
  int generation = 0;
  for (auto _ : state) {
    // A new generation on each pass gives Save changed values to write.
    FillTwentyKeys(store, ++generation);
    if (!store.Save()) state.SkipWithError("save failed");
  }
}
// Wall-clock time is reported because waiting for the disk uses hardly any CPU time.
BENCHMARK(BM_SaveTwentyKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveOneKey(benchmark::State& state) {
  ScratchDir dir;
  engine::SettingsStore store(dir / "settings.db");
  FillTwentyKeys(store, 0);
  // Stores the twenty keys before timing starts, so the loop's only change is the one extra key,
  // "FirstPlay", which FillTwentyKeys does not set.
  store.Save();
  int generation = 0;
  for (auto _ : state) {
    store.SetInt("FirstPlay", ++generation);
    if (!store.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveOneKey)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
  ScratchDir dir;
  engine::SettingsStore store(dir / "settings.db");
  FillTwentyKeys(store, 1);
  // Generation 1 makes this value 1 + 9 = 10. Save is not called before the reads.
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("counter_9"));
}
BENCHMARK(BM_GetInt);

void BM_GetRecordString(benchmark::State& state) {
  ScratchDir dir;
  engine::SettingsStore store(dir / "settings.db");
  FillTwentyKeys(store, 1);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetString("saveData"));
}
BENCHMARK(BM_GetRecordString);

void BM_OpenStore(benchmark::State& state) {
  ScratchDir dir;
  {
    // The inner scope closes this store before the timed loop opens the same file again.
    engine::SettingsStore store(dir / "settings.db");
    FillTwentyKeys(store, 1);
    store.Save();
  }
  for (auto _ : state) {
    // The store is also destroyed at the end of each pass, so the figure covers opening, one read
    // and closing.
    engine::SettingsStore store(dir / "settings.db");
    benchmark::DoNotOptimize(store.GetInt("counter_0"));
  }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WriteFileAtomic4K(benchmark::State& state) {
  ScratchDir dir;
  const std::string json = RecordJson(1);
  for (auto _ : state) {
    // The path is the same on each pass, so after the first one the write replaces an existing
    // file.
    if (!engine::WriteFileAtomic(dir / "record.json", json)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteFileAtomic4K)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Arguments: 0 = WAL + synchronous FULL (what the store uses), 1 = rollback journal
// (DELETE) + FULL, 2 = rollback journal (TRUNCATE) + FULL.
void BM_JournalModeCommit(benchmark::State& state) {
  // Indexed directly by the benchmark's argument, so the Arg values registered below must stay
  // within 0 to 2.
  static const char* const kModes[] = {"PRAGMA journal_mode=WAL", "PRAGMA journal_mode=DELETE",
                                       "PRAGMA journal_mode=TRUNCATE"};
  ScratchDir dir;
  sqlite3* db = nullptr;
  // SQLite can hand back a handle even when opening fails, which is why the failure path closes it
  // too.
  if (sqlite3_open((dir / "modes.db").c_str(), &db) != SQLITE_OK) {
    state.SkipWithError("open failed");
    sqlite3_close(db);
    return;
  }
  // Set before any transaction begins, since SQLite cannot switch into or out of WAL inside one.
  sqlite3_exec(db, kModes[state.range(0)], nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value BLOB) WITHOUT ROWID", nullptr, nullptr, nullptr);
  // Prepared once, so parsing the SQL is not timed. The first pass inserts the twenty rows and
  // later passes update them.
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO kv VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", -1,
                     &upsert, nullptr);
  const std::string json = RecordJson(1);
  int generation = 0;
  for (auto _ : state) {
    ++generation;
    // Takes the write lock at once and groups the twenty rows, so each pass pays for a single
    // commit.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < 20; ++i) {
      const std::string key = engine::Concat("key", i);
      // The key string dies at the end of this inner pass while the binding stays on the
      // statement, so SQLite must copy it. The JSON text outlives the statement's use and can be
      // bound without a copy.
      sqlite3_bind_text(upsert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (i == 0) sqlite3_bind_text(upsert, 2, json.c_str(), static_cast<int>(json.size()), SQLITE_STATIC);
      else sqlite3_bind_int(upsert, 2, generation);
      sqlite3_step(upsert);
      // A stepped statement must be reset before new values can be bound for the next row.
      sqlite3_reset(upsert);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");
  }
  // The statement goes first, because sqlite3_close refuses to close a connection that still has
  // unfinalized statements.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_JournalModeCommit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
