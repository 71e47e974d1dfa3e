#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace testing_support {

// What the ad manager logs when it is asked for a full-screen ad and none is ready yet.
inline const std::vector<std::string> kInterstitialRequestLog{"Inters AppLovin Show Call", "Inters AppLovin Not Loaded",
                                                               "Load Inters AppLovin"};
inline const std::vector<std::string> kRewardedRequestLog{"Reward AppLovin Show Call", "Reward AppLovin Not Loaded",
                                                           "Load Reward AppLovin"};

// Log lines one after the other.
inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace testing_support
