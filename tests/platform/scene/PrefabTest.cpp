/*
 * Checks how prefab files are put into scenes, from the parsed placement to the live objects, and
 * what is reported when that fails. Each test writes prefab and scene files into a temporary
 * folder of its own and loads them through SceneLibrary, SceneLoader, or the parser and
 * PrefabResolver directly. The probe script carries one field of each kind that a placement may
 * override or that a reference may fill. The successful cases follow references through renamed
 * and nested pieces. The failing ones compare the text of the SceneError, so a change of wording
 * there has to be made here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Script.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/PrefabResolver.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneParser.h"

namespace cakery {
namespace {

namespace fs = std::filesystem;

// A piece's script: a text and a number to override, references inward and outward, and an event.
class PrefabProbe : public Script {
 public:
  int count = 0;
  std::string label;
  Ref<GameObject> target;
  Ref<SpriteRenderer> sprite;
  std::vector<Ref<GameObject>> stops;
  Event onDone;

  // These names are the keys used in the prefab texts and in the "set" blocks of the placements.
  static void Describe(ClassBuilder<PrefabProbe>& c) {
    c.Field("count", &PrefabProbe::count)
        .Field("label", &PrefabProbe::label)
        .Field("target", &PrefabProbe::target)
        .Field("sprite", &PrefabProbe::sprite)
        .Field("stops", &PrefabProbe::stops)
        .Field("onDone", &PrefabProbe::onDone);
  }
};

// A hint: a hand sprite with an arrow, whose script points at its own arrow and sprite and at the scene's counter.
const char* kHintPrefab = R"({
  "version": 1,
  "object": { "name": "Hint", "position": [1, 2, 0],
    "components": [ { "type": "Sprite", "image": "art/hand.svg", "sortingOrder": 3 } ],
    "scripts": [ { "class": "PrefabProbe", "count": 4, "label": "tap", "target": "@Hint/Arrow", "sprite": "@Hint",
                   "stops": ["@Counter"], "onDone": [ { "call": "@Hint/Arrow.SetActive", "args": [false] } ] } ],
    "children": [ { "name": "Arrow", "position": [0, 0.5, 0],
                    "components": [ { "type": "Sprite", "image": "art/arrow.svg", "sortingOrder": 4 } ] } ] }
})";

// A tray that places a hint of its own and points it at the tray's slot.
const char* kTrayPrefab = R"({
  "version": 1,
  "object": { "name": "Tray", "children": [
    { "name": "Slot", "position": [0, -1, 0] },
    { "prefab": "Hint", "name": "TrayHint", "set": { "PrefabProbe": { "target": "@Tray/Slot" } } } ] }
})";

// Gives every test its own folder with the layout the loaders expect, assets/scenes beside
// assets/prefabs, and helpers to write, load and inspect. A prefab must be written before the
// scene that places it is loaded.
class PrefabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs before every test while the registry is global, so registering the same classes
    // again must be harmless.
    RegisterEngineClasses(ClassRegistry::Global());
    ClassRegistry::Global().Register<PrefabProbe>("PrefabProbe");
    std::random_device seed;
    // Random numbers in the name keep test processes that run side by side out of each other's
    // files. Nothing is created yet; Write makes the folders when it needs them.
    root_ = fs::temp_directory_path() / ("cakery-prefabs-" + std::to_string(seed()) + std::to_string(seed()));
  }
  // Removing a folder that was never created is not an error, so a test that writes nothing ends
  // cleanly too.
  void TearDown() override { fs::remove_all(root_); }

  void WritePrefab(const std::string& name, const std::string& text) { Write(PrefabPath(name), text); }
  fs::path PrefabPath(const std::string& name) const { return root_ / "assets/prefabs" / (name + ".json"); }
  fs::path ScenePath(const std::string& name) const { return root_ / "assets/scenes" / (name + ".json"); }

  // Takes the inside of the "objects" array, one or more objects separated by commas, and wraps it
  // into a full scene file named Kitchen. The library is a temporary that is gone on return, so
  // the scene has to live without it.
  std::unique_ptr<Scene> LoadScene(const std::string& objects) {
    Write(ScenePath("Kitchen"), R"({"version": 1, "objects": [)" + objects + "]}");
    return SceneLibrary(root_ / "assets").Load("Kitchen");
  }

  // The SceneError of a scene that should not load; fails the test when it loads.
  SceneError LoadError(const std::string& objects) {
    // Only a SceneError is caught. An exception of another type leaves the helper and fails the
    // test, which is right, as a mistake in a scene should not surface as anything else.
    try {
      LoadScene(objects);
    } catch (const SceneError& e) {
      return e;
    }
    ADD_FAILURE() << "expected a SceneError for:\n" << objects;
    // The failure is already recorded; the blank error merely gives the caller something to
    // compare.
    return SceneError("", {});
  }

  static PrefabProbe& Probe(const GameObject& object) {
    Ref<PrefabProbe> probe = object.GetComponent<PrefabProbe>();
    // The ASSERT macros work only in functions that return void, so a missing probe is turned into
    // an exception, which GoogleTest reports as a failure of the test.
    if (!probe) throw std::runtime_error(object.Path() + " has no PrefabProbe");
    return *probe;
  }

  static void Write(const fs::path& path, const std::string& text) {
    // An output stream does not create missing folders and would fail silently.
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any loader opens it.
    std::ofstream(path) << text;
  }

  fs::path root_;
};

TEST_F(PrefabTest, APrefabPlacedTwiceGivesTwoPiecesEachWithItsOwnOverridesAndReferences) {
  WritePrefab("Hint", kHintPrefab);
  auto scene = LoadScene(R"(
    { "name": "Counter" },
    { "name": "Egg", "children": [
      { "prefab": "Hint", "name": "EggHint", "position": [0.6, 0.8, 0], "scale": 2,
        "set": { "PrefabProbe": { "label": "crack" }, "Arrow/Sprite": { "sortingOrder": 9 } } } ] },
    { "prefab": "Hint", "active": false, "set": { "PrefabProbe": { "count": 7 } } }
  )");
  GameObject& counter = *scene->Find("Counter");
  GameObject* eggHint = scene->Find("Egg/EggHint");
  GameObject* hint = scene->Find("Hint");
  ASSERT_TRUE(eggHint && hint) << "a placement without a name keeps the root's";

  EXPECT_EQ(eggHint->transform.localPosition, (Vec3{0.6f, 0.8f, 0}));
  // A scale given as the single number 2 applies to all three axes.
  EXPECT_EQ(eggHint->transform.localScale, (Vec3{2, 2, 2}));
  EXPECT_TRUE(eggHint->activeSelf());
  EXPECT_EQ(hint->transform.localPosition, (Vec3{1, 2, 0})) << "the prefab's own position where none is given";
  EXPECT_FALSE(hint->activeSelf());

  EXPECT_EQ(Probe(*eggHint).label, "crack");
  // Only the label was overridden for this piece, so the count keeps the prefab's 4; the other
  // piece has it the other way round.
  EXPECT_EQ(Probe(*eggHint).count, 4);
  EXPECT_EQ(Probe(*hint).label, "tap");
  EXPECT_EQ(Probe(*hint).count, 7);
  EXPECT_EQ(eggHint->GetComponent<SpriteRenderer>()->image, "art/hand.svg");
  // The key "Arrow/Sprite" is a path below the piece's root followed by a class name. A key with
  // no slash, such as "PrefabProbe", means the root itself.
  EXPECT_EQ(scene->Find("Egg/EggHint/Arrow")->GetComponent<SpriteRenderer>()->sortingOrder, 9);
  EXPECT_EQ(scene->Find("Hint/Arrow")->GetComponent<SpriteRenderer>()->sortingOrder, 4);

  for (GameObject* piece : {eggHint, hint}) {
    SCOPED_TRACE(piece->Path());
    PrefabProbe& probe = Probe(*piece);
    // The prefab writes "@Hint/Arrow", yet one root is now called EggHint, so the reference must
    // follow the piece and not the literal name. Looking it up by name in the scene would give
    // both pieces the arrow of the second.
    EXPECT_EQ(probe.target.Get(), piece->Find("Arrow")) << "the piece's references reach its own objects";
    EXPECT_EQ(probe.sprite.Get(), piece->GetComponent<SpriteRenderer>().Get());
    ASSERT_EQ(probe.stops.size(), 1u);
    EXPECT_EQ(probe.stops[0].Get(), &counter) << "and the scene's objects outside it";
  }
  // The call in the event was also written as "@Hint/Arrow", so it must have been redirected in
  // the same way.
  Probe(*eggHint).onDone.Invoke();
  EXPECT_FALSE(scene->Find("Egg/EggHint/Arrow")->activeSelf());
  EXPECT_TRUE(scene->Find("Hint/Arrow")->activeSelf()) << "the other piece's event is its own";
}

TEST_F(PrefabTest, APieceInsideAPieceReachesTheObjectsOfTheOneAroundIt) {
  WritePrefab("Hint", kHintPrefab);
  WritePrefab("Tray", kTrayPrefab);
  auto scene = LoadScene(R"(
    { "name": "Counter" },
    { "prefab": "Tray", "name": "LeftTray", "position": [-3, 0, 0],
      "set": { "TrayHint/PrefabProbe": { "label": "left" } },
      "scripts": [ { "class": "PrefabProbe", "target": "@LeftTray/TrayHint/Arrow" } ],
      "children": [ { "name": "Extra" } ] },
    { "prefab": "Tray", "name": "RightTray" }
  )");
  GameObject& left = *scene->Find("LeftTray");
  GameObject& right = *scene->Find("RightTray");
  EXPECT_EQ(left.transform.localPosition, (Vec3{-3, 0, 0}));
  // The tray's file says "@Tray/Slot", a name that no object in the scene bears. It has to resolve
  // to the slot of the tray that holds this hint, separately for LeftTray and RightTray.
  EXPECT_EQ(Probe(*left.Find("TrayHint")).target.Get(), left.Find("Slot"));
  EXPECT_EQ(Probe(*right.Find("TrayHint")).target.Get(), right.Find("Slot"));
  // The hint's own "@Hint" passes through two renamings, first to TrayHint by the tray and then
  // below LeftTray by the scene.
  EXPECT_EQ(Probe(*left.Find("TrayHint")).sprite.Get(), left.Find("TrayHint")->GetComponent<SpriteRenderer>().Get());
  EXPECT_EQ(Probe(*left.Find("TrayHint")).label, "left") << "the scene reaches into the piece's pieces";
  EXPECT_EQ(Probe(*right.Find("TrayHint")).label, "tap");

  // A script added in the scene uses scene paths, here "@LeftTray/TrayHint/Arrow", and can reach
  // into the nested piece.
  EXPECT_EQ(Probe(left).target.Get(), left.Find("TrayHint/Arrow")) << "what the placement adds is the scene's";
  ASSERT_NE(left.Find("Extra"), nullptr);
  // Added children come after those of the prefab.
  EXPECT_EQ(left.children().back()->name, "Extra");
  EXPECT_FALSE(right.GetComponent<PrefabProbe>()) << "additions belong to one placement only";
}

TEST_F(PrefabTest, PlacementsStayPlainRecordsUntilThePrefabStepPutsThePiecesIn) {
  WritePrefab("Hint", kHintPrefab);
  // Parser and resolver append their complaints to this list, so it has to be checked after each
  // step.
  std::vector<std::string> problems;
  SceneFile file = SceneParser::Parse(
      R"({"version": 1, "objects": [ { "prefab": "Hint", "name": "H", "set": { "PrefabProbe": { "label": "x" } } } ]})",
      "Kitchen.json", problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  ASSERT_EQ(file.objects.size(), 1u);
  // After parsing, the record holds just the prefab's name and the changes; its components are
  // still empty although the prefab has some.
  ASSERT_TRUE(file.objects[0].placement);
  EXPECT_EQ(file.objects[0].placement->prefab, "Hint");
  EXPECT_TRUE(file.objects[0].components.empty());

  // Works on the parsed file in place: the placement record is replaced by the prefab's object
  // with the changes applied.
  PrefabResolver(root_ / "assets/prefabs").Resolve(file, problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  // Taken only after Resolve, since the step rewrites the records.
  const ObjectRecord& piece = file.objects[0];
  EXPECT_FALSE(piece.placement);
  EXPECT_EQ(piece.name, "H");
  ASSERT_EQ(piece.components.size(), 2u);
  // Scripts share one list with the components and follow them, so the sprite is at 0 and the
  // probe at 1.
  EXPECT_EQ(piece.components[1].className, "PrefabProbe");
  ASSERT_EQ(piece.children.size(), 1u);
  EXPECT_EQ(piece.children[0].name, "Arrow");
}

// One set of prefab files, keyed by prefab name, that leads back to itself. The chain begins with
// the prefab the scene places and ends with the one met for the second time.
struct CycleCase {
  const char* why;
  std::map<std::string, std::string> prefabs;
  std::vector<std::string> chain;  // the files the message names, in order
};

TEST_F(PrefabTest, APrefabThatPlacesItselfIsASceneErrorNamingTheCycle) {
  // The cycle can close through another file, through a grandchild in the same file, or through
  // the root object itself being a placement.
  const CycleCase cases[] = {
      {"A places B places A",
       {{"A", R"({"version": 1, "object": {"name": "A", "children": [{"prefab": "B"}]}})"},
        {"B", R"({"version": 1, "object": {"name": "B", "children": [{"prefab": "A"}]}})"}},
       {"A", "B", "A"}},
      {"A places A",
       {{"A", R"({"version": 1, "object": {"name": "A", "children": [{"name": "Deep", "children": [{"prefab": "A"}]}]}})"}},
       {"A", "A"}},
      {"A is a changed A",
       {{"A", R"({"version": 1, "object": {"prefab": "A", "name": "Again"}})"}},
       {"A", "A"}},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Clears the files of the case before, so that each case sees only the prefabs it writes.
    fs::remove_all(root_);
    for (auto& [name, text] : c.prefabs) WritePrefab(name, text);
    SceneError e = LoadError(R"({ "prefab": "A" })");
    std::string chain;
    // Joins full file paths, not names, so the first case expects the path of A.json, then B.json,
    // then A.json again, with " -> " between them.
    for (const std::string& name : c.chain) chain += (chain.empty() ? "" : " -> ") + PrefabPath(name).string();
    EXPECT_NE(std::string(e.what()).find("the prefab places itself: " + chain), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("field \"prefab\""), std::string::npos) << e.what();
    // The error belongs to the scene file that started the chain, even when the loop lies wholly
    // within prefabs.
    EXPECT_EQ(e.file(), ScenePath("Kitchen").string());
  }
}

// One mistake and the pieces of text its message must contain. All fragments have to be found, in
// no particular order.
struct BrokenPrefabCase {
  const char* why;
  std::string prefab;                  // Shelf.json; empty: no such file
  std::string placement;               // in the scene, beside an object "Counter"
  std::vector<std::string> fragments;  // {file} stands for the prefab file, {scene} for the scene file
};

TEST_F(PrefabTest, EachMistakeInAPrefabOrItsPlacementNamesTheFileTheObjectAndTheField) {
  // Stops inside the object Jar, after a comma, so each case adds one field and then closes Jar,
  // the children, Shelf and the file with "}]}}".
  const std::string shelf = R"({"version": 1, "object": {"name": "Shelf", "children": [{"name": "Jar", )";
  // Who is named depends on where the mistake was written. A fault in the prefab's text names the
  // prefab file, with the placement in brackets and the path as the prefab has it, "Shelf/Jar". A
  // fault in the placement names the scene file and uses scene names, "Pantry/Jar". The dangling
  // reference shows both: the object is "Shelf/Jar", but the target looked for is "Pantry/Lid",
  // after the renamed root.
  const BrokenPrefabCase cases[] = {
      {"bad JSON", R"({"version": 1, "object": {"name": "Shelf",, }})", R"({"prefab": "Shelf", "name": "Pantry"})",
       {"{file} (placed at \"Pantry\" in {scene}): ", "syntax error", "line 1"}},
      {"an unknown field", shelf + R"("components": [{"type": "Sprite", "colour": "#fff"}]}]}})",
       R"({"prefab": "Shelf", "name": "Pantry"})",
       {"{file} (placed at \"Pantry\" in {scene}): object \"Shelf/Jar\", component Sprite, field \"colour\": "
        "Sprite has no field \"colour\""}},
      {"an unknown class", shelf + R"("scripts": [{"class": "Jam"}]}]}})", R"({"prefab": "Shelf"})",
       {"{file} (placed at \"Shelf\" in {scene}): object \"Shelf/Jar\", script Jam, field \"class\": no script class"}},
      {"a wrong type", shelf + R"("scripts": [{"class": "PrefabProbe", "count": "many"}]}]}})", R"({"prefab": "Shelf"})",
       {"{file} (placed at \"Shelf\" in {scene}): object \"Shelf/Jar\", script PrefabProbe, field \"count\": "}},
      {"a dangling reference", shelf + R"("scripts": [{"class": "PrefabProbe", "target": "@Shelf/Lid"}]}]}})",
       R"({"prefab": "Shelf", "name": "Pantry"})",
       {"{file} (placed at \"Pantry\" in {scene}): object \"Shelf/Jar\", script PrefabProbe, field \"target\": "
        "no object \"Pantry/Lid\" in the scene"}},
      {"an unknown handler", shelf + R"("scripts": [{"class": "PrefabProbe", "onDone": [{"call": "@Counter.Open"}]}]}]}})",
       R"({"prefab": "Shelf"})", {"{file} (placed at \"Shelf\" in {scene}): object \"Shelf/Jar\"", "field \"onDone\"",
                                  "has no handler \"Open\""}},
      {"a missing file", "", R"({"prefab": "Shelf", "name": "Pantry"})",
       {"{scene}: object \"Pantry\", field \"prefab\": no prefab file {file}"}},
      {"no version", R"({"object": {"name": "Shelf"}})", R"({"prefab": "Shelf"})",
       {"{file} (placed at \"Shelf\" in {scene}): field \"version\": missing"}},
      {"a change of an object the piece lacks", shelf + R"("scripts": [{"class": "PrefabProbe"}]}]}})",
       R"({"prefab": "Shelf", "set": {"Jam/PrefabProbe": {"count": 2}}})",
       {"{scene}: object \"Shelf\", field \"set\": \"Jam/PrefabProbe\": the piece has no object \"Jam\""}},
      {"a change of a class the object lacks", shelf + R"("scripts": [{"class": "PrefabProbe"}]}]}})",
       R"({"prefab": "Shelf", "set": {"Jar/Sprite": {"image": "a.svg"}}})",
       {"{scene}: object \"Shelf\", field \"set\": \"Jar/Sprite\": the piece's object has no Sprite "
        "(its classes: PrefabProbe)"}},
      {"a change to an unknown field, told where the scene wrote it", shelf + R"("scripts": [{"class": "PrefabProbe"}]}]}})",
       R"({"prefab": "Shelf", "name": "Pantry", "set": {"Jar/PrefabProbe": {"colour": 2}}})",
       {"{scene}: object \"Pantry/Jar\", script PrefabProbe, field \"colour\": PrefabProbe has no field"}},
      {"a change with a bad value", shelf + R"("scripts": [{"class": "PrefabProbe"}]}]}})",
       R"({"prefab": "Shelf", "set": {"Jar/PrefabProbe": {"target": "@Nowhere"}}})",
       {"{scene}: object \"Shelf/Jar\", script PrefabProbe, field \"target\": no object \"Nowhere\" in the scene"}},
      {"a path-like prefab name", "", R"({"prefab": "../scenes/Kitchen"})",
       {"{scene}: object \"../scenes/Kitchen\", field \"prefab\": a prefab name is a plain file name"}},
  };
  for (const BrokenPrefabCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Needed for the case of the missing file, which would otherwise find the Shelf.json of an
    // earlier case.
    fs::remove_all(root_);
    if (!c.prefab.empty()) WritePrefab("Shelf", c.prefab);
    // Counter stands beside the placement so that the handler case finds its object and fails on
    // the handler's name.
    SceneError e = LoadError(R"({ "name": "Counter" }, )" + c.placement);
    const std::string message = e.what();
    // Copied by value because the placeholders are replaced in it, while the cases are constant.
    for (std::string fragment : c.fragments) {
      // Puts the real paths in place of both placeholders, as the temporary folder is not known
      // when the table is written. The inner loop repeats until the key is gone, so a path must
      // not contain the key itself.
      for (auto [key, value] : {std::pair<std::string, std::string>{"{file}", PrefabPath("Shelf").string()},
                                {"{scene}", ScenePath("Kitchen").string()}})
        for (size_t at; (at = fragment.find(key)) != std::string::npos;) fragment.replace(at, key.size(), value);
      EXPECT_NE(message.find(fragment), std::string::npos) << "expected: " << fragment << "\ngot: " << message;
    }
  }
}

TEST_F(PrefabTest, APrefabFolderIsTheSiblingOfItsScenesFolderAndTextAloneHasNone) {
  EXPECT_EQ(PrefabResolver::BesideScenes(root_ / "assets/scenes"), root_ / "assets/prefabs");
  WritePrefab("Hint", kHintPrefab);
  // Counter has to be in the scene because the hint's "stops" field refers to it.
  Write(ScenePath("Kitchen"), R"({"version": 1, "objects": [{"name": "Counter"}, {"prefab": "Hint"}]})");
  auto scene = SceneLoader().LoadFile(ScenePath("Kitchen"));
  EXPECT_NE(scene->Find("Hint/Arrow"), nullptr) << "a file finds the prefabs beside its folder";
  try {
    // Hint.json does exist on disk at this point. The second argument is only a name for messages
    // and gives the loader no folder to search, so the placement must fail.
    SceneLoader().LoadText(R"({"version": 1, "objects": [{"prefab": "Hint"}]})", "Typed.json");
    ADD_FAILURE() << "text without a prefab folder placed a prefab";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("Typed.json: object \"Hint\", field \"prefab\": this scene has no prefab "
                                         "folder"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace cakery
