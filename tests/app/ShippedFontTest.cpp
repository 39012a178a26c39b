#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/render/SceneDrawer.h"
#include "support/GameRun.h"

namespace cakery {
namespace {

namespace fs = std::filesystem;

const fs::path kRepo = fs::path(CAKERY_TEST_DATA) / ".." / "..";
const fs::path kShippedFonts = fs::path(CAKERY_BINARY).parent_path() / "assets-generated" / "fonts";
const char* const kFontFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The code points of UTF-8 text; a broken sequence counts as U+FFFD, which no label should need.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    char32_t point = lead & (0x7F >> (extra > 0 ? extra + 1 : 0));
    bool broken = extra < 0 || at + static_cast<size_t>(extra) >= text.size();
    for (int i = 1; !broken && i <= extra; ++i) {
      const auto next = static_cast<unsigned char>(text[at + static_cast<size_t>(i)]);
      broken = (next >> 6) != 0x2;
      point = (point << 6) | (next & 0x3F);
    }
    out.push_back(broken ? U'\uFFFD' : point);
    at += broken ? 1 : static_cast<size_t>(extra) + 1;
  }
  return out;
}

// Every "text" of a scene, prefab or panel file, with where it stands.
void TextsIn(const nlohmann::json& value, const std::string& where, std::map<std::string, std::string>& out) {
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      if (key == "text" && item.is_string()) out[item.get<std::string>()] = where;
      TextsIn(item, where, out);
    }
  } else if (value.is_array()) {
    for (const auto& item : value) TextsIn(item, where, out);
  }
}

// The strings of C++ source, escapes left out; comments skipped.
std::vector<std::string> StringsIn(const std::string& code) {
  std::vector<std::string> out;
  for (size_t at = 0; at < code.size(); ++at) {
    if (code.compare(at, 2, "//") == 0) {
      at = code.find('\n', at);
      if (at == std::string::npos) break;
    } else if (code.compare(at, 2, "/*") == 0) {
      at = code.find("*/", at + 2);
      if (at == std::string::npos) break;
      ++at;
    } else if (code[at] == '"' || code[at] == '\'') {
      const char quote = code[at];
      std::string text;
      for (++at; at < code.size() && code[at] != quote && code[at] != '\n'; ++at) {
        if (code[at] == '\\') {
          ++at;
        } else {
          text += code[at];
        }
      }
      if (quote == '"') out.push_back(text);
    }
  }
  return out;
}

// The build's cut-down labels' fonts, opened with SDL_ttf.
class ShippedFontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    for (const char* name : kFontFiles) fonts_[name] = TTF_OpenFont((kShippedFonts / name).string().c_str(), 16);
  }
  static void TearDownTestSuite() {
    for (auto& [name, font] : fonts_)
      if (font) TTF_CloseFont(font);
    fonts_.clear();
    TTF_Quit();
  }

  // Fails, naming the text and where it comes from, for each character a font lacks.
  static void ExpectGlyphs(const std::string& text, const std::string& where) {
    for (const auto& [name, font] : fonts_) {
      ASSERT_NE(font, nullptr) << "the build wrote no " << (kShippedFonts / name);
      for (char32_t point : CodePoints(text)) {
        if (point < 0x20) continue;  // line breaks and the like are not drawn
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, point))
            << name << " has no glyph U+" << std::hex << static_cast<uint32_t>(point) << " for \"" << text << "\" ("
            << where << ")";
      }
    }
  }

  static inline std::map<std::string, TTF_Font*> fonts_;
};

TEST_F(ShippedFontTest, EveryTextOfTheScenesPrefabsAndPanelsHasItsGlyphs) {
  std::map<std::string, std::string> texts;
  for (const char* folder : {"scenes", "prefabs", "resources"}) {
    for (const auto& entry : fs::directory_iterator(kRepo / "assets" / folder)) {
      if (entry.path().extension() != ".json") continue;
      auto json = nlohmann::json::parse(Slurp(entry.path()), nullptr, false, /*ignore_comments=*/true);
      ASSERT_FALSE(json.is_discarded()) << entry.path();
      TextsIn(json, entry.path().filename().string(), texts);
    }
  }
  EXPECT_GT(texts.size(), 20u) << "the shipped files' texts were found";
  for (const auto& [text, where] : texts) ExpectGlyphs(text, where);
}

// Toasts, popups, the ad overlay's labels and every other string the code may put on the screen.
TEST_F(ShippedFontTest, EveryStringOfTheCodeHasItsGlyphs) {
  size_t strings = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kRepo / "src")) {
    const fs::path& file = entry.path();
    if (file.extension() != ".cpp" && file.extension() != ".h") continue;
    for (const std::string& text : StringsIn(Slurp(file))) {
      ExpectGlyphs(text, file.filename().string());
      ++strings;
    }
  }
  EXPECT_GT(strings, 500u) << "the code's strings were found";
}

// What the screen shows while a new player makes the first cake: the privacy panel, the menu, the strawberry line,
// numbers and all.
TEST_F(ShippedFontTest, EveryLabelDrawnWhileTheFirstCakeIsMadeHasItsGlyphs) {
  testing::GameRun::Setup setup;
  setup.autoplay = true;
  testing::GameRun game(setup);
  Engine& engine = game.engine();
  std::set<std::string> drawn;
  double decoratingSince = -1;
  for (int frame = 0; frame < 60 * 600 && (decoratingSince < 0 || engine.time.time < decoratingSince + 10); ++frame) {
    game.Frames(1);
    if (decoratingSince < 0 && engine.sceneName() == "4.CreamDecor") decoratingSince = engine.time.time;
    if (frame % 15 != 0) continue;
    for (const DrawItem& item : SceneDrawer(engine).Build().items)
      if (!item.text.text.empty()) drawn.insert(item.text.text);
  }
  EXPECT_GE(decoratingSince, 0) << "the bot reached the decoration";
  EXPECT_GE(drawn.size(), 3u) << "labels were drawn on the way";
  for (const std::string& text : drawn) ExpectGlyphs(text, "drawn while playing");
}

// The font is cut down: what the full DejaVu has and no text needs is left out, and glyphs.txt says what is in.
TEST_F(ShippedFontTest, TheFontHoldsOnlyTheGamesCharactersAndItsLicenceLiesBesideIt) {
  TTF_Font* full = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16);
  ASSERT_NE(full, nullptr);
  for (char32_t absent : {U'\u00E9', U'\u0416', U'\u20AC'}) {
    EXPECT_TRUE(TTF_GlyphIsProvided32(full, absent));
    for (const auto& [name, font] : fonts_) {
      ASSERT_NE(font, nullptr);
      EXPECT_FALSE(TTF_GlyphIsProvided32(font, absent)) << name << " keeps U+" << std::hex << uint32_t{absent};
    }
  }
  TTF_CloseFont(full);
  std::string kept = Slurp(kShippedFonts / "glyphs.txt");
  ASSERT_FALSE(kept.empty());
  ExpectGlyphs(kept, "glyphs.txt");
  for (const char* name : kFontFiles)
    EXPECT_LT(fs::file_size(kShippedFonts / name),
              fs::file_size(fs::path("/usr/share/fonts/truetype/dejavu") / name) / 10);
  EXPECT_NE(Slurp(kShippedFonts / "LICENSE").find("Bitstream Vera"), std::string::npos);
}

}  // namespace
}  // namespace cakery
