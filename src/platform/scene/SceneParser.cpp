/*
 * Reads scene and prefab JSON into records in one walk over the parsed tree. Parse and ParsePrefab
 * give a short-lived Reader the source that names the file, and it descends from the top keys
 * through objects to their entries, overrides and children. A wrong shape adds a line to the
 * problems, and the walk goes on with a default or without that piece, so a caller has to look at
 * the list before using the records. Class and field names are taken as written, not looked up.
 */
#include "platform/scene/SceneParser.h"

#include <filesystem>

#include "platform/core/JsonText.h"
#include "platform/scene/FieldTraits.h"
#include "platform/scene/SceneError.h"

namespace cakery {

namespace {
using json = nlohmann::json;

// An empty parent means the top of the file: "" and "Cake" give "Cake", "Table" and "Cake" give
// "Table/Cake".
std::string JoinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// Refuses a gap before, after or between slashes: "/Text", "Panel/" and "Panel//Text", but not
// "Panel/Text".
bool HasEmptyName(const std::string& path) {
  return path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos;
}

// Walks one file, with its source and problem list shared by the reading steps. file_ refers to a
// string inside source_, so the source must not be null, and source_ must stay declared before
// file_, as members are initialised in that order.
class Reader {
 public:
  Reader(SourceRef source, std::vector<std::string>& problems)
      : source_(std::move(source)), file_(source_->file), problems_(problems) {}

  void Problem(std::string_view path, std::string_view entry, std::string_view field, std::string_view reason) {
    problems_.push_back(SceneError::Describe(file_, path, entry, field, reason));
  }

  void ReadVersion(const json& value, int& version) {
    // The integer test refuses 1.0 and "1", and comes first since get would throw on a text. On a
    // refusal, version keeps its default.
    if (value.is_number_integer() && value.get<long long>() == 1)
      version = 1;
    else
      Problem("", "", "version", "expected 1, got " + JsonKind(value));
  }

  void ReadScene(const json& top, SceneFile& out) {
    if (!top.is_object()) {
      Problem("", "", "", "expected a JSON object at the top of the file, got " + JsonKind(top));
      return;
    }
    if (!top.contains("version")) Problem("", "", "version", "missing; this game reads scene files of version 1");
    if (!top.contains("objects")) Problem("", "", "objects", "missing; a scene lists its objects, even if none");
    for (auto& [key, value] : top.items()) {
      if (key == "version") {
        ReadVersion(value, out.version);
      } else if (key == "name") {
        // The key may be left out, but when given it has to match the stem Parse put in out.name:
        // "Kitchen.json" needs "Kitchen".
        if (!value.is_string() || value.get<std::string>() != out.name)
          Problem("", "", key, "expected \"" + out.name + "\" (the file's base name), got " + JsonKind(value));
      } else if (key == "objects") {
        ReadObjects(value, "", "", true, out.objects);
      } else if (key == "autoplay") {
        if (value.is_array())
          out.autoplay = value;
        else
          Problem("", "", key, "expected a list of steps, got " + JsonKind(value));
      } else {
        Problem("", "", key, "unknown key; a scene file has version, name, objects and autoplay");
      }
    }
  }

  void ReadPrefab(const json& top, PrefabFile& out) {
    if (!top.is_object()) {
      Problem("", "", "", "expected a JSON object at the top of the file, got " + JsonKind(top));
      return;
    }
    if (!top.contains("version")) Problem("", "", "version", "missing; this game reads prefab files of version 1");
    if (!top.contains("object")) Problem("", "", "object", "missing; a prefab holds one object, its root");
    for (auto& [key, value] : top.items()) {
      if (key == "version") {
        ReadVersion(value, out.version);
      } else if (key == "object") {
        std::vector<ObjectRecord> roots;
        // ReadObject appends to a list, and appends nothing for a value that is not an object, so
        // the root goes through a temporary one. Reading it as top-level lets a prefab's root
        // carry "keep" without a problem line.
        ReadObject(value, "", 0, true, roots);
        if (!roots.empty()) out.root = std::move(roots.front());
      } else {
        Problem("", "", key, "unknown key; a prefab file has version and object");
      }
    }
  }

