#pragma once

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace cakery {

// The frame-time report of `--frame-stats FILE`: each frame's cost and the scene it belongs to, one line a frame
// ("scene<TAB>milliseconds"), and at the end the median, 99th percentile and worst frame of each scene.
class FrameStats {
 public:
  // Opens FILE for the frame lines; an empty name keeps the figures in memory only. The run's start is now.
  explicit FrameStats(const std::string& file);

  bool IsOpen() const { return file_.is_open(); }
  void Record(const std::string& scene, double milliseconds);

  struct Figures {
    int frames = 0;
    double median = 0;      // ms
    double percentile99 = 0;  // ms: 99 of each 100 frames cost at most this
    double worst = 0;       // ms
  };
  // Per scene, in the order the scenes were first seen.
  std::vector<std::pair<std::string, Figures>> Summary() const;
  // How long after the run's start the first frame was done (shown, in a window), in ms; 0 before any frame.
  double FirstFrameMilliseconds() const { return firstFrame_; }
  // The summary as a small table, one scene a line, and the first frame's moment.
  std::string Report() const;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double firstFrame_ = 0;
  std::ofstream file_;
  std::vector<std::string> order_;
  std::map<std::string, std::vector<double>> frames_;
};

}  // namespace cakery
