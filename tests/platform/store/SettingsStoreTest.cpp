/*
 * Exercises a settings store that answers reads from memory and writes ints and strings through to
 * a SQLite file. Most tests write through one store and then open another on the same path,
 * because a store reads the file once, at opening. A separate raw connection takes an exclusive
 * transaction when a test needs writes refused, and has to commit before the disk is looked at
 * again. Log counters, trace lines and the toast text show how the store reports trouble. Two
 * parameterised suites repeat one check over reduced permissions and over damaged files, and each
 * test has its own temporary folder.
 */
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/services/Toast.h"

namespace cakery {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte, since whole database files are compared with the result. A file
// that cannot be opened gives an empty string and no error, so an unexpected empty result can also
// mean an unreadable path.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the parent folder first because File() lies in a folder that does not exist until
// something makes it. An existing file is replaced entirely, so no tail of a longer one remains.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a file directly, the way another tool or another copy of the game would.
class RawDatabase {
 public:
  // SQLite creates a missing file but not a missing folder, so a store must have been opened on
  // the path, or its folder made, beforehand. The constructor reports nothing; a failed open shows
  // in the result of Exec.
  explicit RawDatabase(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
  // Closing rolls back a transaction that is still open, so a test that leaves early through an
  // ASSERT does not keep the file locked.
  ~RawDatabase() { sqlite3_close(db_); }
  // The object owns its connection; a copy would close the same handle a second time.
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;
  // Runs one or more statements separated by semicolons and stops at the first that fails,
  // returning its SQLite result code. The text is passed as a C string, so it ends at the first
  // NUL byte.
  int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Many tests provoke errors on purpose and read the counters instead of the printed text.
    Log::SetEcho(false);
    std::random_device seed;
    // Two random numbers in the name keep test processes that run at the same time out of each
    // other's files.
    dir_ = fs::temp_directory_path() / ("cakery-store-test-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failure instead of throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // One folder down, so opening also has to create the folder.
  fs::path File() const { return dir_ / "save" / "settings.db"; }

  // "settings.db.corrupt-YYYYmmdd-HHMMSS", optionally with "-N" after it.
  static bool IsAsideName(const std::string& name) {
    const std::string prefix = "settings.db.corrupt-";
    // A backward search starting at position 0 can only match at the very beginning, which makes
    // this a starts-with test.
    if (name.rfind(prefix, 0) != 0) return false;
    std::string rest = name.substr(prefix.size());
    // The empty string does not count as digits, which is what refuses a name ending in a bare
    // dash. The unsigned char matters because std::isdigit is undefined for negative char values.
    auto digits = [](const std::string& s) {
      return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    // Fifteen is eight digits, a dash and six digits. The length is tested first so that the
    // indexing and substr calls stay in range. For "12345678-123456-2" this passes, and the cut
    // below leaves "-2", which is accepted as a counter.
    if (rest.size() < 15 || !digits(rest.substr(0, 8)) || rest[8] != '-' || !digits(rest.substr(9, 6))) return false;
    rest = rest.substr(15);
    return rest.empty() || (rest[0] == '-' && digits(rest.substr(1)));
  }

  // The moved-aside copies beside File(); a .corrupt- file not named as expected fails the test.
  std::vector<fs::path> AsideCopies() const {
    std::vector<fs::path> out;
    // directory_iterator throws on a missing folder, so a folder that was never made is treated as
    // holding no copies.
    if (!fs::exists(File().parent_path())) return out;
    // The order of directory entries is unspecified, so callers must not rely on which copy comes
    // first.
    for (const auto& entry : fs::directory_iterator(File().parent_path())) {
      const std::string filename = entry.path().filename().string();
      if (filename.find(".corrupt-") == std::string::npos) continue;
      // ASSERT cannot be used in a function that returns a value, so the name is checked with
      // EXPECT and then tested again to keep a misnamed file out of the result.
      EXPECT_TRUE(IsAsideName(filename)) << filename;
      if (IsAsideName(filename)) out.push_back(entry.path());
    }
    return out;
  }

  fs::path dir_;
};

TEST_F(SettingsStoreTest, ValuesSurviveCloseAndReopen) {
  {
    auto store = SettingsStore::Open(File());
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->InMemory());
    store->SetInt("volume", 7);
    store->SetInt("lowest", INT_MIN);
    store->SetInt("highest", INT_MAX);
    store->SetString("baker", "Poppy");
    store->SetString("blank", "");
    // Repeated writes to one key, with the same type here and with another type further down, must
    // leave just the last value.
    store->SetInt("level", 1);
    store->SetInt("level", 2);
    store->SetString("flavour", "lemon");
    store->SetString("flavour", "cherry");
    store->SetString("changed-type", "text first");
    store->SetInt("changed-type", 5);
    store->SetInt("removed", 9);
    store->DeleteKey("removed");
    // Deleting an absent key must do no harm and must not bring the key into being.
    store->DeleteKey("never-set");
    store->Save();
  }
  ASSERT_TRUE(fs::exists(File()));

  // At most one of number and text is set. With neither, the key must be absent, which differs
  // from "blank", a key that is present with an empty text.
  struct Expected {
    std::string key;
    std::optional<int> number;
    std::optional<std::string> text;
  };
  const Expected cases[] = {
      {"volume", 7, std::nullopt},         {"lowest", INT_MIN, std::nullopt},
      {"highest", INT_MAX, std::nullopt},  {"baker", std::nullopt, "Poppy"},
      {"blank", std::nullopt, ""},         {"level", 2, std::nullopt},
      {"flavour", std::nullopt, "cherry"}, {"changed-type", 5, std::nullopt},
      {"removed", std::nullopt, std::nullopt}, {"never-set", std::nullopt, std::nullopt},
  };
  // The first store was closed at the end of its scope, so these answers can only come from the
  // file.
  auto store = SettingsStore::Open(File());
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store->HasKey(c.key), c.number.has_value() || c.text.has_value());
    // Each key answers with its own type and falls back for the other.
    EXPECT_EQ(store->GetInt(c.key, -99), c.number.value_or(-99));
    // For "volume" this expects "fallback", and the line above expects 7; for "baker" it is
    // "Poppy" here and -99 above.
    EXPECT_EQ(store->GetString(c.key, "fallback"), c.text.value_or("fallback"));
  }
}

TEST_F(SettingsStoreTest, DeleteAllClearsTheFileAndTheStoreStaysWritable) {
  {
    auto store = SettingsStore::Open(File());
    store->SetInt("coins", 40);
    store->SetString("baker", "Poppy");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("coins"));
    // Save is not called after this write, so the reopened store below also shows that a plain
    // write needs no explicit save.
    store->SetInt("after", 1);
  }
  auto store = SettingsStore::Open(File());
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_FALSE(store->HasKey("baker"));
  EXPECT_EQ(store->GetInt("after"), 1);
}

