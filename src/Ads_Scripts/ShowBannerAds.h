#pragma once

#include "platform/core/Behaviour.h"

// A banner holder: each time it is enabled it asks the ad manager for both banners.
class ShowBannerAds : public engine::Behaviour {
    ENGINE_OBJECT(ShowBannerAds, engine::Behaviour)
public:
    void OnEnable() override;
};
