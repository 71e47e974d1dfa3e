#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A handle to a class or an object on the Android side; 0 is none.
enum class AndroidHandle : uint64_t { None = 0 };

// An argument handed to an Android method or constructor.
using AndroidArg = std::variant<std::string, int, bool, float, AndroidHandle>;

// The engine's bridge to the Android side. Every step may fail with AndroidError. Game code
// goes through the AndroidClass and AndroidObject handles, which release what they hold.
// Main thread only.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    // The class through which the engine's player exposes the running activity.
    virtual std::string PlayerClassName() const = 0;

    virtual AndroidHandle FindClass(const std::string& name) = 0;
    virtual AndroidHandle GetStaticObject(AndroidHandle cls, const std::string& field) = 0;
    virtual AndroidHandle NewObject(const std::string& className, const std::vector<AndroidArg>& args) = 0;
    virtual void Call(AndroidHandle object, const std::string& method, const std::vector<AndroidArg>& args) = 0;
    virtual void CallStatic(AndroidHandle cls, const std::string& method, const std::vector<AndroidArg>& args) = 0;
    // Never fails; releasing none does nothing.
    virtual void Release(AndroidHandle handle) noexcept = 0;

    // The running engine's bridge (its service context's): the stand-in unless another was
    // installed.
    static AndroidBridge& Current();
    static void Install(std::unique_ptr<AndroidBridge> bridge);
};

}  // namespace engine
