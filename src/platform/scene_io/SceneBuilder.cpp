/*
 * Builds game objects, their components and their field values from YAML nodes in two passes. The
 * first walks the tree, creates the objects and writes plain values straight into their fields,
 * while references and event bindings are queued together with the address they belong to. The
 * second, Resolve(), looks up paths among the top-level objects recorded per scope and fills those
 * addresses, so objects and lists must stay alive and unmoved in between. Problems go to the
 * reader and the walk goes on past a bad entry, so one load can report many. One depth counter and
 * one budget serve the whole walk.
 */
#include "platform/scene_io/SceneBuilder.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace engine {

namespace {

// Bounds the recursion, and with it the use of the stack. Objects and records count on the same
// depth_: inside an object at level 60, records can nest 4 deep.
constexpr int kMaxDepth = 64;

// Wording for error messages. Enums, records and maps have no case here, because their messages
// are put together where they are read.
const char* KindWanted(ValueKind kind) {
    switch (kind) {
        case ValueKind::Bool: return "a bool (true or false)";
        case ValueKind::Int: return "an int";
        case ValueKind::Float: return "a number";
        case ValueKind::Double: return "a number";
        case ValueKind::String: return "a string";
        case ValueKind::Vector3: return "a Vector3 [x, y, z]";
        case ValueKind::Quaternion: return "a rotation [x, y, z] in degrees";
        case ValueKind::Color: return "a Color [r, g, b, a]";
        case ValueKind::ObjectRef: return "{ref: path} or {asset: name}";
        case ValueKind::List: return "a list";
        case ValueKind::EventList: return "a list of bindings {target, method}";
        default: return "a value";
    }
}

// The last two kinds need no text of their own: callers describe an enum through
// YamlReader::EnumWanted, and deal with methods that take no argument before they get here.
const char* ArgWanted(ArgKind kind) {
    switch (kind) {
        case ArgKind::Bool: return "a bool (true or false)";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a number";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "{ref: path} or {asset: name}";
        case ArgKind::Enum:
        case ArgKind::None: break;
    }
    return "no argument";
}

// Returns the first live component that is `type` or derives from it, so a base type picks
// whichever fitting component comes first. Null when there is none; the object keeps ownership.
Component* FindComponent(const GameObject& go, const TypeInfo& type) {
    for (const auto& c : go.Components())
        if (!c->IsDestroyed() && c->GetType().IsA(type)) return c.get();
    return nullptr;
}

bool Skipped(const std::vector<std::string>& skip, std::string_view key) {
    return std::find(skip.begin(), skip.end(), key) != skip.end();
}

}  // namespace

// Scopes are handed out as indexes, since adding another one can move the inner vectors.
int SceneBuilder::NewScope() {
    scopes_.emplace_back();
    return static_cast<int>(scopes_.size()) - 1;
}

// Returns false once the budget is used up, and callers then drop the node. The error is given
// only on the step from 1 to 0; budget_ then becomes -1, so later calls fail without another
// message. Starting from 3, two calls would succeed, the third would report and the rest would be
// silent.
bool SceneBuilder::Spend(const YamlMark& at) {
    if (budget_ > 0 && --budget_ > 0) return true;
    if (budget_ == 0) {
        reader_.Error(at, "too many objects and values in one file");
        budget_ = -1;
    }
    return false;
}

void SceneBuilder::Wrong(const YamlMark& at, const std::string& where, const std::string& wanted, const YamlNode& given) {
    reader_.Error(at, where + " takes " + wanted + ", not " + YamlReader::Describe(given));
}

// ---- objects -----------------------------------------------------------------------------

void SceneBuilder::ReadObjects(const YamlNode& list, const YamlMark& at, int scope, std::vector<Ref<GameObject>>& roots) {
    std::vector<YamlNode> items;
    if (!reader_.Items(list, at, "'objects'", items)) return;
    // Shared by the items of this list, so that a name is compared with those before it. An item
    // that gives no object is left out and the next one is still read.
    Names names;
    for (const auto& item : items)
        if (auto go = ReadObject(item, nullptr, scope, names); go.isSet()) roots.push_back(go);
}

Ref<GameObject> SceneBuilder::ReadRoot(const YamlNode& node, int scope) {
    Names names;
    return ReadObject(node, nullptr, scope, names);
}

