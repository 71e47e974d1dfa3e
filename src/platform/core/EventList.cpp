#include "platform/core/EventList.h"

#include <deque>

#include "platform/core/Invoker.h"

namespace engine {

void EventBase::Clear() { persistent_.clear(); }

bool EventBase::Gone(const std::weak_ptr<const Object>& alive) {
    const auto owner = alive.lock();
    return !owner || owner->IsDestroyed();
}

int EventBase::FindMember(const MemberKey& key) const {
    for (const auto& [id, m] : members_) {
        // A listener whose object has gone does not count: a new object at the same address
        // attaches afresh.
        if (m.owner == key.owner && *m.methodType == *key.methodType && m.sameMethod(m.method.get(), key.method.get()) &&
            !m.alive.expired())
            return id;
    }
    return 0;
}

void EventBase::InvokePersistent(const Value& dynamicArg) const {
    if (persistent_.empty()) return;
    // A handler may rebind the list; run the bindings as they stood when it was raised. They are
    // copied onto a stack whose entries keep their room, so raising an event allocates nothing
    // once its bindings have been copied there before; a deque, as a raise from inside a binding
    // grows it while this one still reads its own part.
    static thread_local std::deque<PersistentCall> stack;
    static thread_local size_t used = 0;
    const size_t base = used, n = persistent_.size();
    if (stack.size() < base + n) stack.resize(base + n);
    for (size_t i = 0; i < n; ++i) stack[base + i] = persistent_[i];
    used = base + n;
    struct Pop {
        size_t base;
        ~Pop() {
            for (size_t i = base; i < used; ++i) {
                stack[i].target.reset();
                if (std::holds_alternative<Ref<Object>>(stack[i].arg)) stack[i].arg = Value();
            }
            used = base;
        }
    } pop{base};
    for (size_t i = base; i < base + n; ++i) {
        const PersistentCall& c = stack[i];
        if (!c.target.exists()) continue;
        const Value& arg = std::holds_alternative<std::monostate>(c.arg) ? dynamicArg : c.arg;
        Callback::Run("event binding", c.method, c.target.get(), [&] { CallMethod(*c.target, c.method, arg); });
    }
}

int EventList::AddListener(std::function<void()> fn) {
    listeners_.push_back({nextId_, std::move(fn), Callback::OwnerForLater()});
    return nextId_++;
}

void EventList::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.id == id; });
    ForgetMember(id);
}

void EventList::Invoke() const {
    InvokePersistent(Value());
    if (listeners_.empty()) return;
    auto copy = listeners_;
    for (auto& l : copy) RunListener(l, l.fn);
}

void EventList::Clear() {
    EventBase::Clear();
    RemoveAllListeners();
}

}  // namespace engine
