#include "soak/SoakChecks.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "Scripts/GameManager.h"
#include "Scripts/InternetManager.h"
#include "Scripts/Level1Manager.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/FirstNetworkClient.h"
#include "platform/services/sim/AdScreen.h"
#include "platform/services/sim/SimFirstNetwork.h"

using namespace engine;

namespace {

// The longest wait of the game's retries of a failed load (2, 4, ... 64 s of game time).
constexpr double kLongestRetryWait = 64;
// Real time a closed ad's callback may take: it comes two frames after the close.
constexpr double kCallbackWait = 5;
// What the game's handler of a reward logs before it pays it.
constexpr std::string_view kRewardLine = "Rewarded ad received reward";

const char* const kFullScreenAds[] = {
    "first network interstitial", "first network rewarded video", "first network app-open ad",
    "second network interstitial", "second network app-open ad",
};

bool IsFullScreen(std::string_view ad) {
    for (const char* name : kFullScreenAds)
        if (ad == name) return true;
    return false;
}

// "first network interstitial shown" -> "first network interstitial"; empty when `text` does
// not end with `suffix`.
std::string_view Before(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix) ? text.substr(0, text.size() - suffix.size()) : std::string_view();
}

// The closed callbacks of the second network's ads, as the game's handlers log them on the
// main thread (the network raises its own on a thread of its own).
const std::pair<const char*, const char*> kSecondNetworkClosedLines[] = {
    {"QZ >> Admob: Interstitial Ad closed.", "second network interstitial"},
    {"QZ >> Admob: AppOpen Ad : closed : ", "second network app-open ad"},
};

std::string Describe(const PrefsFile::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return fmt::format("{:g}", *f);
    return "\"" + std::get<std::string>(v) + "\"";
}

// The first difference between what was saved and what the store holds, or empty.
std::string Difference(const PrefsFile::Values& saved, const PrefsFile::Values& held) {
    for (const auto& [key, value] : saved) {
        auto it = held.find(key);
        if (it == held.end()) return "\"" + key + "\" (" + Describe(value) + ") is in the file, not in the store";
        if (it->second != value)
            return "\"" + key + "\" is " + Describe(value) + " in the file, " + Describe(it->second) + " in the store";
    }
    for (const auto& [key, value] : held)
        if (!saved.contains(key)) return "\"" + key + "\" (" + Describe(value) + ") is in the store, not in the file";
    return {};
}

}  // namespace

SoakChecks::SoakChecks() {
    Trace::AddSink(this);
    Log::AddSink(this);
}

SoakChecks::~SoakChecks() {
    Trace::RemoveSink(this);
    Log::RemoveSink(this);
}

void SoakChecks::Break(const std::string& what) {
    if (!broken_) broken_ = what;
}

void SoakChecks::SessionStarted(Engine& engine, bool sameData) {
    engine_ = &engine;
    callsSeen_ = 0;
    sceneLoads_ = -1;
    ListenToFirstNetwork();
    prefsFile_ = PreferenceStore::FilePath();
    // Opening may have moved a damaged file aside.
    prefsLookAgain_ = true;
    if (!sameData) {
        onDisk_.clear();
        fileSeen_ = false;
        stamp_ = {};
    }
    // What the last session saved is what this one opened (its first frame may have changed
    // values since, never dropped a key).
    const PrefsFile::Values& held = PreferenceStore::Values();
    for (const auto& [key, value] : onDisk_)
        Check(held.contains(key), "\"" + key + "\" (" + Describe(value) + "), saved before the relaunch, is gone after it");
    if (!PreferenceStore::HasUnsavedChanges()) {
        const std::string diff = Difference(onDisk_, held);
        Check(diff.empty(), "after the relaunch " + diff);
    }
    wasDirty_ = PreferenceStore::HasUnsavedChanges();
}

void SoakChecks::SessionEnded() {
    engine_ = nullptr;
    fullScreenUp_ = 0;
    rewardsThisShow_ = 0;
    failedLoads_.clear();
    closes_.clear();
    messagePanels_.clear();
}

