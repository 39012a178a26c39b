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
// Packed words go to and come from the disk this many at a time.
constexpr size_t kSliceWords = 16 * 1024;

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t HashBytes(uint64_t h, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * kFnvPrime;
  return h;
}

// A checksum eight bytes at a step: a torn or bit-flipped file is caught without slowing the read. Fed in pieces
// as the words go to or come from the disk, so a large picture is never held twice; the count is known first.
class PackedChecksum {
 public:
  explicit PackedChecksum(size_t words) : h_(kFnvOffset ^ words) {}
  void Add(const uint32_t* words, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (!carried_) {
        carry_ = words[i];
        carried_ = true;
        continue;
      }
      const uint32_t pair[2] = {carry_, words[i]};
      uint64_t w;
      std::memcpy(&w, pair, sizeof w);
      h_ = (h_ ^ w) * kFnvPrime;
      h_ ^= h_ >> 29;
      carried_ = false;
    }
  }
  uint64_t Value() const { return carried_ ? HashBytes(h_, &carry_, sizeof carry_) : h_; }

 private:
  uint64_t h_;
  uint32_t carry_ = 0;
  bool carried_ = false;
};

// Packs the pixels, handing each word to put in order: runs of one colour as the run mark with the count, then
// the colour; the rest as a count, then the colours.
template <typename Put>
void Pack(const PictureDiskCache::Rows& rows, Put&& put) {
  const size_t width = static_cast<size_t>(rows.width);
  const size_t count = width * static_cast<size_t>(rows.height);
  auto at = [&](size_t i) {
    uint32_t p;
    std::memcpy(&p, rows.rgba + (i / width) * rows.pitch + (i % width) * 4, 4);
    return p;
  };
  size_t literalFrom = 0;
  auto flushLiteral = [&](size_t end) {
    if (end == literalFrom) return;
    put(static_cast<uint32_t>(end - literalFrom));
    for (size_t i = literalFrom; i < end; ++i) put(at(i));
  };
  for (size_t i = 0; i < count;) {
    const uint32_t colour = at(i);
    size_t end = i + 1;
    while (end < count && at(end) == colour) ++end;
    if (end - i >= kShortestRun) {
      flushLiteral(i);
      put(kRunMark | static_cast<uint32_t>(end - i));
      put(colour);
      literalFrom = end;
    }
    i = end;
  }
  flushLiteral(count);
}

// The packed words of a file, read a slice at a time and checked as they pass.
class PackedReader {
 public:
  PackedReader(std::istream& in, size_t words) : in_(in), left_(words), checksum_(words) {}
  bool Next(uint32_t& word) { return Take(reinterpret_cast<uint8_t*>(&word), 1); }
  // n words straight into out, across as many slices as they span.
  bool Take(uint8_t* out, size_t n) {
    while (n > 0) {
      if (at_ == slice_.size() && !Refill()) return false;
      const size_t step = std::min(n, slice_.size() - at_);
      std::memcpy(out, slice_.data() + at_, step * 4);
      at_ += step;
      out += step * 4;
      n -= step;
    }
    return true;
  }
  bool Done() const { return left_ == 0 && at_ == slice_.size(); }
  uint64_t Checksum() const { return checksum_.Value(); }

 private:
  bool Refill() {
    if (left_ == 0) return false;
    slice_.resize(std::min(left_, kSliceWords));
    if (!in_.read(reinterpret_cast<char*>(slice_.data()), static_cast<std::streamsize>(slice_.size() * 4)))
      return false;
    checksum_.Add(slice_.data(), slice_.size());
    left_ -= slice_.size();
    at_ = 0;
    return true;
  }
  std::istream& in_;
  size_t left_;
  PackedChecksum checksum_;
  std::vector<uint32_t> slice_;
  size_t at_ = 0;
};

// The pixels back into rgba, false when the packed stream does not make exactly this many.
bool Unpack(PackedReader& packed, size_t pixels, uint8_t* rgba) {
  size_t out = 0;
  while (!packed.Done()) {
    uint32_t head = 0;
    if (!packed.Next(head)) return false;
    const size_t n = head & kStretchLength;
    if (n == 0 || n > pixels - out) return false;
    if (head & kRunMark) {
      uint32_t colour = 0;
      if (!packed.Next(colour)) return false;
      for (size_t k = 0; k < n; ++k) std::memcpy(rgba + (out + k) * 4, &colour, 4);
    } else if (!packed.Take(rgba + out * 4, n)) {
      return false;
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
  uint8_t* rgba = room(static_cast<int>(header.width), static_cast<int>(header.height));
  if (!rgba) return false;
  PackedReader packed(in, header.packedBytes / 4);
  if (!Unpack(packed, pixels, rgba) || in.peek() != std::ifstream::traits_type::eof() ||
      packed.Checksum() != header.checksum)
    return damaged();
  // Read recently, so trimming keeps it over pictures no scene has asked for in a while.
  std::error_code ec;
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
  return true;
}

bool PictureDiskCache::Has(uint64_t key) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(FileFor(key), ec);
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
  // Packed twice: once to count the words the checksum starts from, once to write them a slice at a time.
  size_t words = 0;
  Pack(rows, [&](uint32_t) { ++words; });
  header.packedBytes = words * 4;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    PackedChecksum checksum(words);
    std::vector<uint32_t> slice;
    slice.reserve(kSliceWords);
    auto write = [&] {
      checksum.Add(slice.data(), slice.size());
      out.write(reinterpret_cast<const char*>(slice.data()), static_cast<std::streamsize>(slice.size() * 4));
      slice.clear();
    };
    Pack(rows, [&](uint32_t word) {
      slice.push_back(word);
      if (slice.size() == kSliceWords) write();
    });
    write();
    header.checksum = checksum.Value();
    out.seekp(0);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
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
