#include "platform/sdl/PictureDiskCache.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace cakery {

namespace {
constexpr char kPictureFileMagic[8] = {'C', 'A', 'K', 'E', 'P', 'I', 'X', '2'};
constexpr const char* kPictureFileSuffix = ".pixels";
constexpr const char* kPictureTempMark = ".part";
constexpr int kLargestCachedEdge = 16384;
// A half-written file left by a run that stopped mid-write is dropped once it is this old.
constexpr auto kStaleTempAge = std::chrono::minutes(10);
// Trimming goes this far under the limit, so it does not run again with every file written.
constexpr double kTrimTarget = 0.8;

// The pixels follow packed: runs of one colour (most of a flat-coloured picture) as a count and the colour, the
// rest as a count and the colours one by one.
struct PictureFileHeader {
  char magic[8];
  uint64_t key;
  uint32_t width;
  uint32_t height;
  uint64_t packedBytes;
  uint64_t checksum;
};
constexpr uint32_t kRunMark = 0x80000000u;
constexpr uint32_t kStretchLength = 0x7fffffffu;  // the largest picture is far shorter
constexpr size_t kShortestRun = 3;

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t HashBytes(uint64_t h, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * kFnvPrime;
  return h;
}

// A checksum eight bytes at a step: a torn or bit-flipped file is caught without slowing the read.
uint64_t Checksum(const std::vector<uint32_t>& data) {
  uint64_t h = kFnvOffset ^ data.size();
  size_t pairs = data.size() / 2;
  for (size_t i = 0; i < pairs; ++i) {
    uint64_t w;
    std::memcpy(&w, data.data() + i * 2, 8);
    h = (h ^ w) * kFnvPrime;
    h ^= h >> 29;
  }
  return HashBytes(h, data.data() + pairs * 2, (data.size() - pairs * 2) * 4);
}

std::vector<uint32_t> Pack(const PictureDiskCache::Rows& rows) {
  const size_t width = static_cast<size_t>(rows.width);
  const size_t count = width * static_cast<size_t>(rows.height);
  auto at = [&](size_t i) {
    uint32_t p;
    std::memcpy(&p, rows.rgba + (i / width) * rows.pitch + (i % width) * 4, 4);
    return p;
  };
  std::vector<uint32_t> packed;
  size_t literalFrom = 0;
  auto flushLiteral = [&](size_t end) {
    if (end == literalFrom) return;
    packed.push_back(static_cast<uint32_t>(end - literalFrom));
    for (size_t i = literalFrom; i < end; ++i) packed.push_back(at(i));
  };
  for (size_t i = 0; i < count;) {
    const uint32_t colour = at(i);
    size_t end = i + 1;
    while (end < count && at(end) == colour) ++end;
    if (end - i >= kShortestRun) {
      flushLiteral(i);
      packed.push_back(kRunMark | static_cast<uint32_t>(end - i));
      packed.push_back(colour);
      literalFrom = end;
    }
    i = end;
  }
  flushLiteral(count);
  return packed;
}

// The pixels back into rgba, false when the packed stream does not make exactly this many.
bool Unpack(const std::vector<uint32_t>& packed, size_t pixels, uint8_t* rgba) {
  size_t out = 0;
  for (size_t i = 0; i < packed.size();) {
    const uint32_t head = packed[i++];
    const size_t n = head & kStretchLength;
    if (n == 0 || n > pixels - out) return false;
    if (head & kRunMark) {
      if (i >= packed.size()) return false;
      const uint32_t colour = packed[i++];
      for (size_t k = 0; k < n; ++k) std::memcpy(rgba + (out + k) * 4, &colour, 4);
    } else {
      if (n > packed.size() - i) return false;
      std::memcpy(rgba + out * 4, packed.data() + i, n * 4);
      i += n;
    }
    out += n;
  }
  return out == pixels;
}

bool IsTemp(const std::filesystem::path& file) {
  return file.filename().string().find(kPictureTempMark) != std::string::npos;
}
}  // namespace

PictureDiskCache::PictureDiskCache(std::filesystem::path dir, std::uintmax_t limitBytes)
    : dir_(std::move(dir)), limit_(limitBytes) {}

std::filesystem::path PictureDiskCache::DefaultDir() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return std::filesystem::path(cache) / "cakery" / "pictures";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::filesystem::path(home) / ".cache" / "cakery" / "pictures";
  return {};
}

uint64_t PictureDiskCache::Key(std::string_view content, int size, std::string_view rasteriser) {
  uint64_t h = HashBytes(kFnvOffset, content.data(), content.size());
  h = HashBytes(h, &size, sizeof size);
  h = HashBytes(h, rasteriser.data(), rasteriser.size());
  return HashBytes(h, kPictureFileMagic, sizeof kPictureFileMagic);
}

