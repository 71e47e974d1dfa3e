/*
 * Plays an ad network: calls from the game change per-unit state and promise events to
 * deliveries_, so no event is raised inside the call that caused it. Banners and rectangles go
 * through CreateView, SetShown and Refresh, which puts a view on the AdScreen once it is both
 * shown and loaded. Full-screen ads go through Load, IsReady and Show, and leave through
 * PlayerClosed. Outcomes come from the fill and show patterns, stepped by per-format counters, so
 * the order of requests decides the results.
 */
#include "platform/services/sim/SimFirstNetwork.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameAllocations.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/services/sim/AppOpenLifetime.h"

namespace engine {

// Only a reference is kept, so the screen must outlive this object: the destructor still calls it.
SimFirstNetwork::SimFirstNetwork(AdScreen& screen) : screen_(screen) {}

SimFirstNetwork::~SimFirstNetwork() { screen_.Forget(*this); }

SimFirstNetwork& SimFirstNetwork::Current() {
    auto* sim = dynamic_cast<SimFirstNetwork*>(&FirstNetworkClient::Current());
    if (!sim) throw std::logic_error("the running engine's first ad network is not the simulated one");
    return *sim;
}

const char* SimFirstNetwork::Name(Format format) {
    switch (format) {
        case Format::Banner: return "first network banner";
        case Format::MRec: return "first network medium rectangle";
        case Format::Interstitial: return "first network interstitial";
        case Format::Rewarded: return "first network rewarded video";
        case Format::AppOpen: return "first network app-open ad";
    }
    return "first network ad";
}

// The code goes to the game inside AdInfo, while Name() is worded for traces and the screen.
const char* SimFirstNetwork::FormatCode(Format format) {
    switch (format) {
        case Format::Banner: return "BANNER";
        case Format::MRec: return "MREC";
        case Format::Interstitial: return "INTER";
        case Format::Rewarded: return "REWARDED";
        case Format::AppOpen: return "APPOPEN";
    }
    return "";
}

// Settings are looked up at each use and not stored. A delayed answer therefore takes its revenue
// or error text from the settings current at delivery, although its fill was picked at the
// request.
const ServiceSettings::FirstNetwork::Format& SimFirstNetwork::Settings(Format format) const {
    const auto& s = ServiceSettings::Current().firstNetwork;
    switch (format) {
        case Format::Banner: return s.banner;
        case Format::MRec: return s.mrec;
        case Format::Interstitial: return s.interstitial;
        case Format::Rewarded: return s.rewarded;
        case Format::AppOpen: return s.appOpen;
    }
    return s.banner;
}

// Gives the settings with the show pattern and show error. A format other than Rewarded and
// AppOpen gets the interstitial's.
const ServiceSettings::FirstNetwork::FullScreen& SimFirstNetwork::FullSettings(Format format) const {
    const auto& s = ServiceSettings::Current().firstNetwork;
    if (format == Format::Rewarded) return s.rewarded;
    return format == Format::AppOpen ? s.appOpen : s.interstitial;
}

AdInfo SimFirstNetwork::Info(Format format, const std::string& unit) const {
    // Each event hands the game an ad's information of its own.
    FrameAllocations::Excuse handingOut;
    return AdInfo{unit, FormatCode(format), ServiceSettings::Current().firstNetwork.networkName, Settings(format).revenue};
}

// The counter belongs to the format, not to the unit: the first loads of two different
// interstitial units ask for entries 0 and 1.
AdFill SimFirstNetwork::NextFill(Format format) { return PatternEntry(Settings(format).fill, loads_[static_cast<int>(format)]++); }

// shows_ has slots for the full-screen formats only, hence the minus 2: Interstitial (2) uses slot
// 0, Rewarded (3) slot 1 and AppOpen (4) slot 2. A banner format would index before the array.
// FullStates() counts the same way, so the order of the Format enum matters to both.
AdShow SimFirstNetwork::NextShow(Format format) {
    return PatternEntry(FullSettings(format).show, shows_[static_cast<int>(format) - 2]++);
}

// ---- start -------------------------------------------------------------------------------

void SimFirstNetwork::SetHasUserConsent(bool consent) {
    Call(std::string("SetHasUserConsent ") + (consent ? "true" : "false"));
    consent_ = consent;
}

void SimFirstNetwork::SetSdkKey(const std::string& key) {
    Call("SetSdkKey " + key);
    sdkKey_ = key;
}

void SimFirstNetwork::InitializeSdk() {
    Call("InitializeSdk");
    // The key is read only here, so SetSdkKey has to come first. A key set later has no effect
    // until InitializeSdk is called again.
    if (sdkKey_.empty()) {
        Log::Warning("First ad network: no SDK key is set, so the network does not start");
        return;
    }
    const auto& s = ServiceSettings::Current().firstNetwork;
    if (!s.initializes) return;
    deliveries_.After(s.initFrames, [this] { OnSdkInitializedEvent.Invoke(SdkConfiguration{}); });
}

// ---- banners and the medium rectangle ----------------------------------------------------

void SimFirstNetwork::CreateView(Format format, const std::string& unit, int position) {
    ViewEvents& events = EventsOf(format);
    // An empty unit makes no view and takes no fill entry, so the pattern stays in step with the
    // requests that name a unit.
    if (unit.empty()) {
        deliveries_.After(1, [&events] {
            events.OnAdLoadFailedEvent.Invoke("", {AdErrorCode::InvalidAdUnit, "the ad unit identifier is empty"});
        });
        return;
    }
    auto& views = Views(format);
    auto it = views.find(unit);
    // The old view leaves the screen while its id is still known. Once the entry has a new id,
    // nothing here could hide the old one.
    if (it != views.end()) screen_.HideView(*this, it->second.id);
    View& view = views[unit];
    // The right side is built before the assignment, so view.generation is still the old value: 0
    // becomes 1 for a new unit. The rest starts afresh, including shown and the banner's look, so
    // the game has to dress and show a view again after making it again.
    view = View{nextId_++, view.generation + 1, position, false, false, false, {}};
    // Picked at the request, so an answer that turns out to be offline has used its entry too.
    const AdFill fill = NextFill(format);
    const auto& s = Settings(format);
    const int generation = view.generation;
    deliveries_.After(s.loadFrames, [this, format, unit, generation, fill] {
        auto& all = Views(format);
        auto found = all.find(unit);
        // Two CreateBanner calls before the first answer give generations 1 and 2. The answer
        // carrying 1 finds 2 and is dropped, so only the second raises an event.
        if (found == all.end() || found->second.generation != generation) return;
        ViewEvents& ev = EventsOf(format);
        const auto& settings = Settings(format);
        if (!Application::IsNetworkReachable()) {
            ev.OnAdLoadFailedEvent.Invoke(unit, {AdErrorCode::NoNetwork, "no network connection"});
        } else if (fill == AdFill::nofill) {
            ev.OnAdLoadFailedEvent.Invoke(unit, {AdErrorCode::NoFill, "no fill"});
        } else if (fill == AdFill::error) {
            ev.OnAdLoadFailedEvent.Invoke(unit, {settings.errorCode, settings.errorMessage});
        } else {
            // Set before the event, so that a ShowBanner call in the handler brings the view up at
            // once. The Refresh below then finds nothing to change.
            found->second.loaded = true;
            ev.OnAdLoadedEvent.Invoke(unit, Info(format, unit));
            // The handler may have made the view again.
            auto again = all.find(unit);
            if (again != all.end() && again->second.generation == generation) Refresh(format, unit, again->second);
        }
    });
}

// Compares what should be on the screen with what is, and acts only on a difference. For a loaded
// view, the calls show, show, hide, show bring it on twice and so pay twice; the repeated show
// does nothing.
void SimFirstNetwork::Refresh(Format format, const std::string& unit, View& view) {
    const bool on = view.shown && view.loaded;
    if (on == view.onScreen) return;
    view.onScreen = on;
    if (!on) {
        screen_.HideView(*this, view.id);
        return;
    }
    const AdScreen::View kind = format == Format::Banner ? AdScreen::View::Banner : AdScreen::View::MediumRectangle;
    screen_.ShowView(*this, view.id, kind, Name(format), PositionWords(static_cast<BannerPosition>(view.position)));
    // Once promised, the revenue is paid even if the view is hidden before the next frame.
    deliveries_.After(1, [this, format, unit] { EventsOf(format).OnAdRevenuePaidEvent.Invoke(unit, Info(format, unit)); });
}

// A unit that was never created is ignored. Showing a view before its load is answered is
// remembered in shown, and the Refresh after a successful load brings it up.
void SimFirstNetwork::SetShown(Format format, const std::string& unit, bool shown) {
    auto& views = Views(format);
    auto it = views.find(unit);
    if (it == views.end()) return;
    it->second.shown = shown;
    Refresh(format, unit, it->second);
}

// The position is kept even while the view is off the screen, and Refresh uses it when the view
// next comes on. A view already on the screen is shown again under the same id without going
// through Refresh, so a move earns no revenue.
void SimFirstNetwork::Move(Format format, const std::string& unit, int position) {
    auto& views = Views(format);
    auto it = views.find(unit);
    if (it == views.end()) return;
    it->second.position = position;
    if (!it->second.onScreen) return;
    const AdScreen::View kind = format == Format::Banner ? AdScreen::View::Banner : AdScreen::View::MediumRectangle;
    screen_.ShowView(*this, it->second.id, kind, Name(format), PositionWords(static_cast<BannerPosition>(position)));
}

void SimFirstNetwork::CreateBanner(const std::string& unit, BannerPosition position) {
    Call("CreateBanner " + unit + " " + EnumNames<BannerPosition>::Get()[static_cast<size_t>(position)].first);
    CreateView(Format::Banner, unit, static_cast<int>(position));
}

// The look belongs to an existing view: for a unit not yet created, the call is recorded but the
// value is not kept. The same holds for the background colour and the width.
void SimFirstNetwork::SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) {
    Call("SetBannerExtraParameter " + unit + " " + key + "=" + value);
    if (auto it = banners_.find(unit); it != banners_.end()) it->second.look.extraParameters[key] = value;
}

