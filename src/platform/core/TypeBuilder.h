#pragma once

#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Describe.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"

namespace engine {

// Registration of a class's fields and methods, written in one function next to the class:
//
//   ENGINE_REGISTER(DoorController) {
//       t.Field("openAngle", &DoorController::openAngle);
//       t.Method("ToggleDoor", &DoorController::ToggleDoor);
//   }
template <class T>
class FieldsBuilder {
public:
    explicit FieldsBuilder(FieldSet& set) : set_(set) {}

    // Following fields are shown under this editor heading.
    FieldsBuilder& Heading(std::string heading) { heading_ = std::move(heading); return *this; }

    template <class F>
    FieldsBuilder& Field(std::string name, F T::*member) { return Add(std::move(name), member, true); }
    // State that is not set from scene files but is copied by cloning and released at teardown.
    template <class F>
    FieldsBuilder& Private(std::string name, F T::*member) { return Add(std::move(name), member, false); }

    // Metadata for the field registered last.
    FieldsBuilder& Help(std::string text) { set_.LastField().help = std::move(text); return *this; }
    FieldsBuilder& Multiline(int minLines, int maxLines) {
        set_.LastField().multilineMin = minLines;
        set_.LastField().multilineMax = maxLines;
        return *this;
    }
    FieldsBuilder& Range(float lo, float hi) {
        FieldInfo& f = set_.LastField();
        f.hasRange = true; f.rangeMin = lo; f.rangeMax = hi;
        return *this;
    }
    // No upper bound.
    FieldsBuilder& AtLeast(float lo) { return Range(lo, std::numeric_limits<float>::infinity()); }
    // The component cannot do without it: a reference set in the scene, or a list of at least
    // `count` entries, each set.
    FieldsBuilder& Required(size_t count = 1) {
        set_.LastField().required = true;
        set_.LastField().requiredCount = count;
        return *this;
    }
    FieldsBuilder& SceneName() { set_.LastField().sceneName = true; return *this; }

private:
    template <class F>
    FieldsBuilder& Add(std::string name, F T::*member, bool serialized) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &DescOf<F>();
        f.address = [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); };
        f.serialized = serialized;
        f.heading = heading_;
        set_.AddField(std::move(f));
        return *this;
    }

    FieldSet& set_;
    std::string heading_;
};

template <class T>
class TypeBuilder : public FieldsBuilder<T> {
public:
    explicit TypeBuilder(TypeInfo& info) : FieldsBuilder<T>(info), info_(info) {}

    TypeBuilder& Method(std::string name, void (T::*m)()) {
        return Add(std::move(name), ArgKind::None, nullptr, [m](Object* o, const Value&) { (Self(o)->*m)(); });
    }
    TypeBuilder& Method(std::string name, void (T::*m)(bool)) {
        return Add(std::move(name), ArgKind::Bool, nullptr, [m](Object* o, const Value& v) { (Self(o)->*m)(std::get<bool>(v)); });
    }
    TypeBuilder& Method(std::string name, void (T::*m)(int)) {
        return Add(std::move(name), ArgKind::Int, nullptr, [m](Object* o, const Value& v) { (Self(o)->*m)(std::get<int>(v)); });
    }
    TypeBuilder& Method(std::string name, void (T::*m)(float)) {
        return Add(std::move(name), ArgKind::Float, nullptr, [m](Object* o, const Value& v) { (Self(o)->*m)(std::get<float>(v)); });
    }
    TypeBuilder& Method(std::string name, void (T::*m)(const std::string&)) {
        return Add(std::move(name), ArgKind::String, nullptr, [m](Object* o, const Value& v) { (Self(o)->*m)(std::get<std::string>(v)); });
    }
    template <class U>
    TypeBuilder& Method(std::string name, void (T::*m)(Ref<U>)) {
        return Add(std::move(name), ArgKind::Object, &U::StaticType(), [m](Object* o, const Value& v) {
            (Self(o)->*m)(RefCast<U>(std::get<Ref<Object>>(v)));
        });
    }
    // A member of an enumeration with EnumNames: scene bindings give it by name or by number.
    template <class E>
        requires std::is_enum_v<E>
    TypeBuilder& Method(std::string name, void (T::*m)(E)) {
        Add(std::move(name), ArgKind::Enum, nullptr, [m](Object* o, const Value& v) { (Self(o)->*m)(static_cast<E>(std::get<int>(v))); });
        info_.LastMethod().argEnum = &DescOf<E>();
        return *this;
    }
    // A static field of the class (`instance`): one copy for the game, which every new engine
    // puts back to the value it held when the class was registered; so the field's definition,
    // with its first value, comes before ENGINE_REGISTER in the class's source file.
    template <class F>
    TypeBuilder& ClassField(std::string name, F* field) {
        info_.AddClassField(std::move(name), [field, first = *field] { *field = first; });
        return *this;
    }
    // A routine that can be started by its method name.
    TypeBuilder& Routine(std::string name, engine::Routine (T::*m)()) {
        MethodInfo mi;
        mi.name = std::move(name);
        mi.routine = [m](Object* o) { return (Self(o)->*m)(); };
        info_.AddMethod(std::move(mi));
        return *this;
    }
    // Data assets: created from the editor menu `path`, named `defaultName` by default.
    TypeBuilder& Menu(std::string path, std::string defaultName) {
        info_.SetMenu(std::move(path), std::move(defaultName));
        return *this;
    }

private:
    static T* Self(Object* o) { return static_cast<T*>(o); }
    TypeBuilder& Add(std::string name, ArgKind arg, const TypeInfo* argType, std::function<void(Object*, const Value&)> fn) {
        MethodInfo mi;
        mi.name = std::move(name);
        mi.arg = arg;
        mi.argType = argType;
        mi.call = std::move(fn);
        info_.AddMethod(std::move(mi));
        return *this;
    }
    TypeInfo& info_;
};

