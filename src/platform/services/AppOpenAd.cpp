/*
 * Hands the load to the current second network client, moving the completion callback on to it.
 */
#include "platform/services/AppOpenAd.h"

#include <utility>

namespace engine {

void AppOpenAd::Load(const std::string& unit, const AdRequest& request, SecondNetworkClient::AppOpenLoaded done) {
    SecondNetworkClient::Current().LoadAppOpenAd(unit, request, std::move(done));
}

}  // namespace engine