TEST_F(SettingsStoreTest, WrongTypeReadsAsFallback) {
  auto store = SettingsStore::Open(File());
  store->SetInt("count", 42);
  // A text that looks like a number is still a text.
  store->SetString("digits", "42");

  // A read of the other type gives the caller's default, or "" and 0 when none is passed. It
  // neither converts nor removes the value, as the two last reads confirm.
  EXPECT_EQ(store->GetString("count", "none"), "none");
  EXPECT_EQ(store->GetString("count"), "");
  EXPECT_EQ(store->GetInt("digits", -1), -1);
  EXPECT_EQ(store->GetInt("digits"), 0);
  EXPECT_TRUE(store->HasKey("count"));
  EXPECT_TRUE(store->HasKey("digits"));
  EXPECT_EQ(store->GetInt("count", -1), 42);
  EXPECT_EQ(store->GetString("digits", "none"), "42");
}

TEST_F(SettingsStoreTest, WriteIsCommittedWhenItReturns) {
  auto writer = SettingsStore::Open(File());
  // The writer stays open and Save is not called, so the reader can see these values only if each
  // call committed by itself.
  writer->SetInt("coins", 15);
  writer->SetString("baker", "Poppy");
  // A second connection sees nothing that is still sitting in an open transaction.
  auto reader = SettingsStore::Open(File());
  EXPECT_EQ(reader->GetInt("coins"), 15);
  EXPECT_EQ(reader->GetString("baker"), "Poppy");
  writer->DeleteKey("coins");
  // A store reads the file once, when it opens, so a fresh one looks.
  EXPECT_FALSE(SettingsStore::Open(File())->HasKey("coins"));
}

