#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/services/Toast.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserStorage.h"
#endif

namespace cakery {

namespace fs = std::filesystem;

namespace {

// Long enough to ride out another copy of the game finishing a write, short enough not to stall a frame.
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kCannotSaveToast = "Progress cannot be saved";

// Only a file that is not a sound store may be moved aside; one we merely may not open (no permission,
// locked, out of memory) holds the player's progress intact.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A store that cannot save is said on standard error: the log's errors always are.
void SayStoreError(const std::string& line) { Log::Error(line); }

// Gives the path as UTF-8 bytes on every platform, which is the encoding sqlite3_open_v2 expects
// for file names.
std::string PathText(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  // The link itself is examined, not its target, so a dangling link still counts as taken. A
  // status that cannot be read counts as absent.
  return fs::exists(fs::symlink_status(path, ec));
}

std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  // The Windows function takes the result first and the time second, the reverse of localtime_r.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames the bad file to an unused .corrupt- name; nothing is ever deleted or overwritten.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const std::string base = PathText(file.filename()) + ".corrupt-" + LocalStamp();
  const auto named = [&](const std::string& name) {
    // The new name stays in the original's folder, so the rename never has to cross file systems.
    return file.parent_path() / fs::path(std::u8string(name.begin(), name.end()));
  };
  fs::path aside = named(base);
  // A rename can silently replace an existing file, so a free name is found first. The stamp has a
  // resolution of one second; a second file within it gets "-1", the next "-2".
  for (int n = 1; Exists(aside); ++n) aside = named(base + "-" + std::to_string(n));
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  return aside;
}

// Clears a statement when the call that used it returns, so no read transaction stays open.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    // Resetting ends the read but keeps the bindings, so they are cleared separately; they point
    // into strings owned by the caller, which may be gone by the next use.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// SQLITE_STATIC makes SQLite read the caller's bytes without copying them, so text must stay alive
// and unchanged until StatementUse clears the binding. An empty string is bound as empty text, not
// as NULL, which the table's CHECK relies on.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // Bound with its length, so quotes, percent signs and even NUL bytes are kept as given.
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// A null trace records nothing. Deletions pass nullptr as the value, which becomes a JSON null.
void EmitStore(Trace* trace, const std::string& key, const nlohmann::ordered_json& value) {
  if (!trace) return;
  try {
    trace->Emit("store", {{"key", key}, {"value", value}});
  } catch (const nlohmann::json::exception&) {
    // The trace writes UTF-8 only; a key or text with other bytes is recorded with replacement marks.
    const auto clean = [](const nlohmann::ordered_json& j) {
      // Writing the value out and parsing it back leaves numbers, nulls and valid text as they
      // were; only invalid bytes change.
      return nlohmann::ordered_json::parse(
          j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    };
    trace->Emit("store", {{"key", clean(key)}, {"value", clean(value)}});
  }
}

}  // namespace

struct SettingsStore::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* write = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* keys = nullptr;
  sqlite3_stmt* all = nullptr;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    for (sqlite3_stmt* statement : {write, remove, removeAll, keys, all}) sqlite3_finalize(statement);
    sqlite3_close(db);
  }

  struct Outcome {
    bool damaged = false;
    std::string reason;
  };

  mutable std::string lastError;
  SavedValues loaded;  // what the file held when opened

  static std::unique_ptr<Connection> Connect(const std::string& name, Outcome& outcome) {
    auto connection = std::make_unique<Connection>();
    const auto fail = [&](int rc, std::string reason, bool damaged = false) {
      outcome.damaged = damaged || IsDamage(rc);
      outcome.reason = std::move(reason);
      return nullptr;
    };
    // A failed open still hands back a handle that must be closed, which the Connection does.
    int rc = sqlite3_open_v2(name.c_str(), &connection->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    sqlite3* db = connection->db;
    if (!db) return fail(SQLITE_NOMEM, "out of memory");
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    const auto exec = [&](const char* sql) {
      rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
      return rc == SQLITE_OK;
    };
    if (!exec("PRAGMA synchronous=FULL")) return fail(rc, sqlite3_errmsg(db));

    // Checked before anything is written, so a damaged file is moved aside exactly as it was found.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    std::string verdict;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      if (!verdict.empty()) verdict += "; ";
      verdict += text ? text : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db));
    if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + verdict, true);

    // A rollback journal keeps the store to a single file between runs, and writes are too rare
    // for WAL's concurrency to matter.
    if (!exec("PRAGMA journal_mode=DELETE")) return fail(rc, sqlite3_errmsg(db));
    if (!exec("CREATE TABLE IF NOT EXISTS settings ("
              " key TEXT PRIMARY KEY NOT NULL,"
              " int_value INTEGER,"
              " text_value TEXT,"
              " CHECK ((int_value IS NULL) <> (text_value IS NULL)))"))
      return fail(rc, sqlite3_errmsg(db));

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&connection->write, "INSERT OR REPLACE INTO settings (key, int_value, text_value) VALUES (?1, ?2, ?3)"},
        {&connection->remove, "DELETE FROM settings WHERE key = ?1"},
        {&connection->removeAll, "DELETE FROM settings"},
        {&connection->keys, "SELECT key FROM settings ORDER BY key"},
        {&connection->all, "SELECT key, int_value, text_value FROM settings"},
    };
    for (const auto& [slot, sql] : statements) {
      rc = sqlite3_prepare_v2(db, sql, -1, slot, nullptr);
      // A database with some other table called settings is no store of ours.
      if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db), rc == SQLITE_ERROR);
    }
    // Read once here: a file whose values cannot be read is no more use than one that cannot be opened.
    if ((rc = connection->ReadAll(connection->loaded)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    return connection;
  }

  // Every key the file holds, into out; values that are neither an int nor a text read as missing.
  int ReadAll(SavedValues& out) const {
    StatementUse use(all);
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
      // A key written by hand as a blob matches no text key the game asks for.
      if (sqlite3_column_type(all, 0) != SQLITE_TEXT) continue;
      const auto* keyText = static_cast<const char*>(sqlite3_column_blob(all, 0));
      std::string key = keyText ? std::string(keyText, static_cast<std::size_t>(sqlite3_column_bytes(all, 0))) : "";
      SavedValue value;
      if (sqlite3_column_type(all, 1) == SQLITE_INTEGER) {
        value.number = sqlite3_column_int64(all, 1);
      } else if (sqlite3_column_type(all, 2) == SQLITE_TEXT) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(all, 2));
        const int size = sqlite3_column_bytes(all, 2);
        value.text = text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
      } else {
        continue;
      }
      out.insert_or_assign(std::move(key), std::move(value));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // The whole row is replaced, so a key may change kind: storing 5 over a text leaves (key, 5,
  // NULL).
  bool PutInt(const std::string& key, int number) const {
    StatementUse use(write);
    BindText(write, 1, key);
    sqlite3_bind_int64(write, 2, number);
    sqlite3_bind_null(write, 3);
    return Run(write, "write", &key);
  }

  bool PutText(const std::string& key, const std::string& text) const {
    StatementUse use(write);
    BindText(write, 1, key);
    sqlite3_bind_null(write, 2);
    BindText(write, 3, text);
    return Run(write, "write", &key);
  }

  // Deleting an absent key also succeeds, since a DELETE that matches no row still ends in
  // SQLITE_DONE.
  bool Remove(const std::string& key) const {
    StatementUse use(remove);
    BindText(remove, 1, key);
    return Run(remove, "delete", &key);
  }

  bool RemoveAll() const {
    StatementUse use(removeAll);
    return Run(removeAll, "delete all keys", nullptr);
  }

  bool Apply(const PendingWrite& write) const {
    if (write.number) return PutInt(write.key, *write.number);
    if (write.text) return PutText(write.key, *write.text);
    return Remove(write.key);
  }

  bool Exec(const char* sql, std::string_view action) const {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    lastError = std::string("could not ") + std::string(action) + ": " + sqlite3_errmsg(db);
    return false;
  }

  // The held writes go in one transaction, committed (and with synchronous=FULL, synced) when this returns
  // true; on false nothing of them is on disk and lastError says why.
  bool Commit(bool clearAll, const std::vector<PendingWrite>& writes, std::vector<std::string>* clearedKeys) const {
    if (!Exec("BEGIN IMMEDIATE", "start a transaction")) return false;
    bool ok = true;
    if (clearAll) {
      if (clearedKeys) *clearedKeys = Keys();
      ok = RemoveAll();
    }
    for (const PendingWrite& write : writes) ok = ok && Apply(write);
    ok = ok && Exec("COMMIT", "commit");
    if (!ok && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
  }

  bool Run(sqlite3_stmt* statement, std::string_view action, const std::string* key) const {
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    lastError = "could not " + std::string(action);
    if (key) lastError += " '" + *key + "'";
    lastError += std::string(": ") + sqlite3_errmsg(db);
    return false;
  }

  std::vector<std::string> Keys() const {
    StatementUse use(keys);
    std::vector<std::string> out;
    int rc;
    while ((rc = sqlite3_step(keys)) == SQLITE_ROW) {
      const auto* text = static_cast<const char*>(sqlite3_column_blob(keys, 0));
      const int size = sqlite3_column_bytes(keys, 0);
      out.emplace_back(text ? std::string(text, static_cast<std::size_t>(size)) : std::string());
    }
    // After an error the keys read so far are still returned.
    if (rc != SQLITE_DONE) Log::Error(std::string("settings store: could not list keys: ") + sqlite3_errmsg(db));
    return out;
  }
};

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file) {
  const std::string shown = PathText(file);
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  const bool existed = Exists(file);
  Connection::Outcome outcome;
  std::unique_ptr<Connection> connection = Connection::Connect(shown, outcome);

  if (!connection && existed && outcome.damaged) {
    std::string moveError;
    if (const std::optional<fs::path> aside = MoveAside(file, moveError)) {
      Log::Warning("settings store " + shown + " could not be used (" + outcome.reason + "); kept it as " +
                   PathText(*aside) + " and started a fresh store");
      connection = Connection::Connect(shown, outcome);
    } else {
      outcome.reason += "; could not move it aside: " + moveError;
    }
  }
  if (connection) return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(connection), false));

  if (ec) outcome.reason += "; could not create its folder: " + ec.message();
  const std::string kept = existed && !outcome.damaged ? "; the file is left as it is" : "";
  SayStoreError("settings store " + shown + " could not be opened (" + outcome.reason + ")" + kept +
                "; progress will only last until the game closes");
  Connection::Outcome memoryOutcome;
  connection = Connection::Connect(":memory:", memoryOutcome);
  if (!connection) Log::Error("settings store: no in-memory store either (" + memoryOutcome.reason + ")");
  auto store = std::unique_ptr<SettingsStore>(new SettingsStore(std::move(connection), true));
  store->TellPlayerOnce();
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
  Connection::Outcome outcome;
  std::unique_ptr<Connection> connection = Connection::Connect(":memory:", outcome);
  if (!connection) Log::Error("settings store: no in-memory store (" + outcome.reason + ")");
  return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(connection), true));
}