// Builds one object with its whole subtree. A missing, bad or duplicate name is reported but the
// object is still made, so that mistakes further inside it show up in the same load. The result is
// empty only when the budget is spent, the nesting is too deep or the entries cannot be read.
Ref<GameObject> SceneBuilder::ReadObject(const YamlNode& node, GameObject* parent, int scope, Names& siblings) {
    if (!Spend(node.Mark())) return {};
    if (depth_ >= kMaxDepth) {
        reader_.Error(node, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
        return {};
    }
    std::vector<YamlReader::Entry> entries;
    if (!reader_.Entries(node, "an object", entries)) return {};

    std::string name;
    bool named = false;
    // The name gets a pass of its own because keys can come in any order, and both the creation of
    // the object and the messages below need it.
    for (const auto& e : entries) {
        if (e.key != "name") continue;
        // Set before the value is checked, so that a bad name is not reported a second time as a
        // missing one.
        named = true;
        if (!e.value.IsScalar() || e.value.Scalar().empty()) {
            Wrong(e.At(), "'name'", "a name", e.value);
            break;
        }
        name = std::string(e.value.Scalar());
        auto same = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.first == name; });
        // Marks count lines from 0, while messages count from 1, hence the added 1.
        if (same != siblings.end())
            reader_.Error(e.value, "duplicate name '" + name + "' among siblings (first at line " +
                                       std::to_string(same->second.line + 1) + ")");
        else
            siblings.emplace_back(name, e.value.Mark());
    }
    if (!named) reader_.Error(node, "an object needs a name");

    Ref<GameObject> go = GameObject::Create(name);
    // Only objects without a parent enter the scope, as raw pointers: FindPath starts from them
    // and reaches the rest through the transforms. They must be kept alive until Resolve() has
    // run.
    if (parent) go->transform()->SetParent(parent->transform(), false);
    else if (scope >= 0) scopes_[static_cast<size_t>(scope)].push_back(go.get());

    const std::string of = " of object '" + name + "'";
    // No return may come between this and the decrement below, or the depth would stay too high
    // for the rest of the walk.
    ++depth_;
    Names children;
    for (const auto& e : entries) {
        if (e.key == "name") continue;
        if (e.key == "tag") {
            if (e.value.IsScalar()) go->SetTag(std::string(e.value.Scalar()));
            else Wrong(e.At(), "'tag'" + of, "a string", e.value);
        } else if (e.key == "active") {
            bool active = true;
            if (YamlReader::ToBool(e.value, active)) go->SetActive(active);
            else Wrong(e.At(), "'active'" + of, KindWanted(ValueKind::Bool), e.value);
        } else if (e.key == "position") {
            float v[3];
            if (YamlReader::ToFloats(e.value, 3, v)) go->transform()->SetLocalPosition({v[0], v[1], v[2]});
            else Wrong(e.At(), "'position'" + of, KindWanted(ValueKind::Vector3), e.value);
        } else if (e.key == "rotation") {
            float v[3];
            if (YamlReader::ToFloats(e.value, 3, v)) go->transform()->SetLocalRotation(Quat::Euler(v[0], v[1], v[2]));
            else Wrong(e.At(), "'rotation'" + of, KindWanted(ValueKind::Quaternion), e.value);
        } else if (e.key == "components") {
            std::vector<YamlNode> items;
            if (reader_.Items(e.value, e.At(), "'components'" + of, items))
                for (const auto& item : items) ReadComponent(item, *go, scope);
        } else if (e.key == "children") {
            std::vector<YamlNode> items;
            if (reader_.Items(e.value, e.At(), "'children'" + of, items))
                for (const auto& item : items) ReadObject(item, go.get(), scope, children);
        } else {
            reader_.Error(e.keyNode, "unknown key '" + std::string(e.key) + "'" + of +
                                         " (name, tag, active, position, rotation, components, children)");
        }
    }
    --depth_;
    return go;
}

// Also serves the `component` key of references and bindings, so Transform is accepted here and
// refused only in ReadComponent. Returns null after reporting the error itself, so callers add no
// message.
const TypeInfo* SceneBuilder::ComponentType(const YamlNode& node) {
    if (!node.IsScalar()) {
        Wrong(node.Mark(), "'type'", "a class name", node);
        return nullptr;
    }
    const std::string name(node.Scalar());
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type || !type->IsA(Component::StaticType())) {
        reader_.Error(node, (type ? "'" + name + "' is not a component type" : "unknown component type '" + name + "'"));
        return nullptr;
    }
    return type;
}

