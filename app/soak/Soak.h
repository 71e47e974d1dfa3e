#pragma once

#include <csignal>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "GameSession.h"
#include "platform/core/Log.h"
#include "soak/SoakChecks.h"
#include "soak/SoakFaults.h"
#include "soak/SoakPlayer.h"

// Plays the real content for hours of simulated time: the app launched, played by a random
// player (SoakPlayer), hit by faults (SoakFaults), killed and launched again on the same data,
// quit and launched again, and installed afresh each time the story has ended; after every
// frame the invariants are checked (SoakChecks) and the run stops at the first break. The
// same seed and frame time give the same run, frame for frame.
class Soak : private engine::LogSink {
public:
    struct Options {
        double hours = 24;
        uint64_t seed = 1;
        double step = 0.05;
        std::string content;
        bool trace = false;  // print every session's trace
    };

    Soak(Options options, const volatile std::sig_atomic_t& interrupted);
    ~Soak() override;

    // Runs to the end of the hours, the first break or an interruption; prints the summary
    // line (and the break) and returns the exit code: 0 no break, 1 a break, 2 the game would
    // not start.
    int Run();

private:
    bool Launch(bool sameData);
    // The session goes: killed (nothing saved) or closed as the player closes it.
    void End(bool kill);
    // One frame, and everything that follows it: the checks, the faults, a kill.
    void Frame();
    // One action of the player, through as many frames as it takes.
    void Act();
    void Travel(const SoakAction& action);
    bool Going() const;
    double Now() const;
    void Write(const engine::LogEntry& entry) override;
    void PrintSummary(double wallSeconds) const;

    Options options_;
    const volatile std::sig_atomic_t& interrupted_;
    std::mt19937_64 random_;
    std::string dataRoot_;
    int installs_ = 0;
    std::unique_ptr<GameSession> session_;
    SoakChecks checks_;
    SoakFaults faults_;
    SoakPlayer player_;

    double simulated_ = 0;  // real time of the sessions that have ended
    int64_t frames_ = 0;
    int64_t launches_ = 0, stories_ = 0;
    bool killNow_ = false;
    bool storyOver_ = false;
    bool levelStarted_ = false;
    int sceneLoads_ = -1;
    std::string startError_;
};
