#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class BoxCollider2D;
class Camera;
class TransformAnimator;
class ParticleEmitter;
class SoundSource;
class SpriteRenderer;
class UIImage;

// The strawberry blending scene: while the player holds the screen strawberries rain at the pointer; ten that
// land within the jar fill the bar, then the cream pours, the lid drops on, and the blender button blends
// the jar and hands off to the batter scene with an interstitial due.
class BlenderController : public Script {
 public:
  static constexpr const char* kNextScene = "BatterMake";
  static constexpr float kJarLeft = -1.4f;  // spawns at or beyond the jar's edges do not count
  static constexpr float kJarRight = 1.4f;
  static constexpr float kSpawnHeight = 6;
  static constexpr float kSpawnInterval = 0.21f;
  static constexpr float kStrawberriesToFill = 10;

  Ref<GameObject> StrawberryTemplate;  // inactive; cloned on each spawn
  Ref<GameObject> HandIndi;            // press-and-hold hint over the jar
  Ref<GameObject> StrawParent;         // holds the spawned strawberries
  Ref<GameObject> Bar;                 // progress bar container, hidden when full
  Ref<GameObject> HandIndi2;           // tap hint over the blender button
  Ref<Camera> _cam;                    // the main camera, once spawning is on
  Ref<UIImage> FillBar;
  Ref<GameObject> CreamBox;
  Vec3 BoxPos;              // world spot the cream box jumps to
  Ref<GameObject> MilkJar;  // the jar's contents, grown to full while the cream pours
  Ref<GameObject> Cap;      // the lid, inactive until it drops on
  Ref<GameObject> Blender;
  Ref<TransformAnimator> _MilkJar;  // the jar's shake, on only while blending
  Ref<ParticleEmitter> CreamPar;
  Ref<BoxCollider2D> BlenderBtn;  // the button's touch area; the scene supplies it off
  Ref<SpriteRenderer> MilkJarSp;
  Color ShakeColor;
  std::string FinalSp;
  Ref<SpriteRenderer> OffBtn;
  std::string OffSp;
  std::string OnSp;
  Ref<SoundSource> EnterSound;
  Ref<SoundSource> BlenderSound;
  Ref<SoundSource> CreamSound;

  // Slides the blender in and then lets the player rain strawberries.
  void Start() override;
  // The hold-and-spawn test.
  void Update() override;
  // The blender button: blends the jar, once.
  void BlenderBtn_Click();

  bool Spawning() const { return Generator; }
  float Counted() const { return counter; }

  static void Describe(ClassBuilder<BlenderController>& c);

 private:
  StepSequence Entry();
  void StrawInst();
  bool CountSpawnAt(float x);
  StepSequence CreamFill();
  StepSequence FinalWork();

  float val = 0;      // hold time since the last spawn
  float delay = 0;    // spawn interval, set when spawning starts
  float counter = 0;  // spawns within the jar
  bool Generator = false;
};

}  // namespace cakery