void SceneBuilder::ReadComponent(const YamlNode& node, GameObject& go, int scope) {
    if (!Spend(node.Mark())) return;
    std::vector<YamlReader::Entry> entries;
    if (!reader_.Entries(node, "a component", entries)) return;
    // The type is searched for before the other keys are read, wherever it stands in the map,
    // since it decides which fields exist.
    auto typeEntry = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.key == "type"; });
    if (typeEntry == entries.end()) {
        reader_.Error(node, "a component needs a type");
        return;
    }
    const TypeInfo* type = ComponentType(typeEntry->value);
    if (!type) return;
    if (type == &Transform::StaticType()) {
        reader_.Error(typeEntry->value, "the transform is implicit: give the object a position and rotation");
        return;
    }
    if (!type->CanCreate()) {
        reader_.Error(typeEntry->value, "component type '" + type->Name() + "' cannot be created");
        return;
    }
    Component* c = go.AddComponent(*type);
    // The `type` key is skipped because it is not a field; ReadFields would report it as unknown.
    if (c) ReadFields(*c, entries, {"type"}, scope);
}

// Fields that the file leaves out keep the value they already have. An unknown or closed field is
// reported and the others are still read.
void SceneBuilder::ReadFields(Object& object, const std::vector<YamlReader::Entry>& entries,
                              const std::vector<std::string>& skip, int scope) {
    const TypeInfo& type = object.GetType();
    // In C++ a base can lie at another address than the whole object, so field addresses are taken
    // from Self() and not from &object.
    void* self = type.Self(&object);
    for (const auto& e : entries) {
        if (Skipped(skip, e.key)) continue;
        const std::string key(e.key);
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            reader_.Error(e.keyNode, "unknown field '" + key + "' of " + type.Name());
            continue;
        }
        if (!f->serialized) {
            reader_.Error(e.keyNode, "field '" + key + "' of " + type.Name() + " cannot be set from a file");
            continue;
        }
        ReadValue(*f->type, f->address(self), e.value, e.At(), "field '" + key + "' of " + type.Name(), scope);
    }
}

// ---- values ------------------------------------------------------------------------------

