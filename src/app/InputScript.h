#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cakery {

// Where an action points: an object by its path in the scene, or a point in world or screen coordinates.
struct InputTarget {
  enum class Kind { Object, World, Screen } kind = Kind::Object;
  std::string path;  // Object only: "Bowl/Spoon", without the leading '@'
  float x = 0, y = 0;

  bool operator==(const InputTarget&) const = default;
};

struct InputAction {
  double at = 0;  // seconds since the scene opened, counted while the game is paused too
  // Offline and Online take the device's network away and give it back, as the window's F9 key does; Key presses
  // a key, FocusLost and FocusGained take the window's focus away and give it back.
  enum class Kind { Press, Release, Move, Tap, Hold, Drag, Offline, Online, Key, FocusLost, FocusGained } kind = Kind::Tap;
  InputTarget target;  // pointer actions only
  std::string key;     // Key only: "escape" or "space"
  InputTarget to;      // Drag only
  double seconds = 0;  // Hold and Drag only
  int line = 0;        // in the script, for messages about this action

  bool operator==(const InputAction&) const = default;
};

struct InputScene {
  std::string scene;  // empty: whichever scene is open first
  std::vector<InputAction> actions;
  int line = 0;  // of its "scene" line; 0 for the part before any

  bool operator==(const InputScene&) const = default;
};

// A malformed script; the message reads "file:line: what is wrong".
class InputScriptError : public std::runtime_error {
 public:
  InputScriptError(const std::string& message, int line) : std::runtime_error(message), line_(line) {}
  // 0 when the fault is with the file as a whole.
  int Line() const { return line_; }

 private:
  int line_;
};

// A scripted play-through: per scene, the presses, taps, holds, drags, keys and focus changes to make and when.
class InputScript {
 public:
  static InputScript ParseFile(const std::filesystem::path& path);
  static InputScript ParseText(std::string_view text, std::string sourceName);

  // In script order; a scene may appear more than once when the play-through comes back to it.
  const std::vector<InputScene>& Scenes() const { return scenes_; }
  const std::string& SourceName() const { return sourceName_; }

 private:
  std::string sourceName_;
  std::vector<InputScene> scenes_;
};

}  // namespace cakery
