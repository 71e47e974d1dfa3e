#pragma once

#include <vector>

#include "platform/audio/AudioLog.h"

namespace engine {

// The audio of one engine: the global pause and the log of what was played. Each engine keeps
// its own, so every engine (every test world) starts silent, unpaused and with an empty log.
class AudioState {
public:
    // The running engine's; throws std::logic_error when no engine runs.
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