void SceneBuilder::ReadValue(const TypeDesc& desc, void* slot, const YamlNode& node, const YamlMark& at,
                             const std::string& where, int scope) {
    // The casts below are unchecked, so `slot` must point at exactly the type that desc.kind
    // stands for. A container is charged for itself and again for its items: a list of three ints
    // costs 4.
    if (!Spend(at)) return;
    switch (desc.kind) {
        case ValueKind::Bool:
            if (!YamlReader::ToBool(node, *static_cast<bool*>(slot))) Wrong(at, where, KindWanted(desc.kind), node);
            return;
        case ValueKind::Int:
            if (!YamlReader::ToInt(node, *static_cast<int*>(slot))) Wrong(at, where, KindWanted(desc.kind), node);
            return;
        case ValueKind::Float:
            if (!YamlReader::ToFloat(node, *static_cast<float*>(slot))) Wrong(at, where, KindWanted(desc.kind), node);
            return;
        case ValueKind::Double:
            if (!YamlReader::ToDouble(node, *static_cast<double*>(slot))) Wrong(at, where, KindWanted(desc.kind), node);
            return;
        case ValueKind::String:
            if (node.IsScalar()) *static_cast<std::string*>(slot) = node.Scalar();
            else Wrong(at, where, KindWanted(desc.kind), node);
            return;
        case ValueKind::Vector3: {
            // The numbers go through a local buffer and are stored together once all three have
            // been read, so a bad third one does not leave a half-changed vector in the field.
            float v[3];
            if (YamlReader::ToFloats(node, 3, v)) *static_cast<glm::vec3*>(slot) = {v[0], v[1], v[2]};
            else Wrong(at, where, KindWanted(desc.kind), node);
            return;
        }
        case ValueKind::Quaternion: {
            float v[3];
            if (YamlReader::ToFloats(node, 3, v)) *static_cast<glm::quat*>(slot) = Quat::Euler(v[0], v[1], v[2]);
            else Wrong(at, where, KindWanted(desc.kind), node);
            return;
        }
        case ValueKind::Color: {
            float v[4];
            if (YamlReader::ToFloats(node, 4, v)) *static_cast<glm::vec4*>(slot) = {v[0], v[1], v[2], v[3]};
            else Wrong(at, where, KindWanted(desc.kind), node);
            return;
        }
        case ValueKind::ObjectRef: {
            // Null clears the reference at once, as there is nothing to look up. Other references
            // wait in refs_, because the object they name can come later in the file; `desc` and
            // `slot` are kept as plain pointers and must stay valid until then.
            if (node.IsNull()) {
                desc.setRef(slot, Ref<Object>());
                return;
            }
            RefSpec spec;
            if (ReadRefSpec(node, at, where, scope, spec)) refs_.push_back({&desc, slot, std::move(spec), where, scope});
            return;
        }
        case ValueKind::List: {
            std::vector<YamlNode> items;
            // Tested before Items() is called, so that the message can name the element type.
            if (!node.IsNull() && !node.IsSequence()) {
                Wrong(at, where, "a list of " + desc.element->Name(), node);
                return;
            }
            reader_.Items(node, at, where, items);
            // Sized once, so that the places of the items stay put until references are resolved.
            desc.resize(slot, items.size());
            // The items share the text in `where` but pass their own marks, so a message points at
            // the item that is wrong.
            for (size_t i = 0; i < items.size(); ++i)
                ReadValue(*desc.element, desc.at(slot, i), items[i], items[i].Mark(), where, scope);
            return;
        }
        case ValueKind::Map: {
            std::vector<YamlReader::Entry> entries;
            // Null skips the read and leaves the map empty, while a node that cannot be read
            // returns before the old contents are cleared.
            if (!node.IsNull() && !reader_.Entries(node, where, entries)) return;
            desc.mapClear(slot);
            for (const auto& e : entries) {
                const std::string key(e.key);
                ReadValue(*desc.element, desc.mapEntry(slot, key), e.value, e.At(), where + " at '" + key + "'", scope);
            }
            return;
        }
        case ValueKind::Record:
            ReadRecord(*desc.record, slot, node, at, where, scope);
            return;
        case ValueKind::EventList:
            ReadBindings(desc, slot, node, at, where, scope);
            return;
        case ValueKind::Enum:
            ReadEnum(desc, slot, node, at, where);
            return;
        case ValueKind::Opaque:
            break;
    }
    reader_.Error(at, where + " cannot be set from a file");
}

// Reads a nested value field by field through ReadValue, which comes back here for the records
// inside it, so this is where that loop is bounded. Null is refused, unlike for a map, and fields
// the file leaves out keep their value.
void SceneBuilder::ReadRecord(const RecordInfo& record, void* slot, const YamlNode& node, const YamlMark& at,
                              const std::string& where, int scope) {
    if (depth_ >= kMaxDepth) {
        reader_.Error(at, "values nested more than " + std::to_string(kMaxDepth) + " deep");
        return;
    }
    if (!node.IsMap()) {
        Wrong(at, where, "a map of " + record.Name() + " fields", node);
        return;
    }
    std::vector<YamlReader::Entry> entries;
    reader_.Entries(node, where, entries);
    ++depth_;
    for (const auto& e : entries) {
        const std::string key(e.key);
        const FieldInfo* f = record.FindField(key);
        if (!f) reader_.Error(e.keyNode, "unknown field '" + key + "' of " + record.Name());
        else if (!f->serialized) reader_.Error(e.keyNode, "field '" + key + "' of " + record.Name() + " cannot be set from a file");
        else ReadValue(*f->type, f->address(slot), e.value, e.At(), "field '" + key + "' of " + record.Name(), scope);
    }
    --depth_;
}

void SceneBuilder::ReadEnum(const TypeDesc& desc, void* slot, const YamlNode& node, const YamlMark& at, const std::string& where) {
    int number = 0;
    // The number is written through setEnum and not through a cast, because the enum behind `slot`
    // need not have the size of an int.
    if (YamlReader::ToEnum(desc, node, number)) desc.setEnum(slot, number);
    else Wrong(at, where, YamlReader::EnumWanted(desc), node);
}

// Fills `out` only on success, so `given` also says that the text is usable. The mark is that of
// the value and is kept for errors that turn up as late as Resolve().
bool SceneBuilder::ReadText(const YamlReader::Entry& entry, const char* wanted, Text& out) {
    if (!entry.value.IsScalar() || entry.value.Scalar().empty()) {
        Wrong(entry.At(), "'" + std::string(entry.key) + "'", wanted, entry.value);
        return false;
    }
    out = {std::string(entry.value.Scalar()), entry.value.Mark(), true};
    return true;
}

