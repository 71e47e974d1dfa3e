#include "Ads_Scripts/RemoteConfigurationSetting.h"

#include "Ads_Scripts/Ads_Manager.h"

using namespace engine;

Ref<RemoteConfigurationSetting> RemoteConfigurationSetting::instance_;

ENGINE_REGISTER(RemoteConfigurationSetting) {
    t.ClassField("instance", &RemoteConfigurationSetting::instance_);
    t.Field("adsManager", &RemoteConfigurationSetting::adsManager);
    for (const auto& s : kRemoteSwitches) t.Field(s.key, s.field);
    for (const auto& n : kRemoteNumbers) t.Field(n.key, n.field);
}
