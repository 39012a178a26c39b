/*
 * Checks how the JSON text of a scene becomes a tree of objects with components, scripts,
 * references and event calls. Two script classes defined here serve as targets: one has fields of
 * many kinds, and both write their handler calls into a shared log. Text is parsed into plain
 * records, the records are validated against the registered classes, and then the scene is built.
 * Tests that need scripts to run hand the loaded scene to an Engine and step it. Broken input must
 * end in a SceneError that tells the file and the place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Collider2D.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Script.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIButton.h"
#include "platform/core/UIImage.h"
#include "platform/core/UIText.h"
#include "platform/input/OnDown.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneParser.h"

namespace cakery {
namespace {

// The log of handler calls in the order they ran. It is global because an event gives its handlers
// nothing but the scene's arguments; SetUp empties it so that no test sees the calls of another.
std::vector<std::string> calls;

// Holds one field of every kind a scene can set, and two handlers that note their calls.
class LoaderProbe : public Script {
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  Vec3 start;
  Color tint;
  Ref<GameObject> target;
  Ref<SpriteRenderer> sprite;
  std::vector<Ref<GameObject>> stops;
  Event onDone;
  // Off by default, so a probe raises its event at start only in the scenes that ask for it.
  bool raiseOnStart = false;

  // Raises the event from the script's normal start, so the tests see bound calls run as part of a
  // live scene and not by a direct Invoke.
  void Start() override {
    if (raiseOnStart) onDone.Invoke();
  }
  void Ping() { calls.push_back(gameObject().name + ".Ping"); }
  // Logs the argument and not the running total, so the log shows what the scene passed while
  // count shows that the calls added up on one object.
  void Add(int n) {
    count += n;
    calls.push_back(gameObject().name + ".Add(" + std::to_string(n) + ")");
  }

  static void Describe(ClassBuilder<LoaderProbe>& c) {
    // These names are the keys a scene file may use. A member left out here could not be set from
    // JSON: the loader would report an unknown field or a missing handler.
    c.Field("count", &LoaderProbe::count)
        .Field("speed", &LoaderProbe::speed)
        .Field("label", &LoaderProbe::label)
        .Field("start", &LoaderProbe::start)
        .Field("tint", &LoaderProbe::tint)
        .Field("target", &LoaderProbe::target)
        .Field("sprite", &LoaderProbe::sprite)
        .Field("stops", &LoaderProbe::stops)
        .Field("onDone", &LoaderProbe::onDone)
        .Field("raiseOnStart", &LoaderProbe::raiseOnStart)
        .Handler("Ping", &LoaderProbe::Ping)
        .Handler("Add", &LoaderProbe::Add);
  }
};

// Shares a handler name with LoaderProbe, so calls must pick the right class.
class LoaderCounter : public Script {
 public:
  int total = 0;
  // Refers to a script rather than an object, so the loader has to find the component of this type
  // on the object that the path names.
  Ref<LoaderProbe> probe;

  void Add(int n) {
    total += n;
    // The entry carries the class name, which tells this Add from the one of LoaderProbe when both
    // sit on the same object.
    calls.push_back(gameObject().name + ".LoaderCounter.Add(" + std::to_string(n) + ")");
  }

  static void Describe(ClassBuilder<LoaderCounter>& c) {
    c.Field("total", &LoaderCounter::total).Field("probe", &LoaderCounter::probe).Handler("Add", &LoaderCounter::Add);
  }
};

// Gives the tests a registry that knows the engine's classes and the two scripts above, along with
// short ways to load good text, catch the error of bad text and fetch a component.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    RegisterEngineClasses(ClassRegistry::Global());
    // The registry is global and outlives a test, so these classes are registered again before
    // each one; registering has to stand being repeated.
    ClassRegistry::Global().Register<LoaderProbe>("LoaderProbe");
    ClassRegistry::Global().Register<LoaderCounter>("LoaderCounter");
  }

  std::unique_ptr<Scene> Load(const std::string& text, const std::string& source = "Kitchen.json",
                              GameObject* persistent = nullptr) {
    // The source needs no file on disk, as the text is passed in. It serves for messages and for
    // the scene's name, so a scene that names itself "Kitchen" loads from Kitchen.json and would
    // be refused from Broken.json. Without a persistent root, references can reach the scene's own
    // objects alone.
    return SceneLoader().LoadText(text, source, persistent);
  }

  // The SceneError a broken file raises; fails the test when it loads.
  SceneError LoadError(const std::string& text, const std::string& source = "Broken.json") {
    // Only SceneError is caught. An exception of another type leaves the helper and fails the
    // test, so these tests also prove that library errors do not slip through.
    try {
      SceneLoader().LoadText(text, source);
    } catch (const SceneError& e) {
      return e;
    }
    // ADD_FAILURE instead of FAIL, since FAIL returns without a value and cannot be used in a
    // function that returns one. The empty error below then lets the caller carry on.
    ADD_FAILURE() << "expected a SceneError for:\n" << text;
    return SceneError(source, {});
  }

  template <class C>
  static C& Only(const GameObject& object) {
    // Throws when the component is missing, which ends the test with the object's path in the
    // message instead of following an empty reference. It does not check that the object has just
    // one such component.
    Ref<C> found = object.GetComponent<C>();
    if (!found) throw std::runtime_error(object.Path() + " lacks the expected component");
    return *found;
  }
};

// The text goes in as it is, so several objects need commas between them, and broken object text
// stays broken.
std::string WithObjects(const std::string& objects) { return R"({"version": 1, "objects": [)" + objects + "]}"; }

TEST_F(SceneLoaderTest, AGoodSceneLoadsItsTreeTransformsComponentsAndFieldsWithoutGoingLive) {
  // The text mixes both styles of comment with the JSON, so the parser has to skip them. It also
  // uses the short forms: two numbers for a position and one number for a scale.
  auto scene = Load(R"({
    // the counter top
    "version": 1, "name": "Kitchen",
    "objects": [
      { "name": "Bowl", "position": [1, 2], "rotation": [0, 0, 15], "scale": 2,
        "components": [ { "type": "Sprite", "image": "art/bowl.svg", "sortingOrder": 3, "color": "#ff000080" } ],
        "scripts": [ { "class": "LoaderProbe", "enabled": false, "count": 4, "speed": 1.5, "label": "mix",
                       "start": [1, 2, 3], "tint": [0, 1, 0, 0.5] } ],
        "children": [ { "name": "Egg", "active": false, "position": [0, 1.2, -1], "scale": [1, 3] } ] },
      /* a second top-level object */
      { "name": "Shelf" }
    ]
  })");

  EXPECT_EQ(scene->name(), "Kitchen");
  EXPECT_EQ(scene->sourceFile, "Kitchen.json");
  ASSERT_EQ(scene->root().children().size(), 2u);
  EXPECT_EQ(scene->root().children()[0]->name, "Bowl");
  EXPECT_EQ(scene->root().children()[1]->name, "Shelf");

  GameObject* bowl = scene->Find("Bowl");
  GameObject* egg = scene->Find("Bowl/Egg");
  ASSERT_TRUE(bowl && egg);
  // The missing third number of a position becomes 0.
  EXPECT_EQ(bowl->transform.localPosition, (Vec3{1, 2, 0}));
  EXPECT_EQ(bowl->transform.localEulerAngles, (Vec3{0, 0, 15}));
  // A single number scales all three axes, while the two numbers of the egg set x and y and leave
  // z at 1. A z of 0 would flatten whatever hangs below the object.
  EXPECT_EQ(bowl->transform.localScale, (Vec3{2, 2, 2}));
  EXPECT_EQ(egg->transform.localPosition, (Vec3{0, 1.2f, -1}));
  EXPECT_EQ(egg->transform.localScale, (Vec3{1, 3, 1})) << "a flat scale keeps depth at 1";
  EXPECT_TRUE(bowl->activeSelf());
  EXPECT_FALSE(egg->activeSelf());

  // The engine components come first and the scripts after them, each group in the order of the
  // file.
  ASSERT_EQ(bowl->components().size(), 2u);
  EXPECT_EQ(bowl->components()[0]->ClassName(), "Sprite");
  EXPECT_EQ(bowl->components()[1]->ClassName(), "LoaderProbe");
  auto& sprite = Only<SpriteRenderer>(*bowl);
  EXPECT_EQ(sprite.image, "art/bowl.svg");
  EXPECT_EQ(sprite.sortingOrder, 3);
  // The last two digits are the alpha: hex 80 is 128, so the value is 128 / 255, about 0.502.
  EXPECT_EQ(sprite.color, (Color{1, 0, 0, 128 / 255.0f}));

  auto& probe = Only<LoaderProbe>(*bowl);
  // Starting disabled does not stop the loader from filling in the fields, as the checks below
  // show.
  EXPECT_FALSE(probe.enabled());
  EXPECT_EQ(probe.count, 4);
  EXPECT_FLOAT_EQ(probe.speed, 1.5f);
  EXPECT_EQ(probe.label, "mix");
  EXPECT_EQ(probe.start, (Vec3{1, 2, 3}));
  EXPECT_EQ(probe.tint, (Color{0, 1, 0, 0.5f}));
  EXPECT_FALSE(probe.awoken()) << "the loaded scene is not live until the engine opens it";
}