// A null type can mean that no component was asked for or that the name was bad; the return value
// tells the second case, and callers then give up the whole entry.
bool SceneBuilder::ReadTypeName(const YamlReader::Entry& entry, TypeName& out) {
    out = {ComponentType(entry.value), entry.value.Mark()};
    return out.type != nullptr;
}

// Checks the form of a reference, not whether its target exists. A component next to an asset is
// let through, because whether that asset is a game object is known only in ResolveRef.
bool SceneBuilder::ReadRefSpec(const YamlNode& node, const YamlMark& at, const std::string& where, int scope, RefSpec& spec) {
    if (!node.IsMap()) {
        Wrong(at, where, KindWanted(ValueKind::ObjectRef), node);
        return false;
    }
    std::vector<YamlReader::Entry> entries;
    reader_.Entries(node, where, entries);
    bool ok = true;
    for (const auto& e : entries) {
        // The read stands before `&& ok` so that it still runs after an earlier key has failed,
        // and can report its own error.
        if (e.key == "ref") ok = ReadText(e, "a path", spec.path) && ok;
        else if (e.key == "asset") ok = ReadText(e, "an asset name", spec.asset) && ok;
        else if (e.key == "component") ok = ReadTypeName(e, spec.component) && ok;
        else {
            reader_.Error(e.keyNode, "unknown key '" + std::string(e.key) + "' in a reference (ref, component, asset)");
            ok = false;
        }
    }
    if (!ok) return false;
    if (spec.path.given && spec.asset.given) {
        reader_.Error(spec.asset.mark, "a reference names either an object (ref) or an asset, not both");
        return false;
    }
    // Reached by an empty map, and by one that gives just a component.
    if (!spec.path.given && !spec.asset.given) {
        reader_.Error(at, where + " takes " + KindWanted(ValueKind::ObjectRef) + ", not a map without either");
        return false;
    }
    // Such a scope has no top-level objects to search, so a path is turned down while reading
    // instead of being queued.
    if (spec.path.given && scope == kNoPaths) {
        reader_.Error(spec.path.mark, "a data asset refers to assets only, not to the object '" + spec.path.value + "'");
        return false;
    }
    return true;
}

void SceneBuilder::ReadBindings(const TypeDesc& desc, void* slot, const YamlNode& node, const YamlMark& at,
                                const std::string& where, int scope) {
    std::vector<YamlNode> items;
    if (!reader_.Items(node, at, where, items)) return;
    std::vector<PersistentCall>* calls = desc.bindings(slot);
    // The bindings in the file replace those already in the list. This waits until the items have
    // been read, so a node that is no list leaves the old ones in place.
    calls->clear();
    for (const auto& item : items) {
        // A binding costs one unit, whatever keys it has. When the budget runs out, the bindings
        // already noted stay queued.
        if (!Spend(item.Mark())) return;
        std::vector<YamlReader::Entry> entries;
        if (!reader_.Entries(item, "a binding {target, method}", entries)) continue;
        PendingBinding b;
        b.needsArg = !desc.eventPassesValue;
        b.scope = scope;
        bool ok = true;
        for (const auto& e : entries) {
            if (e.key == "target") ok = ReadText(e, "a path", b.target) && ok;
            else if (e.key == "method") ok = ReadText(e, "a method name", b.method) && ok;
            else if (e.key == "component") ok = ReadTypeName(e, b.component) && ok;
            else if (e.key == "arg") b.arg = e.value, b.hasArg = true;
            else {
                reader_.Error(e.keyNode, "unknown key '" + std::string(e.key) + "' in a binding (target, component, method, arg)");
                ok = false;
            }
        }
        if (!ok) continue;
        if (!b.target.given || !b.method.given) {
            reader_.Error(item, b.target.given ? "a binding needs a method" : "a binding needs a target");
            continue;
        }
        if (scope == kNoPaths) {
            reader_.Error(b.target.mark, "a data asset refers to assets only, not to the object '" + b.target.value + "'");
            continue;
        }
        // The position is kept rather than a pointer to the call, since push_back can move the
        // calls. The entry added is a placeholder that holds the order of the file: if the second
        // of three items is bad, the first gets index 0 and the third index 1.
        b.calls = calls;
        b.index = calls->size();
        calls->push_back({Ref<Object>(), b.method.value, Value()});
        bindings_.push_back(std::move(b));
    }
}

