/*
 * Ties a class handle to an object's lifetime: looked up on construction, released on destruction
 * through the same bridge, even if another is installed meanwhile.
 */
#include "platform/services/AndroidClass.h"

#include <utility>

namespace engine {

// Members initialize in declaration order, so bridge_ and name_ are ready for FindClass.
AndroidClass::AndroidClass(std::string name)
    : bridge_(&AndroidBridge::Current()), name_(std::move(name)), handle_(bridge_->FindClass(name_)) {}

AndroidClass AndroidClass::Player() { return AndroidClass(AndroidBridge::Current().PlayerClassName()); }

AndroidClass::~AndroidClass() { bridge_->Release(handle_); }

// The source is left with None, so its destructor releases nothing.
AndroidClass::AndroidClass(AndroidClass&& other) noexcept
    : bridge_(other.bridge_), name_(std::move(other.name_)), handle_(std::exchange(other.handle_, AndroidHandle::None)) {}

AndroidObject AndroidClass::GetStaticObject(const std::string& field) const {
    return AndroidObject(*bridge_, bridge_->GetStaticObject(handle_, field));
}

void AndroidClass::CallStatic(const std::string& method, const std::vector<AndroidArg>& args) const {
    bridge_->CallStatic(handle_, method, args);
}

}  // namespace engine
