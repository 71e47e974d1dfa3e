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
#include "platform/core/SmallFunction.h"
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
//
// Bindings and listeners are kept as shared lists that a raise holds while it runs: a handler
// that rebinds or adds to the event changes a copy, and the raise goes on over the list as it
// stood, without copying it (raising allocates nothing).
class EventBase {
public:
    void AddPersistent(PersistentCall call) { Mutable(persistent_).push_back(std::move(call)); }
    const std::vector<PersistentCall>& Persistent() const { return persistent_ ? *persistent_ : NoCalls(); }
    // For changing them: a list that a raise or a copy shares is copied first.
    std::vector<PersistentCall>& EditPersistent() { return Mutable(persistent_); }
    size_t PersistentCount() const { return persistent_ ? persistent_->size() : 0; }
    // Cloning copies the stored bindings, never the listeners added at run time.
    void CopyBindingsFrom(const EventBase& other) { persistent_ = other.persistent_; }
    virtual void Clear();

protected:
    ~EventBase() = default;
    // Calls the stored bindings in order, skipping targets that no longer exist. Each runs
    // contained: one that fails does not keep the others from being called.
    void InvokePersistent(const Value& dynamicArg) const;

    // The list behind `shared`, made or copied first when a raise still holds it.
    template <class T>
    static std::vector<T>& Mutable(std::shared_ptr<std::vector<T>>& shared) {
        if (!shared) shared = std::make_shared<std::vector<T>>();
        else if (shared.use_count() > 1) shared = std::make_shared<std::vector<T>>(*shared);
        return *shared;
    }
    static const std::vector<PersistentCall>& NoCalls();

    // A listener attached as an object and one of its methods: attaching the same pair again
    // adds nothing, and the listener does nothing once its object no longer exists.
    struct MemberKey {
        const Object* owner = nullptr;
        std::weak_ptr<const Object> alive;
        const std::type_info* methodType = nullptr;
        alignas(std::max_align_t) unsigned char method[2 * sizeof(void*)] = {};
        bool (*sameMethod)(const void*, const void*) = nullptr;
    };
    template <class C, class M>
    static MemberKey KeyOf(C* owner, M method) {
        static_assert(sizeof(M) <= sizeof(MemberKey::method) && std::is_trivially_copyable_v<M>);
        const Object* o = owner;
        MemberKey key{o, o->weak_from_this(), &typeid(M), {},
                      [](const void* a, const void* b) { return *static_cast<const M*>(a) == *static_cast<const M*>(b); }};
        ::new (key.method) M(method);
        return key;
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
    template <class Fn>
    static void RemoveFrom(std::shared_ptr<std::vector<Listener<Fn>>>& listeners, int id) {
        if (!listeners) return;
        auto& list = Mutable(listeners);
        std::erase_if(list, [id](const auto& l) { return l.id == id; });
    }

    std::shared_ptr<std::vector<PersistentCall>> persistent_;
    std::vector<std::pair<int, MemberKey>> members_;
};

// A parameterless scene event list.
class EventList : public EventBase {
public:
    static constexpr bool kPassesValue = false;

    int AddListener(SmallFunction<void()> fn);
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
        listeners_.reset();
        members_.clear();
    }
    size_t ListenerCount() const { return listeners_ ? listeners_->size() : 0; }
    // Room for `n` listeners, so that attaching them in a frame allocates nothing.
    void Reserve(size_t n) { Mutable(listeners_).reserve(n); }
    void Invoke() const;
    void Clear() override;

private:
    std::shared_ptr<std::vector<Listener<SmallFunction<void()>>>> listeners_;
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

    // Listeners get the values by reference to what the raise passed: a raise passes values
    // that stay put while the listeners run, not a field that one of them may change.
    int AddListener(SmallFunction<void(const Ts&...)> fn) {
        Mutable(listeners_).push_back({nextId_, std::move(fn), Callback::OwnerForLater()});
        return nextId_++;
    }
    // `method` of `owner`, once however often it is attached; skipped once `owner` is gone.
    template <class C, class... As>
        requires(sizeof...(As) == sizeof...(Ts))
    int AddListener(C* owner, void (C::*method)(As...)) {
        MemberKey key = KeyOf(owner, method);
        if (int id = FindMember(key)) return id;
        const int id = AddListener([owner, method, alive = key.alive](const Ts&... values) {
            if (!Gone(alive)) (owner->*method)(values...);
        });
        AddMember(id, std::move(key));
        return id;
    }
    void RemoveListener(int id) {
        RemoveFrom(listeners_, id);
        ForgetMember(id);
    }
    void RemoveAllListeners() {
        listeners_.reset();
        members_.clear();
    }
    size_t ListenerCount() const { return listeners_ ? listeners_->size() : 0; }
    // Room for `n` listeners, so that attaching them in a frame allocates nothing.
    void Reserve(size_t n) { Mutable(listeners_).reserve(n); }
    void Invoke(const Ts&... values) const {
        if constexpr (kPassesValue) {
            InvokePersistent(AsValue(values...));
        } else {
            InvokePersistent(Value());
        }
        if (!listeners_) return;
        const auto held = listeners_;
        for (const auto& l : *held) RunListener(l, [&] { l.fn(values...); });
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

    std::shared_ptr<std::vector<Listener<SmallFunction<void(const Ts&...)>>>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
