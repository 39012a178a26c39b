/*
 * Turns scene-file JSON into emoji moods and frame lists, throwing BindError on an unknown mood
 * name or a wrongly shaped emoji.
 */
#include "feedback/Emoji.h"

namespace cakery {

void FieldTraits<EmojiType>::Bind(EmojiType& f, const nlohmann::json& v, BindContext& ctx) {
  if (v.is_string()) {
    const std::string name = v.get<std::string>();
    if (name == "Happy") f = EmojiType::Happy;
    else if (name == "Sad") f = EmojiType::Sad;
    else if (name == "Angry") f = EmojiType::Angry;
    else throw BindError("expected an emoji mood \"Happy\", \"Sad\" or \"Angry\", got \"" + name + "\"");
    return;
  }
  // The number is cast without a range check; for 7, say, EmojieHandler::ListFor returns null and
  // no emoji spawns.
  int number = 0;
  FieldTraits<int>::Bind(number, v, ctx);
  f = static_cast<EmojiType>(number);
}

void FieldTraits<Emoji>::Bind(Emoji& f, const nlohmann::json& v, BindContext& ctx) {
  // Exactly one key is allowed, so a stray key beside "sprites" is an error too.
  if (!v.is_object() || !v.contains("sprites") || v.size() != 1)
    throw BindError("expected an emoji {\"sprites\": [...]}, got " + v.dump());
  FieldTraits<std::vector<std::string>>::Bind(f.sprites, v["sprites"], ctx);
}

}  // namespace cakery
