/*
 * Turns the text of an input script into scene parts, each with its list of timed actions.
 * ParseFile reads the file and hands the text to ParseText, which runs a Parser over it line by
 * line. Each line is split into tokens, and the first token decides whether it opens a part or
 * adds an action to the latest one. The first mistake ends the parse with an InputScriptError that
 * carries the source name and line number, so a caller gets a complete script or none.
 */
#include "app/InputScript.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/core/BoundedFile.h"
#include "platform/core/DecimalText.h"
#include "platform/scene/SceneError.h"

namespace cakery {
namespace {

// The tokens are views into the line, so they are valid only as long as the script text is.
// Counting '\r' as space lets files with Windows line ends parse the same way.
std::vector<std::string_view> Tokens(std::string_view line) {
  constexpr std::string_view kSpace = " \t\r\v\f";
  std::vector<std::string_view> tokens;
  size_t pos = line.find_first_not_of(kSpace);
  while (pos != std::string_view::npos) {
    const size_t end = line.find_first_of(kSpace, pos);
    tokens.push_back(line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    pos = line.find_first_not_of(kSpace, end);
  }
  return tokens;
}

// Only a whole, finite number counts: "1.5s", "nan" and "inf" are rejected.
template <typename T>
std::optional<T> Number(std::string_view text) {
  const std::optional<double> value = DecimalText::Parse(text);
  // Tested after the cast, so a value that is finite as a double but too large for a float is
  // rejected when T is float.
  if (!value || !std::isfinite(static_cast<T>(*value))) return std::nullopt;
  return static_cast<T>(*value);
}

// One row of the action table, which drives the argument check as well as the error messages. The
// argument count leaves out "at", the time and the action name.
struct ActionShape {
  std::string_view name;
  InputAction::Kind kind;
  size_t arguments;
  std::string_view usage;  // the arguments after the action name, for messages
};

// ParseAction reads the arguments by position: a target or key comes first, and the last of two or
// more is the seconds. A new row has to fit that order.
constexpr ActionShape kScriptActions[] = {
    {"press", InputAction::Kind::Press, 1, "TARGET"},
    {"release", InputAction::Kind::Release, 1, "TARGET"},
    {"move", InputAction::Kind::Move, 1, "TARGET"},
    {"tap", InputAction::Kind::Tap, 1, "TARGET"},
    {"hold", InputAction::Kind::Hold, 2, "TARGET SECONDS"},
    {"drag", InputAction::Kind::Drag, 3, "TARGET TO_TARGET SECONDS"},
    {"offline", InputAction::Kind::Offline, 0, "nothing"},
    {"online", InputAction::Kind::Online, 0, "nothing"},
    {"key", InputAction::Kind::Key, 1, "KEY (escape or space)"},
    {"focus-lost", InputAction::Kind::FocusLost, 0, "nothing"},
    {"focus-gained", InputAction::Kind::FocusGained, 0, "nothing"},
};

constexpr std::string_view kScriptKeys[] = {"escape", "space"};

// Works by exclusion: a new kind counts as a pointer action unless it is listed here, and
// ParseAction then reads its first argument as a target.
bool IsPointerAction(InputAction::Kind kind) {
  return kind != InputAction::Kind::Key && kind != InputAction::Kind::FocusLost &&
         kind != InputAction::Kind::FocusGained && kind != InputAction::Kind::Offline &&
         kind != InputAction::Kind::Online;
}

// Holds the state of one pass over one text. Parse moves the scenes out at the end and the line
// count keeps running, so each text needs a new Parser.
class Parser {
 public:
  explicit Parser(std::string sourceName) : sourceName_(std::move(sourceName)) {}

  std::vector<InputScene> Parse(std::string_view text) {
    size_t start = 0;
    // The "<=" allows one last empty line after a closing newline, which ParseLine ignores. Empty
    // text likewise yields no scenes.
    while (start <= text.size()) {
      const size_t end = text.find('\n', start);
      ++line_;
      ParseLine(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    return std::move(scenes_);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw InputScriptError(sourceName_ + ":" + std::to_string(line_) + ": " + what, line_);
  }

  void ParseLine(std::string_view text) {
    const std::vector<std::string_view> tokens = Tokens(text);
    // A '#' makes a comment only at the start of a line; after a command it counts as an ordinary
    // argument.
    if (tokens.empty() || tokens[0].starts_with('#')) return;
    if (tokens[0] == "scene") {
      ParseScene(tokens);
    } else if (tokens[0] == "at") {
      ParseAction(tokens);
    } else {
      Fail("unknown command " + Quoted(tokens[0]) + " (a line starts with \"at\" or \"scene\")");
    }
  }

  // A name is a single token, so it cannot contain spaces. Repeating a name adds another part
  // rather than extending the earlier one.
  void ParseScene(const std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) Fail("missing scene name after \"scene\"");
    if (tokens.size() > 2) Fail("too many arguments: \"scene\" takes NAME, and " + Quoted(tokens[2]) + " is left over");
    scenes_.push_back(InputScene{std::string(tokens[1]), {}, line_});
  }

  void ParseAction(const std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) Fail("missing time after \"at\"");
    const std::string_view timeText = tokens[1];
    const std::optional<double> at = Number<double>(timeText);
    if (!at) Fail("time " + Quoted(timeText) + " is not a number");
    if (*at < 0) Fail("time " + Quoted(timeText) + " is negative");
    if (tokens.size() < 3) Fail("missing action after the time");

    const ActionShape* shape = nullptr;
    for (const ActionShape& candidate : kScriptActions) {
      if (candidate.name == tokens[2]) shape = &candidate;
    }
    if (shape == nullptr) Fail("unknown action " + Quoted(tokens[2]));
    const size_t wanted = shape->arguments;
    const size_t given = tokens.size() - 3;
    const std::string takes = Quoted(shape->name) + " takes " + std::string(shape->usage);
    // Past these two checks there are exactly 3 + wanted tokens, which the indexing below relies
    // on. "at 2 hold @Cake" has four tokens, so one argument is given where two are wanted, and it
    // fails here.
    if (given < wanted) Fail("missing arguments: " + takes);
    if (given > wanted) Fail("too many arguments: " + takes + ", and " + Quoted(tokens[3 + wanted]) + " is left over");

    // Times run forward within one scene's part; a new scene part starts the clock again.
    if (scenes_.empty()) scenes_.push_back(InputScene{});
    // Actions written before any "scene" line go into a part without a name, which InputPlayer
    // matches to the first scene that starts.
    std::vector<InputAction>& actions = scenes_.back().actions;
    // Equal times pass, and such actions keep their order in the file. previousTime_ is the time
    // as typed, for the message only; it needs no reset at a new scene because an empty action
    // list skips this check.
    if (!actions.empty() && *at < actions.back().at) {
      Fail("time " + Quoted(timeText) + " is earlier than the previous action's time " + Quoted(previousTime_) +
           "; actions in a scene go in time order");
    }

    InputAction action;
    action.at = *at;
    action.kind = shape->kind;
    action.line = line_;
    if (shape->kind == InputAction::Kind::Key) action.key = ParseKey(tokens[3]);
    if (IsPointerAction(shape->kind)) action.target = ParseTarget(tokens[3]);
    if (shape->kind == InputAction::Kind::Drag) action.to = ParseTarget(tokens[4]);
    // The seconds are the last argument: tokens[4] for hold, with 2 wanted, and tokens[5] for
    // drag, with 3.
    if (wanted > 1) action.seconds = ParseSeconds(shape->name, tokens[3 + wanted - 1]);
    actions.push_back(std::move(action));
    previousTime_ = std::string(timeText);
  }

  double ParseSeconds(std::string_view actionName, std::string_view text) const {
    const std::optional<double> seconds = Number<double>(text);
    if (!seconds || *seconds <= 0) {
      Fail(std::string(actionName) + " seconds " + Quoted(text) + " must be a positive number");
    }
    return *seconds;
  }

  // Case does not matter: "Escape" is returned as "escape". The cast to unsigned char is needed
  // because tolower is undefined for negative char values.
  std::string ParseKey(std::string_view text) const {
    std::string key(text);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view known : kScriptKeys)
      if (key == known) return key;
    Fail("unknown key " + Quoted(text) + " (the keys are escape and space)");
  }

  // "@Table/Cake" becomes an object target with the path "Table/Cake", and "world:1.5,-2" a world
  // target with x 1.5 and y -2. Whether the object exists is not checked here; InputPlayer looks
  // it up when the point is needed.
  InputTarget ParseTarget(std::string_view text) const {
    InputTarget target;
    if (text.starts_with('@')) {
      target.kind = InputTarget::Kind::Object;
      target.path = std::string(text.substr(1));
      if (target.path.empty() || target.path.front() == '/' || target.path.back() == '/' ||
          target.path.find("//") != std::string::npos) {
        Fail("bad target " + Quoted(text) + ": an object path is names separated by '/', none of them empty");
      }
      return target;
    }
    const size_t colon = text.find(':');
    // Without a colon this is empty and ends in the failure below, so colon + 1 further down is
    // always a real position.
    const std::string_view space = text.substr(0, colon == std::string_view::npos ? 0 : colon);
    if (space == "world") {
      target.kind = InputTarget::Kind::World;
    } else if (space == "screen") {
      target.kind = InputTarget::Kind::Screen;
    } else {
      Fail("bad target " + Quoted(text) + ": expected @Object/Path, world:X,Y or screen:X,Y");
    }
    const std::string_view point = text.substr(colon + 1);
    const size_t comma = point.find(',');
    if (comma == std::string_view::npos)
      Fail("bad target " + Quoted(text) + ": expected " + std::string(space) + ":X,Y");
    const std::string_view xText = point.substr(0, comma);
    const std::string_view yText = point.substr(comma + 1);
    const std::optional<float> x = Number<float>(xText);
    if (!x) Fail("bad target " + Quoted(text) + ": coordinate " + Quoted(xText) + " is not a number");
    const std::optional<float> y = Number<float>(yText);
    if (!y) Fail("bad target " + Quoted(text) + ": coordinate " + Quoted(yText) + " is not a number");
    target.x = *x;
    target.y = *y;
    return target;
  }

  std::string sourceName_;
  int line_ = 0;
  std::vector<InputScene> scenes_;
  std::string previousTime_;
};

}  // namespace

InputScript InputScript::ParseText(std::string_view text, std::string sourceName) {
  InputScript script;
  script.scenes_ = Parser(sourceName).Parse(text);
  script.sourceName_ = std::move(sourceName);
  return script;
}

InputScript InputScript::ParseFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw InputScriptError(name + ": no such input script", 0);
  if (std::filesystem::is_directory(path, ec))
    throw InputScriptError(name + ": is a directory, not an input script", 0);
  try {
    return ParseText(BoundedFile::Read(path), name);
  } catch (const BoundedFileError& e) {
    // Rethrown as the parser's own error type, so a caller handles an unreadable file and a bad
    // line alike.
    throw InputScriptError(std::string(e.what()) + "; an input script must be a regular file", 0);
  }
}

}  // namespace cakery