// ---- resolving ---------------------------------------------------------------------------

GameObject* SceneBuilder::FindPath(int scope, const std::string& path) const {
    if (scope < 0) return nullptr;
    GameObject* at = nullptr;
    size_t start = 0;
    // With `<=`, a path that ends in a slash still yields a last, empty part, so "Body/" does not
    // pass for "Body".
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string_view part(path.data() + start, slash - start);
        GameObject* next = nullptr;
        if (!at) {
            for (GameObject* root : scopes_[static_cast<size_t>(scope)])
                if (root->GetName() == part) { next = root; break; }
        } else {
            for (const auto& child : at->transform()->Children())
                if (child->GetName() == part) { next = child.get(); break; }
        }
        if (!next) return nullptr;
        at = next;
        start = slash + 1;
    }
    return at;
}

// Finds the target by path or by asset name, then fits it to `wanted`. A target that is no game
// object must be of the wanted type itself; a game object can stand for itself or for one of its
// components. `out` is set only on success.
bool SceneBuilder::ResolveRef(const RefSpec& spec, int scope, const TypeInfo& wanted, const std::string& where, Ref<Object>& out) {
    Ref<Object> target;
    std::string label;
    YamlMark mark;
    if (spec.path.given) {
        GameObject* go = FindPath(scope, spec.path.value);
        if (!go) {
            reader_.Error(spec.path.mark, "no object '" + spec.path.value + "' in this file");
            return false;
        }
        target = Ref<Object>(go);
        label = "object '" + spec.path.value + "'";
        mark = spec.path.mark;
    } else {
        target = assets_.Find(spec.asset.value);
        if (!target.isSet()) {
            reader_.Error(spec.asset.mark, "unknown asset '" + spec.asset.value + "'");
            return false;
        }
        label = "asset '" + spec.asset.value + "'";
        mark = spec.asset.mark;
    }

    auto* go = ObjectCast<GameObject>(target.get());
    if (!go) {
        if (spec.component.type) {
            reader_.Error(spec.component.mark, label + " is " + target->GetType().Name() + ", which has no components");
            return false;
        }
        if (!target->GetType().IsA(wanted)) {
            reader_.Error(mark, where + " takes " + wanted.Name() + ", not " + label + " (" + target->GetType().Name() + ")");
            return false;
        }
        out = target;
        return true;
    }
    // An explicit component decides; without one, a wanted component type is itself searched for.
    // So {ref: Body/Arm} on a field of some component type takes the first such component of Arm,
    // with no need for a component key.
    const TypeInfo* pick = spec.component.type ? spec.component.type : (wanted.IsA(Component::StaticType()) ? &wanted : nullptr);
    if (!pick) {
        // The test runs from GameObject up to the wanted type, so a field for GameObject, or for
        // its base Object, takes the object itself.
        if (GameObject::StaticType().IsA(wanted)) {
            out = target;
            return true;
        }
        reader_.Error(mark, where + " takes " + wanted.Name() + ", not " + label);
        return false;
    }
    Component* c = FindComponent(*go, *pick);
    if (!c) {
        reader_.Error(spec.component.type ? spec.component.mark : mark, label + " has no " + pick->Name());
        return false;
    }
    // This can fail only with an explicit component, as otherwise the search went by `wanted`
    // itself. The mark used here is therefore always one from the file.
    if (!c->GetType().IsA(wanted)) {
        reader_.Error(spec.component.mark, where + " takes " + wanted.Name() + ", not " + c->GetType().Name());
        return false;
    }
    out = Ref<Object>(c);
    return true;
}

