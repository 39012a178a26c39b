#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace cakery {

class Trace;

// The player's saved settings and progress: ints and texts under text keys, kept in one SQLite file. The file is
// read once, when opened; reads are answered from memory, and every write goes to the file before it returns.
class SettingsStore {
 public:
  // Opens or creates the store, never returning null: a damaged file is moved aside and replaced; a file
  // that is sound but cannot be opened (no permission, locked) is left as it is and the store runs in memory.
  static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);
  // A store that lasts only as long as this run (tests, and an engine before its save file is known).
  static std::unique_ptr<SettingsStore> OpenInMemory();

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A missing key, or one holding a text, reads as the fallback.
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetInt(const std::string& key, int value);
  // A missing key, or one holding an int, reads as the fallback.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Every write is already on disk when it returns, unless the disk refused it: then it is held here (reads
  // see it) and tried again with the next write. Save() tries the held writes again now.
  void Save();

  // Runs writes as one transaction: they reach the disk together or not at all. Batches may nest.
  void Batch(const std::function<void()>& writes);

  // Writes refused by the disk and held in memory until a later write gets them through.
  bool HasUnsavedWrites() const { return clearAll_ || !pending_.empty(); }

  // Records every write that succeeds as a "store" event in this trace; nullptr detaches.
  void AttachTrace(Trace* trace);

  // True when the file could not be used and nothing will outlive this run.
  bool InMemory() const { return inMemory_; }

 private:
  struct Connection;
  // A write not yet on disk; no value means the key is deleted.
  struct PendingWrite {
    std::string key;
    std::optional<int> number;
    std::optional<std::string> text;
    bool deleted() const { return !number && !text; }
  };

  // A value as the file holds it; an int out of range or a text, as a hand-edited file may have.
  struct SavedValue {
    std::optional<std::int64_t> number;
    std::optional<std::string> text;
  };
  using SavedValues = std::unordered_map<std::string, SavedValue>;

  SettingsStore(std::unique_ptr<Connection> connection, bool inMemory);

  const SavedValue* FindSaved(const std::string& key) const;
  void Remember(const PendingWrite& write);

  const PendingWrite* FindPending(const std::string& key) const;
  void Hold(PendingWrite write);
  void Flush();
  void SayCannotSave(const std::string& reason);
  void TellPlayerOnce();

  std::unique_ptr<Connection> connection_;
  SavedValues saved_;  // what the file holds, kept in step with every write that reaches it
  bool inMemory_ = false;
  Trace* trace_ = nullptr;
  std::vector<PendingWrite> pending_;
  bool clearAll_ = false;
  int batchDepth_ = 0;
  bool playerTold_ = false;
  std::string failureSaid_;
};

}  // namespace cakery
