#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdSize.h"

namespace engine {

class BannerView;
class InterstitialAd;
class AppOpenAd;

// A request for an ad; the network's defaults, nothing added.
struct AdRequest {};

// Where a second-network banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// In plain words: "bottom left".
const char* PositionWords(AdPosition position);

// What an ad earned: micros of the currency.
struct AdValue {
    std::string currencyCode;
    int64_t value = 0;
};

struct AdError {
    std::string message;
};
struct LoadAdError : AdError {};

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    AdapterState state = AdapterState::NotReady;
    std::string description;
};

// What the second network reports once it has initialised: each adapter's state.
struct InitializationStatus {
    using AdapterMap = std::vector<std::pair<std::string, AdapterStatus>>;
    AdapterMap adapters;
    // Adapter class name to status, in the network's own order.
    const AdapterMap& AdapterStatusMap() const { return adapters; }
};

// The second ad network: a banner view, interstitials and app-open ads. As on the phone, it
// raises every completion and event on a thread of its own: whoever handles them on the main
// thread posts them there first (OnMainThread).
class SecondNetworkClient {
public:
    using InitializationCallback = std::function<void(const InitializationStatus&)>;
    using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> error)>;
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error)>;

    virtual ~SecondNetworkClient() = default;

    // Starts the network; `done` follows once every adapter has reported. Each call starts it again.
    virtual void Initialize(InitializationCallback done) = 0;
    // The class name under which the network reports its own core adapter in the adapter map.
    virtual std::string CoreAdapterName() const = 0;

    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size, AdPosition position) = 0;
    // Through InterstitialAd::Load and AppOpenAd::Load; the completion gets the ad or a load error.
    virtual void LoadInterstitialAd(const std::string& unit, const AdRequest& request, InterstitialLoaded done) = 0;
    virtual void LoadAppOpenAd(const std::string& unit, const AdRequest& request, AppOpenLoaded done) = 0;

    // The running engine's client (its service context's): the simulated one unless another
    // was installed. Main thread only.
    static SecondNetworkClient& Current();
    static void Install(std::unique_ptr<SecondNetworkClient> client);
};

}  // namespace engine
