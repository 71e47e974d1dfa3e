#pragma once

#include "platform/core/EventList.h"
#include "platform/services/SecondNetworkClient.h"

namespace engine {

// A loaded second-network interstitial or app-open ad. It shows once, over the whole screen;
// its events come on the network's thread.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    // Loaded, not yet shown, not destroyed and not expired.
    virtual bool CanShowAd() const = 0;
    // When it cannot be shown, onAdFullScreenContentFailed says why.
    virtual void Show() = 0;
    // It raises nothing after.
    virtual void Destroy() = 0;

    EventList onAdFullScreenContentOpened;
    EventList onAdFullScreenContentClosed;
    EventList onAdImpressionRecorded;
    EventList onAdClicked;
    Event<AdError> onAdFullScreenContentFailed;
    Event<AdValue> onAdPaid;
};

}  // namespace engine
