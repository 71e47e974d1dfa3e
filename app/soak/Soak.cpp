/*
 * Plays the game for many simulated hours with a random player and injected faults, checking
 * invariants after each frame, until the time is up, a check breaks or a signal arrives. Run()
 * launches a GameSession, lets Act() perform one action after another, and relaunches after a
 * kill, a quit or a finished story. Actions advance the game through Frame(), which steps the
 * engine, runs the checks and lets faults act. Events inside a frame only set flags; Going() and
 * Run() read them afterwards, so a session is not destroyed while an action is still using it.
 */
#include "soak/Soak.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/PlayerInput.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/sim/AdScreen.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A walk or drive that has not arrived after this much real time is given up.
constexpr double kLongestJourney = 300;

// The full-screen ad on the screen, as the screen names it ("first network interstitial").
std::string CoveringAd() {
    // The first entry is taken and cut before its ", over the whole screen" part. An entry without
    // that part is kept whole, and no ads give an empty name.
    const auto ads = AdScreen::Current().Describe();
    if (ads.empty()) return {};
    return ads.front().substr(0, ads.front().find(", over the whole screen"));
}

}  // namespace

// Player choices, faults and launch seeds all start from the one seed, so a run can be repeated
// from its number.
Soak::Soak(Options options, const volatile std::sig_atomic_t& interrupted)
    : options_(std::move(options)), interrupted_(interrupted), random_(options_.seed), faults_(random_), player_(random_) {
    Log::AddSink(this);
}

Soak::~Soak() {
    // The session goes before its files. It was given its data directory by name and so leaves it
    // in place; removing the root here clears every install at once. An empty root means Run()
    // made none.
    session_.reset();
    Log::RemoveSink(this);
    if (!dataRoot_.empty()) {
        std::error_code ec;
        fs::remove_all(dataRoot_, ec);
    }
}

// The engine's clock starts anew with each session, so finished ones are summed in simulated_.
// After 1800 s and 600 s, a third session at 120 s gives 2520.
double Soak::Now() const { return simulated_ + (session_ ? session_->engine().realtimeSinceStartup() : 0); }

// Asked before each further frame of a wait or journey, so that these end soon after a kill, a
// finished story, a break, a signal or a quit.
bool Soak::Going() const {
    return !killNow_ && !storyOver_ && !checks_.broken() && !interrupted_ && !Application::IsQuitRequested();
}

// The game's own log lines serve as signals. Their wording matters: if "Game Finished" were
// changed in the game, a finished story would pass unnoticed.
void Soak::Write(const LogEntry& entry) {
    if (entry.text == "Game Finished") storyOver_ = true;
    if (entry.text.starts_with("Starting Level: ")) levelStarted_ = true;
}

bool Soak::Launch(bool sameData) {
    RunOptions o;
    o.content = options_.content;
    // With installs_ at 1, the same data means install-1 again, and a new install moves on to
    // install-2, an empty directory.
    if (!sameData) ++installs_;
    o.dataDir = fmt::format("{}/install-{}", dataRoot_, installs_);
    o.step = options_.step;
    // Drawn from the shared generator: adding, dropping or reordering draws changes the run that a
    // given seed produces.
    o.seed = static_cast<uint32_t>(random_());
    o.network = faults_.network();
    o.printTrace = options_.trace;
    // What the server holds changes now and then: at some launches the second network loads
    // its banner (which the game keeps hidden: no placement shows it) and serves the app-open
    // ads, or takes over the interstitials the first cannot show.
    switch (std::uniform_int_distribution<int>(0, 2)(random_)) {
        case 1: o.serviceOverrides = {"remoteConfig.values.AdmobBanner=true", "remoteConfig.values.AdmobAppOpen=true"}; break;
        case 2: o.serviceOverrides = {"remoteConfig.values.ConvterMaxAdToAdmobAd=true"}; break;
        default: break;
    }
    session_ = std::make_unique<GameSession>(o, stdout, interrupted_);
    // Start() returns a value when it fails. The message belongs to the session, so it is copied
    // before the session goes.
    if (session_->Start()) {
        startError_ = session_->error();
        session_.reset();
        return false;
    }
    ++launches_;
    // Start() has already run one frame; it is counted here and checked below like the others.
    ++frames_;
    // Cleared after Start(), so neither the last session's kill nor a line logged during launch
    // acts on the new one.
    killNow_ = storyOver_ = levelStarted_ = false;
    Engine& engine = session_->engine();
    sceneLoads_ = engine.sceneLoadCount();
    faults_.SessionStarted(engine, Now());
    player_.Forget();
    checks_.SessionStarted(engine, sameData);
    checks_.AfterFrame();
    return true;
}

