/*
 * Turns the comma-separated level order of the remote settings into a list of cake names and moves
 * the player's stored position along it. The first holder to wake reads the list and stays across
 * scenes. A catalogue then has to pass the names through KeepCatalogueNames before NextLevel
 * stores an unlock mark. The position and the call count live in the settings store, while the
 * list is held in memory.
 */
#include "flow/LevelManagerOrder.h"

#include "ads/AdsRemoteSettings.h"
#include "monetization/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

Ref<LevelManagerOrder> LevelManagerOrder::Instance;

namespace {

std::string_view Trim(std::string_view piece) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  size_t first = piece.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  size_t last = piece.find_last_not_of(kSpace);
  return piece.substr(first, last - first + 1);
}

}  // namespace

// An empty name (two commas in a row) names no cake, so there is nothing to mark.
void LevelManagerOrder::MarkReached(SettingsStore& store, const std::string& cakeName) {
  if (cakeName.empty()) return;
  store.SetInt(cakeName, 1);
}

void LevelManagerOrder::Describe(ClassBuilder<LevelManagerOrder>& c) {
  c.Handler("NextLevel", &LevelManagerOrder::NextLevel);
}

void LevelManagerOrder::Awake() {
  // The early return keeps a later copy from replacing Instance or reading the order again.
  if (Instance && Instance.Get() != this) {
    if (Engine* e = engine()) e->Destroy(gameObject());
    return;
  }
  Instance = this;
  if (Engine* e = engine()) e->KeepAcrossScenes(gameObject());
  ReadLevelOrder();
}

std::vector<std::string> LevelManagerOrder::ParseLevelOrder(std::string_view text) {
  std::vector<std::string> names;
  for (size_t start = 0;;) {
    size_t comma = text.find(',', start);
    // With no comma left, npos as the length takes the rest of the text. "a, b,,c" gives "a", "b",
    // "" and "c"; an empty text gives one empty name.
    names.emplace_back(Trim(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
    if (comma == std::string_view::npos) return names;
    start = comma + 1;
  }
}

void LevelManagerOrder::KeepCatalogueNames(const std::map<std::string, LevelData>& catalogue) {
  for (std::string& name : levelNames) {
    if (name.empty() || catalogue.count(name)) continue;
    Log::Warning("Level order names '" + name + "', which is no cake of the catalogue; it is never marked as reached.");
    // Blanked rather than erased, so the names after it keep their positions and the stored
    // "LevelNum" still means the same cake.
    name.clear();
  }
  namesChecked_ = true;
}

void LevelManagerOrder::ReadLevelOrder() {
  const std::string& order = AdsManager::RemoteSettings().levelOrder;
  if (order.empty()) {
    Log::Warning("Level order is empty or missing in the remote settings; using the default levels.");
    levelNames = {"DefaultLevel1", "DefaultLevel2"};
    return;
  }
  Log::Info("Fetched Level Order: " + order);
  levelNames = ParseLevelOrder(order);
  Log::Info("Number of levels loaded: " + std::to_string(levelNames.size()));
}

std::optional<std::string> LevelManagerOrder::GetNextLevel() {
  int n = store().GetInt(kLevelNumKey, 0);
  if (n < 0 || static_cast<size_t>(n) >= levelNames.size()) {
    Log::Info("No more levels to load!");
    return std::nullopt;
  }
  return levelNames[static_cast<size_t>(n)];
}

void LevelManagerOrder::NextLevel() {
  SettingsStore& s = store();
  // The count, the place and the next cake's mark are saved together.
  s.Batch([&] { AdvanceLevelNum(s); });
}

void LevelManagerOrder::AdvanceLevelNum(SettingsStore& s) {
  // This count rises on every call, even when the order is used up and the position below stays
  // put.
  s.SetInt(kLevelNumberKey, s.GetInt(kLevelNumberKey, 0) + 1);
  int n = s.GetInt(kLevelNumKey, 0);
  if (n < 0 || static_cast<size_t>(n) >= levelNames.size()) {
    Log::Info("No more levels to load!");
    return;
  }
  std::string name = levelNames[static_cast<size_t>(n)];
  // With "LevelNum" at 0, the first name becomes nextScene, 1 is stored and the second name is
  // marked; after the last name there is no successor to mark.
  s.SetInt(kLevelNumKey, n + 1);
  if (!namesChecked_)
    Log::Warning("Level order not checked against a catalogue yet; no cake marked as reached");
  else if (static_cast<size_t>(n + 1) < levelNames.size())
    MarkReached(s, levelNames[static_cast<size_t>(n + 1)]);
  Log::Info("current level no is " + std::to_string(n + 1));
  nextScene = name;
  Log::Info("Scene to Load is " + name);
}

}  // namespace cakery
