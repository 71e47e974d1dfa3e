/*
 * Hands the load to the current second network client, moving the completion callback on to it.
 */
#include "platform/services/InterstitialAd.h"

#include <utility>

namespace engine {

void InterstitialAd::Load(const std::string& unit, const AdRequest& request, SecondNetworkClient::InterstitialLoaded done) {
    SecondNetworkClient::Current().LoadInterstitialAd(unit, request, std::move(done));
}

}  // namespace engine
