/*
 * Gathers frame costs by scene and boils them down to a median, a 99th percentile and a worst
 * frame. Record stores each cost and, when a file is open, writes it out as well; Summary sorts a
 * copy of each scene's costs, and Report lays that result out as text.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cakery {

namespace {

// The value below which the given share of the sorted frames lies (nearest rank).
double Rank(const std::vector<double>& sorted, double share) {
  // For 150 frames a share of 0.99 gives ceil(148.5) = 149, so index 148 is returned. The list
  // must not be empty; Record guarantees that by creating a scene's list together with its first
  // cost.
  const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameStats::FrameStats(const std::string& file) {
  if (!file.empty()) file_.open(file, std::ios::trunc);
}

void FrameStats::Record(const std::string& scene, double milliseconds) {
  // Must run before the insertion below, since an empty map is what marks the first frame.
  if (frames_.empty())
    firstFrame_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  auto [at, added] = frames_.try_emplace(scene);
  if (added) order_.push_back(scene);
  at->second.push_back(milliseconds);
  if (file_.is_open()) {
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.3f", milliseconds);
    file_ << scene << '\t' << ms << '\n';
  }
}

std::vector<std::pair<std::string, FrameStats::Figures>> FrameStats::Summary() const {
  std::vector<std::pair<std::string, Figures>> summary;
  for (const std::string& scene : order_) {
    std::vector<double> sorted = frames_.at(scene);
    std::sort(sorted.begin(), sorted.end());
    summary.push_back({scene, {static_cast<int>(sorted.size()), Rank(sorted, 0.5), Rank(sorted, 0.99), sorted.back()}});
  }
  return summary;
}

std::string FrameStats::Report() const {
  std::string report = "frame times (ms)          frames   median      p99    worst\n";
  char line[160];
  for (const auto& [scene, f] : Summary()) {
    std::snprintf(line, sizeof line, "%-24s %7d %8.2f %8.2f %8.2f\n", scene.c_str(), f.frames, f.median,
                  f.percentile99, f.worst);
    report += line;
  }
  std::snprintf(line, sizeof line, "first frame done %.1f ms after the start\n", firstFrame_);
  return report + line;
}

}  // namespace cakery
