#pragma once

#include <string>
#include <vector>

#include "platform/services/AndroidBridge.h"

namespace engine {

// An object on the Android side, released when the handle goes. Every step throws AndroidError.
class AndroidObject {
public:
    // A new object of `className` made with `args`.
    AndroidObject(const std::string& className, const std::vector<AndroidArg>& args);
    // Takes over a handle the bridge gave out.
    AndroidObject(AndroidBridge& bridge, AndroidHandle handle) : bridge_(&bridge), handle_(handle) {}
    ~AndroidObject();
    AndroidObject(AndroidObject&& other) noexcept;
    AndroidObject& operator=(AndroidObject&&) = delete;
    AndroidObject(const AndroidObject&) = delete;
    AndroidObject& operator=(const AndroidObject&) = delete;

    AndroidHandle handle() const { return handle_; }
    void Call(const std::string& method, const std::vector<AndroidArg>& args = {}) const;

private:
    AndroidBridge* bridge_;
    AndroidHandle handle_;
};

}  // namespace engine
