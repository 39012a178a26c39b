#pragma once

#include <string>
#include <vector>

#include "ads/AdBreaks.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// The ending every decoration scene shares once the cake is packed: confetti, an ad break, the medium-rectangle
// ad and the end buttons; next starts the next level, retry makes this cake again from its first scene. Each cake's
// decoration script derives from it and says how its ending differs.
class DecorationEnding : public Script {
 public:
  static constexpr double kBeforeAdBreak = 1.5;
  static constexpr float kEndButtonY = 200;
  static constexpr int kChoiceVibrationMs = 10;

  Ref<GameObject> ConfettiPar;
  Ref<GameObject> HomeBtn;  // hidden at completion: only next and retry lead out
  Ref<SoundSource> FinalSound;
  Ref<GameObject> AdSplash;     // carries AnimCom; inactive until completion
  Ref<RectTransform> RetryBtn;  // inactive and below the screen until the end
  Ref<RectTransform> NextBtn;   // inactive and below the screen until the end
  std::string RetryScene;       // this cake's first scene, which retry reopens
  float Cont_Pos = 0;           // where next leaves the cake list scrolled

  // Confetti, the home button hidden, the final sound; the ad break 1.5 s later.
  virtual void CompleteScene();
  // Advances progression and starts the next level with no interstitial due.
  void Next_Click();
  // Makes this cake again from RetryScene, leaving the interstitial due.
  void Retry_Click();

 protected:
  // What sets one cake's ending apart.
  struct Style {
    AdBreak (*adBreak)() = nullptr;  // the kind's break, as its class declares it
    bool mrecAtCompletion = false;   // the medium rectangle comes with the confetti, not after the break
    double beforeEndButtons = 0;     // seconds from the break to the end buttons
    bool asksForReview = false;      // the store review is requested with the end buttons
    bool choicesVibrate = false;     // decoration choices buzz under the vibration setting
  };

  explicit DecorationEnding(Style style) : style_(style) {}

  // The kind's continuation after its break: the panel goes and the end buttons come.
  void EndAfterAdBreak();
  // The short buzz of a decoration choice, for the kinds whose choices vibrate.
  void ChoiceVibration();
  // Entry i of a list a choice button indexes. An index outside the list is a scene fault: it is logged and the
  // press does nothing, rather than crash.
  template <class T>
  T* ChoiceAt(const std::vector<Ref<T>>& list, int i, const char* listName) const;
  // The same for a list of pictures.
  const std::string* PictureAt(const std::vector<std::string>& list, int i, const char* listName) const;

  // Declares the ending's fields and handlers for a decoration class T.
  template <class T>
  static void DescribeEnding(ClassBuilder<T>& c);

 private:
  template <class T, class M>
  static M T::*Own(M DecorationEnding::*member) {
    return member;
  }
  void ReportMissingChoice(const char* listName, int i) const;
  StepSequence BeforeAdBreak();
  StepSequence EndButtons();
  void ShowMrec();

  Style style_;
};

template <class T>
T* DecorationEnding::ChoiceAt(const std::vector<Ref<T>>& list, int i, const char* listName) const {
  if (i >= 0 && static_cast<size_t>(i) < list.size())
    if (T* item = list[static_cast<size_t>(i)].Get()) return item;
  ReportMissingChoice(listName, i);
  return nullptr;
}

template <class T>
void DecorationEnding::DescribeEnding(ClassBuilder<T>& c) {
  c.Field("ConfettiPar", Own<T>(&DecorationEnding::ConfettiPar))
      .Field("HomeBtn", Own<T>(&DecorationEnding::HomeBtn))
      .Field("FinalSound", Own<T>(&DecorationEnding::FinalSound))
      .Field("AdSplash", Own<T>(&DecorationEnding::AdSplash))
      .Field("RetryBtn", Own<T>(&DecorationEnding::RetryBtn))
      .Field("NextBtn", Own<T>(&DecorationEnding::NextBtn))
      .Field("RetryScene", Own<T>(&DecorationEnding::RetryScene))
      .Field("Cont_Pos", Own<T>(&DecorationEnding::Cont_Pos))
      .Handler("CompleteScene", Own<T>(&DecorationEnding::CompleteScene))
      .Handler("Next_Click", Own<T>(&DecorationEnding::Next_Click))
      .Handler("Retry_Click", Own<T>(&DecorationEnding::Retry_Click));
}

}  // namespace cakery
