/*
 * Checks how a JSON document is parsed and how its values are read by key. Parse judges the body
 * as a whole and leaves either values or an error text, never a part of both. The getters then try
 * to read one value as text, boolean, number or integer, and give nullopt where it does not fit.
 * The tables of bad bodies and typed values set out the exact borders, such as depth, number range
 * and spelling.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/RemoteDocument.h"

namespace cakery {
namespace {

TEST(RemoteDocumentTest, AdsSettingsAsTextOrAsObjectReadTheSame) {
  // The inner JSON is escaped once in the text form, and reading it takes that escaping off. The
  // object form is written out again without spaces, which is why both give the same text.
  RemoteDocument asText = RemoteDocument::Parse(R"({"AdsSettings": "{\"OvenAd\":false,\"levelOrder\":\"A,B\"}"})");
  RemoteDocument asObject = RemoteDocument::Parse(R"({"AdsSettings": {"OvenAd": false, "levelOrder": "A,B"}})");
  ASSERT_TRUE(asText.ok()) << asText.error();
  ASSERT_TRUE(asObject.ok()) << asObject.error();
  EXPECT_EQ(asText.GetText("AdsSettings"), R"({"OvenAd":false,"levelOrder":"A,B"})");
  EXPECT_EQ(asObject.GetText("AdsSettings"), asText.GetText("AdsSettings"));
}

TEST(RemoteDocumentTest, MalformedDocumentsHaveAnErrorAndNoValues) {
  // One fault rejects the whole document: in the row with 1e999 the AdsSettings value is fine by
  // itself, yet it must not be readable. In the second row on nesting, the outer object is one
  // level and the arrays add kMaxDepth more, one over the limit.
  const std::vector<std::string> bodies = {
      "",
      "not json",
      R"({"AdsSettings": "{}",})",
      R"({"AdsSettings": "{}"} trailing)",
      "{\"AdsSettings\": \"{}\" // a comment\n}",
      "/* a comment */ {\"AdsSettings\": \"{}\"}",
      R"(["AdsSettings", "{}"])",
      R"("AdsSettings")",
      "42",
      "null",
      "{\"AdsSettings\": \"\xff\"}",
      std::string(RemoteDocument::kMaxDepth + 1, '[') + std::string(RemoteDocument::kMaxDepth + 1, ']'),
      "{\"AdsSettings\": " + std::string(RemoteDocument::kMaxDepth, '[') + std::string(RemoteDocument::kMaxDepth, ']') +
          "}",
      R"({"AdsSettings": "{}", "NextInterstitialDelay": 1e999})",
      R"({"AdsSettings": [-1E+400]})",
  };
  for (const std::string& body : bodies) {
    // Cut to 80 characters, because the deeply nested rows would otherwise flood a failure
    // message.
    SCOPED_TRACE(body.substr(0, 80));
    RemoteDocument document = RemoteDocument::Parse(body);
    EXPECT_FALSE(document.ok());
    EXPECT_FALSE(document.error().empty());
    EXPECT_TRUE(document.Keys().empty());
    EXPECT_FALSE(document.Has("AdsSettings"));
    EXPECT_EQ(document.GetText("AdsSettings"), std::nullopt);
  }
}

TEST(RemoteDocumentTest, ATextSpellingANumberPastTheDoubleRangeIsNoNumber) {
  // The number is inside a string, so the document itself is valid. A bare 1e999 makes parsing
  // fail, as the table above shows, whereas here just the reading as a number does.
  RemoteDocument document = RemoteDocument::Parse(R"({"delay": "1e999", "ok": "2.5"})");
  ASSERT_TRUE(document.ok()) << document.error();
  EXPECT_EQ(document.GetNumber("delay"), std::nullopt);
  EXPECT_EQ(document.GetInteger("delay"), std::nullopt);
  EXPECT_EQ(document.GetNumber("ok"), 2.5);
}

TEST(RemoteDocumentTest, NestingUpToTheLimitIsAccepted) {
  int inner = RemoteDocument::kMaxDepth - 1;  // the document object is the first level
  RemoteDocument document =
      RemoteDocument::Parse("{\"deep\": " + std::string(inner, '[') + std::string(inner, ']') + "}");
  ASSERT_TRUE(document.ok()) << document.error();
  EXPECT_TRUE(document.Has("deep"));
}

