#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace engine {

// A binding stored with the scene: call `method` on `target` (a component or a game object),
// with `arg` or, for a typed event bound without an argument, with the event's value.
struct PersistentCall {
    Ref<Object> target;
    std::string method;
    Value arg;
};

// What scene event lists and typed events share: their stored bindings.
class EventBase {
public:
    void AddPersistent(PersistentCall call) { persistent_.push_back(std::move(call)); }
    const std::vector<PersistentCall>& Persistent() const { return persistent_; }
    std::vector<PersistentCall>& Persistent() { return persistent_; }
    size_t PersistentCount() const { return persistent_.size(); }
    // Cloning copies the stored bindings, never the listeners added at run time.
    void CopyBindingsFrom(const EventBase& other) { persistent_ = other.persistent_; }
    virtual void Clear();

protected:
    ~EventBase() = default;
    // Calls the stored bindings in order, skipping targets that no longer exist. Each runs
    // contained: one that fails does not keep the others from being called.
    void InvokePersistent(const Value& dynamicArg) const;

    // A listener attached as an object and one of its methods: attaching the same pair again
    // adds nothing, and the listener does nothing once its object no longer exists.
    struct MemberKey {
        const Object* owner = nullptr;
        std::weak_ptr<const Object> alive;
        const std::type_info* methodType = nullptr;
        std::shared_ptr<const void> method;
        bool (*sameMethod)(const void*, const void*) = nullptr;
    };
    template <class C, class M>
    static MemberKey KeyOf(C* owner, M method) {
        const Object* o = owner;
        return {o, o->weak_from_this(), &typeid(M), std::make_shared<M>(method),
                [](const void* a, const void* b) { return *static_cast<const M*>(a) == *static_cast<const M*>(b); }};
    }
    // The id of the listener already attached under `key`, or 0.
    int FindMember(const MemberKey& key) const;
    void AddMember(int id, MemberKey key) { members_.emplace_back(id, std::move(key)); }
    void ForgetMember(int id) {
        std::erase_if(members_, [id](const auto& m) { return m.first == id; });
    }
    static bool Gone(const std::weak_ptr<const Object>& alive);

    // A listener added at run time, charged to the component whose callback added it.
    template <class Fn>
    struct Listener {
        int id;
        Fn fn;
        std::weak_ptr<const Object> owner;
    };
    template <class Fn>
    static void RunListener(const Listener<Fn>& l, const auto& call) {
        Callback::Run("event listener", {}, l.owner.lock().get(), call);
    }

    std::vector<PersistentCall> persistent_;
    std::vector<std::pair<int, MemberKey>> members_;
};

// A parameterless scene event list.
class EventList : public EventBase {
public:
    static constexpr bool kPassesValue = false;

    int AddListener(std::function<void()> fn);
    // `method` of `owner`, once however often it is attached; skipped once `owner` is gone.
    template <class C>
    int AddListener(C* owner, void (C::*method)()) {
        MemberKey key = KeyOf(owner, method);
        if (int id = FindMember(key)) return id;
        const int id = AddListener([owner, method, alive = key.alive] {
            if (!Gone(alive)) (owner->*method)();
        });
        AddMember(id, std::move(key));
        return id;
    }
    void RemoveListener(int id);
    void RemoveAllListeners() {
        listeners_.clear();
        members_.clear();
    }
    size_t ListenerCount() const { return listeners_.size(); }
    void Invoke() const;
    void Clear() override;

private:
    std::vector<Listener<std::function<void()>>> listeners_;
    int nextId_ = 1;
};

namespace detail {
// A value that a stored binding can receive: what Value holds, or a member of an enumeration.
template <class T>
constexpr bool kBindable = std::is_enum_v<std::decay_t<T>> || std::is_constructible_v<Value, T>;
}  // namespace detail

// An event that hands one to three values to its listeners (a slider's value, a service
// client's callback with its arguments). Stored bindings without an argument of their own get
// the value of a one-value event; those of an event of several values call a method that takes
// none, or its stored argument.
template <class... Ts>
class Event : public EventBase {
    static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 3, "an event hands one to three values");

public:
    static constexpr bool kPassesValue = sizeof...(Ts) == 1 && (detail::kBindable<Ts> && ...);

    int AddListener(std::function<void(Ts...)> fn) {
        listeners_.push_back({nextId_, std::move(fn), Callback::OwnerForLater()});
        return nextId_++;
    }
    // `method` of `owner`, once however often it is attached; skipped once `owner` is gone.
    template <class C, class... As>
        requires(sizeof...(As) == sizeof...(Ts))
    int AddListener(C* owner, void (C::*method)(As...)) {
        MemberKey key = KeyOf(owner, method);
        if (int id = FindMember(key)) return id;
        const int id = AddListener([owner, method, alive = key.alive](Ts... values) {
            if (!Gone(alive)) (owner->*method)(values...);
        });
        AddMember(id, std::move(key));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.id == id; });
        ForgetMember(id);
    }
    void RemoveAllListeners() {
        listeners_.clear();
        members_.clear();
    }
    size_t ListenerCount() const { return listeners_.size(); }
    void Invoke(Ts... values) const {
        if constexpr (kPassesValue) {
            InvokePersistent(AsValue(values...));
        } else {
            InvokePersistent(Value());
        }
        auto copy = listeners_;
        for (auto& l : copy) RunListener(l, [&] { l.fn(values...); });
    }
    void Clear() override {
        EventBase::Clear();
        RemoveAllListeners();
    }

private:
    template <class T>
    static Value AsValue(const T& v) {
        if constexpr (std::is_enum_v<T>) return Value(static_cast<int>(v));
        else return Value(v);
    }

    std::vector<Listener<std::function<void(Ts...)>>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
