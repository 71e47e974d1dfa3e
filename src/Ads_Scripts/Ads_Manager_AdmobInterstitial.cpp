/*
 * Loads, shows and replaces the second network's single interstitial. A show call displays the
 * held ad or, if there is none, starts a load; the completion stores the ad and connects its
 * events, and closing it asks for the next one. iAdStatus keeps requests from overlapping, while
 * whether an ad can be shown is asked of the ad itself.
 */
#include <fmt/format.h>

#include "Ads_Scripts/Ads_Manager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

using namespace engine;

// The second network raises its completions and the ad's events on a thread of its own; every
// handler below runs on the main thread, where the statics and the switches are safe to touch.

bool Ads_Manager::IsInterstitialAdAvailable() const { return interstitialAd && interstitialAd->CanShowAd(); }

bool Ads_Manager::IsInterstitialAdReady() { return IsInterstitialAdAvailable(); }

// Being offline is logged; the other refusals are silent.
void Ads_Manager::ShowAdmobInterstitial() {
    if (!isAdmobInitialized || adsStatus == AdType::NoAds || !remoteSetting->AdInter) return;
    if (!Application::IsNetworkReachable()) {
        Log::Info("QZ >> Admob:iad:ShowCall:Offline");
        return;
    }
    // Runs before the interstitial is checked, so it happens even when none is ready.
    if (remoteSetting->OpenAdBeforeInter) ShowAppOpenAdBeforeInter();
    Log::Info("QZ >> Admob:iad:ShowCall");
    if (IsInterstitialAdAvailable()) {
        Log::Info("QZ >> Admob:iad:WillDisplay");
        // The opened handler sets this too, but only once the main thread runs it, so it is set
        // here before the ad goes up.
        OppenApp_Not_Shown = true;
        interstitialAd->Show();
        return;
    }
    Log::Info("QZ >> Admob:Interstitial Ad No Inventory.");
    // The loaded ad is not shown on arrival; it waits for the next show call.
    LoadAdmobInterstitial();
}

void Ads_Manager::LoadAdmobInterstitial() {
    // Only Loading blocks a request by status. After NoInventory, or Loaded with an ad that can no
    // longer be shown, a new request may go out.
    if (!isAdmobInitialized || IsInterstitialAdAvailable() || iAdStatus == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds || !Application::IsNetworkReachable() || !remoteSetting->AdInter)
        return;
    Log::Info("QZ >> Admob: inter ad :LoadRequest");
    // Set before the request, so a second call is turned away until the completion changes it.
    iAdStatus = AdLoadingStatus::Loading;
    LoadInterAd(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
}

void Ads_Manager::LoadInterAd(const std::string& ID) {
    // Releases an ad that can no longer be shown before its replacement is asked for.
    if (interstitialAd) DestroyInterstitialAd();
    InterstitialAd::Load(ID, CreateAdRequest(), OnMainThread(this, &Ads_Manager::OnAdmobInterstitialLoadCompleted));
}

void Ads_Manager::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    Log::Info("QZ >> Admob:Interstitial Ad Destroyed.");
    interstitialAd->Destroy();
    interstitialAd.reset();
}

// Both failure paths must leave Loading, or later loads would be refused for good. Neither
// retries; the next load or show call does.
void Ads_Manager::OnAdmobInterstitialLoadCompleted(std::shared_ptr<engine::InterstitialAd> ad, std::optional<engine::LoadAdError> error) {
    if (error) {
        iAdStatus = AdLoadingStatus::NoInventory;
        Log::Info("QZ >> Admob:Interstitial Ad failed to load with error: " + error->message);
        return;
    }
    if (!ad) {
        iAdStatus = AdLoadingStatus::NoInventory;
        Log::Info("QZ >> Admob:Interstitial Ad failed to load.");
        return;
    }
    iAdStatus = AdLoadingStatus::Loaded;
    Log::Info("QZ >> Admob:Interstitial Ad loaded.");
    // The parameter is empty after the move, so the listeners are added through the member.
    interstitialAd = std::move(ad);
    interstitialAd->OnAdFullScreenContentOpened.AddListener(OnMainThread(this, &Ads_Manager::OnAdmobInterstitialOpened));
    interstitialAd->OnAdFullScreenContentClosed.AddListener(OnMainThread(this, &Ads_Manager::OnAdmobInterstitialClosed));
    interstitialAd->OnAdImpressionRecorded.AddListener(OnMainThread(this, &Ads_Manager::OnAdmobInterstitialImpressionRecorded));
    interstitialAd->OnAdClicked.AddListener(OnMainThread(this, &Ads_Manager::OnAdmobInterstitialClicked));
    interstitialAd->OnAdFullScreenContentFailed.AddListener(OnMainThread(this, &Ads_Manager::OnAdmobInterstitialShowFailed));
    interstitialAd->OnAdPaid.AddListener(OnMainThread(this, &Ads_Manager::OnAdmobInterstitialPaid));
}

void Ads_Manager::OnAdmobInterstitialOpened() {
    iAdStatus = AdLoadingStatus::NotLoaded;
    OppenApp_Not_Shown = true;
    Log::Info("QZ >> Admob:Interstitial Ad open.");
}

void Ads_Manager::OnAdmobInterstitialClosed() {
    iAdStatus = AdLoadingStatus::NotLoaded;
    OppenApp_Not_Shown = true;
    // The switch decides whether slot 1's app-open ad survives the interstitial. When it is off
    // that ad is destroyed, and no new one is requested here; slots 2 and 3 are left alone.
    if (remoteSetting->AdmobAdInterClose) {
        Log::Info("QZ >> Admob:Interstitial Ad closed and AppOpen Ad kept.");
    } else {
        DestroyAppOpenAd();
        Log::Info("QZ >> Admob:Interstitial Ad closed and AppOpen Ad Destroyed.");
    }
    Log::Info("QZ >> Admob: Interstitial Ad closed.");
    // Comes after the status reset above, so a leftover Loading cannot block it.
    LoadAdmobInterstitial();
}

void Ads_Manager::OnAdmobInterstitialImpressionRecorded() { Log::Info("QZ >> Admob:Interstitial Ad recorded an impression."); }

void Ads_Manager::OnAdmobInterstitialClicked() {
    Log::Info("QZ >> Admob:Interstitial Ad recorded a click.");
    OppenApp_Not_Shown = true;
}

// Only logs: the ad stays held, and the next show call tries it again if it can still be shown.
void Ads_Manager::OnAdmobInterstitialShowFailed(const engine::AdError& error) {
    Log::Info("QZ >> Admob:Interstitial Ad failed to show with error: " + error.message);
}

void Ads_Manager::OnAdmobInterstitialPaid(const engine::AdValue& value) {
    Log::Info(fmt::format("{0} (currency: {1}, value: {2}", "Interstitial ad received a paid event.", value.currencyCode, value.value));
}
