#pragma once

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

class BoxCollider2D;
class SoundSource;

// The cutting knife: armed whenever its script is enabled, it takes one tap, chops down and raises OnComplete
// as soon as the blade is down, while it swings back up.
class KnifeHandler : public Script {
 public:
  Ref<GameObject> Indi;     // tap hint, shown while armed
  float Y_Val = 0;          // local y the blade chops down to
  Ref<BoxCollider2D> _col;  // touch area, on only while armed
  Event OnComplete;         // after each chop; the scene binds the controller's cut here
  Ref<SoundSource> KnifeSound;

  // Arms the knife: touch area on, hint shown, rest height recorded.
  void OnEnable() override;
  // The chop; a press can only arrive while the touch area is on.
  void OnPointerDown(const PointerEvent&) override;

  static void Describe(ClassBuilder<KnifeHandler>& c);

 private:
  void Return();

  float StartVal = 0;  // local y recorded at arming, returned to after the chop
};

}  // namespace cakery