TEST_F(SceneLoaderTest, ReferencesReachObjectsAndComponentsDeclaredLater) {
  // Bowl comes first in the file and refers to Shelf and Jar, which do not exist yet when Bowl is
  // read. References can therefore be resolved only after the whole tree is built.
  auto scene = Load(WithObjects(R"(
    { "name": "Bowl",
      "scripts": [ { "class": "LoaderProbe", "target": "@Shelf/Jar", "sprite": "@Shelf/Jar",
                     "stops": ["@Shelf", "@Bowl/Egg", "@Shelf/Jar"] },
                   { "class": "LoaderCounter", "probe": "@Shelf/Jar" } ],
      "children": [ { "name": "Egg" } ] },
    { "name": "Shelf", "children": [ { "name": "Jar", "components": [ { "type": "Sprite" } ],
                                       "scripts": [ { "class": "LoaderProbe", "target": "@Bowl" } ] } ] }
  )"));
  GameObject& bowl = *scene->Find("Bowl");
  GameObject& jar = *scene->Find("Shelf/Jar");
  auto& probe = Only<LoaderProbe>(bowl);
  EXPECT_EQ(probe.target.Get(), &jar);
  // The same text "@Shelf/Jar" gives the object for one field and its Sprite for the other; the
  // type of the field decides.
  EXPECT_EQ(probe.sprite.Get(), jar.GetComponent<SpriteRenderer>().Get());
  // The list keeps the order of the file, which the three checks by index depend on.
  ASSERT_EQ(probe.stops.size(), 3u);
  EXPECT_EQ(probe.stops[0].Get(), scene->Find("Shelf"));
  EXPECT_EQ(probe.stops[1].Get(), scene->Find("Bowl/Egg"));
  EXPECT_EQ(probe.stops[2].Get(), &jar);
  EXPECT_EQ(Only<LoaderCounter>(bowl).probe.Get(), jar.GetComponent<LoaderProbe>().Get())
      << "a reference to a script finds the script, not just the object";
  EXPECT_EQ(Only<LoaderProbe>(jar).target.Get(), &bowl) << "backward references work too";
}

TEST_F(SceneLoaderTest, EventCallsRunInOrderOnTheirTargetsOnceTheSceneIsLive) {
  // The six calls mix both scripts on one object, a call that names its class and two SetActive
  // calls. The order is part of the test, as is reaching an object that is inactive at the time.
  auto scene = Load(WithObjects(R"(
    { "name": "Starter", "scripts": [ { "class": "LoaderProbe", "raiseOnStart": true, "onDone": [
        { "call": "@Later.Ping" },
        { "call": "@Later.Add", "args": [5] },
        { "call": "@Lid.SetActive", "args": [false] },
        { "call": "@Later/LoaderCounter.Add", "args": [7] },
        { "call": "@Later.Add", "args": [2] },
        { "call": "@Hidden.SetActive", "args": [true] } ] } ] },
    { "name": "Later", "scripts": [ { "class": "LoaderProbe" }, { "class": "LoaderCounter" } ] },
    { "name": "Lid" },
    { "name": "Hidden", "active": false }
  )"));
  GameObject& later = *scene->Find("Later");
  GameObject& lid = *scene->Find("Lid");
  GameObject& hidden = *scene->Find("Hidden");
  // Looks at the binding before anything runs, so a wrong target shows up here and not merely as a
  // missing entry in the log.
  const auto& bound = Only<LoaderProbe>(*scene->Find("Starter")).onDone.BoundCalls();
  ASSERT_EQ(bound.size(), 6u);
  // Both scripts on Later have an Add, but a call without a class name settles on LoaderProbe,
  // which is listed first. Swapping the two scripts in the file would change the result.
  EXPECT_EQ(bound[0].className, "LoaderProbe") << "the first class on the object that has the handler";
  EXPECT_EQ(bound[2].className, "") << "SetActive belongs to the object itself";
  EXPECT_EQ(bound[2].target.Get(), &lid);
  EXPECT_EQ(bound[3].className, "LoaderCounter");
  EXPECT_EQ(bound[3].target.Get(), &later);
  EXPECT_TRUE(calls.empty()) << "binding an event calls nothing";

  Engine engine;
  // The engine takes over the same scene object, so the references to Later, Lid and Hidden taken
  // above stay usable.
  engine.OpenScene(std::move(scene));
  engine.Step(1.0 / 60);

  // Four entries for six calls, because SetActive belongs to the object and writes nothing to the
  // log; its effect is checked further down.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"Later.Ping", "Later.Add(5)", "Later.LoaderCounter.Add(7)", "Later.Add(2)"}));
  // LoaderProbe received 5 and 2, which makes 7. LoaderCounter received a single 7, so the log
  // above is what proves that no call went to the wrong class.
  EXPECT_EQ(Only<LoaderProbe>(later).count, 7);
  EXPECT_EQ(Only<LoaderCounter>(later).total, 7);
  EXPECT_FALSE(lid.activeSelf());
  EXPECT_TRUE(hidden.activeSelf());
}

TEST_F(SceneLoaderTest, ADisabledScriptStaysDisabledWhenTheSceneGoesLive) {
  auto scene = Load(WithObjects(R"(
    { "name": "Starter", "scripts": [ { "class": "LoaderProbe", "enabled": false, "raiseOnStart": true,
                                        "onDone": [ { "call": "@Starter.Ping" } ] } ] }
  )"));
  // Fetched before the scene is moved into the engine, since the local pointer is empty
  // afterwards.
  LoaderProbe& probe = Only<LoaderProbe>(*scene->Find("Starter"));
  Engine engine;
  engine.OpenScene(std::move(scene));
  engine.Step(1.0 / 60);
  // The script's event would call Ping on start, so an empty log confirms that Start was not run
  // at all.
  EXPECT_FALSE(probe.started());
  EXPECT_TRUE(calls.empty());
}

TEST_F(SceneLoaderTest, ReferencesFallBackToTheObjectsKeptAcrossScenes) {
  Engine engine;
  // The kept Music has a Track below it, while the scene's own Music has no children. That
  // difference makes the two lookups below end in different places.
  GameObject& music = engine.persistentRoot().AddChild("Music");
  GameObject& track = music.AddChild("Track");
  auto scene = Load(WithObjects(R"(
    { "name": "Music" },
    { "name": "Player", "scripts": [ { "class": "LoaderProbe", "target": "@Music", "stops": ["@Music/Track"],
                                       "onDone": [ { "call": "@Music/Track.SetActive", "args": [false] } ] } ] }
  )"),
                    "Kitchen.json", &engine.persistentRoot());
  auto& probe = Only<LoaderProbe>(*scene->Find("Player"));
  // Both trees have a "Music", and the scene is searched first.
  EXPECT_EQ(probe.target.Get(), scene->Find("Music")) << "the scene's own object comes first";
  ASSERT_EQ(probe.stops.size(), 1u);
  // The whole path is looked up, not name by name. The scene's Music has no Track, so
  // "@Music/Track" as a whole falls back to the kept tree instead of failing at the scene's Music.
  EXPECT_EQ(probe.stops[0].Get(), &track);
  // Invoked directly, as the scene is not opened in this test; the call still reaches the object
  // in the kept tree.
  probe.onDone.Invoke();
  EXPECT_FALSE(track.activeSelf());
}

TEST_F(SceneLoaderTest, KeptObjectsMoveToThePersistentRootOnceAndOnlyOnASuccessfulLoad) {
  // The two objects refer to each other, so one reference crosses from the kept tree to the scene
  // and the other goes back. Both have to survive the move of Jukebox.
  const std::string text = WithObjects(R"(
    { "name": "Jukebox", "keep": true, "scripts": [ { "class": "LoaderProbe", "target": "@Stage" } ] },
    { "name": "Stage", "scripts": [ { "class": "LoaderProbe", "target": "@Jukebox" } ] }
  )");
  Engine engine;
  GameObject& kept = engine.persistentRoot();

  auto first = Load(text, "Kitchen.json", &kept);
  // Load itself has moved the object, before the scene is opened in the engine.
  ASSERT_EQ(kept.children().size(), 1u);
  GameObject& jukebox = *kept.children()[0];
  EXPECT_EQ(jukebox.name, "Jukebox");
  // The object is moved and not copied, so the scene must no longer find it.
  EXPECT_EQ(first->Find("Jukebox"), nullptr);
  EXPECT_EQ(Only<LoaderProbe>(jukebox).target.Get(), first->Find("Stage"));
  EXPECT_TRUE(Only<LoaderProbe>(jukebox).awoken()) << "the kept root is live, so the kept object wakes there";

  // Coming back makes a second copy: which one stays is the single-instance rule of its script.
  auto second = Load(text, "Kitchen.json", &kept);
  ASSERT_EQ(kept.children().size(), 2u);
  GameObject& copy = *kept.children()[1];
  EXPECT_EQ(Only<LoaderProbe>(copy).target.Get(), second->Find("Stage"));
  // At this point two kept objects are called Jukebox. The new Stage has to point to the one from
  // its own file, so references are settled by the scene's own objects first and not by the older
  // kept one.
  EXPECT_EQ(Only<LoaderProbe>(*second->Find("Stage")).target.Get(), &copy) << "the scene's own copy comes first";

  // Radio is well formed and comes before the object with the misspelt key. Moving objects while
  // still reading the file would leave Radio behind, so the move has to wait until the whole file
  // has passed.
  EXPECT_THROW(Load(WithObjects(R"({ "name": "Radio", "keep": true }, { "name": "Bad", "positon": [0, 0] })"),
                    "Kitchen.json", &kept),
               SceneError);
  EXPECT_EQ(kept.children().size(), 2u) << "a broken scene leaves the kept objects alone";
}

TEST_F(SceneLoaderTest, AutoplayIsKeptAsWritten) {
  auto scene = Load(R"({"version": 1, "objects": [], "autoplay": [ {"tap": "@Egg"}, {"wait": 1.5} ]})");
  EXPECT_EQ(scene->autoplay, nlohmann::json::parse(R"([ {"tap": "@Egg"}, {"wait": 1.5} ])"));
  // Without the key the scene holds an empty list and not a JSON null, so code that walks the
  // steps needs no special case.
  EXPECT_EQ(Load(R"({"version": 1, "objects": []})")->autoplay, nlohmann::json::array());
}

TEST_F(SceneLoaderTest, EngineClassesTakeEveryFieldAScenesSets) {
  // Uses values that differ from plain defaults where it can, so a field that is read but not
  // stored shows up in the checks below. Colours appear both as hex text and as a list of numbers.
  auto scene = Load(WithObjects(R"(
    { "name": "Cam", "components": [ { "type": "Camera", "orthographicSize": 5, "background": "#102030" } ] },
    { "name": "Art", "components": [
        { "type": "Sprite", "image": "a.svg", "color": "#00ff00", "sortingOrder": -2, "size": [2, 3],
          "pivot": [0, 1], "flipX": true },
        { "type": "BoxCollider", "offset": [0.5, -0.5], "size": [1, 1.2], "isTrigger": true },
        { "type": "PolygonCollider", "offset": [1, 1], "points": [[0, 0], [1, 0], [0, 1]], "isTrigger": true } ],
      "scripts": [ { "class": "OnDown", "OnClick": [ { "call": "@Art.SetActive", "args": [false] } ],
                     "OnUp": [ { "call": "@Cam.SetActive", "args": [false] } ] } ] },
    { "name": "Ui", "components": [
        { "type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortingOrder": 4 },
        { "type": "RectTransform", "anchorMin": [0, 0.1], "anchorMax": [1, 0.9], "pivot": [0, 0],
          "anchoredPosition": [10, 20], "sizeDelta": [300, 40] },
        { "type": "Image", "image": "bar.svg", "color": [1, 0, 0, 1], "fillAmount": 0.25, "fillMethod": "radial",
          "raycastTarget": false },
        { "type": "Text", "text": "Hello", "fontSize": 30, "color": "#000000", "alignment": "left" },
        { "type": "Button", "interactable": false, "pressedImage": "down.svg",
          "onClick": [ { "call": "@Ui.SetActive", "args": [false] } ] } ] }
  )"));
  auto& camera = Only<Camera>(*scene->Find("Cam"));
  EXPECT_FLOAT_EQ(camera.orthographicSize, 5);
  // Six hex digits leave out the alpha, which then becomes 1.
  EXPECT_EQ(camera.background, (Color{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}));

  GameObject& art = *scene->Find("Art");
  auto& sprite = Only<SpriteRenderer>(art);
  EXPECT_EQ(sprite.image, "a.svg");
  EXPECT_EQ(sprite.color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(sprite.sortingOrder, -2);
  EXPECT_EQ(sprite.size, (Vec2{2, 3}));
  EXPECT_EQ(sprite.pivot, (Vec2{0, 1}));
  EXPECT_TRUE(sprite.flipX);
  auto& box = Only<BoxCollider2D>(art);
  EXPECT_EQ(box.offset, (Vec2{0.5f, -0.5f}));
  EXPECT_EQ(box.size, (Vec2{1, 1.2f}));
  EXPECT_TRUE(box.isTrigger);
  auto& polygon = Only<PolygonCollider2D>(art);
  EXPECT_EQ(polygon.offset, (Vec2{1, 1}));
  EXPECT_EQ(polygon.points, (std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}}));
  EXPECT_TRUE(polygon.isTrigger);
  auto& relay = Only<OnDown>(art);
  // The two events of the same script are bound separately, one call each.
  EXPECT_EQ(relay.OnClick.BoundCalls().size(), 1u);
  EXPECT_EQ(relay.OnUp.BoundCalls().size(), 1u);

  GameObject& ui = *scene->Find("Ui");
  auto& canvas = Only<Canvas>(ui);
  EXPECT_EQ(canvas.referenceResolution, (Vec2{1280, 720}));
  EXPECT_FLOAT_EQ(canvas.matchWidthOrHeight, 1);
  EXPECT_EQ(canvas.sortingOrder, 4);
  auto& rect = Only<RectTransform>(ui);
  EXPECT_EQ(rect.anchorMin, (Vec2{0, 0.1f}));
  EXPECT_EQ(rect.anchorMax, (Vec2{1, 0.9f}));
  EXPECT_EQ(rect.pivot, (Vec2{0, 0}));
  EXPECT_EQ(rect.anchoredPosition, (Vec2{10, 20}));
  EXPECT_EQ(rect.sizeDelta, (Vec2{300, 40}));
  auto& image = Only<UIImage>(ui);
  EXPECT_EQ(image.image, "bar.svg");
  EXPECT_EQ(image.color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
  EXPECT_EQ(image.fillMethod, UIImage::FillMethod::Radial);
  EXPECT_FALSE(image.raycastTarget);
  auto& text = Only<UIText>(ui);
  EXPECT_EQ(text.text, "Hello");
  EXPECT_FLOAT_EQ(text.fontSize, 30);
  EXPECT_EQ(text.color, (Color{0, 0, 0, 1}));
  EXPECT_EQ(text.alignment, "left");
  auto& button = Only<UIButton>(ui);
  EXPECT_FALSE(button.interactable);
  EXPECT_EQ(button.pressedImage, "down.svg");
  // The button is not interactable, but Invoke on the event runs its calls all the same: that flag
  // does not reach the event. The scene need not be live either.
  button.onClick.Invoke();
  EXPECT_FALSE(ui.activeSelf());
}

TEST_F(SceneLoaderTest, FillMethodsReadEachOfTheirNames) {
  const std::pair<const char*, UIImage::FillMethod> cases[] = {{"horizontal", UIImage::FillMethod::Horizontal},
                                                               {"vertical", UIImage::FillMethod::Vertical},
                                                               {"radial", UIImage::FillMethod::Radial}};
  for (auto [text, expected] : cases) {
    // The quotes around the value belong to the raw strings on both sides, so the plain name is
    // joined in between to form valid JSON.
    auto scene = Load(WithObjects(std::string(R"({"name": "Bar", "components": [{"type": "Image", "fillMethod": ")") +
                                  text + R"(", "fillAmount": 0.5}]})"));
    EXPECT_EQ(Only<UIImage>(*scene->Find("Bar")).fillMethod, expected) << text;
  }
}

TEST_F(SceneLoaderTest, RegisteringTheEngineClassesAgainChangesNothing) {
  // SetUp has registered these classes before, so this is at least the second time in the process.
  RegisterEngineClasses(ClassRegistry::Global());
  const ClassDescription* sprite = ClassRegistry::Global().Find("Sprite");
  ASSERT_NE(sprite, nullptr);
  // Counts the described fields of Sprite, so a field added to that class has to raise this number
  // too. Fields appended again on a second registration would double it.
  EXPECT_EQ(sprite->fields.size(), 7u) << "fields are described once, not once per registration";
  EXPECT_FALSE(sprite->isScript);
  const ClassDescription* relay = ClassRegistry::Global().Find("OnDown");
  ASSERT_NE(relay, nullptr);
  EXPECT_TRUE(relay->isScript);
  EXPECT_NE(relay->FindField("OnClick"), nullptr);
}

TEST_F(SceneLoaderTest, ParsingGivesPlainRecordsWithoutLookingAtClasses) {
  // The parser adds to this list instead of throwing, and the validator below goes on filling the
  // same one. That is how problems from both steps can be reported together.
  std::vector<std::string> problems;
  SceneFile file = SceneParser::Parse(WithObjects(R"(
    { "name": "Bowl", "scripts": [ { "class": "NotRegisteredYet", "speed": 2, "enabled": false } ],
      "components": [ { "type": "Sprite", "image": "b.svg" } ],
      "children": [ { "name": "Egg", "keep": false } ] }
  )"),
                                      "scenes/Kitchen.json", problems);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // Taken from the file's name, without folder and extension, since the text gives none.
  EXPECT_EQ(file.name, "Kitchen");
  ASSERT_EQ(file.objects.size(), 1u);
  const ObjectRecord& bowl = file.objects[0];
  EXPECT_TRUE(bowl.active);
  EXPECT_EQ(bowl.scale, (Vec3{1, 1, 1}));
  // The file writes "scripts" before "components", yet the records hold the component first, so
  // the order of the keys does not matter.
  ASSERT_EQ(bowl.components.size(), 2u);
  EXPECT_EQ(bowl.components[0].label, "component Sprite");
  EXPECT_EQ(bowl.components[1].className, "NotRegisteredYet");
  EXPECT_TRUE(bowl.components[1].isScript);
  EXPECT_FALSE(bowl.components[1].enabled);
  // The two keys have members of their own in the record. Left among the fields, they would be
  // checked against the script's described ones and rejected.
  ASSERT_EQ(bowl.components[1].fields.size(), 1u) << "class and enabled are not fields";
  EXPECT_EQ(bowl.components[1].fields[0].name, "speed");
  ASSERT_EQ(bowl.children.size(), 1u);
  // The record stores the path from the top, which messages can then use without knowing the
  // parents.
  EXPECT_EQ(bowl.children[0].path, "Bowl/Egg");

  SceneLoader loader;
  loader.Validate(file, problems);
  // One problem in total: the parser had nothing to say about the unknown class, and the validator
  // reports the class alone, not its field "speed" as well.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("no script class \"NotRegisteredYet\""), std::string::npos) << problems[0];
}

TEST_F(SceneLoaderTest, ADanglingReferenceNamesTheFileObjectScriptAndField) {
  // The folder Markers exists and has a child with almost the same name. The lookup has to match
  // exactly, and the message gives the full path that was asked for.
  SceneError e = LoadError(WithObjects(R"(
    { "name": "Bowl", "children": [ { "name": "Egg",
        "scripts": [ { "class": "LoaderProbe", "target": "@Markers/Strat" } ] } ] },
    { "name": "Markers", "children": [ { "name": "Start" } ] }
  )"),
                           "assets/scenes/BatterMake.json");
  EXPECT_STREQ(e.what(),
               "assets/scenes/BatterMake.json: object \"Bowl/Egg\", script LoaderProbe, field \"target\": "
               "no object \"Markers/Strat\" in the scene");
  EXPECT_EQ(e.file(), "assets/scenes/BatterMake.json");
}

// One broken text and the part of the message that must appear. The title is used in the trace of
// a failing case.
struct BrokenCase {
  const char* what;
  std::string text;
  std::string fragment;
};

TEST_F(SceneLoaderTest, EachKindOfMistakeIsReportedWithWhereItIs) {
  // The cases follow the way a file is read: the top level, objects, classes, fields, references
  // and calls. Whatever has no usable name is shown by its position counted from 0, as in "[0]"
  // for an object, "Bowl/[1]" for a nested one and "script #0" for an entry without a class. The
  // source is Broken.json, which is why the name "Other" is refused.
  const BrokenCase cases[] = {
      {"no version", R"({"objects": []})", R"(Broken.json: field "version": missing)"},
      {"another version", R"({"version": 2, "objects": []})",
       R"(Broken.json: field "version": expected 1, got an int (2))"},
      {"objects not a list", R"({"version": 1, "objects": {}})", R"(Broken.json: field "objects": expected a list)"},
      {"no objects", R"({"version": 1})", R"(Broken.json: field "objects": missing)"},
      {"unknown top key", R"({"version": 1, "objects": [], "autoplai": []})", R"(field "autoplai": unknown key)"},
      {"autoplay not a list", R"({"version": 1, "objects": [], "autoplay": {}})",
       R"(field "autoplay": expected a list)"},
      {"scene name differs", R"({"version": 1, "name": "Other", "objects": []})",
       R"(Broken.json: field "name": expected "Broken")"},
      {"top not an object", R"([1, 2])", "Broken.json: expected a JSON object at the top"},
      {"object not an object", WithObjects(R"(3)"), R"(object "[0]": expected an object)"},
      {"no name", WithObjects(R"({"position": [0, 0]})"), R"(object "[0]", field "name": missing)"},
      {"empty nested name", WithObjects(R"({"name": "Bowl", "children": [{"name": "Egg"}, {"name": ""}]})"),
       R"(object "Bowl/[1]", field "name": must not be empty)"},
      {"name with slash", WithObjects(R"({"name": "Bowl/Egg"})"), R"(object "[0]", field "name": cannot contain '/')"},
      {"name not text", WithObjects(R"({"name": 4})"), R"(object "[0]", field "name": expected a text)"},
      {"unknown object key", WithObjects(R"({"name": "Egg", "positon": [0, 0]})"),
       R"(object "Egg", field "positon": unknown key)"},
      {"short position", WithObjects(R"({"name": "Egg", "position": [1]})"),
       R"(object "Egg", field "position": expected [x, y])"},
      {"rotation not numbers", WithObjects(R"({"name": "Egg", "rotation": [0, "z"]})"),
       R"(object "Egg", field "rotation": )"},
      {"scale text", WithObjects(R"({"name": "Egg", "scale": "big"})"),
       R"(object "Egg", field "scale": expected a number)"},
      {"active not bool", WithObjects(R"({"name": "Egg", "active": "yes"})"),
       R"(object "Egg", field "active": expected a bool)"},
      {"keep below the top", WithObjects(R"({"name": "Bowl", "children": [{"name": "Egg", "keep": true}]})"),
       R"(object "Bowl/Egg", field "keep": only a top-level object)"},
      {"children not a list", WithObjects(R"({"name": "Bowl", "children": {}})"),
       R"(object "Bowl", field "children": expected a list)"},
      {"unknown component class", WithObjects(R"({"name": "Egg", "components": [{"type": "Spritee"}]})"),
       R"(object "Egg", component Spritee, field "type": no component class "Spritee" is registered)"},
      {"unknown script class", WithObjects(R"({"name": "Egg", "scripts": [{"class": "EggControler"}]})"),
       R"(object "Egg", script EggControler, field "class": no script class "EggControler" is registered)"},
      {"script under type", WithObjects(R"({"name": "Egg", "components": [{"type": "LoaderProbe"}]})"),
       R"(object "Egg", component LoaderProbe, field "type": LoaderProbe is a script)"},
      {"component under class", WithObjects(R"({"name": "Egg", "scripts": [{"class": "Sprite"}]})"),
       R"(object "Egg", script Sprite, field "class": Sprite is a component)"},
      {"class key in components", WithObjects(R"({"name": "Egg", "components": [{"class": "LoaderProbe"}]})"),
       R"(object "Egg", component LoaderProbe, field "class": a component names its class with "type")"},
      {"entry without class", WithObjects(R"({"name": "Egg", "scripts": [{"count": 1}]})"),
       R"(object "Egg", script #0, field "class": missing)"},
      {"unknown field", WithObjects(R"({"name": "Egg", "components": [{"type": "Sprite", "colr": "#ffffff"}]})"),
       R"(object "Egg", component Sprite, field "colr": Sprite has no field "colr")"},
      {"wrong field type",
       WithObjects(R"({"name": "Egg", "components": [{"type": "Sprite", "sortingOrder": "three"}]})"),
       R"(object "Egg", component Sprite, field "sortingOrder": expected an int, got a text ("three"))"},
      {"enabled not bool", WithObjects(R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "enabled": 1}]})"),
       R"(object "Egg", script LoaderProbe, field "enabled": expected a bool)"},
      {"bad fill method",
       WithObjects(R"({"name": "Bar", "components": [{"type": "Image", "fillMethod": "diagonal"}]})"),
       R"(object "Bar", component Image, field "fillMethod": expected "horizontal", "vertical" or "radial")"},
      {"reference without @", WithObjects(R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "target": "Egg"}]})"),
       R"(object "Egg", script LoaderProbe, field "target": a reference starts with '@', got "Egg")"},
      {"reference to nothing", WithObjects(R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "target": "@"}]})"),
       R"(field "target": expected an object's path after '@')"},
      {"reference with empty name",
       WithObjects(
           R"({"name": "Bowl", "children": [{"name": "Egg"}], "scripts": [{"class": "LoaderProbe", "target": "@Bowl//Egg"}]})"),
       R"(field "target": the path in "@Bowl//Egg" has an empty name)"},
      {"reference with trailing slash",
       WithObjects(R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "target": "@Egg/"}]})"),
       R"(field "target": the path in "@Egg/" has an empty name)"},
      {"dangling reference in a list",
       WithObjects(R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "stops": ["@Egg", "@Nope"]}]})"),
       R"(object "Egg", script LoaderProbe, field "stops": item 1: no object "Nope" in the scene)"},
      {"component reference to an object without it",
       WithObjects(R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "sprite": "@Egg"}]})"),
       R"(field "sprite": object "Egg" has no component of this field's type)"},
      {"unknown handler",
       WithObjects(R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": [{"call": "@Egg.Pong"}]}]})"),
       R"(object "Egg", script LoaderProbe, field "onDone": call 0 (@Egg.Pong): object "Egg" has no handler "Pong")"},
      {"call to a missing object",
       WithObjects(
           R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": [{"call": "@Egg.Ping"}, {"call": "@Nest.Ping"}]}]})"),
       R"(field "onDone": call 1 (@Nest.Ping): no object "Nest" in the scene)"},
      {"call without a handler",
       WithObjects(R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": [{"call": "@Egg"}]}]})"),
       R"(field "onDone": call 0 (@Egg): expected "@Object.Handler", got "@Egg")"},
      {"call without @",
       WithObjects(R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": [{"call": "Egg.Ping"}]}]})"),
       R"(field "onDone": call 0 (Egg.Ping): expected "@Object.Handler")"},
      {"call with an unknown key",
       WithObjects(
           R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": [{"call": "@Egg.Add", "arg": [1]}]}]})"),
       R"(field "onDone": call 0 (@Egg.Add): unknown key "arg")"},
      {"call not an object",
       WithObjects(R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": ["@Egg.Ping"]}]})"),
       R"(field "onDone": call 0: expected {"call": )"},
      {"event not a list",
       WithObjects(R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": {"call": "@Egg.Ping"}}]})"),
       R"(field "onDone": expected a list of calls)"},
      {"too few handler arguments",
       WithObjects(R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": [{"call": "@Egg.Add"}]}]})"),
       R"(call 0 (@Egg.Add): handler Add(int) takes 1 argument(s), the scene gives 0)"},
      {"too many handler arguments",
       WithObjects(
           R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": [{"call": "@Egg.Ping", "args": [1]}]}]})"),
       R"(call 0 (@Egg.Ping): handler Ping() takes 0 argument(s), the scene gives 1)"},
      {"wrong handler argument type",
       WithObjects(
           R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": [{"call": "@Egg.Add", "args": ["five"]}]}]})"),
       R"(call 0 (@Egg.Add): expected an int, got a text ("five"))"},
      {"args not a list",
       WithObjects(
           R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": [{"call": "@Egg.Add", "args": 3}]}]})"),
       R"(call 0 (@Egg.Add): expected args to be a list)"},
      {"SetActive without a bool",
       WithObjects(
           R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": [{"call": "@Egg.SetActive", "args": [1]}]}]})"),
       R"(call 0 (@Egg.SetActive): expected a bool)"},
      {"SetActive without arguments",
       WithObjects(R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": [{"call": "@Egg.SetActive"}]}]})"),
       R"(call 0 (@Egg.SetActive): handler SetActive(bool) takes 1 argument(s), the scene gives 0)"},
      {"class-qualified call to an object without that class",
       WithObjects(
           R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": [{"call": "@Egg/LoaderCounter.Add", "args": [1]}]}]})"),
       R"(call 0 (@Egg/LoaderCounter.Add): object "Egg" has no LoaderCounter)"},
      {"class-qualified call to a missing handler",
       WithObjects(
           R"({"name": "Egg", "scripts": [{"class": "LoaderProbe", "onDone": [{"call": "@Egg/LoaderProbe.Pong"}]}]})"),
       R"(call 0 (@Egg/LoaderProbe.Pong): LoaderProbe has no handler "Pong")"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    SceneError e = LoadError(c.text);
    std::string message = e.what();
    // The file's name has to open the message, while the fragment may stand anywhere after it.
    EXPECT_EQ(message.rfind("Broken.json: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.fragment), std::string::npos) << "message: " << message << "\nwanted: " << c.fragment;
    // One mistake must give one problem. A second entry would mean that the loader went on from
    // the faulty value and reported a consequence of it, such as the fields of an unknown class.
    EXPECT_EQ(e.problems().size(), 1u) << message;
  }
}

TEST_F(SceneLoaderTest, EveryProblemOfAFileIsReportedTogetherOneALine) {
  // Six mistakes in one object, of which the parser can find just the misspelt key; the others
  // need the registered classes or the finished tree of records.
  SceneError e = LoadError(WithObjects(R"(
    { "name": "Egg", "positon": [0, 0],
      "components": [ { "type": "Spritee" } ],
      "scripts": [ { "class": "LoaderProbe", "count": "many", "target": "@Nest",
                     "onDone": [ { "call": "@Egg.Pong" }, { "call": "@Egg.Add" } ] } ] }
  )"));
  // The problems come with the object's own keys first, then its component, then its script.
  // Within the script they go by field name, so "onDone" comes before "target" although the file
  // has them the other way round: nlohmann::json keeps an object's keys sorted.
  const std::vector<std::string> expected = {
      R"(Broken.json: object "Egg", field "positon": unknown key)",
      R"(Broken.json: object "Egg", component Spritee, field "type": no component class "Spritee" is registered)",
      R"(Broken.json: object "Egg", script LoaderProbe, field "count": expected an int, got a text ("many"))",
      R"(Broken.json: object "Egg", script LoaderProbe, field "onDone": call 0 (@Egg.Pong): object "Egg" has no handler "Pong")",
      R"(Broken.json: object "Egg", script LoaderProbe, field "onDone": call 1 (@Egg.Add): handler Add(int))",
      R"(Broken.json: object "Egg", script LoaderProbe, field "target": no object "Nest" in the scene)",
  };
  ASSERT_EQ(e.problems().size(), expected.size()) << e.what();
  std::string joined;
  for (size_t i = 0; i < expected.size(); ++i) {
    // Compares the start of each line, as the entry for "@Egg.Add" leaves out the rest of its
    // message about the number of arguments.
    EXPECT_EQ(e.problems()[i].rfind(expected[i], 0), 0u) << e.problems()[i];
    joined += (i ? "\n" : "") + e.problems()[i];
  }
  // what() is the same list with a line break between entries and none after the last, so the
  // single problems and the full text cannot drift apart.
  EXPECT_EQ(e.what(), joined);
}

TEST_F(SceneLoaderTest, AJsonSyntaxErrorNamesTheFileAndWhereInIt) {
  // The doubled comma stands on the third line of the text, which is the line the message must
  // give.
  SceneError e =
      LoadError("{\n  \"version\": 1,\n  \"objects\": [ {\"name\": \"Egg\",, } ]\n}\n", "assets/scenes/Bad.json");
  std::string message = e.what();
  EXPECT_EQ(message.rfind("assets/scenes/Bad.json: ", 0), 0u) << message;
  EXPECT_NE(message.find("line 3"), std::string::npos) << message;
  // nlohmann::json starts its own messages with that marker, so finding it would mean that the
  // library's text was passed on as it is.
  EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
}

TEST_F(SceneLoaderTest, DataTheSceneCannotHoldIsASceneErrorNamingFileAndPlace) {
  struct Case {
    const char* why;
    std::string text;
    std::string messagePart;
  };
  std::string deepChildren;
  // The brackets are opened 20,000 times and not closed. The depth limit has to stop the parser on
  // the way down, since reading to the end would give a different syntax error, and following such
  // a depth by recursion could exhaust the stack.
  for (int i = 0; i < 20000; ++i) deepChildren += R"({"name": "A", "children": [)";
  // A double ends near 1.8e308, so 1e999 cannot be held. It stands on the second line, and the
  // error has to name that line although the text is well-formed JSON.
  const Case cases[] = {
      {"objects nested 20,000 deep", R"({"version": 1, "objects": [)" + deepChildren, "deeper than"},
      {"a position past the double range",
       "{\"version\": 1,\n \"objects\": [{\"name\": \"Bowl\", \"position\": [1e999, 0]}]}", "line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SceneError e = LoadError(c.text, "Deep.json");
    EXPECT_EQ(e.file(), "Deep.json");
    // Both failures must look like other scene errors, with the file in front, and not like an
    // exception from the JSON library.
    EXPECT_EQ(std::string(e.what()).rfind("Deep.json: ", 0), 0u) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
  }
}

TEST_F(SceneLoaderTest, AMissingFileIsASceneErrorNamingIt) {
  try {
    SceneLoader().LoadFile("/nonexistent/cakery/Nowhere.json");
    // FAIL can be used here because a test body returns nothing. It reports the failure and leaves
    // the test at once.
    FAIL() << "a missing file loaded";
  } catch (const SceneError& e) {
    // The whole message is compared, so a file that cannot be read is reported by its path and not
    // mistaken for empty or broken JSON.
    EXPECT_STREQ(e.what(), "/nonexistent/cakery/Nowhere.json: cannot read the file");
  }
}

}  // namespace
}  // namespace cakery
