/*
 * Checks the settings store against real files: most tests let one instance write and save, then
 * open a second on the same path, because the first would answer from memory. Fault tests first
 * damage the file, block its path or limit file sizes, then look at three things: what the store
 * still answers, what it left on disk and how many lines it logged. The log collectors must
 * therefore exist before the store that is expected to complain. The last test goes through a
 * whole app and a forked child, to tell an orderly shutdown from a sudden exit.
 */
#include "engine/storage/SettingsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <optional>
#include <random>
#include <regex>
#include <sqlite3.h>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"
#include "tests/unit/engine/storage/StorageFaults.h"

namespace {
namespace fs = std::filesystem;
using engine::SettingsStore;
using storage_testing::ReadBytes;
using storage_testing::WriteBytes;

// Collects the error lines logged while it lives.
class ErrorLog {
 public:
  // The hook captures this, so the object has to stay where it was built until the destructor
  // takes the hook away.
  ErrorLog()
      : id_(engine::Log::AddHook([this](engine::LogLevel level, std::string_view text) {
          if (level == engine::LogLevel::Error) lines_.emplace_back(text);
        })) {}
  // Without this removal a later log line would be appended to a vector that no longer exists.
  ~ErrorLog() { engine::Log::RemoveHook(id_); }
  [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }

 private:
  // Has to stay declared before id_: members are initialised in declaration order, and the hook
  // registered in id_'s initialiser writes into this vector.
  std::vector<std::string> lines_;
  int id_;
};

// GoogleTest builds a new fixture for each test, so each one works with its own dir_ and its own
// settings.db.
class SettingsStoreTest : public ::testing::Test {
 protected:
  [[nodiscard]] fs::path File() const { return dir_ / "settings.db"; }
  // Leaves out "-wal" companions, so the size of the result counts quarantined database files
  // alone. The order of directory_iterator is unspecified, hence the sort: the time stamps in the
  // names put older copies first, and a name with "-2" added sorts after the same name without it.
  [[nodiscard]] std::vector<fs::path> QuarantinedCopies() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal")) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  testing_support::TempDir dir_;
};

TEST_F(SettingsStoreTest, EveryTypeSurvivesAReopen) {
  const std::string json = R"({"coin":120,"songs":[)" + std::string(4096, '7') + "]}";
  // Serves as both key and value. It would end a quoted literal early if the store pasted text
  // into its SQL.
  const std::string hostile = "x'); DROP TABLE kv; --";
  {
    SettingsStore store(File());
    EXPECT_TRUE(store.Persistent());
    store.SetInt("FirstPlay", 1);
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetFloat("music", 0.35f);
    // Just above the smallest normal float, about 1.18e-38, so rounding through a short decimal
    // text would show.
    store.SetFloat("tiny", -1.5e-38f);
    store.SetString("saveData", json);
    store.SetString("empty", "");
    store.SetString(hostile, hostile);
    // The explicit lengths 7 and 3 keep the embedded NUL; built from the bare literals, the
    // strings would end at "nul" and "a".
    store.SetString(std::string("nul\0key", 7), std::string("a\0b", 3));
    ASSERT_TRUE(store.Save());
  }
  SettingsStore reopened(File());
  EXPECT_EQ(reopened.GetInt("FirstPlay"), 1);
  EXPECT_EQ(reopened.GetInt("min"), INT_MIN);
  EXPECT_EQ(reopened.GetInt("max"), INT_MAX);
  EXPECT_EQ(reopened.GetFloat("music"), 0.35f);
  EXPECT_EQ(reopened.GetFloat("tiny"), -1.5e-38f);
  EXPECT_EQ(reopened.GetString("saveData"), json);
  EXPECT_TRUE(reopened.HasKey("empty"));
  EXPECT_EQ(reopened.GetString("empty", "default"), "");
  EXPECT_EQ(reopened.GetString(hostile), hostile);
  EXPECT_EQ(reopened.GetString(std::string("nul\0key", 7)), std::string("a\0b", 3));
  // A key cut at its NUL would have been stored under this shorter name.
  EXPECT_FALSE(reopened.HasKey("nul"));
}

TEST_F(SettingsStoreTest, AValueKeepsItsTypeAndOtherTypesAnswerTheDefault) {
  {
    SettingsStore store(File());
    store.SetInt("int", 42);
    // A whole number on purpose: a type guessed from the value would turn it into an int.
    store.SetFloat("float", 3.0f);
    // Looks like a number, so a getter that parsed text would answer 42 below instead of the
    // default.
    store.SetString("string", "42");
    ASSERT_TRUE(store.Save());
  }
  SettingsStore fresh(File());
  SettingsStore missing(dir_ / "other.db");
  // Runs the same checks on a store that has the three keys and on one that has none. The default
  // -7 differs from each stored value, so a silent conversion, such as int 42 read as 42.0f,
  // cannot pass for it.
  for (const SettingsStore* store : {&fresh, &missing}) {
    const bool has = store == &fresh;
    EXPECT_EQ(store->GetInt("int", -7), has ? 42 : -7);
    EXPECT_EQ(store->GetFloat("int", -7.f), -7.f);
    EXPECT_EQ(store->GetString("int", "d"), "d");
    EXPECT_EQ(store->GetFloat("float", -7.f), has ? 3.0f : -7.f);
    EXPECT_EQ(store->GetInt("float", -7), -7);
    EXPECT_EQ(store->GetString("string", "d"), has ? "42" : "d");
    EXPECT_EQ(store->GetInt("string", -7), -7);
    EXPECT_EQ(store->GetInt("nothing"), 0);
    EXPECT_EQ(store->GetFloat("nothing"), 0.f);
    EXPECT_EQ(store->GetString("nothing"), "");
  }
  // Setting another type replaces the value and its type.
  fresh.SetString("int", "now text");
  // The old 42 must not remain readable behind the new text.
  EXPECT_EQ(fresh.GetInt("int", -1), -1);
  EXPECT_EQ(fresh.GetString("int"), "now text");
}

TEST_F(SettingsStoreTest, OnlySavedChangesSurviveAReopen) {
  {
    SettingsStore store(File());
    store.SetInt("kept", 1);
    store.SetInt("gone", 2);
    ASSERT_TRUE(store.Save());
    // The block ends without another Save, so this and the next two changes also prove that
    // closing a store does not save it.
    store.SetInt("kept", 10);  // visible at once, never saved
    store.SetInt("unsaved", 3);
    store.DeleteKey("gone");
    EXPECT_EQ(store.GetInt("kept"), 10);
    EXPECT_FALSE(store.HasKey("gone"));
  }
  SettingsStore reopened(File());
  EXPECT_EQ(reopened.GetInt("kept"), 1);
  EXPECT_EQ(reopened.GetInt("gone"), 2);
  EXPECT_FALSE(reopened.HasKey("unsaved"));
  EXPECT_TRUE(reopened.Save()) << "nothing pending is a successful save";
}

TEST_F(SettingsStoreTest, DeletionsReachTheDiskAtSave) {
  {
    SettingsStore store(File());
    for (const char* key : {"a", "b", "c"}) store.SetInt(key, 1);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("a");
    // Deleting a key that does not exist must not make the next Save fail.
    store.DeleteKey("never-there");
    ASSERT_TRUE(store.Save());
  }
  {
    SettingsStore store(File());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    // Clears "b" and "c", but only "b" is looked up before the save; "c" is checked after the
    // reopen, where the clear must have reached the file.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    store.SetInt("after", 5);  // set after the clear, so it stays
    ASSERT_TRUE(store.Save());
  }
  SettingsStore reopened(File());
  EXPECT_FALSE(reopened.HasKey("b"));
  EXPECT_FALSE(reopened.HasKey("c"));
  EXPECT_EQ(reopened.GetInt("after"), 5);
}

// Builds a real store file with enough rows to span several pages.
std::string MakeDatabaseBytes(const fs::path& path) {
  {
    SettingsStore store(path);
    // 200 values of 200 bytes make at least 40,000 bytes, enough for the truncated and damaged
    // cases to hit row data.
    for (int i = 0; i < 200; ++i) store.SetString(engine::Concat("key", i), std::string(200, 'v'));
    EXPECT_TRUE(store.Save());
  }
  // Read only after the block has closed the store, so that no rows are still waiting in a
  // write-ahead log beside the file.
  return ReadBytes(path);
}

// One way to break a store file. make returns the broken bytes and may use scratch to build a real
// database first; it is a plain function pointer, so the lambdas below cannot capture anything.
struct CorruptCase {
  const char* name;
  std::string (*make)(const fs::path& scratch);
};

const CorruptCase kCorruptCases[] = {
    {"garbage", [](const fs::path&) {
       // The fixed seed gives the same bytes on each run, so a failure can be repeated.
       std::mt19937 random(7);
       std::string bytes(4096, '\0');
       for (char& c : bytes) c = static_cast<char>(random());
       return bytes;
     }},
    {"short text", [](const fs::path&) { return std::string("not a database at all"); }},
    {"truncated", [](const fs::path& scratch) {
       const std::string whole = MakeDatabaseBytes(scratch);
       // The start of the file is genuine, so it looks like a database until the missing second
       // half is needed.
       return whole.substr(0, whole.size() / 2);
     }},
    {"damaged page", [](const fs::path& scratch) {
       std::string whole = MakeDatabaseBytes(scratch);
       // Overwrites 592 bytes, offsets 4104 to 4695, and the size test keeps it inside the string.
       // The first 4096 bytes, SQLite's file header among them, stay intact, so only a check that
       // reads further finds the damage.
       for (std::size_t i = 4096 + 8; i < 4096 + 600 && i < whole.size(); ++i) whole[i] = '\xA5';
       return whole;
     }},
};

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsFresh) {
  for (const CorruptCase& c : kCorruptCases) {
    SCOPED_TRACE(c.name);
    // A directory apart from dir_, so that building the source database leaves nothing beside the
    // file under test.
    testing_support::TempDir scratch;
    const std::string bytes = c.make(scratch / "source.db");
    // The cases share one directory. A copy left by the previous case would break the count of
    // one, and a second copy within the same second would get a "-2" that the pattern below
    // rejects.
    for (const fs::path& old : QuarantinedCopies()) fs::remove(old);
    WriteBytes(File(), bytes);

    ErrorLog errors;
    {
      SettingsStore store(File());
      // The one error comes from opening; line for line, the rest of the case must add none, as
      // the last check confirms.
      ASSERT_EQ(errors.Lines().size(), 1u);
      EXPECT_THAT(errors.Lines()[0], ::testing::HasSubstr("corrupt"));
      EXPECT_TRUE(store.Persistent());
      // Two of the cases start from a database that held key1, so this shows that no old rows are
      // carried over.
      EXPECT_FALSE(store.HasKey("key1"));
      store.SetInt("fresh", 9);
      EXPECT_TRUE(store.Save());
    }
    const auto copies = QuarantinedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(std::regex_match(copies[0].filename().string(), std::regex(R"(settings\.db\.corrupt-\d{8}-\d{6})")))
        << copies[0];
    // The copy must equal the broken input byte for byte: nothing may write to the file before it
    // is moved.
    EXPECT_EQ(ReadBytes(copies[0]), bytes);
    EXPECT_EQ(SettingsStore(File()).GetInt("fresh"), 9);
    EXPECT_EQ(errors.Lines().size(), 1u);
  }
}

