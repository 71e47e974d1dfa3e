#include "platform/core/EventList.h"

#include "platform/core/Invoker.h"

namespace engine {

void EventBase::Clear() { persistent_.clear(); }

void EventBase::InvokePersistent(const Value& dynamicArg) const {
    if (persistent_.empty()) return;
    // A handler may rebind the list; run the bindings as they stood when it was raised.
    auto calls = persistent_;
    for (const PersistentCall& c : calls) {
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
}

void EventList::Invoke() const {
    InvokePersistent(Value());
    if (listeners_.empty()) return;
    auto copy = listeners_;
    for (auto& l : copy) RunListener(l, l.fn);
}

void EventList::Clear() {
    EventBase::Clear();
    listeners_.clear();
}

}  // namespace engine
