#pragma once

// While one lives, the log and the trace keep nothing in memory: a benchmark measures the
// engine, not the lines it would keep for a test to read.

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

struct Quiet {
    Quiet() {
        engine::Log::SetMemoryEnabled(false);
        engine::Trace::SetMemoryEnabled(false);
    }
    ~Quiet() {
        engine::Log::SetMemoryEnabled(true);
        engine::Trace::SetMemoryEnabled(true);
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
};