// Reads come from the store's memory: after every kind of write they agree with what a fresh open finds on disk,
// except while a refused write is held, which the running game reads back and the disk does not have yet.
TEST_F(SettingsStoreTest, ReadsFromMemoryAgreeWithTheDiskAfterEveryKindOfWrite) {
  const std::vector<std::string> keys = {"coins", "baker", "Vib", "level"};
  // Turns the state into one string per key so that two stores can be compared as vectors. An int
  // 7 reads "coins=7/-", a text reads "baker=-1/Poppy", and an absent key reads "level missing
  // -1/-".
  const auto reads = [&](const SettingsStore& s) {
    std::vector<std::string> out;
    for (const std::string& key : keys)
      out.push_back(key + (s.HasKey(key) ? "=" : " missing ") + std::to_string(s.GetInt(key, -1)) + "/" +
                    s.GetString(key, "-"));
    return out;
  };
  // Opens a new store at each call because an older one would answer from what it read earlier.
  const auto onDisk = [&] { return reads(*SettingsStore::Open(File())); };
  auto store = SettingsStore::Open(File());
  RawDatabase other(File());
  // The steps build on one another: "a text over an int" needs the int that the first step left in
  // "coins". Reordering them changes what is being tested.
  const struct {
    const char* name;
    std::function<void()> write;
  } writes[] = {
      {"SetInt", [&] { store->SetInt("coins", 7); }},
      {"SetString", [&] { store->SetString("baker", "Poppy"); }},
      {"a text over an int", [&] { store->SetString("coins", "seven"); }},
      {"an int over a text", [&] { store->SetInt("baker", 2); }},
      {"DeleteKey", [&] { store->DeleteKey("baker"); }},
      {"Batch", [&] { store->Batch([&] {
         store->SetInt("Vib", 1);
         store->SetInt("level", 3);
         store->DeleteKey("coins");
       }); }},
      {"DeleteAll", [&] { store->DeleteAll(); }},
      {"after DeleteAll", [&] { store->SetInt("Vib", 0); }},
  };
  for (const auto& [name, write] : writes) {
    SCOPED_TRACE(name);
    write();
    EXPECT_EQ(reads(*store), onDisk());
  }

  // While this transaction is open the store cannot write to the file, so the two calls below stay
  // in memory.
  ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  store->SetInt("Vib", 1);
  store->SetString("baker", "Bun");
  // The lock must go before onDisk() runs, since opening a locked file gives a store that lives in
  // memory only.
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  const std::vector<std::string> held = reads(*store);
  // The indices follow the order of keys: 1 is "baker" and 2 is "Vib".
  EXPECT_EQ(held[1], "baker=-1/Bun");
  EXPECT_EQ(held[2], "Vib=1/-");
  EXPECT_NE(held, onDisk()) << "the refused writes are only in memory";
  // Save alone, with no further change, must bring the held writes to disk and leave what the
  // store reads unchanged.
  store->Save();
  EXPECT_EQ(reads(*store), held);
  EXPECT_EQ(onDisk(), held);

  store.reset();
  EXPECT_EQ(reads(*SettingsStore::Open(File())), held);
}

TEST_F(SettingsStoreTest, KeysAndValuesWithSqlMetacharactersAreStoredVerbatim) {
  // The explicit length 10 covers "nul", the NUL byte and "inside" (3 + 1 + 6); without it the
  // string would end at the NUL.
  const std::vector<std::string> keys = {
      "it's",
      "\"quoted\"",
      "'; DROP TABLE settings; --",
      "x' OR '1'='1",
      "100%_done",
      "back\\slash",
      "?1",
      "",
      std::string("nul\0inside", 10),
      "cr\xC3\xA8me \xF0\x9F\x8D\xB0",
  };
  {
    auto store = SettingsStore::Open(File());
    // The value repeats the key, so the awkward bytes are tested as a value as well as a key.
    for (const std::string& key : keys) store->SetString(key, "value of " + key);
    store->SetInt("plain", 3);
    // Deleting a key built to match every row must only delete that key.
    store->DeleteKey("' OR 1=1 --");
    store->DeleteKey("%");
  }
  auto store = SettingsStore::Open(File());
  for (const std::string& key : keys) {
    // PrintToString escapes control and non-ASCII bytes, so a failure names the key legibly.
    SCOPED_TRACE(::testing::PrintToString(key));
    EXPECT_EQ(store->GetString(key, "missing"), "value of " + key);
  }
  EXPECT_EQ(store->GetInt("plain"), 3);
  // The key with a NUL byte must not have been cut short at it.
  EXPECT_FALSE(store->HasKey("nul"));
  EXPECT_FALSE(store->HasKey("100"));
}

