/*
 * Stamps each started sound with the engine's frame and time, traces it and appends it to the log
 * in AudioState.
 */
#include "platform/audio/AudioLog.h"

#include <fmt/format.h>

#include "platform/audio/AudioState.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"

namespace engine {

// This is the live log, not a snapshot: a later Record or Clear invalidates references to its
// entries.
const std::vector<AudioPlay>& AudioLog::Entries() { return AudioState::Current().log; }

void AudioLog::Clear() { AudioState::Current().log.clear(); }

void AudioLog::Record(AudioPlay play) {
    if (Engine::HasCurrent()) {
        play.frame = Engine::Current().frameCount();
        play.realTime = Engine::Current().realtimeSinceStartup();
    }
    if (play.source.empty())
        Trace::Emit("sound", fmt::format("{} at ({:g}, {:g}, {:g})", play.clip, play.position.x, play.position.y, play.position.z));
    else
        Trace::Emit("sound", play.clip + " from " + play.source);
    // Moved in last, because the trace above still reads the entry's strings.
    AudioState::Current().log.push_back(std::move(play));
}

std::vector<std::string> AudioLog::Clips() {
    std::vector<std::string> out;
    for (const auto& p : Entries()) out.push_back(p.clip);
    return out;
}

}  // namespace engine
