#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace cakery {

class Trace;

// The player's saved settings and progress: ints and texts under text keys, kept in one SQLite file.
class SettingsStore {
 public:
  // Opens or creates the store, never returning null: a damaged file is moved aside and replaced,
  // and when nothing can be written to disk the store runs in memory.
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
  // Every write is already on disk when it returns; kept for callers that save at checkpoints.
  void Save();

  // Records every write that succeeds as a "store" event in this trace; nullptr detaches.
  void AttachTrace(Trace* trace);

  // True when the file could not be used and nothing will outlive this run.
  bool InMemory() const { return inMemory_; }

 private:
  struct Connection;

  SettingsStore(std::unique_ptr<Connection> connection, bool inMemory);

  std::unique_ptr<Connection> connection_;
  bool inMemory_ = false;
  Trace* trace_ = nullptr;
};

}  // namespace cakery
