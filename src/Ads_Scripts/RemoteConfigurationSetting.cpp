/*
 * Carries the remote configuration from service start-up to stored fields. Start launches a
 * routine that publishes the component, waits for the services, adds a completion listener and
 * then asks for a fetch. The listener copies the values into the fields by way of the two key
 * tables and, with those in place, sets up the ad manager.
 */
#include "Ads_Scripts/RemoteConfigurationSetting.h"

#include <string>

#include "Ads_Scripts/Ads_Manager.h"
#include "platform/core/Log.h"
#include "platform/services/RuntimeConfig.h"

using namespace engine;

Ref<RemoteConfigurationSetting> RemoteConfigurationSetting::instance_;

ENGINE_REGISTER(RemoteConfigurationSetting) {
    t.ClassField("instance", &RemoteConfigurationSetting::instance_);
    t.Field("adsManager", &RemoteConfigurationSetting::adsManager);
    // The registered names come from the same tables as the remote keys, so one new row registers
    // a field and, if marked as fetched, has it read too.
    for (const auto& s : kRemoteSwitches) t.Field(s.key, s.field);
    for (const auto& n : kRemoteNumbers) t.Field(n.key, n.field);
}

void RemoteConfigurationSetting::Start() { StartRoutine(StartUp()); }

Routine RemoteConfigurationSetting::StartUp() {
    // Set before the first wait, so readers already find the component, with its scene values,
    // while the services are starting.
    instance_ = Ref<RemoteConfigurationSetting>(this);
    co_await InitializeServices();
    RemoteConfigClient& client = RemoteConfigClient::Current();
    // Never removed, and held by reference: a component whose scene has ended still takes
    // every later completion, as each one that started does.
    client.FetchCompleted.AddListener([self = Ref<RemoteConfigurationSetting>(this)](ConfigResponse response) {
        self->OnRemoteConfigFetched(response);
    });
    // Asked for after the listener is added, so the completion of this fetch has a receiver.
    client.FetchConfigs(UserAttributes{}, AppAttributes{});
}

std::shared_ptr<RemoteConfigClient::Initialization> RemoteConfigurationSetting::InitializeServices() {
    // A separate completion object, finished inside the callback below, so that whoever waits on
    // it resumes after the outcome is logged.
    auto logged = RemoteConfigClient::Initialization::Make();
    RemoteConfigClient::Current().InitializeServices()->ContinueOnMainThread([logged](const RemoteConfigClient::Initialization& started) {
        const ServicesInitialization& outcome = started.Result();
        if (outcome.error) Log::Error("Remote configuration services failed to initialise: " + *outcome.error);
        else Log::Info("Remote configuration services initialised.");
        // Reached on failure as well; otherwise StartUp would stay suspended at its co_await and
        // never ask for a fetch.
        logged->Complete(outcome);
    });
    return logged;
}

void RemoteConfigurationSetting::OnRemoteConfigFetched(const ConfigResponse& response) {
    switch (response.requestOrigin) {
        case ConfigOrigin::Remote: Log::Info("Using remote configuration values."); break;
        case ConfigOrigin::Cached: Log::Info("Using cached configuration values."); break;
        case ConfigOrigin::Default: Log::Info("Using default configuration values."); break;
    }
    const RuntimeConfig& config = RemoteConfigClient::Current().appConfig();
    for (const auto& s : kRemoteSwitches)
        if (s.fetched) this->*s.field = config.GetBool(s.key, false);
    for (const auto& n : kRemoteNumbers)
        if (n.fetched) this->*n.field = config.GetFloat(n.key, 0.0f);

    // Copied after the loops have stored this fetch's values and before the two Initialize calls,
    // so both networks start with the new flags.
    adsManager->isAdmobBanner = AdmobBanner;
    adsManager->isAdmobAppOpen = AdmobAppOpen;
    adsManager->isAdmobInter = AdmobIntertital;
    adsManager->InitializeAdmob();
    adsManager->InitializeMaxlovin();

    Log::Info("Fetched value for 'someKey': " + config.GetString("someKey", "defaultValue"));
}