// Runs during Resolve(), when the objects exist, so a reference given as an argument is resolved
// on the spot instead of being queued. `out` is written only on success.
bool SceneBuilder::ReadArg(const MethodInfo& method, const std::string& owner, const YamlNode& node, int scope, Value& out) {
    const std::string where = "method '" + method.name + "' of " + owner;
    bool ok = false;
    switch (method.arg) {
        case ArgKind::Bool: { bool v; if ((ok = YamlReader::ToBool(node, v))) out = v; break; }
        case ArgKind::Int: { int v; if ((ok = YamlReader::ToInt(node, v))) out = v; break; }
        case ArgKind::Float: { float v; if ((ok = YamlReader::ToFloat(node, v))) out = v; break; }
        case ArgKind::String:
            if ((ok = node.IsScalar())) out = std::string(node.Scalar());
            break;
        // Returns from inside the case because its message is made from the method's own enum,
        // which the shared error below does not know. The value is stored as an int.
        case ArgKind::Enum: {
            int v;
            if (YamlReader::ToEnum(*method.argEnum, node, v)) {
                out = v;
                return true;
            }
            Wrong(node.Mark(), where, YamlReader::EnumWanted(*method.argEnum), node);
            return false;
        }
        case ArgKind::Object: {
            if (node.IsNull()) {
                out = Ref<Object>();
                return true;
            }
            RefSpec spec;
            Ref<Object> r;
            if (!ReadRefSpec(node, node.Mark(), where, scope, spec)) return false;
            // A method that names no argument type accepts whatever Object the reference leads to.
            if (!ResolveRef(spec, scope, method.argType ? *method.argType : Object::StaticType(), where, r)) return false;
            out = r;
            return true;
        }
        case ArgKind::None:
            reader_.Error(node, where + " takes no argument");
            return false;
    }
    if (!ok) Wrong(node.Mark(), where, ArgWanted(method.arg), node);
    return ok;
}

// Turns one queued binding into a complete call. A failure is reported and leaves the placeholder
// in the list, with its method name but no target.
void SceneBuilder::ResolveBinding(const PendingBinding& b) {
    GameObject* go = FindPath(b.scope, b.target.value);
    if (!go) {
        reader_.Error(b.target.mark, "no object '" + b.target.value + "' in this file");
        return;
    }
    // Without a component key, the method is looked for on the game object itself.
    Object* target = go;
    if (b.component.type) {
        target = FindComponent(*go, *b.component.type);
        if (!target) {
            reader_.Error(b.component.mark, "object '" + b.target.value + "' has no " + b.component.type->Name());
            return;
        }
    }
    // This is the type of the object found, not the one named in the file: when the file gives a
    // base type, methods of the derived component can be bound as well.
    const TypeInfo& type = target->GetType();
    const std::string& name = b.method.value;
    const MethodInfo* m = type.FindMethod(name);
    if (!m || !m->call) {
        reader_.Error(b.method.mark, "unknown method '" + name + "' of " + type.Name());
        return;
    }
    Value arg;
    // An argument in the file is checked against the method even if the event passes a value.
    // Without one, a method that takes an argument is accepted only if the event has a value to
    // pass, and `arg` stays an empty Value.
    if (b.hasArg) {
        if (!ReadArg(*m, type.Name(), b.arg, b.scope, arg)) return;
    } else if (b.needsArg && m->arg != ArgKind::None) {
        const std::string wanted = m->arg == ArgKind::Enum ? YamlReader::EnumWanted(*m->argEnum) : ArgWanted(m->arg);
        reader_.Error(b.method.mark, "method '" + name + "' of " + type.Name() + " needs an argument: " + wanted);
        return;
    }
    (*b.calls)[b.index] = PersistentCall{Ref<Object>(target), name, std::move(arg)};
}

void SceneBuilder::Resolve() {
    for (const auto& r : refs_) {
        Ref<Object> value;
        // A reference that cannot be resolved is reported and its field left as it was, and the
        // loop goes on to the next.
        if (ResolveRef(r.spec, r.scope, r.desc->refType(), r.where, value)) r.desc->setRef(r.slot, value);
    }
    for (const auto& b : bindings_) ResolveBinding(b);
    // Emptied so that a later call handles only what was noted after this one. The scopes are
    // kept, so numbers already handed out stay valid.
    refs_.clear();
    bindings_.clear();
}

void SceneBuilder::Discard(const std::vector<Ref<GameObject>>& roots) {
    // A lambda cannot name itself, so it is handed to itself as `self`. The return type is written
    // out because the body calls it before it could be deduced.
    auto release = [](const auto& self, GameObject& go) -> void {
        // This matters for components that refer to each other. The objects stay in place while
        // the tree is walked, as `roots` still holds them; the caller has to drop those too.
        for (const auto& c : go.Components()) c->ReleaseReferences();
        for (const auto& child : go.transform()->Children()) self(self, *child);
    };
    for (const auto& root : roots)
        if (root.isSet()) release(release, *root);
}

}  // namespace engine
