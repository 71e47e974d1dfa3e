#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/services/AndroidBridge.h"

namespace engine {

// The Android side off the phone: every class can be found and every call succeeds, except
// as ServiceSettings' android section says (android.available false fails every step;
// android.failStep names the class, field or method whose step fails, with
// android.failMessage). Every step is recorded in order, e.g.
//   FindClass app.duskroad.engine.Player
//   GetStatic app.duskroad.engine.Player.currentActivity
//   New android.content.Intent("android.settings.WIFI_SETTINGS")
//   Call android.app.Activity.startActivity(<android.content.Intent>)
//   CallStatic ANRSupervisor.create()
//   Release android.content.Intent
// An activity started with an intent is traced ("android": "startActivity <action>"), and so is
// every static call that goes through ("android": "ANRSupervisor.create()").
class SimAndroidBridge : public AndroidBridge {
public:
    static constexpr const char* kPlayerClass = "app.duskroad.engine.Player";
    static constexpr const char* kActivityClass = "android.app.Activity";

    std::string PlayerClassName() const override { return kPlayerClass; }
    AndroidHandle FindClass(const std::string& name) override;
    AndroidHandle GetStaticObject(AndroidHandle cls, const std::string& field) override;
    AndroidHandle NewObject(const std::string& className, const std::vector<AndroidArg>& args) override;
    void Call(AndroidHandle object, const std::string& method, const std::vector<AndroidArg>& args) override;
    void CallStatic(AndroidHandle cls, const std::string& method, const std::vector<AndroidArg>& args) override;
    void Release(AndroidHandle handle) noexcept override;

    const std::vector<std::string>& steps() const { return steps_; }
    // Actions of the intents handed to startActivity, in order.
    const std::vector<std::string>& startedActivities() const { return started_; }
    // "Class.method" of every static call that went through.
    const std::vector<std::string>& staticCalls() const { return staticCalls_; }
    // Handles given out and not yet released.
    size_t liveHandles() const { return live_.size(); }

    // The running engine's bridge, when it is the stand-in (it is unless another was
    // installed); throws std::logic_error otherwise.
    static SimAndroidBridge& Current();

private:
    struct Entry {
        bool isClass;
        std::string className;
        std::vector<AndroidArg> args;
    };
    void Check(const std::string& step) const;
    const Entry& Lookup(AndroidHandle handle) const;
    AndroidHandle Add(Entry entry);
    std::string Describe(const std::vector<AndroidArg>& args) const;

    std::map<uint64_t, Entry> live_;
    uint64_t next_ = 1;
    std::vector<std::string> steps_, started_, staticCalls_;
};

}  // namespace engine
