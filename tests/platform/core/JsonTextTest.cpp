/*
 * Checks the limits of the JSON reader from both sides: texts it must refuse, with a message that
 * helps find the place, and texts at the very limit that it must read without loss. Two helpers
 * build nested documents of a chosen depth for both tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/JsonText.h"

namespace cakery {
namespace {

std::string NestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The number in the middle adds no level: depth 2 gives {"a":{"a":1}}.
std::string NestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  for (int i = 0; i < depth; ++i) text += "}";
  return text;
}

TEST(JsonTextTest, RefusesWhatTheGameCannotHoldAndSaysWhere) {
  struct Case {
    const char* why;
    std::string text;
    std::string messagePart;
  };
  const Case cases[] = {
      {"one array level past the limit", NestedArrays(JsonText::kMaxDepth + 1), "deeper than 64"},
      {"one object level past the limit", NestedObjects(JsonText::kMaxDepth + 1), "deeper than 64"},
      {"nesting a hostile server would send", NestedArrays(200000), "deeper than 64"},
      {"a number past the double range", "{\n  \"delay\": 1e999\n}", "line 2"},
      {"a negative one", "[-1e400]", "number overflow"},
      {"a cut-off document", "{\"a\": [1, 2", "line 1"},
      {"a comment where none is allowed", "// note\n{}", "line 1"},
  };
  // Each text goes through both ways of failing: TryParse returns nothing and fills in the
  // message, while ParseOrdered throws.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string error;
    EXPECT_FALSE(JsonText::TryParse(c.text, &error).has_value());
    EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    EXPECT_EQ(error.find("[json.exception"), std::string::npos) << "the id means nothing to whoever edits the file";
    EXPECT_THROW(JsonText::ParseOrdered(c.text), JsonTextError);
  }
}

TEST(JsonTextTest, ReadsDocumentsUpToTheLimitWhole) {
  nlohmann::json deepest = JsonText::Parse(NestedArrays(JsonText::kMaxDepth));
  int depth = 0;
  // A level is counted before it is checked for being empty, so the innermost array counts too:
  // [[]] gives 2.
  for (const nlohmann::json* level = &deepest; level->is_array(); level = level->empty() ? nullptr : &(*level)[0]) {
    ++depth;
    if (level->empty()) break;
  }
  EXPECT_EQ(depth, JsonText::kMaxDepth);
  // The helper writes no spaces and neither does dump, so equal lengths, 385 characters at depth
  // 64, mean that no level was lost.
  EXPECT_EQ(JsonText::Parse(NestedObjects(JsonText::kMaxDepth)).dump().size(), NestedObjects(JsonText::kMaxDepth).size());

  nlohmann::json commented = JsonText::Parse("// the kitchen\n{\"b\": [1.5, \"x\"], /* why */ \"a\": 1e308}",
                                             JsonText::Comments::Allowed);
  // Plain documents compare without regard to key order, so "b" standing before "a" in the text
  // makes no difference here; only the ordered kind below keeps it.
  EXPECT_EQ(commented, nlohmann::json::parse(R"({"a": 1e308, "b": [1.5, "x"]})"));
  EXPECT_EQ(JsonText::ParseOrdered(R"({"z": 1, "a": 2})").begin().key(), "z") << "ordered documents keep their order";
}

}  // namespace
}  // namespace cakery
