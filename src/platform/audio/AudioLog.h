#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioPlay.h"

namespace engine {

// Every sound started in the running engine, in order, each also traced on "sound" as
// "<clip> from <path>" or "<clip> at (x, y, z)". A new engine starts with an empty log.
class AudioLog {
public:
    static const std::vector<AudioPlay>& Entries();
    static void Clear();
    // Fills in frame and time, keeps the entry and traces it.
    static void Record(AudioPlay play);
    // Clip names in order (tests).
    static std::vector<std::string> Clips();
};

}  // namespace engine
