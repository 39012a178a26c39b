#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cakery {

// Everything wrong with one scene file, one problem a line, each naming the file.
class SceneError : public std::runtime_error {
 public:
  // Joins the problems into the message; the first line is the first problem found.
  SceneError(std::string file, std::vector<std::string> problems);

  // One problem line: "file: object "A/B", script C, field "f": reason", leaving out the empty parts.
  static std::string Describe(std::string_view file, std::string_view objectPath, std::string_view entry,
                              std::string_view field, std::string_view reason);

  const std::string& file() const { return file_; }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::string file_;
  std::vector<std::string> problems_;
};

// A name as a problem line shows it: in double quotes, so an empty or spaced name is visible.
std::string Quoted(std::string_view text);

}  // namespace cakery
