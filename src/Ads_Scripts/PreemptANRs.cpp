/*
 * Passes two events, the component's start and a test button, to static methods of an Android
 * class, two calls each in a fixed order. Both go through one helper that logs a failure and
 * returns, so neither caller has to handle it.
 */
#include "Ads_Scripts/PreemptANRs.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/AndroidClass.h"
#include "platform/services/AndroidError.h"

using namespace engine;

namespace {

constexpr const char* kSupervisor = "ANRSupervisor";

// Off the phone, or with the class missing, the game goes on without the watchdog.
void CallSupervisor(const char* first, const char* second) {
    try {
        // One try covers the constructor and both calls: if the first call throws AndroidError,
        // the second is not made.
        AndroidClass supervisor(kSupervisor);
        supervisor.CallStatic(first);
        supervisor.CallStatic(second);
    } catch (const AndroidError& e) {
        Log::Error(std::string("The ANR watchdog could not be reached: ") + e.what());
    }
}

}  // namespace

ENGINE_REGISTER(PreemptANRs) { t.Method("OnTestButtonClicked", &PreemptANRs::OnTestButtonClicked); }

void PreemptANRs::Start() {
    Engine::Current().DontDestroyOnLoad(gameObject());
    CallSupervisor("create", "start");
}

void PreemptANRs::OnTestButtonClicked() { CallSupervisor("start", "generateANROnMainThreadTEST"); }