void SimFirstNetwork::SetBannerBackgroundColor(const std::string& unit, glm::vec4 color) {
    Call(fmt::format("SetBannerBackgroundColor {} {:g},{:g},{:g},{:g}", unit, color.r, color.g, color.b, color.a));
    if (auto it = banners_.find(unit); it != banners_.end()) it->second.look.backgroundColor = color;
}

void SimFirstNetwork::SetBannerWidth(const std::string& unit, float width) {
    // The {:g} format drops trailing zeros, so a width of 320.0 is recorded as 320.
    Call(fmt::format("SetBannerWidth {} {:g}", unit, width));
    if (auto it = banners_.find(unit); it != banners_.end()) it->second.look.width = width;
}

void SimFirstNetwork::ShowBanner(const std::string& unit) {
    Call("ShowBanner " + unit);
    SetShown(Format::Banner, unit, true);
}

void SimFirstNetwork::HideBanner(const std::string& unit) {
    Call("HideBanner " + unit);
    SetShown(Format::Banner, unit, false);
}

void SimFirstNetwork::UpdateBannerPosition(const std::string& unit, BannerPosition position) {
    Call("UpdateBannerPosition " + unit + " " + EnumNames<BannerPosition>::Get()[static_cast<size_t>(position)].first);
    Move(Format::Banner, unit, static_cast<int>(position));
}

