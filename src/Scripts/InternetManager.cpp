/*
 * Polls the platform's reachability from an endless routine and turns a change into a shown or
 * hidden panel and a stopped or running game. The routine and the retry call meet in
 * CheckConnection, which hands its result to HandleConnection, where isConnected remembers the
 * last one. Awake settles which object is the shared instance. Opening the Wi-Fi settings touches
 * none of that state.
 */
#include "Scripts/InternetManager.h"

#include <exception>
#include <string>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/AndroidClass.h"
#include "platform/services/AndroidObject.h"

using namespace engine;

Ref<InternetManager> InternetManager::instance;

ENGINE_REGISTER(InternetManager) {
    t.ClassField("instance", &InternetManager::instance);
    t.Field("noInternetPanel", &InternetManager::noInternetPanel).Required();
    t.Field("checkInterval", &InternetManager::checkInterval);
    t.Method("RetryConnection", &InternetManager::RetryConnection);
    t.Method("OpenInternetSettings", &InternetManager::OpenInternetSettings);
    t.Routine("CheckConnectionRoutine", &InternetManager::CheckConnectionRoutine);
}

void InternetManager::Awake() {
    // A second copy finds the slot taken and destroys its own object, so the first one keeps its
    // state.
    if (instance) {
        Engine::Current().Destroy(gameObject());
        return;
    }
    instance = Ref<InternetManager>(this);
    Engine::Current().DontDestroyOnLoad(gameObject());
}

void InternetManager::Start() {
    noInternetPanel->SetActive(false);
    Time::SetTimeScale(1);
    StartRoutine(CheckConnectionRoutine());
}

Routine InternetManager::CheckConnectionRoutine() {
    for (;;) {
        CheckConnection();
        // Real time is needed: with the time scale at 0, a wait on game time would never end and
        // the network's return would go unnoticed.
        co_await WaitRealtime{checkInterval};
    }
}

void InternetManager::CheckConnection() {
    HandleConnection(Application::internetReachability() != NetworkReachability::NotReachable);
}

void InternetManager::HandleConnection(bool status) {
    // Empty before the first check, so that one takes effect either way. Results of true, true,
    // false act on the first and the third.
    if (isConnected && *isConnected == status) return;
    isConnected = status;
    if (status) {
        Log::Info("Network Available ✅");
        noInternetPanel->SetActive(false);
        Time::SetTimeScale(1);
    } else {
        Log::Info("No Network ❌");
        noInternetPanel->SetActive(true);
        Time::SetTimeScale(0);
    }
}

void InternetManager::RetryConnection() { CheckConnection(); }

void InternetManager::OpenInternetSettings() {
    // The handles release what they hold on the Android side, also when a step throws.
    try {
        AndroidClass player = AndroidClass::Player();
        AndroidObject activity = player.GetStaticObject("currentActivity");
        AndroidObject intent("android.content.Intent", {std::string("android.settings.WIFI_SETTINGS")});
        activity.Call("startActivity", {intent.handle()});
    } catch (const std::exception& e) {
        Log::Error(std::string("Failed to open settings: ") + e.what());
    }
}
