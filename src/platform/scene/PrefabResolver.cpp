/*
 * Replaces each placement in a scene's records by the object tree of its prefab file, depth first,
 * so a piece's own placements are filled in before the outer placement changes it. Place drives
 * the work: it checks the name, reads the piece, applies the placement's values and overrides,
 * then appends what was written beside it. A failure adds a problem line and the walk goes on,
 * with a stub where a whole piece is lacking. The stack of open prefabs catches cycles, and file
 * texts are cached for the resolver's lifetime.
 */
#include "platform/scene/PrefabResolver.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/BoundedFile.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/scene/SceneParser.h"

namespace cakery {

namespace {

// An empty side adds no slash: "Canvas" and "Shop" give "Canvas/Shop", while an empty parent gives
// just "Shop".
std::string JoinPrefabPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : name.empty() ? parent : parent + "/" + name;
}

// Walks one name per step from below the root: "Panel/Message" looks up "Panel", moves start to 6,
// then looks up "Message". An empty path gives the root itself, a missing name gives null, and
// among siblings of the same name the first wins.
ObjectRecord* FindInPiece(ObjectRecord& root, const std::string& path) {
  ObjectRecord* at = &root;
  size_t start = 0;
  while (at && start < path.size()) {
    size_t slash = path.find('/', start);
    std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    auto child = std::find_if(at->children.begin(), at->children.end(),
                              [&](const ObjectRecord& c) { return c.name == name; });
    at = child == at->children.end() ? nullptr : &*child;
    start = slash == std::string::npos ? path.size() : slash + 1;
  }
  return at;
}

std::string PieceEntryClasses(const ObjectRecord& object) {
  std::string out;
  for (const ComponentRecord& c : object.components)
    if (!c.className.empty()) out += (out.empty() ? "" : ", ") + c.className;
  return out.empty() ? "it has no components" : "its classes: " + out;
}

// Fields stay in name order, as the parser gives them, so an override binds just as if written in the piece.
void SetPieceField(ComponentRecord& entry, FieldRecord field) {
  // Finds the first name not less than the new one, which is either the field to replace or the
  // place to insert: "image" goes between "color" and "size".
  auto at = std::find_if(entry.fields.begin(), entry.fields.end(),
                         [&](const FieldRecord& f) { return f.name >= field.name; });
  if (at != entry.fields.end() && at->name == field.name)
    *at = std::move(field);
  else
    entry.fields.insert(at, std::move(field));
}

// What stands in for a piece that could not be placed, so the rest of the scene still checks.
ObjectRecord PieceStub(const ObjectRecord& placement) {
  ObjectRecord stub;
  stub.name = placement.placement->name.value_or(placement.placement->prefab);
  stub.path = placement.path;
  stub.source = placement.source;
  return stub;
}
}  // namespace

std::filesystem::path PrefabResolver::BesideScenes(const std::filesystem::path& scenesDir) {
  return scenesDir.parent_path() / "prefabs";
}

// problems_ points at the caller's list only during this call, so the helpers that report must run
// inside it.
void PrefabResolver::Resolve(SceneFile& file, std::vector<std::string>& problems) {
  problems_ = &problems;
  placing_.clear();
  ResolveList(file.objects, true);
  problems_ = nullptr;
}

void PrefabResolver::ResolveList(std::vector<ObjectRecord>& list, bool topLevel) {
  for (ObjectRecord& record : list) {
    if (record.placement)
      record = Place(record, topLevel);
    else
      ResolveList(record.children, false);
  }
}

// The result is a new record, so the caller can assign it over the very placement passed in here.
ObjectRecord PrefabResolver::Place(const ObjectRecord& placement, bool topLevel) {
  const PlacementRecord& p = *placement.placement;
  if (p.prefab.empty()) return PieceStub(placement);  // the parser has said why
  if (!SceneLibrary::IsValidName(p.prefab)) {
    Problem(placement, "prefab", "a prefab name is a plain file name without '/', '\\' or \"..\"");
    return PieceStub(placement);
  }
  // Only prefabs still being filled in are on the stack, so placing the same one twice side by
  // side is no cycle.
  if (std::find(placing_.begin(), placing_.end(), p.prefab) != placing_.end()) {
    Problem(placement, "prefab", "the prefab places itself: " + CycleThrough(p.prefab));
    return PieceStub(placement);
  }
  // Created before parsing because the parser needs it; the root's name and final path are known
  // only afterwards and are filled in through this same shared object.
  auto source = std::make_shared<RecordSource>();
  source->file = FileFor(p.prefab).string() + " (placed at " + Quoted(placement.path) + " in " +
                 placement.source->file + ")";
  source->outer = placement.source;
  std::optional<ObjectRecord> piece = ReadPiece(placement, source);
  if (!piece) return PieceStub(placement);

  ObjectRecord root = std::move(*piece);
  // Must be taken before the rename, since the piece's file still uses its own root name. With
  // root "Panel" placed as "Shop" under "Canvas", "Panel/Title" in that file means
  // "Canvas/Shop/Title" in the outer one.
  source->rootName = root.name;
  root.name = p.name.value_or(root.name);
  source->placedPath = JoinPrefabPath(p.parentPath, root.name);
  if (p.active) root.active = *p.active;
  if (p.keep) root.keep = *p.keep;
  if (p.position) root.position = *p.position;
  if (p.rotation) root.rotation = *p.rotation;
  if (p.scale) root.scale = *p.scale;
  // Runs before Add, so overrides see only the piece's own entries; an added component of the same
  // class would otherwise make the target ambiguous.
  Override(root, placement, source->placedPath);
  // Add moves records out, so it gets a copy of the const placement. The prefab is off the stack
  // by now, so children written beside it may place it again.
  ObjectRecord added = placement;
  ResolveList(added.children, false);
  Add(root, added);
  // Checked on the merged value, so a keep set by the piece itself is caught too.
  if (root.keep && !topLevel) Problem(placement, "keep", "only a top-level object can be kept across scenes");
  return root;
}

