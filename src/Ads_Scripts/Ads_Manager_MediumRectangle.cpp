/*
 * Creates, shows, hides and moves the first network's medium rectangle. The set-up attaches the
 * handlers and then creates it. A load raises isMRecShowing but, unlike a banner's, shows nothing;
 * that takes a call to ShowMediumBanner or ResetMediumBannerPos. The flag thus means loaded, not
 * visible, and hiding leaves it as it is.
 */
#include "Ads_Scripts/Ads_Manager.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"

using namespace engine;

// The rectangle's events are the whole format's; attaching the same handlers again (a second
// set-up after another fetch) adds nothing, so its revenue is reported once.
void Ads_Manager::InitializeMediumBanner() {
    auto& mrec = FirstNetworkClient::Current().mrec;
    mrec.OnAdLoadedEvent.AddListener(this, &Ads_Manager::OnMRecAdLoadedEvent);
    mrec.OnAdLoadFailedEvent.AddListener(this, &Ads_Manager::OnMRecAdFailedEvent);
    mrec.OnAdClickedEvent.AddListener(this, &Ads_Manager::OnMRecAdClickedEvent);
    mrec.OnAdRevenuePaidEvent.AddListener(this, &Ads_Manager::OnAdRevenuePaidEvent);
    LoadMediumBanner();
}

void Ads_Manager::LoadMediumBanner() {
    if (!remoteSetting->AdMrec) return;
    Log::Info("Initial MRec AppLovin");
    FirstNetworkClient::Current().CreateMRec(LovinMRec, _MRecPosition);
}

void Ads_Manager::ShowMediumBanner() {
    if (!Application::IsNetworkReachable() || !remoteSetting->AdMrec || !isMRecShowing) return;
    Log::Info("Show MRec AppLovin");
    // Goes back to _MRecPosition, undoing a place given to ResetMediumBannerPos earlier.
    ResetMediumBannerPos(_MRecPosition);
}

void Ads_Manager::HideMediumBanner() {
    Log::Info("Hide MRec AppLovin");
    FirstNetworkClient::Current().HideMRec(LovinMRec);
}

// Ends with a show, so moving a hidden rectangle shows it too. The new position is not stored in
// _MRecPosition.
void Ads_Manager::ResetMediumBannerPos(engine::AdViewPosition position) {
    auto& network = FirstNetworkClient::Current();
    network.HideMRec(LovinMRec);
    network.UpdateMRecPosition(LovinMRec, position);
    network.ShowMRec(LovinMRec);
    Log::Info("Show MRec on New Position");
}

void Ads_Manager::OnMRecAdLoadedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    Log::Info("MRec ad loaded");
    isMRecShowing = true;
}

void Ads_Manager::OnMRecAdFailedEvent(const std::string& /*adUnitId*/, const engine::AdErrorInfo& errorInfo) {
    Log::Info("MRec ad failed to load with error code: " + AdErrorCodeName(errorInfo.code));
    isMRecShowing = false;
}

void Ads_Manager::OnMRecAdClickedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    Log::Info("MRec ad clicked");
    // Spent by OnApplicationFocus on the player's return, which then shows no app-open ad.
    OppenApp_Not_Shown = true;
}
