/*
 * Raises an event in two passes: first the stored bindings, called by method name, then the
 * listeners added at run time. Each pass holds the shared list it walks, so a handler may add,
 * remove or clear without disturbing the raise. Listener ids start at 1, which leaves 0 to mean no
 * match.
 */
#include "platform/core/EventList.h"

#include "platform/core/Invoker.h"

namespace engine {

void EventBase::Clear() { persistent_.reset(); }

bool EventBase::Gone(const std::weak_ptr<const Object>& alive) {
    const auto owner = alive.lock();
    return !owner || owner->IsDestroyed();
}

int EventBase::FindMember(const MemberKey& key) const {
    for (const auto& [id, m] : members_) {
        // A listener whose object has gone does not count: a new object at the same address
        // attaches afresh.
        if (m.owner == key.owner && *m.methodType == *key.methodType && m.sameMethod(m.method, key.method) &&
            !m.alive.expired())
            return id;
    }
    return 0;
}

const std::vector<PersistentCall>& EventBase::NoCalls() {
    static const std::vector<PersistentCall> none;
    return none;
}

void EventBase::InvokePersistent(const Value& dynamicArg) const {
    if (!persistent_) return;
    const auto held = persistent_;
    for (const PersistentCall& c : *held) {
        if (!c.target.exists()) continue;
        const Value& arg = std::holds_alternative<std::monostate>(c.arg) ? dynamicArg : c.arg;
        Callback::Run("event binding", c.method, c.target.get(), [&] { CallMethod(*c.target, c.method, arg); });
    }
}

int EventList::AddListener(SmallFunction<void()> fn) {
    Mutable(listeners_).push_back({nextId_, std::move(fn), Callback::OwnerForLater()});
    return nextId_++;
}

void EventList::RemoveListener(int id) {
    RemoveFrom(listeners_, id);
    // Without this, FindMember would still return the removed id, and attaching the same object
    // and method again would add nothing.
    ForgetMember(id);
}

void EventList::Invoke() const {
    InvokePersistent(Value());
    // Read only after the bindings have run, so a listener that a binding adds is called in this
    // same raise.
    if (!listeners_) return;
    const auto held = listeners_;
    for (const auto& l : *held) RunListener(l, l.fn);
}

void EventList::Clear() {
    EventBase::Clear();
    RemoveAllListeners();
}

}  // namespace engine
