#include "Ads_Scripts/ShowBannerAds.h"

#include "Ads_Scripts/Ads_Manager.h"

using namespace engine;

ENGINE_REGISTER(ShowBannerAds) {}

// The ad manager makes its own network test.
void ShowBannerAds::OnEnable() {
    if (!Ads_Manager::instance) return;
    Ads_Manager::instance->ShowSmallBanner();
    Ads_Manager::instance->ShowSmallBanner2();
}
