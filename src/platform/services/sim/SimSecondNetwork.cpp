/*
 * Answers loads, shows and clicks through delayed deliveries, with outcomes taken from the
 * settings, the network state and each ad's own flags. A delivery queues the game's callbacks with
 * Raise, and after the round RaiseAll gives the whole batch to the worker thread and waits for it.
 * The game owns the ads: the network finds them by id through weak pointers, and an ad reaches the
 * network through a weak handle. Banners and full-screen ads draw their ids from one counter, so
 * an id names a single ad.
 */
#include "platform/services/sim/SimSecondNetwork.h"

#include <algorithm>
#include <stdexcept>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameAllocations.h"
#include "platform/core/Trace.h"
#include "platform/services/AppOpenAd.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/sim/AppOpenLifetime.h"

namespace engine {

namespace {

const char* PositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
        case AdPosition::Center: return "Center";
    }
    return "?";
}

LoadAdError LoadError(std::string message) {
    LoadAdError e;
    e.message = std::move(message);
    return e;
}

}  // namespace

// ---- what an ad of the network holds of it ---------------------------------------------------

class SimSecondNetwork::Held {
protected:
    Held(SimSecondNetwork& net, std::string unit) : alive_(net.self_), unit_(std::move(unit)) {}

    // None once the network is gone.
    SimSecondNetwork* Network() const {
        auto net = alive_.lock();
        return net ? *net : nullptr;
    }
    // The network, with the call `kind` `call` on this ad recorded ("BannerView." "Hide").
    SimSecondNetwork* Recorded(const char* kind, const std::string& call) const {
        SimSecondNetwork* net = Network();
        // Recorded before the ad looks at its own state, so a Show on a destroyed ad is listed too
        // though it does nothing.
        if (net) net->Call(kind + call + " " + unit_);
        return net;
    }

    std::weak_ptr<SimSecondNetwork*> alive_;
    std::string unit_;
};

// ---- the banner view ---------------------------------------------------------------------

class SimSecondNetwork::Banner final : public BannerView, public std::enable_shared_from_this<Banner>, private Held {
public:
    Banner(SimSecondNetwork& net, int id, std::string unit, AdPosition position)
        : Held(net, std::move(unit)), id_(id), position_(position) {}

    // Reports through a later delivery, never from inside the call. The weak pointer means a
    // pending load does not keep the banner alive, and a banner released or destroyed meanwhile
    // gets no event.
    void LoadAd(const AdRequest&) override {
        SimSecondNetwork* net = Net("LoadAd");
        if (!net || destroyed_) return;
        std::weak_ptr<Banner> weak = weak_from_this();
        if (unit_.empty()) {
            net->deliveries_.After(1, [net, weak] {
                if (auto b = weak.lock(); b && !b->destroyed_)
                    net->Raise([b] { b->OnAdLoadFailed.Invoke(LoadError("the ad unit identifier is empty")); });
            });
            return;
        }
        // The fill entry is drawn at the request, whereas reachability is tested at delivery, so a
        // load that ends offline has still used its entry. An empty unit returned above without
        // using one.
        const AdFill fill = net->NextFill(Format::Banner);
        net->deliveries_.After(net->Settings(Format::Banner).loadFrames, [net, weak, fill] {
            auto b = weak.lock();
            if (!b || b->destroyed_) return;
            if (!Application::IsNetworkReachable()) {
                net->Raise([b] { b->OnAdLoadFailed.Invoke(LoadError("no network connection")); });
            } else if (fill != AdFill::fill) {
                const std::string message = fill == AdFill::nofill ? "no fill" : net->Settings(Format::Banner).errorMessage;
                net->Raise([b, message] { b->OnAdLoadFailed.Invoke(LoadError(message)); });
            } else {
                // Nothing sets this back: if a later load fails, a banner on the screen stays
                // there, and if it succeeds, Refresh sees no change and records no second
                // impression.
                b->loaded_ = true;
                net->Raise([b] { b->OnAdLoaded.Invoke(); });
                b->Refresh();
            }
        });
    }
    // Works before the load too: hidden_ is kept, and the load then leaves the banner off the
    // screen until Show.
    void Hide() override {
        if (!Net("Hide")) return;
        hidden_ = true;
        Refresh();
    }
    void Show() override {
        if (!Net("Show")) return;
        hidden_ = false;
        Refresh();
    }
    void SetPosition(AdPosition position) override {
        SimSecondNetwork* net = Net(std::string("SetPosition ") + PositionName(position));
        if (!net) return;
        position_ = position;
        // Off the screen the position is only stored, and Refresh passes it on when the banner
        // next appears. Moving a visible banner bypasses Refresh, so it earns no impression.
        if (onScreen_) net->screen_.ShowView(*net, id_, AdScreen::View::Banner, kName, PositionWords(position_));
    }
    void Destroy() override {
        if (!Net("Destroy")) return;
        destroyed_ = true;
        Refresh();
    }