// Rectangles live in a map of their own, so a banner and a rectangle with the same unit are
// separate views.
void SimFirstNetwork::CreateMRec(const std::string& unit, AdViewPosition position) {
    Call("CreateMRec " + unit + " " + EnumNames<AdViewPosition>::Get()[static_cast<size_t>(position)].first);
    CreateView(Format::MRec, unit, static_cast<int>(position));
}

void SimFirstNetwork::ShowMRec(const std::string& unit) {
    Call("ShowMRec " + unit);
    SetShown(Format::MRec, unit, true);
}

void SimFirstNetwork::HideMRec(const std::string& unit) {
    Call("HideMRec " + unit);
    SetShown(Format::MRec, unit, false);
}

void SimFirstNetwork::UpdateMRecPosition(const std::string& unit, AdViewPosition position) {
    Call("UpdateMRecPosition " + unit + " " + EnumNames<AdViewPosition>::Get()[static_cast<size_t>(position)].first);
    Move(Format::MRec, unit, static_cast<int>(position));
}

// Null for a unit with no banner. Otherwise it points into banners_, whose entries are not erased,
// so the pointer stays valid while this object lives, but making the banner again resets what it
// points to.
const SimFirstNetwork::BannerLook* SimFirstNetwork::Look(const std::string& unit) const {
    auto it = banners_.find(unit);
    return it == banners_.end() ? nullptr : &it->second.look;
}

