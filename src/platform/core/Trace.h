#pragma once

#include <fstream>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace cakery {

// The run's event record: one JSON object a line, {"t": game seconds, "ev": kind, ...fields}.
class Trace {
 public:
  using Fields = nlohmann::ordered_json;

  // Writes to the file at path, or to standard output for "-"; returns false if the file cannot be opened.
  bool Open(const std::string& path);
  // Writes to a stream the caller keeps alive (tests).
  void OpenStream(std::ostream& out) { out_ = &out; }
  void Close();
  bool IsOpen() const { return out_ != nullptr; }

  // The game time stamped on events from now on.
  void SetTime(double seconds) { now_ = seconds; }
  double Time() const { return now_; }

  // Appends one event; fields are written after "t" and "ev" in their given order.
  void Emit(std::string_view ev, const Fields& fields = Fields::object());

 private:
  std::ostream* out_ = nullptr;
  std::unique_ptr<std::ofstream> file_;
  double now_ = 0;
};

}  // namespace cakery
