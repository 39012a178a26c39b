/*
 * Counts and logs each review request, and shows the invitation if there is a current toast.
 */
#include "platform/services/ReviewPrompt.h"

#include "platform/core/Log.h"
#include "platform/services/Toast.h"

namespace cakery {

void ReviewPrompt::Request() {
  ++requests_;
  Log::Info("In-store review requested");
  if (Toast* toast = Toast::Current()) toast->Show(kInvitation);
}

}  // namespace cakery
