#pragma once

#include <string>

#include "platform/services/FullScreenAd.h"

namespace engine {

// An app-open ad: shown when the player comes back to the app. The network stops offering one
// four hours after it loaded.
class AppOpenAd : public FullScreenAd {
public:
    // Asks the running engine's second network for an app-open ad of `unit`.
    static void Load(const std::string& unit, const AdRequest& request, SecondNetworkClient::AppOpenLoaded done);
};

}  // namespace engine