TEST_F(SettingsStoreTest, FolderThatCannotBeCreatedFallsBackToMemory) {
  // A plain file where the folder should be stops the store even when running with full rights.
  const fs::path blocker = dir_ / "blocker";
  WriteBytes(blocker, "not a folder");
  // Other tests in the same process may have logged too, so the count is compared with its value
  // just before the step.
  const int errors = Log::ErrorCount();

  auto store = SettingsStore::Open(blocker / "settings.db");
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->InMemory());
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
  store->SetInt("coins", 5);
  store->SetString("baker", "Poppy");
  EXPECT_EQ(store->GetInt("coins"), 5);
  EXPECT_EQ(store->GetString("baker"), "Poppy");
  // The file that stands in the way belongs to someone else and must keep its content.
  EXPECT_EQ(ReadBytes(blocker), "not a folder");
}

TEST_F(SettingsStoreTest, StoreLockedByAnotherProgramIsLeftInPlace) {
  // The temporary store is destroyed at the end of this statement, so it holds no connection when
  // the other one takes its lock.
  SettingsStore::Open(File())->SetInt("coins", 30);
  RawDatabase other(File());
  ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  const int errors = Log::ErrorCount();

  {
    auto store = SettingsStore::Open(File());
    EXPECT_TRUE(store->InMemory());
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    // A lock is not damage. If the file were moved aside here, the other program would go on
    // working with a renamed file and the progress would seem lost.
    EXPECT_TRUE(AsideCopies().empty());
  }
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  auto store = SettingsStore::Open(File());
  EXPECT_FALSE(store->InMemory());
  EXPECT_EQ(store->GetInt("coins"), 30);
}

TEST_F(SettingsStoreTest, EmptyFileIsTakenAsANewStore) {
  // SQLite accepts a file of zero bytes as an empty database, so it must not be warned about or
  // moved aside like a damaged one.
  WriteBytes(File(), "");
  const int warnings = Log::WarningCount();
  auto store = SettingsStore::Open(File());
  EXPECT_FALSE(store->InMemory());
  EXPECT_EQ(Log::WarningCount(), warnings);
  EXPECT_TRUE(AsideCopies().empty());
  store->SetInt("coins", 2);
  EXPECT_EQ(store->GetInt("coins"), 2);
}

