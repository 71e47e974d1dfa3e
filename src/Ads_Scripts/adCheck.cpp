#include "Ads_Scripts/adCheck.h"

#include <cmath>

#include "Ads_Scripts/RemoteConfigurationSetting.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

// The first count offline, and every count after a restart offline.
constexpr float kFirstOfflineInterval = 60;
constexpr float kOfflineInterval = 50;
constexpr float kNoticeSeconds = 2.2f;

// The remote interval while online. The remote component is read whether or not its scene is
// still loaded: the last one that started keeps its value. Without one, or with a value that
// is no interval at all (an ad every 2.2 s), the count is the offline one.
float Interval(float offline) {
    if (!Application::IsNetworkReachable()) return offline;
    const Ref<RemoteConfigurationSetting>& remote = RemoteConfigurationSetting::instance();
    if (!remote.isSet()) return offline;
    const float remoteInterval = remote->GamePlayAdTime;
    return std::isfinite(remoteInterval) && remoteInterval > 0 ? remoteInterval : offline;
}

}  // namespace

ENGINE_REGISTER(adCheck) {
    t.Private("mediation", &adCheck::mediation);
    t.Field("panel", &adCheck::panel);
    t.Field("checkPanel", &adCheck::checkPanel);
    t.Field("timer", &adCheck::timer);
    t.Private("isAd", &adCheck::isAd);
    t.Field("work", &adCheck::work);
    t.Method("OnTimeComplete", &adCheck::OnTimeComplete);
    t.Method("AdCheck", &adCheck::AdCheck);
    t.Method("Reset", &adCheck::Reset);
    t.Method("instertitialAd", &adCheck::instertitialAd);
    t.Routine("forAd", &adCheck::forAd);
}

void adCheck::Awake() {
    mediation = Engine::Current().FindFirstActive<Ads_Manager>();
    isAd = false;
    timer = Interval(kFirstOfflineInterval);
}

void adCheck::Update() {
    if (!work || isAd) return;
    timer -= Time::deltaTime();
    if (timer <= 0) {
        isAd = true;
        OnTimeComplete();
    }
}

// Offline the count stands at zero until AdCheck finds the network back.
void adCheck::OnTimeComplete() {
    if (Application::IsNetworkReachable()) StartRoutine(forAd());
}

void adCheck::AdCheck() {
    if (isAd) OnTimeComplete();
}

Routine adCheck::forAd() {
    for (const Ref<GameObject>& check : checkPanel) {
        if (check && check->activeInHierarchy()) {
            Reset();
            co_return;
        }
    }
    co_await NextFrame{};
    panel->SetActive(true);
    co_await WaitSeconds{kNoticeSeconds};
    instertitialAd();
    Reset();
}

// Without an ad manager there is nothing to ask; the count starts again all the same.
void adCheck::instertitialAd() {
    if (Application::IsNetworkReachable() && mediation) mediation->ShowInterstitial();
}

void adCheck::Reset() {
    timer = Interval(kOfflineInterval);
    isAd = false;
    panel->SetActive(false);
}
