#pragma once

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Fits a scene to the screen's shape: picks the camera's half-height from the aspect band and adjusts the scene's
// optional UI objects for it, so a 4:3 tablet and a 2.2:1 phone both see the whole play area. It also keeps the
// screen awake while the game runs.
class MultiRez : public Script {
 public:
  Ref<Canvas> canvasObjScale;        // follows width and height equally on 4:3 screens
  Ref<GameObject> Video_Popup;       // shrunk on 4:3 screens
  Ref<Canvas> canvasObj1;            // follows the height on screens of 1.9:1 and wider
  bool notstreach = false;           // wide screens only get the camera size
  Ref<GameObject> Loading_Gameobject;
  float aspect = 0;                  // the rounded aspect, as of the last enabling
  Ref<GameObject> sharescreen;       // scaled and re-centred per band

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  // A window resized to another shape is a new screen: the scene-start rules run again for it.
  void Update() override;
  // A window resized or turned while the game is paused is fitted at once, behind the panel or the ad.
  bool RunsWhilePaused() const override { return true; }

  // The camera half-height the scene-start rules give for an aspect.
  static float CameraSizeFor(float aspect);

  static void Describe(ClassBuilder<MultiRez>& c);

 private:
  void FitFourThreeOnEnable();
  void FitWideScreen(float r);
  void Recentre(GameObject& panel, float scale);
  void SetCameraSize(float size);

  Ref<Camera> _cam;
  int fittedWidth_ = 0;
  int fittedHeight_ = 0;
};

}  // namespace cakery
