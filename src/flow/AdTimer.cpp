/*
 * Raises a shared static flag whenever a carrying script starts.
 */
#include "flow/AdTimer.h"

namespace cakery {

bool AdTimer::ADShow = false;

void AdTimer::Start() { ADShow = true; }

}  // namespace cakery
