/*
 * Owns the process's one services set; Install and Reset destroy the old set, so references from
 * Current() end there.
 */
#include "platform/services/Services.h"

namespace cakery {

std::unique_ptr<Services> Services::current_;

Services& Services::Current() {
  if (!current_) current_ = std::make_unique<Services>(true);
  return *current_;
}

void Services::Install(std::unique_ptr<Services> services) { current_ = std::move(services); }

void Services::Reset() { current_.reset(); }

}  // namespace cakery
