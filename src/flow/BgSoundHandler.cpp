#include "flow/BgSoundHandler.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"

namespace cakery {

Ref<BgSoundHandler> BgSoundHandler::_instance;

void BgSoundHandler::Describe(ClassBuilder<BgSoundHandler>& c) {
  c.Field("BgSounds", &BgSoundHandler::BgSounds).Handler("SoundPlay", &BgSoundHandler::SoundPlay);
}

void BgSoundHandler::Awake() {
  BgSoundHandler* older = _instance.Get();
  // Destroys the older player's object at the end of the frame; its sources stop with it.
  if (older && older != this && engine()) engine()->Destroy(older->gameObject());
  _instance = this;
}

void BgSoundHandler::Start() {
  // Moves the player's object to the root that survives scene changes, so the music plays on.
  if (engine()) engine()->KeepAcrossScenes(gameObject());
}

void BgSoundHandler::SoundPlay(int SoundNum) { BgSounds[SoundNum]->Play(); }

}  // namespace cakery
