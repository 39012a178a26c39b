#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace cakery::testing {

// A rounded tile with the game's dark outline, filled with one flat colour.
inline std::string Tile(const std::string& fill) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
         R"(<rect x="2" y="2" width="96" height="96" rx="14" fill=")" +
         fill + R"(" stroke="#5b3a29" stroke-width="4"/></svg>)";
}

// Writes the file, and the folders it goes in.
inline void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

}  // namespace cakery::testing
