#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flow/LevelData.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

class SettingsStore;

// The level order for the whole run: read once from the remote ad settings record when the first holder wakes,
// kept across scenes; later copies destroy their own object.
class LevelManagerOrder : public Script {
 public:
  static constexpr const char* kLevelNumKey = "LevelNum";
  static constexpr const char* kLevelNumberKey = "levelNumber";

  // The one holder of the run.
  static Ref<LevelManagerOrder> Instance;

  // Cake names, trimmed, in playing order.
  std::vector<std::string> levelNames;
  // The cake name NextLevel produced last.
  std::string nextScene;

  void Awake() override;

  // The cake at position "LevelNum", or none past the end of the order.
  std::optional<std::string> GetNextLevel();
  // Counts the call, moves "LevelNum" on by one and marks the cake after it as reached.
  void NextLevel();

  // Blanks every name the catalogue does not know, with a warning: its position plays the placeholder scenes and
  // marks nothing, so the remote order can never name another save key.
  void KeepCatalogueNames(const std::map<std::string, LevelData>& catalogue);

  // The order text split at every comma, empty pieces kept, each piece trimmed.
  static std::vector<std::string> ParseLevelOrder(std::string_view text);

  // Stores the permanent unlock mark of a cake: 1 under its name.
  static void MarkReached(SettingsStore& store, const std::string& cakeName);

  static void Describe(ClassBuilder<LevelManagerOrder>& c);

 private:
  void ReadLevelOrder();
  void AdvanceLevelNum(SettingsStore& s);

  // Until a catalogue has checked the names, none of them is stored as an unlock mark.
  bool namesChecked_ = false;
};

}  // namespace cakery
