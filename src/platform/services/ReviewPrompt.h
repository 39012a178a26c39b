#pragma once

#include <string>

namespace cakery {

// The store's in-app review sheet. Nothing comes back to the game: the store decides whether the sheet shows.
// Here it is an invitation on the game's toast, traced as "toast", and a log line.
class ReviewPrompt {
 public:
  static constexpr const char* kInvitation = "Enjoying Cakery? Rate us in the store!";

  // Asks the store to show its review sheet.
  void Request();
  // How many times the game has asked so far.
  int RequestCount() const { return requests_; }

 private:
  int requests_ = 0;
};

}  // namespace cakery