// Collects the warning lines logged while it lives.
class WarningLog {
 public:
  WarningLog()
      : id_(engine::Log::AddHook([this](engine::LogLevel level, std::string_view text) {
          // Compares for equality, so an error logged meanwhile is not counted as a warning.
          if (level == engine::LogLevel::Warning) lines_.emplace_back(text);
        })) {}
  ~WarningLog() { engine::Log::RemoveHook(id_); }
  [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  int id_;
};

TEST_F(SettingsStoreTest, ABinaryValueFromAnotherWriterIsReadAsTextNotDropped) {
  {
    SettingsStore store(File());
    store.SetInt("music", 1);
    ASSERT_TRUE(store.Save());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  // Goes around the store with plain SQLite. The cast keeps the bytes of the text but gives them
  // the BLOB type, and the statement depends on the store's table kv with its columns key and
  // value.
  ASSERT_EQ(sqlite3_exec(db, R"(INSERT INTO kv(key, value) VALUES('saveData', CAST('{"coin":9}' AS BLOB)))", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  // Closed before the store opens the file, so the row is in place and this connection holds no
  // lock.
  sqlite3_close(db);
  WarningLog warnings;
  SettingsStore store(File());
  EXPECT_EQ(store.GetString("saveData"), R"({"coin":9})");
  EXPECT_EQ(store.GetInt("music"), 1);
  // Only the converted key is reported; the ordinary "music" row causes no warning.
  ASSERT_EQ(warnings.Lines().size(), 1u);
  EXPECT_THAT(warnings.Lines()[0], ::testing::HasSubstr("read binary values as text: saveData"));
}

TEST_F(SettingsStoreTest, AnEmptyFileStartsFreshWithAWarning) {
  WriteBytes(File(), "");
  WarningLog warnings;
  SettingsStore store(File());
  EXPECT_TRUE(store.Persistent());
  ASSERT_EQ(warnings.Lines().size(), 1u);
  EXPECT_THAT(warnings.Lines()[0], ::testing::HasSubstr("is empty (0 bytes)"));
  store.SetInt("fresh", 1);
  EXPECT_TRUE(store.Save());
}

TEST_F(SettingsStoreTest, AnEarlierQuarantinedCopyIsNeverReplaced) {
  WriteBytes(File(), "first broken file");
  { SettingsStore store(File()); }
  // By now the path holds the fresh database of the store above, which this replaces with a second
  // broken file.
  WriteBytes(File(), "second broken file");
  WriteBytes(File().string() + "-wal", "its write-ahead log");
  {
    SettingsStore store(File());
    store.SetInt("fresh", 1);
    EXPECT_TRUE(store.Save());
  }
  const auto copies = QuarantinedCopies();
  // Two, although the moved log carries the same marker in its name: the helper skips "-wal"
  // files.
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(ReadBytes(copies[0]), "first broken file");
  EXPECT_EQ(ReadBytes(copies[1]), "second broken file");
  // Within one second the second copy is named "-2"; across a second boundary it has its own
  // stamp. Either way it never takes the first copy's name.
  const std::string first = copies[0].filename().string();
  const std::string second = copies[1].filename().string();
  EXPECT_NE(second, first);
  if (second.starts_with(first)) {
    EXPECT_EQ(second, first + "-2");
  }
  // The log travels with its file, named as SQLite would name it, so the pair can be inspected.
  EXPECT_EQ(ReadBytes(copies[1].string() + "-wal"), "its write-ahead log");
  EXPECT_EQ(SettingsStore(File()).GetInt("fresh"), 1);
}

TEST_F(SettingsStoreTest, UnopenableFileKeepsValuesInMemoryAndTouchesNothing) {
  fs::create_directory(File());  // a folder where the file should be: fails even for root
  // Makes the folder non-empty, so that removing or replacing it would be noticed below.
  WriteBytes(File() / "keep.txt", "mine");
  ErrorLog errors;
  SettingsStore store(File());
  EXPECT_FALSE(store.Persistent());
  EXPECT_EQ(errors.Lines().size(), 1u);
  store.SetInt("music", 1);
  EXPECT_EQ(store.GetInt("music"), 1);
  EXPECT_FALSE(store.Save());
  // One error for the failed open and one for the failed save; setting and reading values in
  // between logs none.
  EXPECT_EQ(errors.Lines().size(), 2u);
  EXPECT_EQ(ReadBytes(File() / "keep.txt"), "mine");
  EXPECT_TRUE(QuarantinedCopies().empty());
}

TEST_F(SettingsStoreTest, FullDiskFailsTheSaveKeepsTheOldFileAndRetriesLater) {
  SettingsStore store(File());
  store.SetString("saveData", "old record");
  ASSERT_TRUE(store.Save());
  // 256 KiB against a limit of 64 KiB: no file that has to take this value can hold it.
  const std::string big(256 * 1024, 'n');
  {
    storage_testing::FileSizeLimit limit(64 * 1024);
    ErrorLog errors;
    store.SetString("saveData", big);
    store.SetInt("coin", 5);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(errors.Lines().size(), 1u);
    EXPECT_EQ(store.GetString("saveData"), big) << "memory still has the new value";
    EXPECT_TRUE(QuarantinedCopies().empty()) << "a full disk is not corruption";
    // A second store on the same path while the first is still open: it sees what is on disk, not
    // the first one's pending values.
    SettingsStore reader(File());
    EXPECT_EQ(reader.GetString("saveData"), "old record");
    // This small value would have fitted alone, but a save is all or nothing.
    EXPECT_FALSE(reader.HasKey("coin"));
  }
  // The limit went with the block, and nothing is set again: the failed save must have kept both
  // changes pending.
  EXPECT_TRUE(store.Save());
  SettingsStore reopened(File());
  EXPECT_EQ(reopened.GetString("saveData"), big);
  EXPECT_EQ(reopened.GetInt("coin"), 5);
}

TEST_F(SettingsStoreTest, AStoreOnADiskTooFullForItsIndexIsStillRead) {
  {
    SettingsStore store(File());
    store.SetString("saveData", "the record");
    ASSERT_TRUE(store.Save());
  }
  ASSERT_FALSE(fs::exists(File().string() + "-shm")) << "a closed store leaves no index behind";
  WarningLog warnings;
  {
    // An optional lets the store be built under the size limit yet outlive it, so the same
    // instance can try its save again.
    std::optional<SettingsStore> onFullDisk;
    {
      // The limit stops files from growing but not from being read, so the record is reachable
      // while a new index cannot be written.
      storage_testing::FileSizeLimit full(1);
      onFullDisk.emplace(File());
      EXPECT_EQ(onFullDisk->GetString("saveData"), "the record");
      EXPECT_TRUE(onFullDisk->Persistent());
      onFullDisk->SetInt("coin", 5);
      EXPECT_FALSE(onFullDisk->Save());
    }
    EXPECT_TRUE(onFullDisk->Save()) << "room again: the kept change is saved";
  }
  ASSERT_FALSE(warnings.Lines().empty());
  EXPECT_THAT(warnings.Lines()[0], ::testing::HasSubstr("opened for this process alone"));
  EXPECT_EQ(SettingsStore(File()).GetInt("coin"), 5);
}

engine::AppSettings AppIn(const fs::path& dataDir) {
  engine::AppSettings settings;
  settings.dataDir = dataDir;
  return settings;
}

TEST_F(SettingsStoreTest, TheGameStoreBelongsToItsAppWhichSavesItWhenItShutsDown) {
  {
    testing_support::HeadlessApp app(AppIn(dir_.Path()));
    // Shows how the path is made: settings.db inside the app's dataDir, the same file that the
    // fixture names.
    EXPECT_EQ(SettingsStore::Instance().File(), File());
    EXPECT_EQ(&SettingsStore::Instance(), &SettingsStore::Instance());
    SettingsStore::Instance().SetInt("FirstPlay", 1);
    app.RunFrames(2);
    app.Restart();  // the first App saves and closes its store; the next one opens it afresh
    EXPECT_EQ(SettingsStore::Instance().GetInt("FirstPlay"), 1);
    // No Save follows; the value can only reach the file through the app's shutdown at the end of
    // this block.
    SettingsStore::Instance().SetInt("Noti", 1);
  }
  EXPECT_EQ(SettingsStore(File()).GetInt("Noti"), 1);

  // A game that dies before it shuts down loses what it had not saved.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::AppSettings settings = AppIn(dir_.Path());
    settings.headless = true;
    engine::App app(settings);
    SettingsStore::Instance().SetInt("Crash", 1);
    // _exit runs no destructors, so the app never shuts down, and the child does not go on with
    // the parent's tests. The exit code carries the check, as a failed expectation here would not
    // reach the parent.
    _exit(SettingsStore::Instance().GetInt("Crash") == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Without this, a child that failed before setting "Crash" would make the next check pass for
  // the wrong reason.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(SettingsStore(File()).HasKey("Crash"));
  EXPECT_EQ(SettingsStore(File()).GetInt("FirstPlay"), 1);
}

}  // namespace
