/*
 * Checks how scenes are found by name, listed and loaded, from a folder on disk or from a package.
 * The fixture writes a temporary assets folder with good scenes, a broken one, misleading entries
 * and a scenes.json list; each test then opens a SceneLibrary on it. Names come from the list,
 * while Exists and Load look for the scene's own file. Failures arrive as SceneError, whose text
 * the tests compare.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/SpriteRenderer.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLibrary.h"
#include "support/MemoryPackage.h"

namespace cakery {
namespace {

namespace fs = std::filesystem;

// Has no "name" field, so the same text can be stored under different file names; a name that
// differs from the file's is an error for the loader.
const char* kGoodScene = R"({"version": 1, "objects": [ {"name": "Bowl", "components": [{"type": "Sprite"}]} ]})";

class SceneLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The good scene uses a Sprite, which can be built only when its class is registered.
    RegisterEngineClasses(ClassRegistry::Global());
    std::random_device seed;
    // Two random numbers in the folder's name keep test processes that run at the same time from
    // sharing, or deleting, each other's files.
    root_ = fs::temp_directory_path() / ("cakery-scenes-" + std::to_string(seed()) + std::to_string(seed()));
    Write(root_ / "assets/scenes/Title.json", kGoodScene);
    Write(root_ / "assets/scenes/BatterMake.json", kGoodScene);
    Write(root_ / "assets/scenes/Broken.json", R"({"version": 1, "objects": [ {"name": ""} ]})");
    Write(root_ / "assets/scenes/notes.txt", "not a scene");
    // A folder that carries a scene file's name, to show that finding the path is not enough for
    // Exists.
    fs::create_directories(root_ / "assets/scenes/Drafts.json");
    // Valid scenes just outside the folder, which a path-like name could reach.
    Write(root_ / "assets/Secret.json", kGoodScene);
    Write(root_ / "assets/scenes/sub/Inner.json", kGoodScene);
    // The list opens with a comment line, so the reader has to accept comments in the JSON.
    Write(root_ / "assets/scenes.json", R"(// the scenes, sorted
["BatterMake", "Broken", "Title"])");
  }
  void TearDown() override { fs::remove_all(root_); }

  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Replaces a file that is already there. The unnamed stream closes at the end of the
    // statement, so the text is on disk before the test goes on.
    std::ofstream(path) << text;
  }

  fs::path root_;
};

TEST_F(SceneLibraryTest, ListsTheScenesOfItsListAndLoadsThem) {
  SceneLibrary library(root_ / "assets");
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"BatterMake", "Broken", "Title"}));
  Write(root_ / "assets/scenes/Unlisted.json", kGoodScene);
  EXPECT_EQ(library.Names().size(), 3u) << "the folder is not scanned";
  EXPECT_TRUE(library.Exists("Unlisted")) << "a file on the file system is there all the same";
  EXPECT_TRUE(library.Exists("Title"));
  EXPECT_FALSE(library.Exists("Missing"));
  EXPECT_FALSE(library.Exists("Drafts")) << "a folder is not a scene file";

  auto scene = library.Load("BatterMake");
  EXPECT_EQ(scene->name(), "BatterMake");
  // Compared as paths rather than as text, so a different but equal way of writing separators does
  // not matter.
  EXPECT_EQ(fs::path(scene->sourceFile), root_ / "assets/scenes/BatterMake.json");
  ASSERT_NE(scene->Find("Bowl"), nullptr);
  EXPECT_TRUE(scene->Find("Bowl")->GetComponent<SpriteRenderer>());
}

// Both messages are compared whole. The missing scene is reported by the path that was tried, and
// the broken one also by the place in the file: "[0]" stands for the first object, whose empty
// name cannot identify it.
TEST_F(SceneLibraryTest, AMissingOrBrokenSceneIsASceneErrorNamingItsFile) {
  SceneLibrary library(root_ / "assets");
  const std::string missing = (root_ / "assets/scenes/Missing.json").string();
  try {
    library.Load("Missing");
    ADD_FAILURE() << "a missing scene loaded";
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()), missing + ": no such scene file");
  }
  const std::string broken = (root_ / "assets/scenes/Broken.json").string();
  try {
    library.Load("Broken");
    ADD_FAILURE() << "a broken scene loaded";
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()), broken + ": object \"[0]\", field \"name\": must not be empty");
  }
}

TEST_F(SceneLibraryTest, NamesThatAreNotPlainFileNamesAreRefused) {
  SceneLibrary library(root_ / "assets");
  // Among them are both kinds of slash, an absolute path and names that reach files which do
  // exist. "..Secret" is refused for its leading dots although it has no slash, while "Level.2"
  // below shows that a single dot inside a name is fine.
  for (const char* name : {"", "../Secret", "..", "sub/Inner", "sub\\Inner", "/etc/passwd", "Title/..", "..Secret"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(SceneLibrary::IsValidName(name));
    // Exists answers false for such a name without throwing; Load throws and names the rule.
    EXPECT_FALSE(library.Exists(name));
    try {
      library.Load(name);
      ADD_FAILURE() << "loaded a scene by a path-like name";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("a scene name is a plain file name"), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(SceneLibrary::IsValidName("Title"));
  EXPECT_TRUE(SceneLibrary::IsValidName("Level.2"));
}

TEST_F(SceneLibraryTest, ABrokenSceneListIsASceneErrorNamingIt) {
  const fs::path list = root_ / "assets/scenes.json";
  // The cases go from text that is not JSON, through JSON of the wrong shape, to a list with one
  // wrong entry. The last shows that the rule for scene names holds for the list too.
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"[\"Title\",", "the scene list is not valid JSON"},
      {R"({"scenes": ["Title"]})", "must be a JSON list of scene names"},
      {R"(["Title", 3])", "3 is not a scene name"},
      {R"(["Title", "../Secret"])", "\"../Secret\" is not a scene name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Write(list, c.text);
    try {
      (void)SceneLibrary(root_ / "assets").Names();
      ADD_FAILURE() << "a broken list was read";
    } catch (const SceneError& e) {
      // rfind with position 0 looks at the start alone, so the message has to begin with the
      // list's path.
      EXPECT_EQ(std::string(e.what()).rfind(list.string() + ": ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// A phone's package cannot list its folders: the list and the scenes are read from it all the same.
TEST_F(SceneLibraryTest, TheListAndItsScenesAreReadFromThePackage) {
  // The fixture writes no folder called "packaged", so the names and the scene have to come from
  // the package's own entries.
  auto package = testing::MemoryPackage::InstallFor(
      {{"packaged/scenes.json", R"(["Title"])"}, {"packaged/scenes/Title.json", kGoodScene}});
  SceneLibrary library("packaged");
  EXPECT_EQ(library.Names(), std::vector<std::string>{"Title"});
  EXPECT_TRUE(library.Exists("Title"));
  EXPECT_FALSE(library.Exists("Missing"));
  EXPECT_NE(library.Load("Title")->Find("Bowl"), nullptr);
}

// A list that is not there counts as empty, unlike one that is there but cannot be read, which is
// an error.
TEST_F(SceneLibraryTest, AFolderWithoutScenesListsNone) {
  EXPECT_TRUE(SceneLibrary(root_ / "elsewhere").Names().empty());
  EXPECT_FALSE(SceneLibrary(root_ / "elsewhere").Exists("Title"));
}

}  // namespace
}  // namespace cakery
