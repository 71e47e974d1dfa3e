#pragma once

#include <cstdint>
#include <ctime>
#include <sys/types.h>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Trace.h"
#include "platform/prefs/PrefsFile.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

// What must hold after every frame of a soak, whatever the player does and whatever faults
// come: never two full-screen ads at once; every failed load of the first network's
// interstitial and rewarded video (the loads the game retries) asked again within 64 s of game
// time while the device stays online (a load the game finds offline waits for the next show);
// the game's reward handler run at most once per rewarded show; the focus back before
// every full-screen ad's closed callback, and that callback after every close; no error line;
// the preference file readable, equal to the store after each save and whole after a kill;
// game time stopped only while something on the screen stops it (a level-complete, pause,
// level 1 message or connectivity panel) or a full-screen ad covers it.
//
// It reads the trace and the log as they are written, the first network's events, and the
// world after each frame. The first break is kept; the soak stops there.
class SoakChecks : public engine::TraceSink, public engine::LogSink {
public:
    SoakChecks();
    ~SoakChecks() override;
    SoakChecks(const SoakChecks&) = delete;
    SoakChecks& operator=(const SoakChecks&) = delete;

    // A session's first frame has run. `sameData`: it opened the data directory of the one
    // before, whose store must hold every key that one saved; otherwise a fresh one.
    void SessionStarted(engine::Engine& engine, bool sameData);
    // Its engine goes (killed or quit): what its ads owed goes with it.
    void SessionEnded();
    // The player closes the full-screen ad on the screen, named as the screen names it.
    void PlayerClosing(const std::string& ad);
    void AfterFrame();
    // The store was saved outside a frame (the save of a quit).
    void Saved();

    const std::optional<std::string>& broken() const { return broken_; }
    int64_t checked() const { return checked_; }
    // Shows by ad name ("first network interstitial"), full-screen and banners alike.
    const std::map<std::string, int64_t>& shown() const { return shown_; }

    void Write(const engine::TraceEvent& event) override;
    void Write(const engine::LogEntry& entry) override;

private:
    struct FailedLoad {
        const char* ad;
        double gameTime;
        size_t callsBefore;  // the network's calls made before the failure
        bool offline;        // the device was offline at some frame since: the game waits for it
    };
    struct Close {
        std::string ad;
        double realTime;
        bool focusBack = false;
    };

    void Break(const std::string& what);
    void Check(bool holds, const std::string& what) {
        ++checked_;
        if (!holds) Break(what);
    }
    void ListenToFirstNetwork();
    void ClosedCallback(const std::string& ad);
    void CheckRetries();
    void CheckPrefs();
    void CheckTimeStop();
    void FindStopPanels();

    engine::Engine* engine_ = nullptr;
    std::optional<std::string> broken_;
    int64_t checked_ = 0;
    std::map<std::string, int64_t> shown_;

    int fullScreenUp_ = 0;
    int rewardsThisShow_ = 0;
    std::map<std::string, FailedLoad> failedLoads_;  // by load call: "LoadInterstitial"
    size_t callsSeen_ = 0;
    std::deque<Close> closes_;

    std::string prefsFile_;
    engine::PrefsFile::Values onDisk_;
    bool fileSeen_ = false;
    struct FileStamp {
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
    } stamp_;
    bool wasDirty_ = false;
    bool prefsLookAgain_ = true, prefsMissing_ = false;
    uint64_t savesSeen_ = 0;

    int sceneLoads_ = -1;
    std::vector<engine::Ref<engine::GameObject>> messagePanels_;
};
