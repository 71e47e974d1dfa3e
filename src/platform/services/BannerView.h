#pragma once

#include "platform/core/EventList.h"
#include "platform/services/SecondNetworkClient.h"

namespace engine {

// A second-network banner, made by the client for an ad unit, a size and a place. It is on
// screen once it has loaded, unless it is hidden. Its events come on the network's thread.
class BannerView {
public:
    virtual ~BannerView() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void SetPosition(AdPosition position) = 0;
    // Takes the banner away for good; it raises nothing after.
    virtual void Destroy() = 0;

    EventList OnAdLoaded;
    Event<LoadAdError> OnAdLoadFailed;
    EventList OnAdImpressionRecorded;
    EventList OnAdClicked;
    EventList OnAdFullScreenContentOpened;
    EventList OnAdFullScreenContentClosed;
    Event<AdValue> OnAdPaid;
};

}  // namespace engine