// The piece's records as its file gives them, with the pieces it places in turn already in place.
std::optional<ObjectRecord> PrefabResolver::ReadPiece(const ObjectRecord& placement,
                                                      std::shared_ptr<RecordSource> source) {
  const std::string& prefab = placement.placement->prefab;
  const std::string* text = Text(prefab);
  if (!text) {
    Problem(placement, "prefab",
            dir_.empty() ? "this scene has no prefab folder to find " + Quoted(prefab) + " in"
                         : "no prefab file " + FileFor(prefab).string());
    return std::nullopt;
  }
  PrefabFile file;
  try {
    file = SceneParser::ParsePrefab(*text, source, *problems_);
  } catch (const SceneError& e) {
    problems_->insert(problems_->end(), e.problems().begin(), e.problems().end());
    return std::nullopt;
  }
  if (!file.root) return std::nullopt;  // the parser has said why
  // The early returns all come before this push, which keeps it paired with the pop below.
  placing_.push_back(prefab);
  // A root that is itself a placement is placed as top level, leaving the keep check to the outer
  // Place, which knows where the piece ends up.
  ObjectRecord root = std::move(*file.root);
  // A prefab may be another prefab's piece with its own changes.
  if (root.placement)
    root = Place(root, true);
  else
    ResolveList(root.children, false);
  placing_.pop_back();
  return root;
}

void PrefabResolver::Override(ObjectRecord& root, const ObjectRecord& placement, const std::string& placedPath) {
  for (const OverrideRecord& o : placement.placement->overrides) {
    auto problem = [&](const std::string& reason) { Problem(placement, "set", Quoted(o.target) + ": " + reason); };
    ObjectRecord* object = FindInPiece(root, o.objectPath);
    if (!object) {
      problem("the piece has no object " + Quoted(o.objectPath));
      continue;
    }
    // Collects all matches, not just the first, so that a class listed twice is reported rather
    // than changed by guess.
    std::vector<ComponentRecord*> entries;
    for (ComponentRecord& c : object->components)
      if (c.className == o.className) entries.push_back(&c);
    if (entries.empty()) {
      problem("the piece's object has no " + o.className + " (" + PieceEntryClasses(*object) + ")");
      continue;
    }
    if (entries.size() > 1) {
      problem("the piece's object has " + std::to_string(entries.size()) + " " + o.className +
              " entries; a change cannot tell them apart");
      continue;
    }
    // The new fields carry the placement's source and path, so references in them are read, and
    // problems reported, as the placing file writes them.
    ComponentRecord& entry = *entries.front();
    if (o.enabled) entry.enabled = *o.enabled;
    for (auto& [name, value] : o.fields)
      SetPieceField(entry, FieldRecord{name, value, placement.source, JoinPrefabPath(placedPath, o.objectPath)});
  }
}

// What the placement writes beside the prefab goes after the piece's own: components, then scripts, then children.
void PrefabResolver::Add(ObjectRecord& root, ObjectRecord& placement) {
  // With no script in the piece this is the end of the list, so components are appended. An index
  // is kept because inserting can invalidate iterators. Sprite and script A, given BoxCollider and
  // script B, become Sprite, BoxCollider, A, B.
  auto firstScript = std::find_if(root.components.begin(), root.components.end(),
                                  [](const ComponentRecord& c) { return c.isScript; });
  size_t componentsEnd = static_cast<size_t>(firstScript - root.components.begin());
  for (ComponentRecord& entry : placement.components) {
    if (entry.isScript) {
      root.components.push_back(std::move(entry));
    } else {
      root.components.insert(root.components.begin() + static_cast<std::ptrdiff_t>(componentsEnd),
                             std::move(entry));
      ++componentsEnd;
    }
  }
  for (ObjectRecord& child : placement.children) root.children.push_back(std::move(child));
}

// A missing or unreadable file is cached as an empty optional, so it is not tried again. Map nodes
// do not move, so the returned pointer survives later insertions.
const std::string* PrefabResolver::Text(const std::string& prefab) {
  auto it = texts_.find(prefab);
  if (it == texts_.end()) {
    std::optional<std::string> text;
    std::filesystem::path file = FileFor(prefab);
    if (!dir_.empty() && BoundedFile::Exists(file)) {
      try {
        text = BoundedFile::Read(file);
      } catch (const BoundedFileError&) {
        // Left unread: the scene reports the prefab as missing.
      }
    }
    it = texts_.emplace(prefab, std::move(text)).first;
  }
  return it->second ? &*it->second : nullptr;
}

// Starts at the prefab's first use, leaving out those that merely lead to it: with A, B, C open,
// placing B gives the files of B -> C -> B.
std::string PrefabResolver::CycleThrough(const std::string& prefab) const {
  auto first = std::find(placing_.begin(), placing_.end(), prefab);
  std::string out;
  for (auto it = first; it != placing_.end(); ++it) out += FileFor(*it).string() + " -> ";
  return out + FileFor(prefab).string();
}

std::filesystem::path PrefabResolver::FileFor(const std::string& prefab) const { return dir_ / (prefab + ".json"); }

void PrefabResolver::Problem(const ObjectRecord& at, const std::string& field, const std::string& reason) {
  problems_->push_back(SceneError::Describe(at.source->file, at.path, "", field, reason));
}

}  // namespace cakery