    void Clicked() {
        SimSecondNetwork* net = Network();
        if (!net) return;
        net->deliveries_.After(1, [net, weak = weak_from_this()] {
            if (auto b = weak.lock(); b && !b->destroyed_) net->Raise([b] { b->OnAdClicked.Invoke(); });
        });
    }

private:
    static constexpr const char* kName = "second network banner";

    SimSecondNetwork* Net(const std::string& call) const { return Recorded("BannerView.", call); }
    // Brings the screen in line with the three flags, acting only when the result changes. On a
    // visible banner Show changes nothing and returns; Hide gives false and removes the view; the
    // next Show gives true, puts it back and queues another impression.
    void Refresh() {
        SimSecondNetwork* net = Network();
        if (!net) return;
        const bool on = loaded_ && !hidden_ && !destroyed_;
        if (on == onScreen_) return;
        onScreen_ = on;
        if (!on) {
            net->screen_.HideView(*net, id_);
            return;
        }
        net->screen_.ShowView(*net, id_, AdScreen::View::Banner, kName, PositionWords(position_));
        // The amount is fixed as the banner appears. Only release or destruction cancels this
        // event; hiding the banner before it is due does not.
        net->deliveries_.After(1, [net, weak = weak_from_this(), paid = net->Paid(Format::Banner)] {
            if (auto b = weak.lock(); b && !b->destroyed_) {
                net->Raise([b, paid] {
                    b->OnAdImpressionRecorded.Invoke();
                    b->OnAdPaid.Invoke(paid);
                });
            }
        });
    }

    int id_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    bool onScreen_ = false;
};

// ---- interstitials and app-open ads ------------------------------------------------------

class SimSecondNetwork::Presentation : private Held {
public:
    Presentation(SimSecondNetwork& net, Format format, int id, std::string unit)
        : Held(net, std::move(unit)), format_(format), id_(id), loadedAtUtc_(AppOpenLifetime::Now()) {}
    virtual ~Presentation() = default;

    // Covers only the ad's own state. Show can still fail when this is true, because another ad
    // covers the screen or the show pattern says so.
    bool CanShow() const { return !shown_ && !failed_ && !destroyed_ && !Expired(); }

    // The order of the checks matters: NextShow comes last, so a show refused for another reason
    // uses no entry of the pattern. A refused second Show leaves showing_ as it was, and an ad on
    // the screen can still be closed.
    void Show() {
        SimSecondNetwork* net = Net("Show");
        if (!net || destroyed_) return;
        if (shown_) return Fail(*net, "the ad has already been shown");
        if (failed_) return Fail(*net, "the ad cannot be shown");
        if (Expired()) return Fail(*net, "the ad has expired");
        if (net->screen_.Covered()) return Fail(*net, "another ad is already showing");
        if (net->NextShow(format_) == AdShow::fail) return Fail(*net, net->FullSettings(format_).showErrorMessage);
        shown_ = true;
        showing_ = true;
        net->screen_.Cover(*net, id_, Name());
        Engine::Current().QueueFocus(false);
        // The captured this may be used only once weak has been locked: self_ points to the same
        // object, so a successful lock proves it still exists.
        net->deliveries_.After(1, [this, net, weak = self_, paid = net->Paid(format_)] {
            if (auto ad = weak.lock(); ad && !destroyed_) {
                net->Raise([ad, paid] {
                    ad->OnAdFullScreenContentOpened.Invoke();
                    ad->OnAdImpressionRecorded.Invoke();
                    ad->OnAdPaid.Invoke(paid);
                });
            }
        });
    }

    void Destroy() {
        SimSecondNetwork* net = Net("Destroy");
        if (!net || destroyed_) return;
        destroyed_ = true;
        // Taken off the screen with it, as the phone does; no event follows a destroyed ad but
        // the closed event the player already owes it.
        if (showing_) Leave(*net);
    }

    void Close() {
        SimSecondNetwork* net = Network();
        if (!net || !showing_) return;
        Leave(*net);
        // On its way once the player has closed the ad: the game may destroy the ad before the
        // event arrives (a return to the app that asks for the next one), and it comes all the same.
        net->deliveries_.After(1, [net, ad = self_.lock()] {
            if (ad) net->Raise([ad] { ad->OnAdFullScreenContentClosed.Invoke(); });
        });
    }

