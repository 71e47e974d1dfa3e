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
    // When it cannot be shown, OnAdFullScreenContentFailed says why.
    virtual void Show() = 0;
    // It raises nothing after, but the closed event of a close the player has already made.
    virtual void Destroy() = 0;

    EventList OnAdFullScreenContentOpened;
    EventList OnAdFullScreenContentClosed;
    EventList OnAdImpressionRecorded;
    EventList OnAdClicked;
    Event<AdError> OnAdFullScreenContentFailed;
    Event<AdValue> OnAdPaid;
};

}  // namespace engine