void SoakChecks::ListenToFirstNetwork() {
    FirstNetworkClient& network = FirstNetworkClient::Current();
    // A failed load of the two formats the game retries.
    auto failed = [this](const char* call, const char* ad) {
        return [this, call, ad](const std::string&, const AdErrorInfo&) {
            if (failedLoads_.contains(call)) return;
            failedLoads_[call] = {ad, engine_->time(), SimFirstNetwork::Current().calls().size(), false};
        };
    };
    network.interstitial.OnAdLoadFailedEvent.AddListener(failed("LoadInterstitial ", "first network interstitial"));
    network.rewarded.OnAdLoadFailedEvent.AddListener(failed("LoadRewardedAd ", "first network rewarded video"));
    const std::pair<FirstNetworkClient::FullScreenEvents*, const char*> closing[] = {
        {&network.interstitial, "first network interstitial"},
        {&network.rewarded, "first network rewarded video"},
        {&network.appOpen, "first network app-open ad"},
    };
    for (const auto& c : closing)
        c.first->OnAdHiddenEvent.AddListener([this, ad = c.second](const std::string&, const AdInfo&) { ClosedCallback(ad); });
}

void SoakChecks::PlayerClosing(const std::string& ad) { closes_.push_back({ad, engine_->realtimeSinceStartup()}); }

void SoakChecks::ClosedCallback(const std::string& ad) {
    auto it = std::find_if(closes_.begin(), closes_.end(), [&](const Close& c) { return c.ad == ad; });
    if (it == closes_.end()) return Check(false, "the closed callback of a " + ad + " that the player did not close");
    Check(it->focusBack, "the closed callback of the " + ad + " came before the focus was back");
    closes_.erase(it);
}

void SoakChecks::Write(const TraceEvent& event) {
    if (event.channel == "focus") {
        if (event.text == "gained")
            for (Close& c : closes_) c.focusBack = true;
        return;
    }
    if (event.channel != "ad") return;
    if (std::string_view ad = Before(event.text, " shown"); IsFullScreen(ad)) {
        ++shown_[std::string(ad)];
        ++fullScreenUp_;
        Check(fullScreenUp_ <= 1, "a " + std::string(ad) + " came on the screen over another full-screen ad");
        if (ad == "first network rewarded video") rewardsThisShow_ = 0;
        return;
    }
    if (IsFullScreen(Before(event.text, " closed"))) {
        if (fullScreenUp_ > 0) --fullScreenUp_;
        return;
    }
    if (const size_t at = event.text.find(" shown at "); at != std::string::npos) ++shown_[event.text.substr(0, at)];
}

void SoakChecks::Write(const LogEntry& entry) {
    if (entry.level == LogLevel::Error) return Check(false, "error line: " + entry.text);
    // The game's reward handler, however many times the network or the game's own listeners
    // would run it for one show.
    if (entry.text == kRewardLine) {
        ++rewardsThisShow_;
        return Check(rewardsThisShow_ <= 1, fmt::format("reward {} of one rewarded show", rewardsThisShow_));
    }
    for (const auto& [line, ad] : kSecondNetworkClosedLines)
        if (entry.text == line) return ClosedCallback(ad);
}

void SoakChecks::AfterFrame() {
    if (!engine_) return;
    // Two full-screen ads, a second reward and the errors are checked as they come.
    CheckRetries();
    const double now = engine_->realtimeSinceStartup();
    for (const Close& c : closes_)
        Check(now - c.realTime <= kCallbackWait, fmt::format("the {} closed {:.1f} s ago and its closed callback has not come", c.ad,
                                                             now - c.realTime));
    CheckPrefs();
    CheckTimeStop();
}