std::filesystem::path PictureDiskCache::FileFor(uint64_t key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(key));
  return dir_ / (std::string(name) + kPictureFileSuffix);
}

std::optional<PictureDiskCache::Pixels> PictureDiskCache::Load(uint64_t key) const {
  Pixels pixels;
  const bool read = Load(key, [&](int width, int height) {
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return pixels.rgba.data();
  });
  return read ? std::optional<Pixels>(std::move(pixels)) : std::nullopt;
}

bool PictureDiskCache::Load(uint64_t key, const Room& room) const {
  const std::filesystem::path file = FileFor(key);
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  auto damaged = [&] {
    in.close();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return false;
  };
  PictureFileHeader header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return damaged();
  const size_t pixels = static_cast<size_t>(header.width) * header.height;
  if (std::memcmp(header.magic, kPictureFileMagic, sizeof kPictureFileMagic) != 0 || header.key != key ||
      header.width == 0 || header.height == 0 || header.width > kLargestCachedEdge ||
      header.height > kLargestCachedEdge || header.packedBytes % 4 != 0 || header.packedBytes > (pixels + 1) * 8)
    return damaged();
  std::vector<uint32_t> packed(header.packedBytes / 4);
  if (!in.read(reinterpret_cast<char*>(packed.data()), static_cast<std::streamsize>(header.packedBytes)) ||
      in.peek() != std::ifstream::traits_type::eof() || Checksum(packed) != header.checksum)
    return damaged();
  uint8_t* rgba = room(static_cast<int>(header.width), static_cast<int>(header.height));
  if (!rgba) return false;
  if (!Unpack(packed, pixels, rgba)) return damaged();
  // Read recently, so trimming keeps it over pictures no scene has asked for in a while.
  std::error_code ec;
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
  return true;
}

bool PictureDiskCache::Store(uint64_t key, const Pixels& pixels) const {
  if (pixels.rgba.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4) return false;
  return Store(key, Rows{pixels.width, pixels.height, static_cast<size_t>(pixels.width) * 4, pixels.rgba.data()});
}

bool PictureDiskCache::Store(uint64_t key, const Rows& rows) const {
  if (dir_.empty() || rows.width <= 0 || rows.height <= 0 || rows.width > kLargestCachedEdge ||
      rows.height > kLargestCachedEdge || !rows.rgba || rows.pitch < static_cast<size_t>(rows.width) * 4)
    return false;
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  static std::atomic<unsigned> nextTemp{0};
  const std::filesystem::path file = FileFor(key);
  std::filesystem::path temp = file;
  temp += std::string(kPictureTempMark) + std::to_string(getpid()) + "-" + std::to_string(nextTemp++);
  PictureFileHeader header{};
  std::memcpy(header.magic, kPictureFileMagic, sizeof kPictureFileMagic);
  header.key = key;
  header.width = static_cast<uint32_t>(rows.width);
  header.height = static_cast<uint32_t>(rows.height);
  const std::vector<uint32_t> packed = Pack(rows);
  header.packedBytes = packed.size() * 4;
  header.checksum = Checksum(packed);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(header.packedBytes));
    out.close();
    if (!out) {
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // Readers see the old file or the whole new one, never a part.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  Trim();
  return true;
}

std::uintmax_t PictureDiskCache::Bytes() const {
  std::uintmax_t total = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(dir_, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::error_code sizeError;
    std::uintmax_t size = it->file_size(sizeError);
    if (!sizeError) total += size;
  }
  return total;
}

void PictureDiskCache::Trim() const {
  struct Held {
    std::filesystem::path file;
    std::filesystem::file_time_type written;
    std::uintmax_t size;
  };
  std::vector<Held> held;
  std::uintmax_t total = 0;
  const auto now = std::filesystem::file_time_type::clock::now();
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(dir_, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::error_code statError;
    if (!it->is_regular_file(statError)) continue;
    Held h{it->path(), it->last_write_time(statError), it->file_size(statError)};
    if (statError) continue;
    if (IsTemp(h.file)) {
      if (now - h.written > kStaleTempAge) std::filesystem::remove(h.file, statError);
      continue;
    }
    total += h.size;
    held.push_back(std::move(h));
  }
  if (total <= limit_) return;
  std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.written < b.written; });
  const auto target = static_cast<std::uintmax_t>(static_cast<double>(limit_) * kTrimTarget);
  for (const Held& h : held) {
    if (total <= target) break;
    std::error_code removeError;
    if (std::filesystem::remove(h.file, removeError)) total -= h.size;
  }
}

}  // namespace cakery
