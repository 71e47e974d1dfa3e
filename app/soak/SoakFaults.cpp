/*
 * Upsets the running game at random times and puts things back later: the network drops, the focus
 * goes, ad formats fail or load slowly. AfterFrame first ends the faults whose time is up, then
 * may draw a new kind and hand it to Start. Each running fault is an entry in active_ with its end
 * time and the function that undoes it, and Holds keeps a second fault off a setting already
 * changed. A kill is only reported to the caller. SessionStarted has to run for a new engine
 * before AfterFrame does, so that no undo from the last session reaches it.
 */
#include "soak/SoakFaults.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Engine.h"
#include "platform/input/PlayerInput.h"
#include "platform/services/ServiceContext.h"
#include "platform/services/sim/AdScreen.h"

using namespace engine;

namespace {

// How often a fault comes, on average, in seconds of simulated time.
constexpr double kMeanInterval = 40;
// How likely each kind is, in the order of Kind.
constexpr double kWeights[SoakFaults::kKinds] = {3, 3, 3, 3, 2, 3, 1};

// The settings of one ad format that faults change.
struct FormatFields {
    std::vector<AdFill>* fill;
    int* loadFrames;
    std::vector<AdShow>* show;  // none for banners and the rectangle
};

// The index of a name here is the case number in Fields, so both must keep the same order. A name
// added without its own case would fall into the default there and change the second network's
// app-open ad.
const char* const kFormats[] = {
    "firstNetwork.banner",  "firstNetwork.mrec",          "firstNetwork.interstitial", "firstNetwork.rewarded",
    "firstNetwork.appOpen", "secondNetwork.banner",       "secondNetwork.interstitial", "secondNetwork.appOpen",
};
constexpr int kFormatCount = static_cast<int>(std::size(kFormats));

FormatFields Fields(ServiceSettings& s, int format) {
    auto& a = s.firstNetwork;
    auto& b = s.secondNetwork;
    switch (format) {
        case 0: return {&a.banner.fill, &a.banner.loadFrames, nullptr};
        case 1: return {&a.mrec.fill, &a.mrec.loadFrames, nullptr};
        case 2: return {&a.interstitial.fill, &a.interstitial.loadFrames, &a.interstitial.show};
        case 3: return {&a.rewarded.fill, &a.rewarded.loadFrames, &a.rewarded.show};
        case 4: return {&a.appOpen.fill, &a.appOpen.loadFrames, &a.appOpen.show};
        case 5: return {&b.banner.fill, &b.banner.loadFrames, nullptr};
        case 6: return {&b.interstitial.fill, &b.interstitial.loadFrames, &b.interstitial.show};
        default: return {&b.appOpen.fill, &b.appOpen.loadFrames, &b.appOpen.show};
    }
}

FormatFields Fields(Engine& engine, int format) { return Fields(ServiceContext::Of(engine).settings, format); }

}  // namespace

const char* SoakFaults::Name(Kind kind) {
    switch (kind) {
        case Kind::Network: return "network";
        case Kind::Focus: return "focus";
        case Kind::NoFill: return "no fill";
        case Kind::LoadError: return "load error";
        case Kind::ShowFailure: return "show failure";
        case Kind::Slow: return "slow";
        case Kind::Kill: return "kill";
    }
    return "?";
}

SoakFaults::SoakFaults(std::mt19937_64& random) : random_(random) {}

int64_t SoakFaults::total() const {
    int64_t sum = 0;
    for (int64_t c : counts_) sum += c;
    return sum;
}

bool SoakFaults::Holds(const std::string& what) const {
    return std::any_of(active_.begin(), active_.end(), [&](const Active& a) { return a.what == what; });
}

