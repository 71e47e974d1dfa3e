#pragma once

#include <string>
#include <vector>

#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene_io/AssetLibrary.h"
#include "platform/scene_io/YamlReader.h"

namespace engine {

// Builds staged objects (in no scene) from the object trees of one file, setting every field
// through the registry. References by path and event bindings are only noted while reading,
// and resolved by Resolve() once every object of the file exists.
class SceneBuilder {
public:
    // Paths are resolved within a scope: the top-level objects of a scene, or one template.
    // Data assets have none: they refer to assets only.
    static constexpr int kNoPaths = -1;

    SceneBuilder(YamlReader& reader, const AssetLibrary& assets) : reader_(reader), assets_(assets) {}

    int NewScope();
    // A list of top-level objects of `scope`, appended to `roots`.
    void ReadObjects(const YamlNode& list, const YamlMark& at, int scope, std::vector<Ref<GameObject>>& roots);
    // One top-level object tree of `scope`; empty when the node is not an object.
    Ref<GameObject> ReadRoot(const YamlNode& node, int scope);
    // The registered fields of `object` from map entries, leaving out the keys in `skip`.
    void ReadFields(Object& object, const std::vector<YamlReader::Entry>& entries,
                    const std::vector<std::string>& skip, int scope);
    // Resolves everything noted so far; every asset named must be in the library by now.
    void Resolve();

    // Breaks the references among the objects of a load that failed, so that they are freed.
    static void Discard(const std::vector<Ref<GameObject>>& roots);

private:
    // A non-empty name given in the file (a path, an asset, a method) and where.
    struct Text {
        std::string value;
        YamlMark mark;
        bool given = false;
    };
    struct TypeName {
        const TypeInfo* type = nullptr;
        YamlMark mark;
    };
    struct RefSpec {
        Text path, asset;
        TypeName component;
    };
    struct PendingRef {
        const TypeDesc* desc;
        void* slot;
        RefSpec spec;
        std::string where;
        int scope;
    };
    struct PendingBinding {
        std::vector<PersistentCall>* calls = nullptr;
        size_t index = 0;
        bool needsArg = false;  // a parameterless event list has no value of its own to pass on
        int scope = kNoPaths;
        Text target, method;
        TypeName component;
        YamlNode arg;
        bool hasArg = false;
    };
    using Names = std::vector<std::pair<std::string, YamlMark>>;

    Ref<GameObject> ReadObject(const YamlNode& node, GameObject* parent, int scope, Names& siblings);
    void ReadComponent(const YamlNode& node, GameObject& go, int scope);
    void ReadValue(const TypeDesc& desc, void* slot, const YamlNode& node, const YamlMark& at,
                   const std::string& where, int scope);
    void ReadRecord(const RecordInfo& record, void* slot, const YamlNode& node, const YamlMark& at,
                    const std::string& where, int scope);
    void ReadBindings(const TypeDesc& desc, void* slot, const YamlNode& node, const YamlMark& at,
                      const std::string& where, int scope);
    void ReadEnum(const TypeDesc& desc, void* slot, const YamlNode& node, const YamlMark& at, const std::string& where);
    bool ReadRefSpec(const YamlNode& node, const YamlMark& at, const std::string& where, int scope, RefSpec& spec);
    const TypeInfo* ComponentType(const YamlNode& node);
    bool ReadText(const YamlReader::Entry& entry, const char* wanted, Text& out);
    bool ReadTypeName(const YamlReader::Entry& entry, TypeName& out);

    // The object, component or asset that a reference names, made to fit `wanted`.
    bool ResolveRef(const RefSpec& spec, int scope, const TypeInfo& wanted, const std::string& where, Ref<Object>& out);
    void ResolveBinding(const PendingBinding& b);
    bool ReadArg(const MethodInfo& method, const std::string& owner, const YamlNode& node, int scope, Value& out);
    GameObject* FindPath(int scope, const std::string& path) const;

    void Wrong(const YamlMark& at, const std::string& where, const std::string& wanted, const YamlNode& given);
    // Counts objects and values against the file's budget, so that aliases that repeat a tree
    // over and over cannot make a file build without end.
    bool Spend(const YamlMark& at);

    YamlReader& reader_;
    const AssetLibrary& assets_;
    std::vector<std::vector<GameObject*>> scopes_;
    std::vector<PendingRef> refs_;
    std::vector<PendingBinding> bindings_;
    int depth_ = 0;
    long budget_ = 100000;
};

}  // namespace engine