// Expects one complete JSON document per line. A line that does not parse throws and so fails the
// test, and empty text gives an empty vector.
std::vector<nlohmann::json> TraceLines(const std::string& text) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST_F(SettingsStoreTest, WriteTheDiskRefusesIsHeldForTheRunAndSavedWithTheNextWrite) {
  auto store = SettingsStore::Open(File());
  // These two values reach the disk before the trace is attached, so they leave no lines of their
  // own but are there for the later deletion to remove.
  store->SetInt("coins", 1);
  store->SetInt("level", 4);
  std::ostringstream out;
  Trace trace;
  trace.OpenStream(out);
  store->AttachTrace(&trace);

  RawDatabase other(File());
  ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  // Each write is refused, said, and from then on read back as the running game made it.
  const struct {
    const char* name;
    std::function<void()> write;
    // Runs while the file is still locked, so it can only be answered from memory.
    std::function<void()> check;
  } writes[] = {
      {"SetInt", [&] { store->SetInt("coins", 2); }, [&] { EXPECT_EQ(store->GetInt("coins"), 2); }},
      {"SetString", [&] { store->SetString("baker", "Poppy"); },
       [&] { EXPECT_EQ(store->GetString("baker"), "Poppy"); }},
      {"DeleteKey", [&] { store->DeleteKey("coins"); }, [&] { EXPECT_FALSE(store->HasKey("coins")); }},
      {"DeleteAll", [&] { store->DeleteAll(); },
       [&] {
         EXPECT_FALSE(store->HasKey("level"));
         EXPECT_FALSE(store->HasKey("baker"));
       }},
      {"SetAfterDeleteAll", [&] { store->SetString("coins", "many"); },
       [&] {
         EXPECT_EQ(store->GetString("coins"), "many");
         EXPECT_EQ(store->GetInt("coins", -1), -1);
         EXPECT_EQ(store->GetInt("level", -1), -1);
       }},
  };
  // The writes pile up in order; each check relies on the refused writes before it being kept.
  for (const auto& [name, write, check] : writes) {
    SCOPED_TRACE(name);
    const int errors = Log::ErrorCount();
    EXPECT_NO_THROW(write());
    EXPECT_GT(Log::ErrorCount(), errors);
    check();
    EXPECT_TRUE(store->HasUnsavedWrites());
  }
  // The trace follows what is saved, not what is asked for, so refused writes leave no line yet.
  EXPECT_EQ(out.str(), "");
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

  // The first write that succeeds takes the held ones to disk with it.
  store->SetInt("oven", 3);
  EXPECT_FALSE(store->HasUnsavedWrites());
  const std::vector<nlohmann::json> lines = TraceLines(out.str());
  std::vector<std::string> traced;
  for (const auto& line : lines) traced.push_back(line["key"].get<std::string>() + "=" + line["value"].dump());
  // Held writes are saved as their net effect. The deletion of everything becomes a null for each
  // key that was on disk, "coins" and "level". "baker" was set and deleted without reaching the
  // disk, so it has no line, and the intermediate 2 for "coins" is gone too. dump() keeps the
  // quotes that tell a text from a number.
  EXPECT_EQ(traced, (std::vector<std::string>{"coins=null", "level=null", "coins=\"many\"", "oven=3"}));

  store.reset();
  auto reopened = SettingsStore::Open(File());
  EXPECT_EQ(reopened->GetString("coins"), "many");
  EXPECT_EQ(reopened->GetInt("oven"), 3);
  EXPECT_FALSE(reopened->HasKey("level"));
  EXPECT_FALSE(reopened->HasKey("baker"));
}

TEST_F(SettingsStoreTest, RefusedSavesAreSaidOnStandardErrorWithTheLogOffAndToldToThePlayerOnce) {
  Engine engine;
  // The toast must exist before the first refusal for the message to have somewhere to appear; the
  // test does not hand it to the store.
  Toast toast(engine);
  auto store = SettingsStore::Open(File());
  RawDatabase other(File());
  ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);

  // With the log disabled, a refused save must still reach standard error, or the player's loss
  // would pass unseen.
  Log::SetEnabled(false);
  Log::SetEcho(true);  // as a run has it: this fixture keeps the log quiet otherwise
  ::testing::internal::CaptureStderr();
  store->SetInt("coins", 1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  Log::SetEcho(false);
  EXPECT_EQ(toast.Text(), "Progress cannot be saved");
  // Puts another text in place, so that a second notice would betray itself by overwriting it.
  toast.Show("Saved the rainbow");
  store->SetInt("coins", 2);
  // The log's switches are static and outlive this test, so they are put back before any later
  // step can end it.
  Log::SetEnabled(true);

  EXPECT_NE(said.find("progress not saved"), std::string::npos) << said;
  EXPECT_NE(said.find("coins"), std::string::npos) << said;
  EXPECT_EQ(toast.Text(), "Saved the rainbow");
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
}

