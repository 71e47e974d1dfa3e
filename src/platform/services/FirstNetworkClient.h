#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Describe.h"
#include "platform/core/EventList.h"

namespace engine {

// Why the first network could not load or show an ad. Codes without a name of their own are
// printed as their number.
enum class AdErrorCode {
    Unspecified = -1,
    NoFill = 204,
    NetworkError = -100,
    NoNetwork = -101,
    InvalidAdUnit = -200,
    AdNotReady = -300,
    AlreadyShowing = -301,
    DisplayFailed = -302,
};

template <>
struct EnumNames<AdErrorCode> {
    static std::vector<std::pair<std::string, int>> Get();
};

// "NoFill", or the code's number when it has no name.
std::string AdErrorCodeName(AdErrorCode code);

// What the first network tells about an ad it loaded or showed.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;     // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    std::string networkName;  // the network that served the ad
    double revenue = 0;       // US dollars
};

struct AdErrorInfo {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// What the first network reports when it has initialised.
struct SdkConfiguration {};

// Where a banner sits on the screen.
enum class BannerPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };
// Where a medium rectangle sits, numbered 0 to 8 in this order.
enum class AdViewPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

template <>
struct EnumNames<BannerPosition> {
    static std::vector<std::pair<std::string, int>> Get();
};
template <>
struct EnumNames<AdViewPosition> {
    static std::vector<std::pair<std::string, int>> Get();
};

// In plain words: "top centre".
const char* PositionWords(BannerPosition position);
const char* PositionWords(AdViewPosition position);

// The first ad network, the mediation network: banners, a medium rectangle, interstitials,
// rewarded videos and app-open ads, each addressed by its ad unit identifier. Its events are
// those of a whole format, whichever unit they are about, and are raised on the main thread.
// An empty unit or SDK key is an error the network reports, never a crash.
class FirstNetworkClient {
public:
    using AdEvent = Event<std::string, AdInfo>;
    using AdErrorEvent = Event<std::string, AdErrorInfo>;
    using AdDisplayErrorEvent = Event<std::string, AdErrorInfo, AdInfo>;

    // Banners and the medium rectangle.
    struct ViewEvents {
        AdEvent OnAdLoadedEvent;
        AdErrorEvent OnAdLoadFailedEvent;
        AdEvent OnAdClickedEvent;
        AdEvent OnAdRevenuePaidEvent;
    };
    // Interstitials and app-open ads.
    struct FullScreenEvents {
        AdEvent OnAdLoadedEvent;
        AdErrorEvent OnAdLoadFailedEvent;
        AdDisplayErrorEvent OnAdDisplayFailedEvent;
        AdEvent OnAdHiddenEvent;  // closed by the player
        AdEvent OnAdClickedEvent;
        AdEvent OnAdRevenuePaidEvent;
    };
    struct RewardedEvents : FullScreenEvents {
        Event<std::string, AdReward, AdInfo> OnAdReceivedRewardEvent;
    };

    virtual ~FirstNetworkClient() = default;

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts the network; OnSdkInitializedEvent follows when it is ready. Each call starts it again.
    virtual void InitializeSdk() = 0;
    Event<SdkConfiguration> OnSdkInitializedEvent;

    // A banner is created hidden and starts loading at once; it is on screen while it is shown
    // and loaded.
    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) = 0;
    // Red, green, blue and alpha, from 0 to 1.
    virtual void SetBannerBackgroundColor(const std::string& unit, glm::vec4 color) = 0;
    virtual void SetBannerWidth(const std::string& unit, float width) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    virtual void UpdateBannerPosition(const std::string& unit, BannerPosition position) = 0;
    ViewEvents banner;

    // The medium rectangle: created hidden, loading at once, like a banner.
    virtual void CreateMRec(const std::string& unit, AdViewPosition position) = 0;
    virtual void ShowMRec(const std::string& unit) = 0;
    virtual void HideMRec(const std::string& unit) = 0;
    virtual void UpdateMRecPosition(const std::string& unit, AdViewPosition position) = 0;
    ViewEvents mrec;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;
    FullScreenEvents interstitial;

    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) = 0;
    virtual void ShowRewardedAd(const std::string& unit) = 0;
    RewardedEvents rewarded;

    virtual void LoadAppOpenAd(const std::string& unit) = 0;
    virtual bool IsAppOpenAdReady(const std::string& unit) = 0;
    virtual void ShowAppOpenAd(const std::string& unit) = 0;
    FullScreenEvents appOpen;

    // The running engine's client (its service context's): the simulated one unless another
    // was installed. Main thread only.
    static FirstNetworkClient& Current();
    static void Install(std::unique_ptr<FirstNetworkClient> client);
};

}  // namespace engine
