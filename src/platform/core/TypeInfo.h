#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/TypeDesc.h"
#include "platform/core/Value.h"

namespace engine {

class Object;
class Routine;

// One registered field: scene-settable (`serialized`) or private state that cloning copies.
struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    std::function<void*(void* self)> address;
    bool serialized = true;
    // Editor metadata, kept for tools and messages.
    std::string heading;
    std::string help;
    int multilineMin = 0, multilineMax = 0;
    bool hasRange = false;
    float rangeMin = 0, rangeMax = 0;
    // What the component needs of its scene, which `duskroad check` holds the files to: a
    // reference that must be set; a list that must hold at least `requiredCount` entries, each set.
    bool required = false;
    size_t requiredCount = 0;
    // A string that names a scene the game loads, which must be on the build list.
    bool sceneName = false;
};

// One method callable by name: delayed calls, event bindings, buttons, messages.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    const TypeInfo* argType = nullptr;  // ArgKind::Object: the type the argument must have
    const TypeDesc* argEnum = nullptr;  // ArgKind::Enum: the enumeration, with its names
    std::function<void(Object* self, const Value& arg)> call;
    std::function<Routine(Object* self)> routine;  // set for routines started by name
};

// Fields of a class or of a plain record.
class FieldSet {
public:
    explicit FieldSet(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const std::vector<FieldInfo>& OwnFields() const { return fields_; }
    void AddField(FieldInfo f) { fields_.push_back(std::move(f)); }
    FieldInfo& LastField() { return fields_.back(); }

protected:
    std::string name_;
    std::vector<FieldInfo> fields_;
};

class RecordInfo : public FieldSet {
public:
    using FieldSet::FieldSet;
    const FieldInfo* FindField(std::string_view name) const;
};

class TypeInfo : public FieldSet {
public:
    using Factory = std::shared_ptr<Object> (*)();
    using SelfFn = void* (*)(Object*);

    TypeInfo(std::string name, const TypeInfo* base, Factory factory, SelfFn self);

    const TypeInfo* Base() const { return base_; }
    // One look, whatever the depth: the class at `other`'s depth in this one's line.
    bool IsA(const TypeInfo& other) const { return other.depth_ < line_.size() && line_[other.depth_] == &other; }
    bool CanCreate() const { return factory_ != nullptr; }
    std::shared_ptr<Object> Create() const;
    void* Self(Object* o) const { return self_(o); }

    // All fields, those of the base classes first; complete once the class is registered.
    const std::vector<const FieldInfo*>& Fields() const { return all_; }
    // Called when registration has added the class's own fields: they join those of its bases.
    void FieldsComplete();
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    const std::vector<MethodInfo>& OwnMethods() const { return methods_; }
    void AddMethod(MethodInfo m) { methods_.push_back(std::move(m)); }
    MethodInfo& LastMethod() { return methods_.back(); }

    // Static fields of the class (a singleton's instance): the game has one copy, which every
    // new engine puts back to the value it held when the class was registered.
    void AddClassField(std::string name, std::function<void()> reset) { classFields_.push_back({std::move(name), std::move(reset)}); }
    void ResetClassFields() const;

    // Data assets made from an editor menu: the menu path and the default asset name.
    void SetMenu(std::string path, std::string defaultName) { menuPath_ = std::move(path); menuDefaultName_ = std::move(defaultName); }
    const std::string& MenuPath() const { return menuPath_; }
    const std::string& MenuDefaultName() const { return menuDefaultName_; }

private:
    const TypeInfo* base_;
    std::vector<const TypeInfo*> line_;  // Object first, this class last
    size_t depth_;
    Factory factory_;
    SelfFn self_;
    std::vector<const FieldInfo*> all_;
    std::vector<MethodInfo> methods_;
    struct ClassField {
        std::string name;
        std::function<void()> reset;
    };
    std::vector<ClassField> classFields_;
    std::string menuPath_, menuDefaultName_;
};

// Every registered class, by name.
class TypeRegistry {
public:
    static void Add(const TypeInfo* type);
    static const TypeInfo* Find(std::string_view name);
    static const std::vector<const TypeInfo*>& All();
    // Every class field of every class back to its first value (a new engine).
    static void ResetClassFields();
};

namespace detail {
// A class that declares its own type information (ENGINE_OBJECT), not only one it inherits.
template <class T>
concept Registered = requires { typename T::EngineSelf; } && std::is_same_v<typename T::EngineSelf, std::remove_const_t<T>>;
}  // namespace detail

// `o` as a T, or none: through the registry for registered classes, which the frame's lookups
// are; a plain dynamic_cast for anything else (an interface such as ReticleProvider).
template <class T, class O>
T* ObjectCast(O* o) {
    if constexpr (std::is_convertible_v<O*, T*>) {
        return o;
    } else if constexpr (detail::Registered<T>) {
        return o && o->GetType().IsA(std::remove_const_t<T>::StaticType()) ? static_cast<T*>(o) : nullptr;
    } else {
        return dynamic_cast<T*>(o);
    }
}

// Walks every object reference inside a value of a registered type (fields, lists, records,
// event bindings) and lets `fn` replace it.
void VisitRefs(const TypeDesc& desc, void* value, const std::function<void(Ref<Object>&)>& fn);
void VisitObjectRefs(Object& object, const std::function<void(Ref<Object>&)>& fn);
// Every reference of `object` unset and every listener of its events removed (teardown).
void ClearObjectRefs(Object& object);

}  // namespace engine
