/*
 * Gives objects their ids, names and base type, and keeps a weak list of tracked objects for
 * teardown. ReleaseAllObjects walks that list and makes each live object drop its references,
 * which breaks cycles that shared ownership alone would never free.
 */
#include "platform/core/Object.h"

#include <vector>

#include "platform/core/EventList.h"
#include "platform/core/TypeDesc.h"
#include "platform/core/TypeInfo.h"

namespace engine {

namespace {
uint64_t nextInstanceId = 1;

std::vector<std::weak_ptr<Object>>& Tracked() {
    static std::vector<std::weak_ptr<Object>> tracked;
    return tracked;
}
}  // namespace

namespace {
struct Name : Object::Extra {
    std::string text;
};
}  // namespace

Object::Object() : instanceId_(static_cast<uint32_t>(nextInstanceId++)) {}
Object::~Object() = default;

// Reads extra_ as a Name without checking, so a class that keeps another Extra there must override
// both GetName and SetName.
const std::string& Object::GetName() const {
    static const std::string none;
    const auto* name = static_cast<const Name*>(extra_.get());
    return name ? name->text : none;
}

void Object::SetName(std::string name) {
    if (!extra_) extra_ = std::make_unique<Name>();
    static_cast<Name*>(extra_.get())->text = std::move(name);
}

const TypeInfo& Object::StaticType() {
    static const TypeInfo* info = [] {
        auto* t = new TypeInfo("Object", nullptr, nullptr, [](Object* o) -> void* { return o; });
        TypeRegistry::Add(t);
        return t;
    }();
    return *info;
}

const TypeInfo& Object::GetType() const { return StaticType(); }

void Object::ReleaseReferences() { ClearObjectRefs(*this); }

void TrackObject(const std::shared_ptr<Object>& object) {
    auto& t = Tracked();
    // Forget the dead now and then, so the list stays near the number of live objects.
    if (t.size() >= 1024 && (t.size() & (t.size() - 1)) == 0) {
        // Runs only when the size is a power of two from 1024 up. If 600 of 1024 are dead, 424
        // stay and the next sweep comes at 1024 again; if none are, it comes at 2048.
        std::erase_if(t, [](const std::weak_ptr<Object>& w) { return w.expired(); });
    }
    t.push_back(object);
}

void ReleaseAllObjects() {
    // The list is moved out first, so objects tracked during the release go into a fresh list and
    // cannot disturb the loop.
    auto tracked = std::move(Tracked());
    Tracked().clear();
    for (auto& w : tracked) {
        if (auto p = w.lock()) p->ReleaseReferences();
    }
}

}  // namespace engine
