#include "Ads_Scripts/AdsConsentFirstController.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/AnalyticsClient.h"

using namespace engine;

namespace {
constexpr const char* kConsentKey = "ConsentAd";
constexpr int kProgressScene = 1;
}  // namespace

ENGINE_REGISTER(AdsConsentFirstController) {
    t.Field("isIOS", &AdsConsentFirstController::isIOS);
    t.Field("userSplash", &AdsConsentFirstController::userSplash).Required();
    t.Field("consentadPanel", &AdsConsentFirstController::consentadPanel).Required();
    t.Field("PrivacyLink", &AdsConsentFirstController::PrivacyLink);
    t.Field("fillBar", &AdsConsentFirstController::fillBar).Required();
    t.Field("ProgressTxt", &AdsConsentFirstController::ProgressTxt).Required();
    t.Method("Okbutton", &AdsConsentFirstController::Okbutton);
    t.Method("PrivacyOpen", &AdsConsentFirstController::PrivacyOpen);
    t.Method("MoreGamesOpen", &AdsConsentFirstController::MoreGamesOpen);
    t.Method("MainMenu", &AdsConsentFirstController::MainMenu);
}

// Game time is set running when the screen is made rather than at its first run, so that the
// connectivity manager's first check, which stops it when the network is gone, comes after
// whatever the order of the two in the scene.
void AdsConsentFirstController::Awake() { Time::SetTimeScale(1); }

void AdsConsentFirstController::Start() {
    AnalyticsClient::Current().LogEvent("Game_Start");
    if (isIOS || PreferenceStore::GetInt(kConsentKey, 0) != 0) UserSplashScreen();
    else LoadConsent();
}

void AdsConsentFirstController::LoadConsent() {
    userSplash->SetActive(false);
    consentadPanel->SetActive(true);
}

void AdsConsentFirstController::UserSplashScreen() {
    userSplash->SetActive(true);
    consentadPanel->SetActive(false);
    ProgressTxt->SetText(PercentText(fillBar->fillAmount));
    Invoke("MainMenu", 5);
}

std::string AdsConsentFirstController::PercentText(float fill) {
    const float percent = fill * 100.0f;
    return fmt::format("{:02d}%", std::lround(percent));
}

void AdsConsentFirstController::MainMenu() { Engine::Current().LoadScene(kProgressScene); }

void AdsConsentFirstController::Okbutton() {
    PreferenceStore::SetInt(kConsentKey, 1);
    UserSplashScreen();
}

void AdsConsentFirstController::PrivacyOpen() { Application::OpenURL(PrivacyLink); }

// This link's address was never filled in; the platform gets it empty all the same.
void AdsConsentFirstController::MoreGamesOpen() { Application::OpenURL(""); }