 private:
  void ReadObjects(const json& list, const std::string& ownerPath, const std::string& field, bool topLevel,
                   std::vector<ObjectRecord>& out) {
    if (!list.is_array()) {
      Problem(ownerPath, "", field.empty() ? "objects" : field, "expected a list of objects, got " + JsonKind(list));
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) ReadObject(list[i], ownerPath, i, topLevel, out);
  }

  // Settles prefab and name first, because messages and nested records use the path they give; the
  // other keys follow in one loop. Only a value that is not an object is dropped. A record with
  // other faults is still appended, its name left empty if that was the fault.
  void ReadObject(const json& value, const std::string& parentPath, size_t index, bool topLevel,
                  std::vector<ObjectRecord>& out) {
    // Until the object has a usable name, messages point at it by its place in the list.
    std::string path = JoinPath(parentPath, "[" + std::to_string(index) + "]");
    if (!value.is_object()) {
      Problem(path, "", "", "expected an object, got " + JsonKind(value));
      return;
    }
    ObjectRecord record;
    record.source = source_;
    auto prefab = value.find("prefab");
    if (prefab != value.end()) {
      // Keeps what the file wrote apart from the record's defaults: further down, a value is
      // copied here only when its key is present and readable.
      record.placement.emplace();
      record.placement->parentPath = parentPath;
      if (prefab->is_string() && !prefab->get<std::string>().empty())
        record.placement->prefab = prefab->get<std::string>();
      else
        Problem(path, "", "prefab", "expected the name of a prefab file, got " + JsonKind(*prefab));
    }
    // Under "Table", a first item placing prefab "Cup" without a name gets the path "Table/Cup"
    // and an empty record.name; a plain object without one stays "Table/[0]".
    auto name = value.find("name");
    if (name == value.end() && record.placement) {
      // A placed piece keeps its root's name unless it gives one.
      path = JoinPath(parentPath, record.placement->prefab);
    } else if (name == value.end()) {
      Problem(path, "", "name", "missing; every object needs a name");
    } else if (!name->is_string()) {
      Problem(path, "", "name", "expected a text, got " + JsonKind(*name));
    } else if (name->get<std::string>().empty()) {
      Problem(path, "", "name", "must not be empty");
    } else if (name->get<std::string>().find('/') != std::string::npos) {
      Problem(path, "", "name", "cannot contain '/', which separates the names of a path: " + name->dump());
    } else {
      record.name = name->get<std::string>();
      path = JoinPath(parentPath, record.name);
      if (record.placement) record.placement->name = record.name;
    }
    record.path = path;

    NoReferences plain;
    // Keys come sorted, so "components" is read before "scripts" and components stay first.
    for (auto& [key, field] : value.items()) {
      if (key == "name" || key == "prefab") continue;
      if (key == "active" || key == "keep") {
        if (!field.is_boolean()) {
          Problem(path, "", key, "expected a bool, got " + JsonKind(field));
          continue;
        }
        (key == "active" ? record.active : record.keep) = field.get<bool>();
        if (key == "keep" && record.keep && !topLevel)
          Problem(path, "", key, "only a top-level object can be kept across scenes");
        if (record.placement) (key == "active" ? record.placement->active : record.placement->keep) = field.get<bool>();
      } else if (key == "position" || key == "rotation") {
        // Bind writes into the record, and the copy to the placement follows it, so a value that
        // throws leaves the placement without one.
        Vec3& at = key == "position" ? record.position : record.rotation;
        try {
          FieldTraits<Vec3>::Bind(at, field, plain);
          if (record.placement) (key == "position" ? record.placement->position : record.placement->rotation) = at;
        } catch (const BindError& e) {
          Problem(path, "", key, e.what());
        }
      } else if (key == "scale") {
        if (ReadScale(field, path, record.scale) && record.placement) record.placement->scale = record.scale;
      } else if (key == "components" || key == "scripts") {
        ReadEntries(field, path, key, key == "scripts", record.components);
      } else if (key == "children") {
        ReadObjects(field, path, key, false, record.children);
      } else if (key == "set" && record.placement) {
        // Without a prefab, "set" falls through to the unknown-key line, as there is nothing to
        // override.
        ReadOverrides(field, path, record.placement->overrides);
      } else if (record.placement) {
        Problem(path, "", key,
                "unknown key; a placed prefab has prefab, name, active, position, rotation, scale, keep, set, and the "
                "components, scripts and children it adds");
      } else {
        Problem(path, "", key,
                "unknown key; an object has name, active, position, rotation, scale, keep, components, scripts, "
                "children, or prefab to place a prefab");
      }
    }
    out.push_back(std::move(record));
  }

