#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/FieldTraits.h"

namespace cakery {

enum class EmojiType { Happy = 0, Sad = 1, Angry = 2 };

// One animated emoji: its frames in playing order.
struct Emoji {
  std::vector<std::string> sprites;
};

// Scene files write a mood by name ("Happy", "Sad", "Angry") or by number.
template <>
struct FieldTraits<EmojiType> : PlainField<EmojiType> {
  static const char* Name() { return "emoji mood"; }
  static void Bind(EmojiType& f, const nlohmann::json& v, BindContext& ctx);
};

// Scene files write an emoji as {"sprites": ["art/emoji/happy_1.svg", ...]}.
template <>
struct FieldTraits<Emoji> : PlainField<Emoji> {
  static const char* Name() { return "emoji"; }
  static void Bind(Emoji& f, const nlohmann::json& v, BindContext& ctx);
};

}  // namespace cakery
