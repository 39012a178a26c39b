/*
 * Runs one table of texts through the number parser twice, first in the locale the program starts
 * with and then in one that writes decimals with a comma. The answers must be the same both times.
 */
#include "platform/core/DecimalText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <optional>
#include <string>

namespace cakery {
namespace {

struct Case {
  std::string text;
  // Empty means the text must be refused as a whole; a valid start, as in "1.5s", does not count.
  std::optional<double> value;
};

// Written as the data files write numbers, and everything else a number's text may be mistaken for.
const Case kCases[] = {
    {"1.5", 1.5},     {"-2", -2},         {"3e-1", 0.3},         {".5", 0.5},       {"-0.25", -0.25},
    {"0", 0},         {"1e3", 1000},      {"", std::nullopt},    {"1.5s", std::nullopt},
    {"+1", std::nullopt},                 {" 1", std::nullopt},  {"1 ", std::nullopt},
    {"1,5", std::nullopt},                {"0x10", std::nullopt}, {"nan", std::nullopt},
    {"inf", std::nullopt},                {"-inf", std::nullopt}, {"1e999", std::nullopt},
    {"-", std::nullopt},                  {".", std::nullopt},   {"1e", std::nullopt},
    {"1.2.3", std::nullopt},
};

void ExpectCases() {
  for (const Case& c : kCases) EXPECT_EQ(DecimalText::Parse(c.text), c.value) << '"' << c.text << '"';
}

TEST(DecimalTextTest, ReadsWholeDecimalNumbersOnly) { ExpectCases(); }

TEST(DecimalTextTest, ReadsTheSameWhateverTheLocale) {
  constexpr const char* kComma = "de_DE.UTF-8";
  // Checked first because the std::locale constructor below throws when the locale is not
  // installed. Under it, locale-aware parsing would stop "1.5" at the point and accept "1,5".
  ASSERT_NE(std::setlocale(LC_ALL, kComma), nullptr) << kComma << " missing: scripts/install-deps makes it";
  const std::locale before = std::locale::global(std::locale(kComma));
  ExpectCases();
  // Locales belong to the whole process, so both are put back for the tests that follow.
  std::locale::global(before);
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace cakery