// Returns true only when a kill is drawn, which the caller must carry out.
bool SoakFaults::AfterFrame(Engine& engine, double now) {
    for (size_t i = 0; i < active_.size();) {
        if (active_[i].until > now) {
            ++i;
            continue;
        }
        // Copied and erased before its end runs, so Holds no longer reports it; `i` stays, as the
        // next entry has moved into its place.
        const Active over = active_[i];
        active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
        over.end(engine);
    }
    // Negative means no time is drawn yet.
    if (next_ < 0) next_ = now + std::exponential_distribution<double>(1 / kMeanInterval)(random_);
    if (now < next_) return false;
    next_ = -1;
    // The weights add up to 18, so the last kind, with weight 1, comes about once in 720 s (18
    // draws, 40 s apart on average).
    const auto kind = static_cast<Kind>(std::discrete_distribution<int>(std::begin(kWeights), std::end(kWeights))(random_));
    if (kind == Kind::Kill) {
        ++counts_[static_cast<int>(kind)];
        return true;
    }
    Start(engine, now, kind);
    return false;
}

// `now` must run on across sessions, because a network fault outlives the relaunch and keeps its
// end time. The others are dropped without their end, which would write the last engine's saved
// values into this one.
void SoakFaults::SessionStarted(Engine& engine, double now) {
    std::erase_if(active_, [](const Active& a) { return a.what != "network"; });
    away_ = false;
    // The loads at launch meet an ad format out of order now and then.
    if (std::bernoulli_distribution(0.3)(random_))
        Start(engine, now, std::bernoulli_distribution(0.5)(random_) ? Kind::NoFill : Kind::LoadError);
}

void SoakFaults::Start(Engine& engine, double now, Kind kind) {
    const size_t before = active_.size();
    const bool away = away_;
    switch (kind) {
        case Kind::Network: {
            if (Holds("network")) break;
            PlayerInput::Current()->Network("none");
            network_ = "none";
            active_.push_back({"network", now + Uniform(2, 120), [this](Engine&) {
                                   network_ = std::uniform_int_distribution<int>(0, 1)(random_) ? "wifi" : "carrier";
                                   PlayerInput::Current()->Network(network_);
                               }});
            break;
        }
        case Kind::Focus: {
            if (Holds("focus") || !PlayerInput::Current()->Focus(false)) break;
            away_ = true;
            // Back in the app; an ad that came up meanwhile holds the focus until it is closed.
            active_.push_back({"focus", now + Uniform(1, 40), [this](Engine&) {
                                   away_ = false;
                                   if (!AdScreen::Current().Covered()) PlayerInput::Current()->Focus(true);
                               }});
            break;
        }
        default: {
            const bool show = kind == Kind::ShowFailure;
            // Three of the eight formats have no show list, so a show failure drawn for one of
            // them does nothing.
            const int format = std::uniform_int_distribution<int>(0, kFormatCount - 1)(random_);
            // No fill and load error share the ".fill" key: if they overlapped, the second would
            // save the first's faulty value as the one to restore.
            const std::string what = std::string(kFormats[format]) + (show ? ".show" : kind == Kind::Slow ? ".loadFrames" : ".fill");
            FormatFields fields = Fields(engine, format);
            if (Holds(what) || (show && !fields.show)) break;
            const double until = now + (kind == Kind::Slow ? Uniform(30, 600) : Uniform(10, 300));
            if (show) {
                // The old value is copied before the next line overwrites it. The format's index
                // is kept, not the pointer, and looked up again in the engine passed at the end.
                active_.push_back({what, until, [format, was = *fields.show](Engine& e) { *Fields(e, format).show = was; }});
                *fields.show = {AdShow::fail};
            } else if (kind == Kind::Slow) {
                // At the default step of 0.05 s, 600 to 6000 frames are 30 to 300 s.
                active_.push_back({what, until, [format, was = *fields.loadFrames](Engine& e) { *Fields(e, format).loadFrames = was; }});
                *fields.loadFrames = std::uniform_int_distribution<int>(600, 6000)(random_);
            } else {
                active_.push_back({what, until, [format, was = *fields.fill](Engine& e) { *Fields(e, format).fill = was; }});
                *fields.fill = {kind == Kind::NoFill ? AdFill::nofill : AdFill::error};
            }
            break;
        }
    }
    // A fault that was skipped leaves both unchanged and is not counted.
    if (active_.size() > before || away_ != away) ++counts_[static_cast<int>(kind)];
}
