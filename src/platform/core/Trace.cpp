/*
 * Stamps each emitted text with the current engine's frame, clocks and active scene, hands it to
 * the sinks in the order they were added, then stores it if memory is enabled. The state is one
 * static shared by the whole process, so events and sinks outlast any single engine.
 */
#include "platform/core/Trace.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

namespace {
struct TraceState {
    std::vector<TraceEvent> events;
    std::vector<TraceSink*> sinks;
    bool memory = true;
};
TraceState& State() {
    static TraceState s;
    return s;
}
}  // namespace

void Trace::Emit(std::string_view channel, std::string_view text) {
    TraceState& s = State();
    if (!s.memory && s.sinks.empty()) return;
    // Without a current engine the event keeps frame 0, zero times and an empty scene name.
    TraceEvent e{0, 0, 0, {}, std::string(channel), std::string(text)};
    if (Engine::HasCurrent()) {
        Engine& eng = Engine::Current();
        e.frame = eng.frameCount();
        e.gameTime = eng.time();
        e.realTime = eng.realtimeSinceStartup();
        e.scene = eng.ActiveScene().name();
    }
    for (TraceSink* sink : s.sinks) sink->Write(e);
    if (s.memory) s.events.push_back(std::move(e));
}

// Only the pointer is kept, so a sink must be removed before it is destroyed. Added twice, it is
// written to twice; one RemoveSink drops both entries.
void Trace::AddSink(TraceSink* sink) { State().sinks.push_back(sink); }

void Trace::RemoveSink(TraceSink* sink) {
    auto& v = State().sinks;
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

const std::vector<TraceEvent>& Trace::Events() { return State().events; }
void Trace::Clear() { State().events.clear(); }
void Trace::SetMemoryEnabled(bool enabled) { State().memory = enabled; }

std::vector<std::string> Trace::Texts(std::string_view channel) {
    std::vector<std::string> out;
    for (const auto& e : State().events)
        if (e.channel == channel) out.push_back(e.text);
    return out;
}

}  // namespace engine
