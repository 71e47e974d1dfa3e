#pragma once

#include <string>

#include "platform/services/FullScreenAd.h"

namespace engine {

class InterstitialAd : public FullScreenAd {
public:
    // Asks the running engine's second network for an interstitial of `unit`.
    static void Load(const std::string& unit, const AdRequest& request, SecondNetworkClient::InterstitialLoaded done);
};

}  // namespace engine
