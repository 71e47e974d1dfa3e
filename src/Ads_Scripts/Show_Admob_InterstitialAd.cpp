/*
 * Looks up the ad manager once, in Awake, and at each enabling requests an interstitial if the
 * manager exists and the network is reachable.
 */
#include "Ads_Scripts/Show_Admob_InterstitialAd.h"

#include "platform/app/Application.h"
#include "platform/core/Engine.h"

using namespace engine;

ENGINE_REGISTER(Show_Admob_InterstitialAd) { t.Private("mediation", &Show_Admob_InterstitialAd::mediation); }

void Show_Admob_InterstitialAd::Awake() { mediation = Engine::Current().FindFirstActive<Ads_Manager>(); }

void Show_Admob_InterstitialAd::OnEnable() {
    if (mediation && Application::IsNetworkReachable()) mediation->ShowInterstitial();
}
