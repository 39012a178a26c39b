/*
 * Builds the text of scene problems: Describe makes one line from a place and a reason, and the
 * constructor joins such lines into the exception's message while keeping them as a list.
 */
#include "platform/scene/SceneError.h"

namespace cakery {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

namespace {
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}
}  // namespace

// The base class is initialised first, so the message is joined before problems is moved into its
// member.
SceneError::SceneError(std::string file, std::vector<std::string> problems)
    : std::runtime_error(JoinLines(problems)), file_(std::move(file)), problems_(std::move(problems)) {}

std::string SceneError::Describe(std::string_view file, std::string_view objectPath, std::string_view entry,
                                 std::string_view field, std::string_view reason) {
  std::string out(file);
  std::string where;
  // The separator goes in only between parts that are present, so leaving one out leaves no stray
  // comma.
  auto add = [&](std::string_view part) {
    if (!where.empty()) where += ", ";
    where += part;
  };
  if (!objectPath.empty()) add("object \"" + std::string(objectPath) + "\"");
  if (!entry.empty()) add(entry);
  if (!field.empty()) add("field \"" + std::string(field) + "\"");
  if (!where.empty()) out += ": " + where;
  return out + ": " + std::string(reason);
}

}  // namespace cakery
