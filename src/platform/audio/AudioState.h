#pragma once

#include <vector>

#include "platform/audio/AudioLog.h"
#include "platform/core/Engine.h"

namespace engine {

// The audio of one engine: the global pause and the log of what was played. It is an engine
// system so that each engine (each test world) starts silent, unpaused and with an empty log.
class AudioState : public System {
public:
    explicit AudioState(bool makeCurrent = true);
    ~AudioState() override;
    void Run(Stage) override {}

    // The engine's state; without an engine, a spare that nothing else sees.
    static AudioState& Current();

    // Real time with the paused stretches taken out: what sounds play on.
    double PlaybackTime() const;
    void SetPause(bool paused);
    bool paused() const { return paused_; }

    std::vector<AudioPlay> log;

private:
    static double RealTime();
    bool paused_ = false;
    double pausedSince_ = 0;
    double pausedTotal_ = 0;
};

}  // namespace engine