TEST_F(SettingsStoreTest, BatchReachesTheDiskWholeOrNotAtAll) {
  auto store = SettingsStore::Open(File());
  store->SetInt("VisibleLevels", 1);
  store->SetInt("Levels", 0);
  const auto onDisk = [&](const char* key) {
    auto look = SettingsStore::Open(File());
    return look->GetInt(key);
  };

  // The inner batch must not commit by itself. Within the outer one, the store already reads its
  // own new values while the disk still shows 1 and 0.
  store->Batch([&] {
    store->SetInt("VisibleLevels", 2);
    store->Batch([&] { store->SetInt("Levels", 1); });
    EXPECT_EQ(store->GetInt("Levels"), 1);
    EXPECT_EQ(onDisk("VisibleLevels"), 1) << "a nested batch committed its outer batch early";
    EXPECT_EQ(onDisk("Levels"), 0);
  });
  EXPECT_EQ(onDisk("VisibleLevels"), 2);
  EXPECT_EQ(onDisk("Levels"), 1);

  // Refused as a whole: neither half is on disk, both are kept and saved together later.
  {
    RawDatabase other(File());
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    store->Batch([&] {
      store->SetInt("VisibleLevels", 3);
      store->SetInt("Levels", 2);
    });
    EXPECT_EQ(store->GetInt("VisibleLevels"), 3);
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  }
  // Releasing the lock saves nothing by itself; the disk keeps 2 and 1 until Save writes 3 and 2
  // together.
  EXPECT_EQ(onDisk("VisibleLevels"), 2);
  EXPECT_EQ(onDisk("Levels"), 1);
  store->Save();
  EXPECT_EQ(onDisk("VisibleLevels"), 3);
  EXPECT_EQ(onDisk("Levels"), 2);
}

// A store the player may not write or open, set up by chmod; run in a child process as an unprivileged user,
// since permissions do not stop root.
struct PermissionCase {
  const char* name;
  fs::perms file;
  fs::perms folder;
  // True when the store should still open the file and read it, false when it should fall back to
  // memory.
  bool opens;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of the struct's raw bytes.
void PrintTo(const PermissionCase& c, std::ostream* out) { *out << c.name; }

class StorePermissionTest : public SettingsStoreTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(StorePermissionTest, ProgressIsKeptForTheRunAndTheFileIsLeftAsItWas) {
  SettingsStore::Open(File())->SetInt("Levels", 3);
  const std::string before = ReadBytes(File());
  // The child may run as another user, who needs to pass through the temporary folder to get at
  // the file.
  fs::permissions(dir_, fs::perms::all);
  fs::permissions(File(), GetParam().file);
  fs::permissions(File().parent_path(), GetParam().folder);

  // Giving up root cannot be undone within a process, so a child does it. Its checks are reported
  // as exit codes because a GoogleTest failure recorded in the child would not reach the parent.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group has to change first: once the user is no longer root, setgid would be refused. A
    // run that is not root keeps its own user.
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    auto store = SettingsStore::Open(File());
    // InMemory must be the opposite of opens, so equality is the failure: a case with opens false
    // and a store that did open the file compare equal and exit with 11.
    if (store->InMemory() == GetParam().opens) _exit(11);
    if (GetParam().opens && store->GetInt("Levels") != 3) _exit(12);
    store->SetInt("Levels", 4);
    if (store->GetInt("Levels") != 4) _exit(13);
    if (GetParam().opens && !store->HasUnsavedWrites()) _exit(14);
    // _exit skips destructors and exit handlers, and keeps the child from running on into the
    // teardown, which would delete the folder under the parent.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Write permission on the folder is needed again for the teardown to delete what is in it, and
  // read permission on the file for the comparison below.
  fs::permissions(File().parent_path(), fs::perms::owner_all);
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
  // A child ended by a signal has no exit code, so that is ruled out before the code is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no user to switch to, 11 wrong opening, 12 old value lost, "
                                       "13 new value not read back, 14 not held";
  EXPECT_EQ(ReadBytes(File()), before);
  EXPECT_TRUE(AsideCopies().empty());
}

// In "ReadOnlyFolder" the file itself is writable, but SQLite cannot create its journal beside it,
// so a write is refused all the same.
INSTANTIATE_TEST_SUITE_P(
    Refused, StorePermissionTest,
    ::testing::Values(PermissionCase{"ReadOnlyFile", fs::perms::owner_read | fs::perms::group_read |
                                                         fs::perms::others_read,
                                     fs::perms::all, true},
                      PermissionCase{"ReadOnlyFolder", fs::perms::all & ~fs::perms::owner_exec,
                                     fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                         fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec,
                                     true},
                      PermissionCase{"NoPermission", fs::perms::none, fs::perms::all, false}),
    [](const ::testing::TestParamInfo<PermissionCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, TraceRecordsEachWriteWithItsJsonType) {
  auto store = SettingsStore::Open(File());
  store->SetInt("before-attach", 1);
  std::ostringstream out;
  Trace trace;
  trace.OpenStream(out);
  store->AttachTrace(&trace);

  store->SetInt("coins", 12);
  store->SetString("baker", "Poppy");
  store->SetString("digits", "42");
  store->SetInt("negative", -5);
  store->DeleteKey("coins");
  // Traced as one null per key still present, in key order: "baker", "before-attach", "digits",
  // "negative". "coins" is already gone and is not repeated, while "before-attach" appears
  // although its writing was not traced.
  store->DeleteAll();
  store->AttachTrace(nullptr);
  store->SetInt("after-detach", 1);

  const nlohmann::json expected[][2] = {
      {"coins", 12},     {"baker", "Poppy"},    {"digits", "42"},        {"negative", -5},
      {"coins", nullptr}, {"baker", nullptr},   {"before-attach", nullptr}, {"digits", nullptr},
      {"negative", nullptr},
  };
  const std::vector<nlohmann::json> lines = TraceLines(out.str());
  // The sizes must match before the loop indexes both lists side by side.
  ASSERT_EQ(lines.size(), std::size(expected)) << out.str();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].dump());
    EXPECT_EQ(lines[i]["ev"], "store");
    EXPECT_EQ(lines[i]["key"], expected[i][0]);
    // JSON equality tells 42 from "42" and null from a missing field.
    ASSERT_TRUE(lines[i].contains("value"));
    EXPECT_EQ(lines[i]["value"], expected[i][1]);
    // JSON equality treats 12 and 12.0 as equal, so the kind of value is checked separately.
    EXPECT_EQ(lines[i]["value"].is_number_integer(), expected[i][1].is_number_integer());
    EXPECT_EQ(lines[i]["value"].is_string(), expected[i][1].is_string());
    EXPECT_EQ(lines[i]["value"].is_null(), expected[i][1].is_null());
  }
}

