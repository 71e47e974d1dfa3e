#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/SecondNetworkClient.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/AdScreen.h"
#include "platform/services/sim/SimDeliveries.h"
#include "platform/services/sim/SimWorker.h"

namespace engine {

// The second ad network off the phone, as ServiceSettings' secondNetwork section says.
//  - Initialize completes initFrames later with its own adapter (CoreAdapterName) ready, or not
//    ready with notReadyDescription when `initializes` is false, then the further adapters of
//    the settings, in their order.
//  - Each load is answered loadFrames later by the format's fill pattern, one entry a request:
//    an ad, "no fill" or errorMessage; "no network connection" while the device is offline,
//    and an error for an empty unit.
//  - A banner view is on the screen once loaded unless hidden; each time it comes on it
//    records an impression and earns paidMicros of the currency.
//  - A full-screen ad shows once: it takes the screen and the application's focus, opens,
//    records an impression and is paid for; when the player closes it, focus comes back in the
//    frame of its closed event, before it; that event comes though the game destroys the ad
//    first. A show that cannot happen (shown already, expired, another ad up, the show
//    pattern says fail) fails, and the ad cannot be shown after. An app-open ad can be shown
//    for four hours after it loaded, by the clock.
// Like the network on the phone, it raises every completion and event on a thread of its own:
// in the frame they are due, at the main-thread queue's drain, the main thread hands them to
// that thread and waits until all are raised, so what the handlers post reaches the main
// thread in the same order every run (handled at the next frame's drain).
class SimSecondNetwork : public SecondNetworkClient, private AdScreen::Owner {
public:
    static constexpr const char* kCoreAdapter = "app.duskroad.sim.SecondNetworkAdapter";

    explicit SimSecondNetwork(AdScreen& screen);
    ~SimSecondNetwork() override;

    void Initialize(InitializationCallback done) override;
    std::string CoreAdapterName() const override { return kCoreAdapter; }
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size, AdPosition position) override;
    void LoadInterstitialAd(const std::string& unit, const AdRequest& request, InterstitialLoaded done) override;
    void LoadAppOpenAd(const std::string& unit, const AdRequest& request, AppOpenLoaded done) override;

    // The thread the network raises its callbacks on (none before the first).
    std::thread::id threadId() const { return worker_.id(); }
    // Every call the game made, in order: "CreateBannerView <unit> 320x50 Bottom",
    // "LoadInterstitialAd <unit>", "BannerView.Hide <unit>", "InterstitialAd.Show <unit>".
    const std::vector<std::string>& calls() const { return calls_; }

    // The running engine's client, when it is the simulated one (it is unless another was
    // installed); throws std::logic_error otherwise.
    static SimSecondNetwork& Current();

private:
    enum class Format { Banner, Interstitial, AppOpen };
    class Held;
    class Banner;
    class Presentation;
    template <class Base>
    class FullScreen;

    void PlayerClosed(int ad) override;
    void PlayerClicked(int ad) override;

    // Queues `fn` to be raised on the network's thread with the rest of this frame's.
    void Raise(std::function<void()> fn) { raising_.push_back(std::move(fn)); }
    void RaiseAll();
    const ServiceSettings::SecondNetwork::Format& Settings(Format format) const;
    const ServiceSettings::SecondNetwork::FullScreen& FullSettings(Format format) const;
    AdFill NextFill(Format format);
    AdShow NextShow(Format format);
    AdValue Paid(Format format) const;
    template <class Ad, class Done>
    void LoadFullScreen(Format format, const std::string& unit, Done done);
    void Call(std::string text) { calls_.push_back(std::move(text)); }

    AdScreen& screen_;
    SimDeliveries deliveries_;
    SimWorker worker_;
    std::vector<std::function<void()>> raising_;
    // What the ads hold of their network: whether it is still there.
    std::shared_ptr<SimSecondNetwork*> self_;
    std::map<int, std::weak_ptr<Banner>> banners_;
    std::map<int, std::weak_ptr<Presentation>> fullScreen_;
    int loads_[3] = {};
    int shows_[2] = {};
    int nextId_ = 1;
    std::vector<std::string> calls_;
};

}  // namespace engine