void Soak::End(bool kill) {
    if (!session_) return;
    // Added while the engine still exists. From here to the reset below, Now() would count this
    // session twice.
    simulated_ += session_->engine().realtimeSinceStartup();
    // A kill saves nothing: what the game had not saved is lost, as on the phone. A quit saves,
    // and the relaunch must find what it saved.
    if (!kill) {
        // checks_ is told after the save but before Finish() closes the store.
        PreferenceStore::Save();
        checks_.Saved();
        session_->Finish();
    }
    checks_.SessionEnded();
    session_.reset();
}

// Checks come before faults, so they see the frame as the game left it. A kill is only noted:
// Travel() and Act() still hold references into the session, and Run() ends it once they have
// returned.
void Soak::Frame() {
    Engine& engine = session_->engine();
    engine.Step();
    ++frames_;
    checks_.AfterFrame();
    if (faults_.AfterFrame(engine, Now())) killNow_ = true;
    // A new scene or level makes what the player remembers out of date.
    if (engine.sceneLoadCount() != sceneLoads_ || levelStarted_) {
        sceneLoads_ = engine.sceneLoadCount();
        levelStarted_ = false;
        player_.Forget();
    }
}

// Walks or drives frame by frame until the input is idle. A journey refused at the start costs no
// frame.
void Soak::Travel(const SoakAction& action) {
    PlayerInput& input = *PlayerInput::Current();
    Engine& engine = session_->engine();
    const bool drive = action.kind == SoakAction::Kind::Drive;
    if (!(drive ? input.DriveTo(action.path) : input.WalkTo(action.path))) return;
    // Measured in real time, as game time may stand still. A journey begun at 1000 s is given up
    // after 1300 s.
    const double giveUpAt = engine.realtimeSinceStartup() + kLongestJourney;
    while (Going() && !input.Idle()) {
        // The player stops for an ad, a stop of game time or a call away.
        if (AdScreen::Current().Covered() || engine.timeScale() == 0 || faults_.away() || engine.realtimeSinceStartup() > giveUpAt) {
            input.CancelTravel();
            return;
        }
        Frame();
    }
    // A failure here means the player did not arrive, so there is nothing to use. Taking the
    // failures also empties the list.
    if (!Going() || !input.TakeFailures().empty()) return;
    if (action.kind == SoakAction::Kind::WalkAndUse && input.Use(action.path)) Frame();
}

// Performs one action picked by player_. Input that is accepted gets a frame to take effect;
// refused input gets none.
void Soak::Act() {
    using Kind = SoakAction::Kind;
    Engine& engine = session_->engine();
    PlayerInput& input = *PlayerInput::Current();
    const SoakAction action = player_.Next(engine, faults_.away());
    switch (action.kind) {
        case Kind::Wait: {
            // Ends with the first frame at or past the mark: a wait of 2.5 s begun at 10 s runs
            // until 12.5 s or just after.
            const double end = engine.realtimeSinceStartup() + action.value;
            while (Going() && engine.realtimeSinceStartup() < end) Frame();
            break;
        }
        case Kind::Tap:
            if (input.Tap(action.path)) Frame();
            break;
        case Kind::Slide:
            if (input.Slide(action.path, static_cast<float>(action.value))) Frame();
            break;
        case Kind::Walk:
        case Kind::WalkAndUse:
        case Kind::Drive:
            Travel(action);
            break;
        case Kind::AdClose: {
            // The name is read before closing, since a closed ad is no longer listed, and checks_
            // hears of the close before the frame that follows it.
            const std::string ad = CoveringAd();
            if (input.Ad("close")) {
                checks_.PlayerClosing(ad);
                Frame();
            }
            break;
        }
        case Kind::AdClick:
            if (input.Ad("click")) Frame();
            break;
        case Kind::AdClickBanner:
            if (input.Ad("click banner")) Frame();
            break;
        case Kind::AdClickMRec:
            if (input.Ad("click mrec")) Frame();
            break;
    }
    // What did not take is the player's own affair: the next look at the screen decides anew.
    if (session_ && PlayerInput::Current()) PlayerInput::Current()->TakeFailures();
}