// ---- full-screen ads ---------------------------------------------------------------------

FirstNetworkClient::FullScreenEvents& SimFirstNetwork::FullEventsOf(Format format) {
    if (format == Format::Rewarded) return rewarded;
    return format == Format::AppOpen ? appOpen : interstitial;
}

void SimFirstNetwork::Load(Format format, const std::string& unit) {
    FullScreenEvents& events = FullEventsOf(format);
    if (unit.empty()) {
        deliveries_.After(1, [&events] {
            events.OnAdLoadFailedEvent.Invoke("", {AdErrorCode::InvalidAdUnit, "the ad unit identifier is empty"});
        });
        return;
    }
    FullScreen& state = FullStates(format)[unit];
    // A request while one is under way is the same request.
    if (state.loading) return;
    state.loading = true;
    // A repeated request has returned by now, so two Load calls in a row move the pattern on by
    // one entry and get one answer.
    const AdFill fill = NextFill(format);
    deliveries_.After(Settings(format).loadFrames, [this, format, unit, fill] {
        FullScreen& st = FullStates(format)[unit];
        // Cleared before the event, so a handler that reacts to a failure by loading again starts
        // a new request instead of being taken for a repeat.
        st.loading = false;
        FullScreenEvents& ev = FullEventsOf(format);
        const auto& settings = Settings(format);
        if (!Application::IsNetworkReachable()) {
            // A failed load also drops an ad that was still ready from an earlier one.
            st.ready = false;
            ev.OnAdLoadFailedEvent.Invoke(unit, {AdErrorCode::NoNetwork, "no network connection"});
        } else if (fill != AdFill::fill) {
            st.ready = false;
            ev.OnAdLoadFailedEvent.Invoke(unit, fill == AdFill::nofill ? AdErrorInfo{AdErrorCode::NoFill, "no fill"}
                                                                       : AdErrorInfo{settings.errorCode, settings.errorMessage});
        } else {
            st.ready = true;
            // The lifetime counts from the answer, not from the request. It is stored for each
            // format, but IsReady looks at it only for app-open ads.
            st.loadedAtUtc = AppOpenLifetime::Now();
            ev.OnAdLoadedEvent.Invoke(unit, Info(format, unit));
        }
    });
}

bool SimFirstNetwork::IsReady(Format format, const std::string& unit) {
    auto& states = FullStates(format);
    // Uses find so that asking about an unknown unit adds no entry.
    auto it = states.find(unit);
    if (it == states.end() || !it->second.ready) return false;
    // An app-open ad past its lifetime keeps its ready flag but is reported as not ready, which is
    // also how Show sees it.
    return format != Format::AppOpen || !AppOpenLifetime::Over(it->second.loadedAtUtc);
}

// The trace is written at once and leaves out the unit; the event follows a frame later.
void SimFirstNetwork::FailToShow(Format format, const std::string& unit, AdErrorCode code, const std::string& message) {
    Trace::Emit("ad", std::string(Name(format)) + " failed to show: " + message);
    deliveries_.After(1, [this, format, unit, code, message] {
        FullEventsOf(format).OnAdDisplayFailedEvent.Invoke(unit, {code, message}, Info(format, unit));
    });
}