TEST_F(SettingsStoreTest, TraceCopesWithBytesThatAreNotUtf8) {
  auto store = SettingsStore::Open(File());
  std::ostringstream out;
  Trace trace;
  trace.OpenStream(out);
  store->AttachTrace(&trace);
  // The byte FF cannot occur in UTF-8, and C3 needs a continuation byte after it, which "(" is
  // not.
  const std::string key = "name\xFF";
  const std::string value = "\xC3(";

  // The JSON library's dump() throws by default on invalid UTF-8, and that must not escape from a
  // settings write. The store keeps the exact bytes; for the trace only string fields are
  // required.
  EXPECT_NO_THROW(store->SetString(key, value));
  EXPECT_EQ(store->GetString(key), value);
  const std::vector<nlohmann::json> lines = TraceLines(out.str());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["ev"], "store");
  EXPECT_TRUE(lines[0]["key"].is_string());
  EXPECT_TRUE(lines[0]["value"].is_string());
}

// A real store file spanning many pages, to be damaged in different ways.
std::string ValidStoreBytes(const fs::path& scratch) {
  {
    auto store = SettingsStore::Open(scratch);
    // A hundred values of 1000 characters make a file of roughly 100 kB, so that cutting it or
    // damaging a single page leaves other pages whole. The letters repeat after 26, so key 27
    // holds "b".
    for (int i = 0; i < 100; ++i) store->SetString("key-" + std::to_string(i), std::string(1000, 'a' + i % 26));
  }
  return ReadBytes(scratch);
}

struct DamagedFile {
  const char* name;
  // Receives a path outside the store's own folder, so preparing the damage leaves nothing beside
  // File().
  std::function<std::string(const fs::path& scratch)> bytes;
};

void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.name; }

class DamagedStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedStoreTest, IsKeptAsideIntactAndReplacedByAFreshStore) {
  const std::string bad = GetParam().bytes(dir_ / "scratch" / "source.db");
  // An empty sample would be accepted as a new store and would not test damage.
  ASSERT_FALSE(bad.empty());
  WriteBytes(File(), bad);
  const int warnings = Log::WarningCount();