  // "set": {"Panel/Message/Text": {"text": "..."}, "AnimCom": {"enabled": false}}: the last name is the class.
  void ReadOverrides(const json& value, const std::string& path, std::vector<OverrideRecord>& out) {
    if (!value.is_object()) {
      Problem(path, "", "set", "expected {\"Object/Class\": {\"field\": value}}, got " + JsonKind(value));
      return;
    }
    for (auto& [target, fields] : value.items()) {
      OverrideRecord o;
      o.target = target;
      // Splits at the last slash: "Panel/Message/Text" gives object path "Panel/Message" and class
      // "Text"; "AnimCom" gives an empty path.
      size_t slash = target.rfind('/');
      o.className = slash == std::string::npos ? target : target.substr(slash + 1);
      o.objectPath = slash == std::string::npos ? "" : target.substr(0, slash);
      // Without this test "/Text" would split into the same empty path and class as "Text", and
      // "Panel/" into an empty class.
      if (HasEmptyName(target)) {
        Problem(path, "", "set", Quoted(target) + " has an empty name; write the class, or Object/Path/Class");
        continue;
      }
      if (!fields.is_object()) {
        Problem(path, "", "set", Quoted(target) + ": expected {\"field\": value}, got " + JsonKind(fields));
        continue;
      }
      for (auto& [field, v] : fields.items()) {
        // Switches the component and is not stored as a field. A wrong value is reported, and the
        // override's other fields are still kept.
        if (field == "enabled") {
          if (v.is_boolean())
            o.enabled = v.get<bool>();
          else
            Problem(path, "", "set", Quoted(target) + ": enabled: expected a bool, got " + JsonKind(v));
          continue;
        }
        o.fields.emplace_back(field, v);
      }
      out.push_back(std::move(o));
    }
  }

  // Returns whether scale was written. Items are checked before they are read, so scale keeps its
  // old value on failure. 2 gives {2, 2, 2}, and [2, 3] gives {2, 3, 1}.
  bool ReadScale(const json& value, const std::string& path, Vec3& scale) {
    if (value.is_number()) {
      float s = value.get<float>();
      scale = {s, s, s};
      return true;
    }
    if (!value.is_array() || (value.size() != 2 && value.size() != 3)) {
      Problem(path, "", "scale", "expected a number, [x, y] or [x, y, z], got " + JsonKind(value));
      return false;
    }
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) {
        Problem(path, "", "scale", "item " + std::to_string(i) + " is not a number");
        return false;
      }
    }
    // A flat scale leaves depth alone.
    scale = {value[0].get<float>(), value[1].get<float>(), value.size() == 3 ? value[2].get<float>() : 1.0f};
    return true;
  }