void SimFirstNetwork::Show(Format format, const std::string& unit) {
    // The first check that fails picks the error, and only the last one takes a show pattern
    // entry. If the first ready ad is shown while another covers the screen, it is lost with
    // AlreadyShowing, and the next one that gets through still takes entry 0.
    if (!IsReady(format, unit)) return FailToShow(format, unit, AdErrorCode::AdNotReady, "the ad is not ready");
    // Shown or not, this ad is used up.
    FullStates(format)[unit].ready = false;
    if (screen_.Covered()) return FailToShow(format, unit, AdErrorCode::AlreadyShowing, "another ad is already showing");
    const auto& s = FullSettings(format);
    if (NextShow(format) == AdShow::fail) return FailToShow(format, unit, s.showErrorCode, s.showErrorMessage);

    // Views and full-screen ads draw ids from the same counter, so an id names one ad across the
    // formats. PlayerClicked relies on this.
    const int id = nextId_++;
    screen_.Cover(*this, id, Name(format));
    showing_ = Showing{id, format, unit};
    Engine::Current().QueueFocus(false);
    // Promised before the reward, so the revenue event comes first even when both fall due in the
    // same frame.
    deliveries_.After(1, [this, format, unit] { FullEventsOf(format).OnAdRevenuePaidEvent.Invoke(unit, Info(format, unit)); });
    if (format != Format::Rewarded) return;
    const auto& r = ServiceSettings::Current().firstNetwork.rewarded;
    const double watched = Engine::Current().realtimeSinceStartup() + r.watchSeconds;
    // Shown at real time 10 with watchSeconds at 5, the reward falls due at 15. If the player
    // closes at 12, showing_ is empty or holds a later ad by then, and the id check drops the
    // reward even if that ad has the same unit.
    deliveries_.At(1, watched, [this, id, unit, reward = AdReward{r.rewardLabel, r.rewardAmount}] {
        if (!showing_ || showing_->id != id) return;  // closed before it was watched long enough
        Trace::Emit("ad", std::string(Name(Format::Rewarded)) + " reward earned");
        rewarded.OnAdReceivedRewardEvent.Invoke(unit, reward, Info(Format::Rewarded, unit));
    });
}

void SimFirstNetwork::PlayerClosed(int ad) {
    // A close for an ad that is no longer showing is ignored, so closing twice raises one hidden
    // event.
    if (!showing_ || showing_->id != ad) return;
    // Copied because reset() destroys the original, while the hidden event still needs the format
    // and unit.
    const Showing closed = *showing_;
    showing_.reset();
    screen_.Uncover(*this, ad);
    Engine::Current().QueueFocus(true);
    deliveries_.After(
        1, [this, closed] { FullEventsOf(closed.format).OnAdHiddenEvent.Invoke(closed.unit, Info(closed.format, closed.unit)); });
}

void SimFirstNetwork::PlayerClicked(int ad) {
    if (showing_ && showing_->id == ad) {
        // Copied because the ad may be closed before the click event is raised.
        const Showing s = *showing_;
        deliveries_.After(1, [this, s] { FullEventsOf(s.format).OnAdClickedEvent.Invoke(s.unit, Info(s.format, s.unit)); });
        return;
    }
    // The screen reports only an id, so the views are searched for it. A view made again has a new
    // id, and a click that carries the old one matches nothing and is dropped.
    for (Format format : {Format::Banner, Format::MRec}) {
        for (const auto& [unit, view] : Views(format)) {
            if (view.id != ad) continue;
            deliveries_.After(
                1, [this, format, unit = unit] { EventsOf(format).OnAdClickedEvent.Invoke(unit, Info(format, unit)); });
            return;
        }
    }
}

void SimFirstNetwork::LoadInterstitial(const std::string& unit) {
    Call("LoadInterstitial " + unit);
    Load(Format::Interstitial, unit);
}

// The readiness queries are not added to calls_, unlike the load and show calls.
bool SimFirstNetwork::IsInterstitialReady(const std::string& unit) { return IsReady(Format::Interstitial, unit); }

void SimFirstNetwork::ShowInterstitial(const std::string& unit) {
    Call("ShowInterstitial " + unit);
    Show(Format::Interstitial, unit);
}

void SimFirstNetwork::LoadRewardedAd(const std::string& unit) {
    Call("LoadRewardedAd " + unit);
    Load(Format::Rewarded, unit);
}

bool SimFirstNetwork::IsRewardedAdReady(const std::string& unit) { return IsReady(Format::Rewarded, unit); }

void SimFirstNetwork::ShowRewardedAd(const std::string& unit) {
    Call("ShowRewardedAd " + unit);
    Show(Format::Rewarded, unit);
}

void SimFirstNetwork::LoadAppOpenAd(const std::string& unit) {
    Call("LoadAppOpenAd " + unit);
    Load(Format::AppOpen, unit);
}

bool SimFirstNetwork::IsAppOpenAdReady(const std::string& unit) { return IsReady(Format::AppOpen, unit); }

// Show checks the lifetime again, so an ad that runs out between IsAppOpenAdReady and this call
// fails with AdNotReady.
void SimFirstNetwork::ShowAppOpenAd(const std::string& unit) {
    Call("ShowAppOpenAd " + unit);
    Show(Format::AppOpen, unit);
}

}  // namespace engine