SettingsStore::SettingsStore(std::unique_ptr<Connection> connection, bool inMemory)
    : connection_(std::move(connection)), inMemory_(inMemory) {
  if (connection_) saved_ = std::move(connection_->loaded);
}

SettingsStore::~SettingsStore() = default;

const SettingsStore::PendingWrite* SettingsStore::FindPending(const std::string& key) const {
  for (const PendingWrite& write : pending_)
    if (write.key == key) return &write;
  return nullptr;
}

const SettingsStore::SavedValue* SettingsStore::FindSaved(const std::string& key) const {
  if (!connection_ || clearAll_) return nullptr;
  auto it = saved_.find(key);
  return it == saved_.end() ? nullptr : &it->second;
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
  if (const PendingWrite* held = FindPending(key)) return held->number.value_or(fallback);
  const SavedValue* value = FindSaved(key);
  if (!value || !value->number) return fallback;
  // Only a hand-edited file can hold a number this large; it reads as unset rather than wrapped.
  if (*value->number < std::numeric_limits<int>::min() || *value->number > std::numeric_limits<int>::max())
    return fallback;
  return static_cast<int>(*value->number);
}

void SettingsStore::SetInt(const std::string& key, int value) { Hold({key, value, std::nullopt}); }

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
  if (const PendingWrite* held = FindPending(key)) return held->text.value_or(fallback);
  const SavedValue* value = FindSaved(key);
  return value && value->text ? *value->text : fallback;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  Hold({key, std::nullopt, value});
}

