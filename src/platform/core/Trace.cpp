/*
 * Writes events as JSON lines to whichever stream out_ points to: standard output, an owned file
 * or a caller's stream. With no stream, Emit does nothing.
 */
#include "platform/core/Trace.h"

#include <cmath>
#include <iostream>

namespace cakery {

bool Trace::Open(const std::string& path) {
  Close();
  if (path == "-") {
    out_ = &std::cout;
    return true;
  }
  file_ = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
  if (!*file_) {
    file_.reset();
    return false;
  }
  out_ = file_.get();
  return true;
}

void Trace::Close() {
  // Flush and clear out_ before the file goes, since out_ may point into it.
  if (out_) out_->flush();
  out_ = nullptr;
  file_.reset();
}

void Trace::Emit(std::string_view ev, const Fields& fields) {
  if (!out_) return;
  Fields line = Fields::object();
  // Rounded to milliseconds: 1.23456 is written as 1.235.
  line["t"] = std::round(now_ * 1000.0) / 1000.0;
  line["ev"] = ev;
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  *out_ << line.dump() << '\n';
  // Flushed per event, so lines already emitted are not left in the buffer if the run aborts.
  out_->flush();
}

}  // namespace cakery