template <class T>
using RecordBuilder = FieldsBuilder<T>;

namespace detail {

template <class T>
TypeInfo* MakeTypeInfo(const char* name) {
    TypeInfo::Factory factory = nullptr;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        factory = []() -> std::shared_ptr<Object> { return MakePooled<T>(); };
    }
    auto* info = new TypeInfo(name, &T::Super::StaticType(), factory, [](Object* o) -> void* { return static_cast<T*>(o); });
    TypeBuilder<T> builder(*info);
    T::RegisterType(builder);
    info->FieldsComplete();
    return info;
}

template <class T>
RecordInfo* MakeRecordInfo(const char* name) {
    auto* info = new RecordInfo(name);
    RecordBuilder<T> builder(*info);
    T::RegisterRecord(builder);
    return info;
}

template <class T>
struct TypeRegistrar {
    TypeRegistrar() { TypeRegistry::Add(&T::StaticType()); }
};

}  // namespace detail
}  // namespace engine

// In the class body (before any access specifier): declares the class's type information.
#define ENGINE_OBJECT(Type, BaseType)                                        \
public:                                                                      \
    using Super = BaseType;                                                  \
    using EngineSelf = Type;                                                 \
    static const ::engine::TypeInfo& StaticType();                          \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); } \
    static void RegisterType(::engine::TypeBuilder<Type>& t);               \
                                                                             \
private:

// In the source file: defines the type information; the block that follows registers the
// fields and methods through `t`.
#define ENGINE_REGISTER(Type)                                                          \
    const ::engine::TypeInfo& Type::StaticType() {                                     \
        static const ::engine::TypeInfo* info = ::engine::detail::MakeTypeInfo<Type>(#Type); \
        return *info;                                                                  \
    }                                                                                  \
    static const ::engine::detail::TypeRegistrar<Type> Type##Registrar_;               \
    void Type::RegisterType([[maybe_unused]] ::engine::TypeBuilder<Type>& t)

// A plain record (a struct of fields kept inside a component, such as a dialogue line).
#define ENGINE_RECORD(Type)                                 \
    static const ::engine::RecordInfo& RecordType();        \
    static void RegisterRecord(::engine::RecordBuilder<Type>& t)

#define ENGINE_REGISTER_RECORD(Type)                                                           \
    const ::engine::RecordInfo& Type::RecordType() {                                           \
        static const ::engine::RecordInfo* info = ::engine::detail::MakeRecordInfo<Type>(#Type); \
        return *info;                                                                          \
    }                                                                                          \
    void Type::RegisterRecord([[maybe_unused]] ::engine::RecordBuilder<Type>& t)
