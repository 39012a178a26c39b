#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace cakery {

// Rasterised pictures kept on disk between runs, so a second launch reads pixels instead of rasterising: one file
// for each picture text and size, named by their hash, packed, written whole or not at all, the least recently
// used dropped past a limit. Safe to use from several threads at once.
class PictureDiskCache {
 public:
  // Row by row from the top, four bytes a pixel (RGBA), no padding.
  struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
  };
  // Pixels where they already are: rows from the top, four bytes a pixel (RGBA), pitch bytes from row to row.
  struct Rows {
    int width = 0;
    int height = 0;
    size_t pitch = 0;
    const uint8_t* rgba = nullptr;
  };
  // Room for pixels read back: given their width and height, where width x height x 4 bytes go, row after row
  // with no padding; null to refuse them.
  using Room = std::function<uint8_t*(int width, int height)>;

  static constexpr std::uintmax_t kDefaultLimitBytes = std::uintmax_t{256} << 20;

  explicit PictureDiskCache(std::filesystem::path dir, std::uintmax_t limitBytes = kDefaultLimitBytes);

  // $XDG_CACHE_HOME/cakery/pictures, else ~/.cache/cakery/pictures; empty when there is no home to put it in.
  static std::filesystem::path DefaultDir();
  // The key of a picture's text rasterised at this size by this rasteriser; a change to any of them changes it.
  static uint64_t Key(std::string_view content, int size, std::string_view rasteriser = {});

  // Reads the pixels stored under the key into the room made for them; false when there are none, or when the
  // file is damaged (it is removed; what the room holds is then undefined).
  bool Load(uint64_t key, const Room& room) const;
  std::optional<Pixels> Load(uint64_t key) const;
  // Whether pixels are stored under the key (they are not read, nor checked).
  bool Has(uint64_t key) const;
  // Stores the pixels under the key, then trims the oldest files past the limit; false when the disk refuses.
  bool Store(uint64_t key, const Rows& rows) const;
  bool Store(uint64_t key, const Pixels& pixels) const;
  // How many bytes the cache's files take now.
  std::uintmax_t Bytes() const;
  const std::filesystem::path& dir() const { return dir_; }
  // The file a key is stored in.
  std::filesystem::path FileFor(uint64_t key) const;

 private:
  void Trim() const;

  std::filesystem::path dir_;
  std::uintmax_t limit_;
};

}  // namespace cakery