  {
    auto store = SettingsStore::Open(File());
    EXPECT_FALSE(store->InMemory());
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    const std::vector<fs::path> aside = AsideCopies();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), bad);
    EXPECT_NE(Log::LastLine().find(File().string()), std::string::npos) << Log::LastLine();
    EXPECT_NE(Log::LastLine().find(aside[0].string()), std::string::npos) << Log::LastLine();

    // "key-1" is in the samples made from a real store and in the foreign database, so finding it
    // would mean old content had leaked into the fresh store.
    EXPECT_FALSE(store->HasKey("key-1"));
    store->SetInt("coins", 8);
  }
  // The replacement must itself be sound: opening it again adds neither a warning nor another
  // copy.
  auto store = SettingsStore::Open(File());
  EXPECT_EQ(store->GetInt("coins"), 8);
  EXPECT_EQ(Log::WarningCount(), warnings + 1);
  EXPECT_EQ(AsideCopies().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStoreTest,
    ::testing::Values(
        DamagedFile{"RandomBytes",
                    [](const fs::path&) {
                      // The fixed seed gives the same bytes on each run, so a failure can be
                      // repeated.
                      std::mt19937 noise(1234);
                      std::string bytes(8192, '\0');
                      for (char& c : bytes) c = static_cast<char>(noise());
                      return bytes;
                    }},
        DamagedFile{"PlainText", [](const fs::path&) { return std::string("volume=7\nbaker=Poppy\n"); }},
        DamagedFile{"HeaderOnly", [](const fs::path& scratch) { return ValidStoreBytes(scratch).substr(0, 100); }},
        DamagedFile{"CutInHalf",
                    [](const fs::path& scratch) {
                      const std::string bytes = ValidStoreBytes(scratch);
                      return bytes.substr(0, bytes.size() / 2);
                    }},
        DamagedFile{"MiscountedPage",
                    [](const fs::path& scratch) {
                      // Every row still reads; only the page check sees a leaf's free-byte count is wrong.
                      std::string bytes = ValidStoreBytes(scratch);
                      // The page size is stored in these two header bytes, high byte first: 10 00
                      // in hex gives 4096. The casts stop a byte above 127 from turning negative.
                      const std::size_t page = (static_cast<unsigned char>(bytes[16]) << 8) |
                                               static_cast<unsigned char>(bytes[17]);
                      // Begins at the third page. The first page could not be judged this way, as
                      // it opens with the file header and not with a page type.
                      for (std::size_t at = 2 * page; at < bytes.size(); at += page) {
                        // 0x0d in the first byte marks a leaf page of a table.
                        if (bytes[at] != 0x0d) continue;
                        bytes[at + 7] = static_cast<char>(200);
                        return bytes;
                      }
                      // Fails loudly, since an undamaged file would otherwise be blamed on the
                      // store.
                      ADD_FAILURE() << "no table leaf page to damage";
                      return bytes;
                    }},
        DamagedFile{"SomeOtherDatabase",
                    [](const fs::path& scratch) {
                      fs::create_directories(scratch.parent_path());
                      {
                        // The inner scope closes the connection before the file's bytes are read.
                        RawDatabase other(scratch);
                        // A healthy SQLite file whose table has the right name but other columns
                        // must be set aside too.
                        EXPECT_EQ(other.Exec("CREATE TABLE settings (name TEXT, payload BLOB);"
                                             "INSERT INTO settings VALUES ('key-1', x'00ff')"),
                                  SQLITE_OK);
                      }
                      return ReadBytes(scratch);
                    }}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
  // Several in a row usually land in the same second, so later copies need their own names.
  std::vector<std::string> written;
  for (int round = 0; round < 3; ++round) {
    written.push_back("garbage round " + std::to_string(round) + std::string(600, static_cast<char>('A' + round)));
    // Overwrites the fresh store that the previous round left at the same path.
    WriteBytes(File(), written.back());
    auto store = SettingsStore::Open(File());
    EXPECT_FALSE(store->InMemory());
  }
  std::vector<std::string> kept;
  for (const fs::path& copy : AsideCopies()) kept.push_back(ReadBytes(copy));
  // The texts start with "garbage round 0", "1" and "2", so sorting restores the order in which
  // they were written.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, written);
}

}  // namespace
}  // namespace cakery
