/*
 * Turns the paths and calls written in a scene into live objects and bound handlers. At sets the
 * place for messages and the file whose naming applies; InScene then translates each path before
 * Find looks it up. A reference that fails throws to the caller, while BindEvent catches failures
 * call by call and reports them through Problem. Call At before binding each value, or paths and
 * messages use the previous place.
 */
#include "platform/scene/SceneBinder.h"

#include "platform/scene/SceneError.h"

namespace cakery {

namespace {
using json = nlohmann::json;


// GameObject::Find takes "" for the object itself and skips empty names, so "@", "@A//B" and "@A/" are refused here.
void CheckPath(std::string_view path, std::string_view written) {
  if (path.empty()) throw BindError("expected an object's path after '@', got " + Quoted(written));
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('/', start);
    // The test comes before the return so that the last name is checked as well, which catches a
    // trailing slash.
    if (path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start).empty())
      throw BindError("the path in " + Quoted(written) + " has an empty name");
    if (slash == std::string_view::npos) return;
    start = slash + 1;
  }
}

std::string ClassList(const GameObject& object) {
  std::string out;
  for (auto& c : object.components()) {
    // Components without a description have no class name to show and are passed over.
    if (!c->Description()) continue;
    out += out.empty() ? "" : ", ";
    out += c->Description()->name;
  }
  return out.empty() ? "it has no components" : "its classes: " + out;
}

bool SetActiveArgument(const json& args) {
  // Missing args arrive as null and count as zero, so they get the same message as an empty list.
  size_t given = args.is_array() ? args.size() : 0;
  if (given != 1)
    throw BindError("handler SetActive(bool) takes 1 argument(s), the scene gives " + std::to_string(given));
  bool on = false;
  NoReferences plain;
  FieldTraits<bool>::Bind(on, args[0], plain);
  return on;
}
}  // namespace

// The texts are copied, but source is only pointed to and must stay alive until the next At.
void SceneBinder::At(const RecordSource* source, std::string_view path, std::string_view entry,
                     std::string_view field) {
  source_ = source;
  path_ = path;
  entry_ = entry;
  field_ = field;
}

void SceneBinder::Problem(std::string_view reason) {
  problems_.push_back(SceneError::Describe(source_ ? source_->file : file_, path_, entry_, field_, reason));
}

GameObject& SceneBinder::ResolveObject(std::string_view reference) {
  if (reference.empty() || reference[0] != '@')
    throw BindError("a reference starts with '@', got " + Quoted(reference));
  CheckPath(reference.substr(1), reference);
  std::string path = InScene(reference.substr(1));
  if (GameObject* found = Find(path)) return *found;
  throw BindError("no object " + Quoted(path) + " in the scene");
}

// Expects calls to be an array. A call that fails is skipped and the later ones are still added,
// in the order written.
void SceneBinder::BindEvent(Event& event, const json& calls) {
  for (size_t i = 0; i < calls.size(); ++i) {
    const json& item = calls[i];
    std::string label = "call " + std::to_string(i);
    // The written call is added to the label only when it is a text, since this runs before
    // ResolveCall has checked the item: "call 2 (@Oven.Open)" or just "call 2".
    if (item.is_object() && item.contains("call") && item["call"].is_string())
      label += " (" + item["call"].get<std::string>() + ")";
    try {
      event.AddBoundCall(ResolveCall(item));
    } catch (const BindError& e) {
      Problem(label + ": " + e.what());
    }
  }
}

std::string SceneBinder::InScene(std::string_view path) const {
  return source_ ? source_->InScene(path) : std::string(path);
}

// The scene wins when both trees have an object at the path.
GameObject* SceneBinder::Find(std::string_view path) const {
  if (GameObject* o = scene_.Find(path)) return o;
  return persistent_ ? persistent_->Find(path) : nullptr;
}

BoundCall SceneBinder::ResolveCall(const json& item) const {
  if (!item.is_object() || !item.contains("call"))
    throw BindError("expected {\"call\": \"@Object.Handler\", \"args\": [...]}, got " + JsonKind(item));
  for (auto& [key, value] : item.items())
    if (key != "call" && key != "args") throw BindError("unknown key " + Quoted(key) + "; a call has call and args");
  const json& call = item["call"];
  if (!call.is_string()) throw BindError("expected \"@Object.Handler\", got " + JsonKind(call));
  std::string text = call.get<std::string>();
  // The last dot splits off the handler, so object names may contain dots: "@Oven/Door.Open" gives
  // path "Oven/Door" and handler "Open".
  size_t dot = text.rfind('.');
  if (text.empty() || text[0] != '@' || dot == std::string::npos || dot + 1 == text.size())
    throw BindError("expected \"@Object.Handler\", got " + Quoted(text));
  std::string handler = text.substr(dot + 1);
  CheckPath(text.substr(1, dot - 1), text);
  std::string path = InScene(text.substr(1, dot - 1));
  json args = item.value("args", json());
  if (!args.is_null() && !args.is_array()) throw BindError("expected args to be a list, got " + JsonKind(args));

  BoundCall bound;
  bound.handler = handler;
  // The whole path is tried as an object first; only if that gives no handler is its last name
  // read as a class.
  GameObject* object = Find(path);
  if (object) {
    bound.target = Ref<GameObject>(object);
    // SetActive belongs to the object itself and is matched before any component, so a component's
    // handler of that name is reached only by naming its class.
    if (handler == "SetActive") {
      bool on = SetActiveArgument(args);
      bound.onObject = [on](GameObject& o) { o.SetActive(on); };
      return bound;
    }
    // The first component whose class has the handler decides the class; later ones with the same
    // handler need the class written out.
    for (auto& c : object->components()) {
      const ClassDescription* d = c->Description();
      if (!d) continue;
      if (const HandlerDescription* h = d->FindHandler(handler)) {
        bound.className = d->name;
        bound.onComponent = h->bind(args);
        return bound;
      }
    }
  }
  // "@Oven/OvenBake.Handler": the last name is the class, the rest its object.
  size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    std::string className = path.substr(slash + 1);
    // Both the class and the object before it must be found for this reading to apply; otherwise
    // the general errors at the end describe the path as written.
    const ClassDescription* d = registry_.Find(className);
    GameObject* owner = d ? Find(std::string_view(path).substr(0, slash)) : nullptr;
    if (owner) {
      if (!owner->FindComponent(className))
        throw BindError("object " + Quoted(owner->Path()) + " has no " + className + " (" + ClassList(*owner) + ")");
      const HandlerDescription* h = d->FindHandler(handler);
      if (!h) throw BindError(className + " has no handler " + Quoted(handler));
      bound.target = Ref<GameObject>(owner);
      bound.className = className;
      bound.onComponent = h->bind(args);
      return bound;
    }
  }
  // Tells a path that found an object without such a handler from one that found nothing.
  if (object)
    throw BindError("object " + Quoted(path) + " has no handler " + Quoted(handler) + " (" + ClassList(*object) + ")");
  throw BindError("no object " + Quoted(path) + " in the scene");
}

}  // namespace cakery
