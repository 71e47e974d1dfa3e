#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/FirstNetworkClient.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/AdScreen.h"
#include "platform/services/sim/SimDeliveries.h"

namespace engine {

// The first ad network off the phone, as ServiceSettings' firstNetwork section says.
//  - It starts initFrames after InitializeSdk, unless its SDK key is empty or `initializes` is
//    false: then it never reports itself initialised.
//  - Each load is answered loadFrames later by the format's fill pattern, one entry a
//    request: an ad, no fill (NoFill) or errorCode with errorMessage. An answer while the
//    device is offline is a NoNetwork error, a request for an empty unit an InvalidAdUnit one.
//  - A banner or the rectangle is on the screen while it is shown and loaded; each time it
//    comes on, it earns the format's revenue (one revenue event).
//  - A full-screen ad takes the screen and the application's focus when it shows, earns its
//    revenue, and gives both back when the player closes it: focus in the frame of the hidden
//    event, before it. A show that cannot happen (nothing ready, another ad up, the show
//    pattern says fail) fails to display, and the ad is used up. A rewarded video earns its
//    reward once, after watchSeconds of real time on the screen. An app-open ad stays ready
//    for four hours after it loaded, by the clock.
// Every event comes on the main thread through the main-thread queue, in the frame after what
// caused it unless said otherwise. Every call is recorded (calls()), ad units included: they
// are never logged or traced.
class SimFirstNetwork : public FirstNetworkClient, private AdScreen::Owner {
public:
    explicit SimFirstNetwork(AdScreen& screen);
    ~SimFirstNetwork() override;

    void SetHasUserConsent(bool consent) override;
    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;

    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& unit, glm::vec4 color) override;
    void SetBannerWidth(const std::string& unit, float width) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void UpdateBannerPosition(const std::string& unit, BannerPosition position) override;

    void CreateMRec(const std::string& unit, AdViewPosition position) override;
    void ShowMRec(const std::string& unit) override;
    void HideMRec(const std::string& unit) override;
    void UpdateMRecPosition(const std::string& unit, AdViewPosition position) override;

    void LoadInterstitial(const std::string& unit) override;
    bool IsInterstitialReady(const std::string& unit) override;
    void ShowInterstitial(const std::string& unit) override;
    void LoadRewardedAd(const std::string& unit) override;
    bool IsRewardedAdReady(const std::string& unit) override;
    void ShowRewardedAd(const std::string& unit) override;
    void LoadAppOpenAd(const std::string& unit) override;
    bool IsAppOpenAdReady(const std::string& unit) override;
    void ShowAppOpenAd(const std::string& unit) override;

    // How the game dressed a banner.
    struct BannerLook {
        std::map<std::string, std::string> extraParameters;
        std::optional<glm::vec4> backgroundColor;
        std::optional<float> width;
    };
    const BannerLook* Look(const std::string& unit) const;
    bool hasUserConsent() const { return consent_; }
    // Every call the game made, in order: "CreateBanner <unit> TopCenter", "ShowInterstitial <unit>".
    const std::vector<std::string>& calls() const { return calls_; }

    // The running engine's client, when it is the simulated one (it is unless another was
    // installed); throws std::logic_error otherwise.
    static SimFirstNetwork& Current();

private:
    enum class Format { Banner, MRec, Interstitial, Rewarded, AppOpen };
    struct View {
        int id = 0;
        int generation = 0;  // a view made again answers no load of the one before
        int position = 0;
        bool shown = false;
        bool loaded = false;
        bool onScreen = false;
        BannerLook look;
    };
    struct FullScreen {
        bool loading = false;
        bool ready = false;
        double loadedAtUtc = 0;
    };
    struct Showing {
        int id;
        Format format;
        std::string unit;
    };

    void PlayerClosed(int ad) override;
    void PlayerClicked(int ad) override;

    static const char* Name(Format format);
    static const char* FormatCode(Format format);
    const ServiceSettings::FirstNetwork::Format& Settings(Format format) const;
    const ServiceSettings::FirstNetwork::FullScreen& FullSettings(Format format) const;
    AdInfo Info(Format format, const std::string& unit) const;
    void Call(const std::string& text) { calls_.push_back(text); }

    std::map<std::string, View>& Views(Format format) { return format == Format::Banner ? banners_ : mrecs_; }
    void CreateView(Format format, const std::string& unit, int position);
    void SetShown(Format format, const std::string& unit, bool shown);
    void Move(Format format, const std::string& unit, int position);
    void Refresh(Format format, const std::string& unit, View& view);
    ViewEvents& EventsOf(Format format) { return format == Format::Banner ? banner : mrec; }

    FullScreenEvents& FullEventsOf(Format format);
    void Load(Format format, const std::string& unit);
    bool IsReady(Format format, const std::string& unit);
    void Show(Format format, const std::string& unit);
    void FailToShow(Format format, const std::string& unit, AdErrorCode code, const std::string& message);
    // The fill pattern's entry for the format's next load.
    AdFill NextFill(Format format);
    AdShow NextShow(Format format);
    std::map<std::string, FullScreen>& FullStates(Format format) { return fullScreen_[static_cast<int>(format) - 2]; }

    AdScreen& screen_;
    SimDeliveries deliveries_;
    bool consent_ = false;
    std::string sdkKey_;
    std::map<std::string, View> banners_, mrecs_;
    std::map<std::string, FullScreen> fullScreen_[3];
    std::optional<Showing> showing_;
    int loads_[5] = {};
    int shows_[3] = {};
    int nextId_ = 1;
    std::vector<std::string> calls_;
};

}  // namespace engine
