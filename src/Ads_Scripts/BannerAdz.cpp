/*
 * Awake stores the first active ad manager for OnEnable to use; with none found, or no network,
 * enabling shows nothing.
 */
#include "Ads_Scripts/BannerAdz.h"

#include "platform/app/Application.h"
#include "platform/core/Engine.h"

using namespace engine;

ENGINE_REGISTER(BannerAdz) { t.Private("mediation", &BannerAdz::mediation); }

void BannerAdz::Awake() { mediation = Engine::Current().FindFirstActive<Ads_Manager>(); }

void BannerAdz::OnEnable() {
    if (!mediation || !Application::IsNetworkReachable()) return;
    mediation->ShowSmallBanner();
    mediation->ShowSmallBanner2();
}
