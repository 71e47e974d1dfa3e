/*
 * Finds registered classes and their members by name, and walks the object references inside a
 * value known only by its TypeDesc. A class's own fields are added first, then FieldsComplete
 * appends them to the list copied from the base at construction, so a base must be complete before
 * a derived TypeInfo is built. One table holds the registered types: Add fills it and the other
 * registry calls read it. Visiting and teardown share one recursive walk, which writes back only
 * references the callback changed.
 */
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <map>

#include "platform/core/EventList.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace engine {

// Nested types are named by recursion: a list whose element is a map of strings gives "list of map
// of string".
std::string TypeDesc::Name() const {
    switch (kind) {
        case ValueKind::ObjectRef: return refType().Name();
        case ValueKind::List: return "list of " + element->Name();
        case ValueKind::Map: return "map of " + element->Name();
        case ValueKind::Record: return record->Name();
        default: return name;
    }
}

const FieldInfo* RecordInfo::FindField(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

// Relies on line_ being declared before depth_: the size is taken from the copied base line before
// this class joins it. A base line of two gives depth 2, and the push below puts this class at
// index 2, which is where IsA looks.
TypeInfo::TypeInfo(std::string name, const TypeInfo* base, Factory factory, SelfFn self)
    : FieldSet(std::move(name)), base_(base), line_(base ? base->line_ : std::vector<const TypeInfo*>{}),
      depth_(line_.size()), factory_(factory), self_(self) {
    line_.push_back(this);
    if (base_) all_ = base_->all_;
}

std::shared_ptr<Object> TypeInfo::Create() const {
    if (!factory_) return nullptr;
    auto p = factory_();
    TrackObject(p);
    return p;
}

void TypeInfo::FieldsComplete() {
    // These point into fields_, so this must follow the last AddField: a later one could move the
    // elements, and would not be in the list either.
    for (const auto& f : fields_) all_.push_back(&f);
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // The search starts at the class itself, so its field hides a base field of the same name,
    // though Fields() lists both.
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->methods_)
            if (m.name == name) return &m;
    return nullptr;
}

void TypeInfo::ResetClassFields() const {
    for (const auto& f : classFields_) f.reset();
}

namespace {
struct Registry {
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::vector<const TypeInfo*> all;
};
// Built on first use, so a class can be added from another file's static initialiser.
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

void TypeRegistry::Add(const TypeInfo* type) {
    auto& r = Reg();
    // The first type under a name wins. A duplicate enters neither container, which keeps the map
    // and the list in step.
    if (r.byName.emplace(type->Name(), type).second) r.all.push_back(type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = Reg();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() { return Reg().all; }

void TypeRegistry::ResetClassFields() {
    for (const TypeInfo* t : Reg().all) t->ResetClassFields();
}

namespace {
bool MayHoldRefs(ValueKind kind) {
    return kind == ValueKind::ObjectRef || kind == ValueKind::Record || kind == ValueKind::List ||
           kind == ValueKind::Map || kind == ValueKind::EventList;
}

// Written once for both: teardown releases every object's references without a call through
// std::function for each.
template <class Fn>
void Walk(const TypeDesc& desc, void* value, Fn& fn) {
    switch (desc.kind) {
        case ValueKind::ObjectRef: {
            Ref<Object> r = desc.getRef(value);
            Ref<Object> before = r;
            fn(r);
            // Being set is compared as well, so a change between set and unset is written even
            // where the two compare equal.
            if (!(r == before) || r.isSet() != before.isSet()) desc.setRef(value, r);
            break;
        }
        case ValueKind::List: {
            // A list of floats, say, is passed over whole instead of being stepped through.
            if (!MayHoldRefs(desc.element->kind)) break;
            size_t n = desc.size(value);
            for (size_t i = 0; i < n; ++i) Walk(*desc.element, desc.at(value, i), fn);
            break;
        }
        case ValueKind::Map:
            if (MayHoldRefs(desc.element->kind))
                desc.mapForEach(value, [&](const std::string&, void* v) { Walk(*desc.element, v, fn); });
            break;
        case ValueKind::Record:
            for (const auto& f : desc.record->OwnFields()) Walk(*f.type, f.address(value), fn);
            break;
        case ValueKind::EventList: {
            // Changed only where a target changes: a list shared with a copy is copied first.
            const size_t n = desc.calls(value)->size();
            for (size_t i = 0; i < n; ++i) {
                // The list is fetched again for each binding, because the write below may have
                // replaced a shared list with a copy.
                Ref<Object> target = (*desc.calls(value))[i].target;
                const Ref<Object> before = target;
                fn(target);
                if (!(target == before) || target.isSet() != before.isSet()) (*desc.bindings(value))[i].target = target;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

void VisitRefs(const TypeDesc& desc, void* value, const std::function<void(Ref<Object>&)>& fn) { Walk(desc, value, fn); }

void VisitObjectRefs(Object& object, const std::function<void(Ref<Object>&)>& fn) {
    const TypeInfo& type = object.GetType();
    void* self = type.Self(&object);
    for (const FieldInfo* f : type.Fields()) VisitRefs(*f->type, f->address(self), fn);
}

void ClearObjectRefs(Object& object) {
    const TypeInfo& type = object.GetType();
    void* self = type.Self(&object);
    auto clear = [](Ref<Object>& r) { r.reset(); };
    for (const FieldInfo* f : type.Fields()) {
        Walk(*f->type, f->address(self), clear);
        // Listeners added at run time may hold references of their own.
        if (f->type->kind == ValueKind::EventList) f->type->clearEvent(f->address(self));
    }
}

}  // namespace engine