  // An entry that is an object is kept even when its class is unusable, with className empty.
  // ValidateObject passes over such an entry, so the same mistake is not reported twice.
  void ReadEntries(const json& list, const std::string& path, const std::string& field, bool scripts,
                   std::vector<ComponentRecord>& out) {
    if (!list.is_array()) {
      Problem(path, "", field, "expected a list, got " + JsonKind(list));
      return;
    }
    const char* kind = scripts ? "script" : "component";
    const std::string classKey = scripts ? "class" : "type";
    const std::string wrongKey = scripts ? "type" : "class";
    for (size_t i = 0; i < list.size(); ++i) {
      const json& entry = list[i];
      ComponentRecord record;
      record.isScript = scripts;
      // Names the entry by its place, such as "script #0", until a class name is found under
      // either key, then as "script Mixer".
      record.label = std::string(kind) + " #" + std::to_string(i);
      if (!entry.is_object()) {
        Problem(path, record.label, "", "expected an object, got " + JsonKind(entry));
        continue;
      }
      auto named = entry.find(classKey);
      auto misnamed = entry.find(wrongKey);
      if (named != entry.end() && named->is_string() && !named->get<std::string>().empty()) {
        record.className = named->get<std::string>();
        record.label = std::string(kind) + " " + record.className;
      } else if (misnamed != entry.end() && misnamed->is_string()) {
        record.label = std::string(kind) + " " + misnamed->get<std::string>();
      }
      // The wrong key spoils the entry even beside the right one: with both "type" and "class"
      // given, className is cleared again.
      if (misnamed != entry.end()) {
        Problem(path, record.label, wrongKey,
                scripts ? "a script names its class with \"class\"; components go under \"components\" with \"type\""
                        : "a component names its class with \"type\"; scripts go under \"scripts\" with \"class\"");
        record.className.clear();
      } else if (named == entry.end()) {
        Problem(path, record.label, classKey, "missing; name the " + std::string(kind) + "'s class");
      } else if (record.className.empty()) {
        Problem(path, record.label, classKey, "expected a class name, got " + JsonKind(*named));
      }
      for (auto& [key, value] : entry.items()) {
        if (key == classKey || key == wrongKey) continue;
        if (key == "enabled") {
          if (value.is_boolean())
            record.enabled = value.get<bool>();
          else
            Problem(path, record.label, key, "expected a bool, got " + JsonKind(value));
          continue;
        }
        // The value stays unread here. Source and path travel with it for problems found later,
        // when the field is checked or bound.
        record.fields.push_back(FieldRecord{key, value, source_, path});
      }
      out.push_back(std::move(record));
    }
  }

  SourceRef source_;
  const std::string& file_;
  std::vector<std::string>& problems_;
};

// A syntax error leaves no tree to walk, so it is thrown with just its own line instead of joining
// the collected problems.
json ParseSceneJson(std::string_view text, const std::string& sourceName) {
  try {
    return JsonText::Parse(text, JsonText::Comments::Allowed);
  } catch (const JsonTextError& e) {
    throw SceneError(sourceName, {SceneError::Describe(sourceName, "", "", "", e.what())});
  }
}
}  // namespace

SceneFile SceneParser::Parse(std::string_view text, const std::string& sourceName, std::vector<std::string>& problems) {
  SceneFile out;
  out.sourceName = sourceName;
  // The stem drops the folder and the last extension: "scenes/Kitchen.json" gives "Kitchen". Set
  // before ReadScene, which compares the "name" key with it.
  out.name = std::filesystem::path(sourceName).stem().string();
  json top = ParseSceneJson(text, sourceName);
  // Shared, because records hold on to it after the Reader, a temporary, is gone.
  auto source = std::make_shared<RecordSource>();
  source->file = sourceName;
  Reader(std::move(source), problems).ReadScene(top, out);
  return out;
}

PrefabFile SceneParser::ParsePrefab(std::string_view text, SourceRef source, std::vector<std::string>& problems) {
  PrefabFile out;
  // The source must not be null, and its file name has to be used before the move below gives the
  // source to the Reader.
  out.sourceName = source->file;
  json top = ParseSceneJson(text, source->file);
  Reader(std::move(source), problems).ReadPrefab(top, out);
  return out;
}

}  // namespace cakery