void SoakChecks::CheckRetries() {
    const auto& calls = SimFirstNetwork::Current().calls();
    const bool online = Application::IsNetworkReachable();
    for (auto it = failedLoads_.begin(); it != failedLoads_.end();) {
        FailedLoad& f = it->second;
        bool retried = false;
        for (size_t i = std::max(f.callsBefore, callsSeen_); i < calls.size() && !retried; ++i)
            retried = calls[i].starts_with(it->first);
        if (!online) f.offline = true;
        const double waited = engine_->time() - f.gameTime;
        // Offline, the game's retry finds no network and asks for nothing: that is the fault's doing.
        Check(retried || f.offline || waited <= kLongestRetryWait + 2 * engine_->Options().step,
              fmt::format("a failed load of the {} not asked again after {:.1f} s of game time online", f.ad, waited));
        it = retried || f.offline ? failedLoads_.erase(it) : std::next(it);
    }
    callsSeen_ = calls.size();
}

void SoakChecks::Saved() {
    if (engine_) CheckPrefs();
}

void SoakChecks::CheckPrefs() {
    ++checked_;
    if (prefsFile_.empty()) return;
    // Only the store's saves change the file, and the store turns clean only by one: with
    // neither since the last look, the file is as it was then.
    const uint64_t saves = PreferenceStore::SaveCount();
    if (!prefsLookAgain_ && saves == savesSeen_ && PreferenceStore::HasUnsavedChanges() == wasDirty_) {
        // A file missing then is missing still, and counts as looked for.
        if (prefsMissing_) Check(!fileSeen_, fileSeen_ ? "the preference file " + prefsFile_ + " is gone" : std::string());
        return;
    }
    prefsLookAgain_ = false;
    savesSeen_ = saves;
    struct stat st {};
    prefsMissing_ = ::stat(prefsFile_.c_str(), &st) != 0;
    if (prefsMissing_) {
        Check(!fileSeen_, "the preference file " + prefsFile_ + " is gone");
        return;
    }
    const bool changed = !fileSeen_ || st.st_ino != stamp_.inode || st.st_size != stamp_.size ||
                         st.st_mtim.tv_sec != stamp_.modified.tv_sec || st.st_mtim.tv_nsec != stamp_.modified.tv_nsec;
    const bool dirty = PreferenceStore::HasUnsavedChanges();
    if (changed) {
        fileSeen_ = true;
        stamp_ = {st.st_ino, st.st_size, st.st_mtim};
        std::ifstream in(prefsFile_, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        PrefsFile::Values values;
        std::string problem;
        Check(PrefsFile::Read(bytes, values, problem), "the preference file is unreadable after a save: " + problem);
        onDisk_ = std::move(values);
    }
    // Saved, the file holds what the store holds, key for key.
    if (!dirty && (changed || wasDirty_)) {
        const std::string diff = Difference(onDisk_, PreferenceStore::Values());
        Check(diff.empty(), "after a save " + diff);
    }
    wasDirty_ = dirty;
}

void SoakChecks::FindStopPanels() {
    messagePanels_.clear();
    engine_->ForEachObject([&](GameObject& go) {
        if (auto level1 = go.GetComponent<Level1Manager>()) messagePanels_.push_back(level1->messagePanel);
    });
}

void SoakChecks::CheckTimeStop() {
    ++checked_;
    if (engine_->sceneLoadCount() != sceneLoads_) {
        sceneLoads_ = engine_->sceneLoadCount();
        FindStopPanels();
    }
    if (engine_->timeScale() != 0) return;
    if (AdScreen::Current().Covered()) return;
    auto shown = [](const Ref<GameObject>& panel) { return panel.exists() && panel->activeInHierarchy(); };
    if (const Ref<GameManager>& game = GameManager::instance; game.exists()) {
        if (shown(game->completePanelFoot) || shown(game->completePanelCar) || shown(game->pausePanel) || shown(game->pausePanelCar))
            return;
    }
    if (const Ref<InternetManager>& net = InternetManager::instance; net.exists() && shown(net->noInternetPanel)) return;
    for (const auto& panel : messagePanels_)
        if (shown(panel)) return;
    Break("game time is stopped, and no level-complete, pause, message or connectivity panel and no full-screen ad is on the screen");
}