TEST(RemoteDocumentTest, KeysAreSorted) {
  RemoteDocument document = RemoteDocument::Parse(R"({"zeta": 1, "AdsSettings": "{}", "alpha": null})");
  ASSERT_TRUE(document.ok());
  // The order goes by character code, so the capital A of "AdsSettings" comes before the small one
  // of "alpha".
  EXPECT_EQ(document.Keys(), (std::vector<std::string>{"AdsSettings", "alpha", "zeta"}));
  // A null value counts as present, although the getters return nothing for it.
  EXPECT_TRUE(document.Has("alpha"));
  EXPECT_FALSE(document.Has("Alpha"));
}

TEST(RemoteDocumentTest, EmptyDocumentIsNotAnError) {
  RemoteDocument fresh;
  EXPECT_TRUE(fresh.ok());
  RemoteDocument empty = RemoteDocument::Parse("{}");
  EXPECT_TRUE(empty.ok());
  EXPECT_TRUE(empty.Keys().empty());
}

// One JSON value and what the four getters must make of it; nullopt means that the getter has to
// refuse it.
struct TypedCase {
  const char* value;  // the JSON value under "k"
  std::optional<std::string> text;
  std::optional<bool> boolean;
  std::optional<double> number;
  std::optional<std::int64_t> integer;
};

// Text counts as a boolean only in lower case, so "False" is none. A number is an integer if it
// has no fraction and fits 64 bits: 4.0 and the text "1.5e1" qualify, 2.5 and 1e300 do not.
// Strings keep their own spelling as text, while the bare 1e300 is written out as 1e+300.
const std::vector<TypedCase> kTypedCases = {
    {R"("hello")", "hello", std::nullopt, std::nullopt, std::nullopt},
    {R"("")", "", std::nullopt, std::nullopt, std::nullopt},
    {"true", "true", true, std::nullopt, std::nullopt},
    {"false", "false", false, std::nullopt, std::nullopt},
    {R"("true")", "true", true, std::nullopt, std::nullopt},
    {R"("False")", "False", std::nullopt, std::nullopt, std::nullopt},
    {"10", "10", std::nullopt, 10.0, 10},
    {"-3", "-3", std::nullopt, -3.0, -3},
    {"2.5", "2.5", std::nullopt, 2.5, std::nullopt},
    {"4.0", "4.0", std::nullopt, 4.0, 4},
    {R"("12")", "12", std::nullopt, 12.0, 12},
    {R"("1.5e1")", "1.5e1", std::nullopt, 15.0, 15},
    {R"("12abc")", "12abc", std::nullopt, std::nullopt, std::nullopt},
    {"9223372036854775807", "9223372036854775807", std::nullopt, 9223372036854775807.0, INT64_MAX},
    {"9223372036854775808", "9223372036854775808", std::nullopt, 9223372036854775808.0, std::nullopt},
    {"1e300", "1e+300", std::nullopt, 1e300, std::nullopt},
    {"null", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {R"([1, "a"])", R"([1,"a"])", std::nullopt, std::nullopt, std::nullopt},
    {R"({"b": 1, "a": 2})", R"({"a":2,"b":1})", std::nullopt, std::nullopt, std::nullopt},
};

TEST(RemoteDocumentTest, TypedValues) {
  for (const TypedCase& c : kTypedCases) {
    SCOPED_TRACE(c.value);
    // The value is pasted in as JSON source, so string rows have to bring their own quotes.
    RemoteDocument document = RemoteDocument::Parse(std::string(R"({"k": )") + c.value + "}");
    ASSERT_TRUE(document.ok()) << document.error();
    // Two empty optionals compare equal, so these four lines also check the refusals.
    EXPECT_EQ(document.GetText("k"), c.text);
    EXPECT_EQ(document.GetBool("k"), c.boolean);
    // 9223372036854775807 has no exact double and rounds to 9223372036854775808, so those two rows
    // share one number and differ only in the integer.
    EXPECT_EQ(document.GetNumber("k"), c.number);
    EXPECT_EQ(document.GetInteger("k"), c.integer);
  }
}

TEST(RemoteDocumentTest, MissingKeyHasNoValueOfAnyType) {
  RemoteDocument document = RemoteDocument::Parse(R"({"k": 1})");
  EXPECT_FALSE(document.Has("missing"));
  EXPECT_EQ(document.GetText("missing"), std::nullopt);
  EXPECT_EQ(document.GetBool("missing"), std::nullopt);
  EXPECT_EQ(document.GetNumber("missing"), std::nullopt);
  EXPECT_EQ(document.GetInteger("missing"), std::nullopt);
}

}  // namespace
}  // namespace cakery
