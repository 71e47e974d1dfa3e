#pragma once

#include <cstdio>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

// Prints what the player sees and hears as it happens, one line each, with the game time and
// the scene:
//       12.35  GameplayScene  text        Canvas/Objective: Objective: I think i should Start Driving ...
// Panels are the objects under a canvas, and the canvases that draw a surface of their own over
// the screen; their activation, their cloning into the world and their destruction show as
// "shown"/"hidden".
class TracePrinter : public engine::TraceSink, public engine::LogSink {
public:
    explicit TracePrinter(std::FILE* out) : out_(out) {}
    void Write(const engine::TraceEvent& event) override;
    void Write(const engine::LogEntry& entry) override;
    // One line of the trace; the scene and the text are made printable.
    void Line(double gameTime, const std::string& scene, const char* what, const std::string& text);

private:
    std::FILE* out_;
    std::string line_;
};
