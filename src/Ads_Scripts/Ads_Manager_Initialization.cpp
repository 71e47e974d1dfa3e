/*
 * Starts both ad networks and, once each reports back, runs the member functions listed for it.
 * The second network's loads wait until its own adapter is reported ready; the first network's
 * set-ups run at once or, when offline, after a wait. Both lists are built just before they run,
 * from the flags as they stand then, and the steps read remoteSetting, so it has to be in place by
 * that time.
 */
#include "Ads_Scripts/Ads_Manager.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/prefs/PreferenceStore.h"

using namespace engine;

namespace {
// What the consent screen stores once the player has agreed.
constexpr const char* kConsentKey = "ConsentAd";
}  // namespace

void Ads_Manager::InitializeAdmob() {
    // The network answers on a thread of its own.
    SecondNetworkClient::Current().Initialize(OnMainThread(this, &Ads_Manager::OnSecondNetworkInitialized));
}

void Ads_Manager::OnSecondNetworkInitialized(const InitializationStatus& status) {
    Log::Info("QZ >> Admob:Initialized");
    for (const auto& [className, adapter] : status.AdapterStatusMap()) {
        if (adapter.state == AdapterState::NotReady) {
            Log::Info("QZ >> Adapter: " + adapter.description + " not ready.Name=" + className);
        } else {
            Log::Info("QZ >> Adapter: " + className + " is initialized.");
            MediationAdapterConsent(className);
        }
    }
}

void Ads_Manager::MediationAdapterConsent(const std::string& AdapterClassname) {
    // Only the network's own adapter opens the way; the others are only logged.
    if (AdapterClassname.find(SecondNetworkClient::Current().CoreAdapterName()) == std::string::npos) return;
    Log::Info("QZ >> Admob consent is send");
    // Both flags are raised before the loads run, so a load that reads them finds them set.
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
    Log::Info("......Load calls");
    for (SetUp load : SecondNetworkLoads()) (this->*load)();
}

// Slots 2 and 3 have separate switches, but both need isAdmobAppOpen. With it and AppOpenAd3 on,
// and isAdmobBanner, AppOpenAd2 and isAdmobInter off, the list is the first slot, then slot 3.
std::vector<Ads_Manager::SetUp> Ads_Manager::SecondNetworkLoads() const {
    std::vector<SetUp> loads;
    if (isAdmobBanner) loads.push_back(&Ads_Manager::LoadAdmobSmallBanner);
    if (isAdmobAppOpen) {
        loads.push_back(&Ads_Manager::LoadAdmobAppOpenAd);
        if (remoteSetting->AppOpenAd2) loads.push_back(&Ads_Manager::LoadAdmobAppOpenAd2);
        if (remoteSetting->AppOpenAd3) loads.push_back(&Ads_Manager::LoadAdmobAppOpenAd3);
    }
    if (isAdmobInter) loads.push_back(&Ads_Manager::LoadAdmobInterstitial);
    return loads;
}

// Consent, listener and key are in place before InitializeSdk, so the start has the stored consent
// and its report is not missed. With an empty key the network is not started from here.
void Ads_Manager::InitializeMaxlovin() {
    FirstNetworkClient& client = FirstNetworkClient::Current();
    // What the consent screen recorded; nothing yet means no consent.
    client.SetHasUserConsent(PreferenceStore::GetInt(kConsentKey, 0) == 1);
    Log::Info("Initial Max AppLovin");
    client.OnSdkInitializedEvent.AddListener(this, &Ads_Manager::OnFirstNetworkInitialized);
    if (SdkKey.empty()) {
        Log::Error("The first ad network has no SDK key; it is not started.");
        return;
    }
    client.SetSdkKey(SdkKey);
    client.InitializeSdk();
}

void Ads_Manager::OnFirstNetworkInitialized(const SdkConfiguration& /*configuration*/) {
    Log::Info("InitSuccess");
    // A later start takes over from a wait under way.
    StopRoutine(firstNetworkWait);
    if (!Application::IsNetworkReachable()) {
        firstNetworkWait = StartRoutine(SetUpFirstNetworkOnceOnline());
        return;
    }
    SetUpFirstNetwork();
}

// Carries no list across the wait: SetUpFirstNetwork builds it after the network is back.
Routine Ads_Manager::SetUpFirstNetworkOnceOnline() {
    co_await WaitUntil{[] { return Application::IsNetworkReachable(); }};
    SetUpFirstNetwork();
}

void Ads_Manager::SetUpFirstNetwork() {
    for (SetUp setUp : FirstNetworkSetUps()) (this->*setUp)();
}

// Banners and app-open ads are listed here unless the second network has them; the last three are
// listed regardless. With isAdmobBanner set and isAdmobAppOpen clear, four set-ups run: app-open,
// medium banner, interstitial, rewarded.
std::vector<Ads_Manager::SetUp> Ads_Manager::FirstNetworkSetUps() const {
    std::vector<SetUp> setUps;
    if (!isAdmobBanner) {
        setUps.push_back(&Ads_Manager::InitializeSmallBanner);
        if (isDoubleBannerBanner) setUps.push_back(&Ads_Manager::InitializeSmallBanner2);
    }
    if (!isAdmobAppOpen) setUps.push_back(&Ads_Manager::InitializeAppOppen);
    setUps.push_back(&Ads_Manager::InitializeMediumBanner);
    setUps.push_back(&Ads_Manager::InitializeInterstitialAds);
    setUps.push_back(&Ads_Manager::InitializeRewardedAds);
    return setUps;
}
