#pragma once

#include <exception>
#include <memory>
#include <string_view>

namespace engine {

class Object;

// Every call from the engine into game code (a lifecycle step, Update, a delayed call, a
// routine step, an event binding, a trigger, an IK or image pass, a focus change, a service
// completion) runs contained: an exception ends that call alone and is logged once at error
// level, naming the object's path, its type and the callback; the frame goes on.
//
// While a callback runs, its object is the current owner: listeners and service continuations
// that it leaves behind are charged to it when they fail later.
class Callback {
public:
    // `kind` and `name` make the callback's name ("delayed call" "LoadMenuScene"); `name` may be empty.
    template <class F>
    static void Run(std::string_view kind, std::string_view name, const Object* who, F&& fn) noexcept {
        const Object* outer = owner_;
        owner_ = who;
        try {
            fn();
        } catch (const std::exception& e) {
            Report(kind, name, who, e.what());
        } catch (...) {
            Report(kind, name, who, "unknown error");
        }
        owner_ = outer;
    }

    // One error line: "Error in <kind> <name> of <Type> '<path>': <message>". A fault that
    // repeats (an Update that fails every frame) is logged the first time only.
    static void Report(std::string_view kind, std::string_view name, const Object* who, std::string_view message);
    // A new world starts with nothing reported.
    static void ForgetReports();

    static const Object* Owner() { return owner_; }
    // The current owner, for work that runs later and must not keep it alive.
    static std::weak_ptr<const Object> OwnerForLater();

private:
    static inline thread_local const Object* owner_ = nullptr;
};

}  // namespace engine