// Returns 0 for a run without a break, 1 for a break and 2 when the data directory or a launch
// failed.
int Soak::Run() {
    const auto started = std::chrono::steady_clock::now();
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/duskroad-soak-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "duskroad-soak: cannot make a data directory in %s\n", pattern.c_str());
        return 2;
    }
    dataRoot_ = pattern;
    const double end = options_.hours * 3600;
    bool launched = Launch(false);
    while (launched && !checks_.broken() && !interrupted_ && Now() < end) {
        if (killNow_ || storyOver_ || Application::IsQuitRequested()) {
            // A new install once the story has ended; the same data after a kill or a quit.
            const bool story = storyOver_ && !killNow_;
            // If a kill and the story's end fall in the same frame, the story is counted but the
            // relaunch keeps its data: End(true), then Launch(true).
            stories_ += storyOver_ ? 1 : 0;
            End(killNow_);
            launched = Launch(!story);
            continue;
        }
        Act();
    }
    const int64_t brokenAt = frames_;
    // Ends the last session as a quit, which also adds its time to simulated_; the hours printed
    // below would lack it otherwise. After a failed launch there is no session and this does
    // nothing.
    End(false);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!launched) {
        std::fprintf(stderr, "duskroad-soak: the game did not start: %s\n", startError_.c_str());
        return 2;
    }
    if (checks_.broken()) {
        std::printf("soak: break at frame %lld, %.2f simulated hours in (seed %llu, step %g): %s\n", static_cast<long long>(brokenAt),
                    simulated_ / 3600, static_cast<unsigned long long>(options_.seed), options_.step, checks_.broken()->c_str());
        std::printf("soak: the same run again: duskroad-soak --seed %llu --step %g --hours %g --content %s --trace\n",
                    static_cast<unsigned long long>(options_.seed), options_.step, options_.hours, options_.content.c_str());
    }
    PrintSummary(wall);
    return checks_.broken() ? 1 : 0;
}

void Soak::PrintSummary(double wallSeconds) const {
    // Names must match the keys in checks_.shown() to the letter; an ad that was not shown counts
    // as 0.
    auto count = [&](const char* ad) {
        auto it = checks_.shown().find(ad);
        return it == checks_.shown().end() ? int64_t{0} : it->second;
    };
    // Adds up both networks: 12 from the first and 3 from the second read "15 (second network 3)".
    auto both = [&](const char* format) {
        const int64_t first = count(fmt::format("first network {}", format).c_str());
        const int64_t second = count(fmt::format("second network {}", format).c_str());
        return fmt::format("{} (second network {})", first + second, second);
    };
    std::string faults;
    // Relies on the kinds being numbered from 0 to kKinds - 1 without gaps.
    for (int k = 0; k < SoakFaults::kKinds; ++k) {
        const auto kind = static_cast<SoakFaults::Kind>(k);
        faults += fmt::format("{}{} {}", k ? ", " : "", SoakFaults::Name(kind), faults_.count(kind));
    }
    // Breaks are 0 or 1, because the run stops at the first. Rewarded videos and medium rectangles
    // are counted for the first network alone.
    std::printf(
        "soak: seed %llu, step %g s: %.2f simulated hours, %lld frames, %lld launches, %lld stories played through; "
        "ads shown: interstitial %s, rewarded video %lld, app-open %s, banner %s, medium rectangle %lld; "
        "faults injected %lld (%s); invariants checked %lld; breaks %d; %.1f s of wall time\n",
        static_cast<unsigned long long>(options_.seed), options_.step, simulated_ / 3600, static_cast<long long>(frames_),
        static_cast<long long>(launches_), static_cast<long long>(stories_), both("interstitial").c_str(),
        static_cast<long long>(count("first network rewarded video")), both("app-open ad").c_str(), both("banner").c_str(),
        static_cast<long long>(count("first network medium rectangle")), static_cast<long long>(faults_.total()), faults.c_str(),
        static_cast<long long>(checks_.checked()), checks_.broken() ? 1 : 0, wallSeconds);
}
