#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

class BgSoundHandler;
class LevelMenager;
class RectTransform;

// The cake selection screen: reveals the cakes the player has reached, slides the list to where the last finished
// level left it and starts the chosen cake through the loading scene.
class SelectionObj : public Script {
 public:
  // The list's content; its anchored y is the scroll position.
  Ref<RectTransform> CakeParent;
  // First scene and after-bake scene of each selectable cake, by selection index.
  std::vector<std::string> SceneNames;
  std::vector<std::string> AfterBakeScenes;
  // Where a scene that lists its cards in the catalogue's order takes those scenes from instead: its entries.
  Ref<LevelMenager> Catalogue;
  // Plays the chosen cake's music; the player in charge when the scene sets none.
  Ref<BgSoundHandler> _BgSoundHandler;
  // Revealed and dark looks of each cake, by selection index.
  std::vector<Ref<GameObject>> AllCake;
  std::vector<Ref<GameObject>> DrakCake;

  void Start() override;
  // Chooses the doll variant of the cake about to start.
  void DollInt(int i);
  // Starts cake i from its first scene.
  void BakeClick(int i);
  // Reports the start of level i.
  void Levelstart(int i);

  static void Describe(ClassBuilder<SelectionObj>& c);

 private:
  void ShowBanner();
  void RevealCakes();
  float ListPosition() const;
  void Reveal(size_t index);
  const std::string& FirstScene(int i) const;
  const std::string& AfterBakeSceneOf(int i) const;
};

}  // namespace cakery
