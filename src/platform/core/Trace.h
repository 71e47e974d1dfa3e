#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the player sees and hears, as it happens: scene loads, texts, panels, sounds, ads.
// The program prints it; tests read it from the memory.
struct TraceEvent {
    int64_t frame;
    double gameTime;
    double realTime;
    std::string scene;
    std::string channel;  // "scene", "text", "panel", "sound", "log", ...
    std::string text;
};

class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void Write(const TraceEvent& event) = 0;
};

class Trace {
public:
    static void Emit(std::string_view channel, std::string_view text);
    static void AddSink(TraceSink* sink);
    static void RemoveSink(TraceSink* sink);
    static const std::vector<TraceEvent>& Events();
    static void Clear();
    static void SetMemoryEnabled(bool enabled);
    // Texts of the events of `channel`, in order (tests).
    static std::vector<std::string> Texts(std::string_view channel);
};

}  // namespace engine