bool SettingsStore::HasKey(const std::string& key) const {
  if (const PendingWrite* held = FindPending(key)) return !held->deleted();
  return FindSaved(key) != nullptr;
}

void SettingsStore::DeleteKey(const std::string& key) { Hold({key, std::nullopt, std::nullopt}); }

void SettingsStore::DeleteAll() {
  pending_.clear();
  clearAll_ = true;
  Flush();
}

void SettingsStore::Save() { Flush(); }

void SettingsStore::Batch(const std::function<void()>& writes) {
  ++batchDepth_;
  try {
    writes();
  } catch (...) {
    --batchDepth_;
    throw;
  }
  --batchDepth_;
  Flush();
}

// The newest write of a key replaces any older one still held, so each key is written once per commit.
void SettingsStore::Hold(PendingWrite write) {
  std::erase_if(pending_, [&](const PendingWrite& held) { return held.key == write.key; });
  pending_.push_back(std::move(write));
  Flush();
}

void SettingsStore::Flush() {
  if (batchDepth_ > 0 || !HasUnsavedWrites()) return;
  if (!connection_) return SayCannotSave("no store is open");
  std::vector<std::string> clearedKeys;
  if (!connection_->Commit(clearAll_, pending_, trace_ ? &clearedKeys : nullptr))
    return SayCannotSave(connection_->lastError);
  if (clearAll_) saved_.clear();
  for (const PendingWrite& write : pending_) Remember(write);
  // Traced only once on disk, in the order the game made them.
  for (const std::string& key : clearedKeys) EmitStore(trace_, key, nullptr);
  for (const PendingWrite& write : pending_) {
    if (write.number) EmitStore(trace_, write.key, *write.number);
    else if (write.text) EmitStore(trace_, write.key, *write.text);
    else EmitStore(trace_, write.key, nullptr);
  }
  pending_.clear();
  clearAll_ = false;
#ifdef __EMSCRIPTEN__
  BrowserStorage::Persist();  // the browser keeps the file only once it is copied out to IndexedDB
#endif
  if (!failureSaid_.empty()) {
    const std::string line = "settings store: the progress held in memory is saved now";
    if (!Log::Enabled()) std::cerr << line << '\n';
    Log::Info(line);
    failureSaid_.clear();
  }
}

void SettingsStore::Remember(const PendingWrite& write) {
  if (write.deleted())
    saved_.erase(write.key);
  else
    saved_.insert_or_assign(write.key, SavedValue{write.number, write.text});
}

// Standard error hears of each new reason once, not of every write that meets the same one.
void SettingsStore::SayCannotSave(const std::string& reason) {
  std::string keys = clearAll_ ? "every key deleted" : "";
  for (const PendingWrite& write : pending_) keys += (keys.empty() ? "" : ", ") + write.key;
  const std::string line = "settings store: progress not saved (" + reason + "; waiting: " + keys +
                           "); it is kept for this run and tried again with the next change";
  if (reason != failureSaid_) {
    SayStoreError(line);
    failureSaid_ = reason;
  } else {
    Log::Error(line);
  }
  TellPlayerOnce();
}

void SettingsStore::TellPlayerOnce() {
  if (playerTold_) return;
  if (Toast* toast = Toast::Current()) {
    toast->Show(kCannotSaveToast);
    playerTold_ = true;
  }
}

// The pointer is borrowed: the trace must outlive its use here, or be detached by passing null.
void SettingsStore::AttachTrace(Trace* trace) { trace_ = trace; }

}  // namespace cakery
