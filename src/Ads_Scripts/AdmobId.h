#pragma once

#include <string>

#include "platform/core/TypeBuilder.h"

// The second ad network's identifiers, kept with the scene: the application and the ad units
// of its banner, its interstitial and its three app-open slots.
struct AdmobId {
    ENGINE_RECORD(AdmobId);
    std::string ADMOB_APP_ID;
    std::string ADMOB_BANNER_AD_ID;
    std::string ADMOB_INTERTITIAL_AD_ID;
    std::string ADMOB_AppOpen_AD_ID;
    std::string ADMOB_AppOpen_AD_ID2;
    std::string ADMOB_AppOpen_AD_ID3;
};
