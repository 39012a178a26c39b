#pragma once

#include <vector>

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

class SoundSource;

// The background music player. The newest one takes charge and destroys the older one with its music.
class BgSoundHandler : public Script {
 public:
  // The player in charge: the one created last.
  static Ref<BgSoundHandler> _instance;

  std::vector<Ref<SoundSource>> BgSounds;

  void Awake() override;
  void Start() override;
  // Starts background track n of BgSounds.
  void SoundPlay(int SoundNum);

  static void Describe(ClassBuilder<BgSoundHandler>& c);
};

}  // namespace cakery
