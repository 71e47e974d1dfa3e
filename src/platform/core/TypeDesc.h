#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

class TypeInfo;
class RecordInfo;
struct PersistentCall;

// How a registered field's value is laid out, so that scene files, cloning and teardown can
// read and write fields of any registered class without knowing the class.
enum class ValueKind { Bool, Int, Float, Double, String, Vector3, Quaternion, Color, ObjectRef, List, Map, Record, EventList, Enum, Opaque };

struct TypeDesc {
    ValueKind kind = ValueKind::Opaque;
    std::string name;                       // "int", "bool", ...; see Name()
    // ObjectRef: the type referred to (a function: a class may refer to its own type)
    const TypeInfo& (*refType)() = nullptr;
    const TypeDesc* element = nullptr;      // List: element type; Map: value type (keys are names)
    const RecordInfo* record = nullptr;     // Record: its fields
    std::vector<std::pair<std::string, int>> enumValues;  // Enum: names and values

    void (*copy)(void* dst, const void* src) = nullptr;
    // ObjectRef
    Ref<Object> (*getRef)(const void* p) = nullptr;
    bool (*setRef)(void* p, const Ref<Object>& value) = nullptr;  // false when of the wrong type
    // List
    size_t (*size)(const void* p) = nullptr;
    void (*resize)(void* p, size_t n) = nullptr;
    void* (*at)(void* p, size_t i) = nullptr;
    // Map
    void (*mapClear)(void* p) = nullptr;
    void* (*mapEntry)(void* p, const std::string& key) = nullptr;  // made when missing
    void (*mapForEach)(void* p, const std::function<void(const std::string& key, void* value)>& fn) = nullptr;
    // EventList: its stored bindings, to read and to change, and clearing everything (teardown)
    const std::vector<PersistentCall>* (*calls)(const void* p) = nullptr;
    std::vector<PersistentCall>* (*bindings)(void* p) = nullptr;
    void (*clearEvent)(void* p) = nullptr;
    // EventList: whether a binding without an argument of its own gets the event's value
    // (an event of one value); otherwise the bound method takes none or its stored one.
    bool eventPassesValue = false;
    // Enum
    int (*getEnum)(const void* p) = nullptr;
    void (*setEnum)(void* p, int v) = nullptr;

    // For messages: "int", "GameObject", "list of AudioClip", "map of string".
    std::string Name() const;
};

}  // namespace engine
