#pragma once

#include <string>
#include <vector>

#include "platform/services/AndroidBridge.h"
#include "platform/services/AndroidObject.h"

namespace engine {

// A looked-up Android class, released when the handle goes. Every step throws AndroidError.
class AndroidClass {
public:
    explicit AndroidClass(std::string name);
    // The engine's player class, which holds the current activity.
    static AndroidClass Player();
    ~AndroidClass();
    AndroidClass(AndroidClass&& other) noexcept;
    AndroidClass& operator=(AndroidClass&&) = delete;
    AndroidClass(const AndroidClass&) = delete;
    AndroidClass& operator=(const AndroidClass&) = delete;

    const std::string& name() const { return name_; }
    AndroidObject GetStaticObject(const std::string& field) const;
    void CallStatic(const std::string& method, const std::vector<AndroidArg>& args = {}) const;

private:
    AndroidBridge* bridge_;
    std::string name_;
    AndroidHandle handle_;
};

}  // namespace engine