    void Click() {
        SimSecondNetwork* net = Network();
        if (!net || !showing_) return;
        net->deliveries_.After(1, [this, net, weak = self_] {
            if (auto ad = weak.lock(); ad && !destroyed_) net->Raise([ad] { ad->OnAdClicked.Invoke(); });
        });
    }

    // The ad object this presents.
    std::weak_ptr<FullScreenAd> self_;

private:
    const char* Name() const { return format_ == Format::AppOpen ? "second network app-open ad" : "second network interstitial"; }
    const char* Kind() const { return format_ == Format::AppOpen ? "AppOpenAd." : "InterstitialAd."; }
    bool Expired() const { return format_ == Format::AppOpen && AppOpenLifetime::Over(loadedAtUtc_); }
    SimSecondNetwork* Net(const std::string& call) const { return Recorded(Kind(), call); }
    // Callers check showing_ first, so the Cover and loss of focus from Show are undone at most
    // once.
    void Leave(SimSecondNetwork& net) {
        showing_ = false;
        net.screen_.Uncover(net, id_);
        Engine::Current().QueueFocus(true);
    }
    // Sets failed_ for good: an ad refused because another one covered the screen stays unusable
    // after that one closes. The trace is written at once, the event follows with a later
    // delivery.
    void Fail(SimSecondNetwork& net, const std::string& message) {
        failed_ = true;
        Trace::Emit("ad", std::string(Name()) + " failed to show: " + message);
        net.deliveries_.After(1, [this, &net, weak = self_, message] {
            AdError error;
            error.message = message;
            if (auto ad = weak.lock(); ad && !destroyed_) net.Raise([ad, error] { ad->OnAdFullScreenContentFailed.Invoke(error); });
        });
    }

    Format format_;
    int id_;
    double loadedAtUtc_;
    bool shown_ = false;
    bool failed_ = false;
    bool destroyed_ = false;
    bool showing_ = false;
};

// Joins the game's ad interface to the shared behaviour in Presentation, which is no template, so
// that fullScreen_ can hold both kinds of ad in one map.
template <class Base>
class SimSecondNetwork::FullScreen final : public Base, public Presentation {
public:
    using Presentation::Presentation;
    bool CanShowAd() const override { return CanShow(); }
    void Show() override { Presentation::Show(); }
    void Destroy() override { Presentation::Destroy(); }
};

// ---- the network -------------------------------------------------------------------------

SimSecondNetwork::SimSecondNetwork(AdScreen& screen) : screen_(screen), self_(std::make_shared<SimSecondNetwork*>(this)) {
    deliveries_.SetAfterRound([this] { RaiseAll(); });
}

// The screen was given this object as owner of its views and covers, so it has to let go before
// the network does.
SimSecondNetwork::~SimSecondNetwork() { screen_.Forget(*this); }

SimSecondNetwork& SimSecondNetwork::Current() {
    auto* sim = dynamic_cast<SimSecondNetwork*>(&SecondNetworkClient::Current());
    if (!sim) throw std::logic_error("the running engine's second ad network is not the simulated one");
    return *sim;
}

void SimSecondNetwork::RaiseAll() {
    if (raising_.empty()) return;
    // The jobs, and what they hold, go on this thread once the worker has raised them.
    auto jobs = std::exchange(raising_, {});
    worker_.RunAll(jobs);
}

const ServiceSettings::SecondNetwork::Format& SimSecondNetwork::Settings(Format format) const {
    const auto& s = ServiceSettings::Current().secondNetwork;
    if (format == Format::Banner) return s.banner;
    return format == Format::AppOpen ? s.appOpen : s.interstitial;
}

const ServiceSettings::SecondNetwork::FullScreen& SimSecondNetwork::FullSettings(Format format) const {
    const auto& s = ServiceSettings::Current().secondNetwork;
    return format == Format::AppOpen ? s.appOpen : s.interstitial;
}

// Each format counts its own requests: its first takes entry 0, its second entry 1, whatever the
// others load.
AdFill SimSecondNetwork::NextFill(Format format) { return PatternEntry(Settings(format).fill, loads_[static_cast<int>(format)]++); }

AdShow SimSecondNetwork::NextShow(Format format) {
    // Banner is 0 and has no shows, so the index moves down by one: Interstitial 1 uses slot 0,
    // AppOpen 2 slot 1. Reordering Format would break this.
    return PatternEntry(FullSettings(format).show, shows_[static_cast<int>(format) - 1]++);
}

