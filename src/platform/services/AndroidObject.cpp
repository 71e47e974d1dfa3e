/*
 * Ties one bridge handle to a C++ lifetime: construction obtains it, calls pass it along, and
 * destruction gives it back to the same bridge.
 */
#include "platform/services/AndroidObject.h"

#include <utility>

namespace engine {

AndroidObject::AndroidObject(const std::string& className, const std::vector<AndroidArg>& args)
    : bridge_(&AndroidBridge::Current()), handle_(bridge_->NewObject(className, args)) {}

AndroidObject::~AndroidObject() { bridge_->Release(handle_); }

// The source is left with None, so the real handle is released once, by the new owner.
AndroidObject::AndroidObject(AndroidObject&& other) noexcept
    : bridge_(other.bridge_), handle_(std::exchange(other.handle_, AndroidHandle::None)) {}

void AndroidObject::Call(const std::string& method, const std::vector<AndroidArg>& args) const {
    bridge_->Call(handle_, method, args);
}

}  // namespace engine
