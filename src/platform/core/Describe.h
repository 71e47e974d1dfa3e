/*
 * Turns a C++ field type into a TypeDesc: a kind plus small functions that cast a void pointer
 * back to the type, so code that knows only the description can read and change values. DescOf is
 * the way in; it builds the description through MakeDesc on first use and keeps it. The traits in
 * detail choose the branch at compile time, and lists and maps ask DescOf for their element type
 * in turn. Nothing checks the pointers, so they must point to exactly the described type.
 */
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/EventList.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeDesc.h"
#include "platform/core/TypeInfo.h"

namespace engine {

// Names of an enumeration's members for scene files; specialise next to the enumeration.
template <class E>
struct EnumNames {
    // An enumeration without a specialisation still registers, but with no member names. A
    // specialisation must be declared before the first use that would instantiate this one.
    static std::vector<std::pair<std::string, int>> Get() { return {}; }
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
template <class T>
struct IsVector<List<T>> : std::true_type { using Element = T; };
template <class T>
struct IsNameMap : std::false_type {};
// Only maps keyed by std::string match; other maps end at the static_assert in MakeDesc.
template <class V>
struct IsNameMap<std::map<std::string, V>> : std::true_type { using Value = V; };
template <class T, class = void>
struct IsRecord : std::false_type {};
// A type counts as a record when the call T::RecordType() compiles, so it needs no common base
// class.
template <class T>
struct IsRecord<T, std::void_t<decltype(T::RecordType())>> : std::true_type {};
}  // namespace detail

// Declared ahead because MakeDesc and DescOf call each other.
template <class T>
const TypeDesc& DescOf();

namespace detail {

template <class T>
TypeDesc MakeDesc() {
    TypeDesc d;
    // Plain assignment serves all kinds but event lists, which replace it below.
    d.copy = [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
    if constexpr (std::is_same_v<T, bool>) {
        d.kind = ValueKind::Bool; d.name = "bool";
    } else if constexpr (std::is_same_v<T, int>) {
        d.kind = ValueKind::Int; d.name = "int";
    } else if constexpr (std::is_same_v<T, float>) {
        d.kind = ValueKind::Float; d.name = "float";
    } else if constexpr (std::is_same_v<T, double>) {
        d.kind = ValueKind::Double; d.name = "double";
    } else if constexpr (std::is_same_v<T, std::string>) {
        d.kind = ValueKind::String; d.name = "string";
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        d.kind = ValueKind::Vector3; d.name = "Vector3";
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        d.kind = ValueKind::Quaternion; d.name = "Quaternion";
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        // Every glm::vec4 field is described as a colour, whatever it is used for.
        d.kind = ValueKind::Color; d.name = "Color";
    } else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::Target;
        d.kind = ValueKind::ObjectRef;
        d.refType = &U::StaticType;
        d.getRef = [](const void* p) { return Ref<Object>(static_cast<const T*>(p)->shared()); };
        d.setRef = [](void* p, const Ref<Object>& v) {
            // An unset reference clears the field and succeeds. An object of the wrong type
            // returns false and leaves the field as it was.
            if (!v.isSet()) { *static_cast<T*>(p) = T(); return true; }
            auto cast = RefCast<U>(v).shared();
            if (!cast) return false;
            *static_cast<T*>(p) = T(cast);
            return true;
        };
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        d.kind = ValueKind::List;
        // Nesting follows by itself: a vector of vectors of int becomes List, List, Int.
        d.element = &DescOf<E>();

        d.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
        d.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
        // The address holds only until the list is resized.
        d.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
    } else if constexpr (IsNameMap<T>::value) {
        d.kind = ValueKind::Map;
        d.element = &DescOf<typename IsNameMap<T>::Value>();
        d.mapClear = [](void* p) { static_cast<T*>(p)->clear(); };
        // A missing key is inserted with a default value, so asking for an entry also creates it.
        d.mapEntry = [](void* p, const std::string& key) -> void* { return &(*static_cast<T*>(p))[key]; };
        d.mapForEach = [](void* p, const std::function<void(const std::string&, void*)>& fn) {
            for (auto& [key, value] : *static_cast<T*>(p)) fn(key, &value);
        };
    } else if constexpr (IsRecord<T>::value) {
        d.kind = ValueKind::Record;
        // Stores the function without calling it, so a record that holds a list of its own type
        // does not re-enter a description still being built.
        d.record = &T::RecordType();
    } else if constexpr (std::is_base_of_v<EventBase, T>) {
        d.kind = ValueKind::EventList;
        d.name = "event list";
        // Copies the bindings alone instead of assigning the whole event.
        d.copy = [](void* dst, const void* src) { static_cast<T*>(dst)->CopyBindingsFrom(*static_cast<const T*>(src)); };
        d.calls = [](const void* p) { return &static_cast<const T*>(p)->Persistent(); };
        d.bindings = [](void* p) { return &static_cast<T*>(p)->EditPersistent(); };
        d.clearEvent = [](void* p) { static_cast<T*>(p)->Clear(); };
        d.eventPassesValue = T::kPassesValue;
    } else if constexpr (std::is_enum_v<T>) {
        d.kind = ValueKind::Enum;
        d.name = "enum";
        d.enumValues = EnumNames<T>::Get();
        d.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
        d.setEnum = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
    } else {
        // The condition depends on T, so it fails only for a type that reaches this branch.
        static_assert(sizeof(T) == 0, "this field type cannot be registered");
    }
    return d;
}

}  // namespace detail

template <class T>
const TypeDesc& DescOf() {
    // Built once and never moved, so other descriptions can keep its address as their element.
    static const TypeDesc desc = detail::MakeDesc<T>();
    return desc;
}

}  // namespace engine