AdValue SimSecondNetwork::Paid(Format format) const {
    const auto& s = Settings(format);
    return AdValue{s.currency, s.paidMicros};
}

void SimSecondNetwork::Initialize(InitializationCallback done) {
    Call("Initialize");
    deliveries_.After(ServiceSettings::Current().secondNetwork.initFrames, [this, done = std::move(done)] {
        const auto& s = ServiceSettings::Current().secondNetwork;
        InitializationStatus status;
        status.adapters.emplace_back(kCoreAdapter, s.initializes ? AdapterStatus{AdapterState::Ready, "Ready"}
                                                                 : AdapterStatus{AdapterState::NotReady, s.notReadyDescription});
        for (const auto& a : s.adapters)
            status.adapters.emplace_back(a.name,
                                         AdapterStatus{a.ready ? AdapterState::Ready : AdapterState::NotReady, a.description});
        Raise([done, status] { done(status); });
    });
}

std::shared_ptr<BannerView> SimSecondNetwork::CreateBannerView(const std::string& unit, AdSize size, AdPosition position) {
    Call("CreateBannerView " + unit + " " + size.Describe() + " " + PositionName(position));
    // Drops the entries of banners the game has released, so the map does not grow with every
    // banner ever made.
    std::erase_if(banners_, [](const auto& b) { return b.second.expired(); });
    const int id = nextId_++;
    auto banner = std::make_shared<Banner>(*this, id, unit, position);
    banners_[id] = banner;
    return banner;
}

// Calls done once, with an ad and no error or with null and an error. With the fill pattern fill,
// nofill, a first request that ends offline reports no network connection, and the second still
// gets no fill, as entry 0 went with the first.
template <class Ad, class Done>
void SimSecondNetwork::LoadFullScreen(Format format, const std::string& unit, Done done) {
    if (unit.empty()) {
        deliveries_.After(1, [this, done = std::move(done)] {
            Raise([done] { done(nullptr, LoadError("the ad unit identifier is empty")); });
        });
        return;
    }
    const AdFill fill = NextFill(format);
    // Delivered once: the listener moves on to the main thread.
    deliveries_.After(Settings(format).loadFrames, [this, format, unit, fill, done = std::move(done)]() mutable {
        if (!Application::IsNetworkReachable()) {
            Raise([done = std::move(done)] { done(nullptr, LoadError("no network connection")); });
            return;
        }
        if (fill != AdFill::fill) {
            const std::string message = fill == AdFill::nofill ? "no fill" : Settings(format).errorMessage;
            Raise([done = std::move(done), message] { done(nullptr, LoadError(message)); });
            return;
        }
        std::erase_if(fullScreen_, [](const auto& a) { return a.second.expired(); });
        // A loaded ad is a new object the network hands the game, through its thread.
        FrameAllocations::Excuse handingOut;
        const int id = nextId_++;
        auto ad = std::make_shared<FullScreen<Ad>>(*this, format, id, unit);
        // Every delivery of the ad locks self_, so left unset it would silently drop the events.
        // It cannot be set in the constructor, where no shared pointer exists yet.
        ad->self_ = ad;
        fullScreen_[id] = ad;
        Raise([done = std::move(done), ad] { done(ad, std::nullopt); });
    });
}

void SimSecondNetwork::LoadInterstitialAd(const std::string& unit, const AdRequest&, InterstitialLoaded done) {
    Call("LoadInterstitialAd " + unit);
    LoadFullScreen<InterstitialAd>(Format::Interstitial, unit, std::move(done));
}

void SimSecondNetwork::LoadAppOpenAd(const std::string& unit, const AdRequest&, AppOpenLoaded done) {
    Call("LoadAppOpenAd " + unit);
    LoadFullScreen<AppOpenAd>(Format::AppOpen, unit, std::move(done));
}

void SimSecondNetwork::PlayerClosed(int ad) {
    if (auto it = fullScreen_.find(ad); it != fullScreen_.end())
        if (auto p = it->second.lock()) p->Close();
}

void SimSecondNetwork::PlayerClicked(int ad) {
    if (auto it = fullScreen_.find(ad); it != fullScreen_.end()) {
        if (auto p = it->second.lock()) p->Click();
        // Ids are never shared between the two maps, so banners_ need not be searched.
        return;
    }
    if (auto it = banners_.find(ad); it != banners_.end())
        if (auto b = it->second.lock()) b->Clicked();
}

}  // namespace engine
