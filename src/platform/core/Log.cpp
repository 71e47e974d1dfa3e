/*
 * Stamps each line with its level, frame and game time, passes it to the attached sinks and then
 * keeps it in memory. Info, Warning and Error go through Write, and all of Log works on one shared
 * LogState. Count and Contains search only what memory holds, so lines written while memory is off
 * are not found later. No lock guards the state, so calls must not overlap between threads.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

struct LogState {
    std::vector<LogEntry> entries;
    std::vector<LogSink*> sinks;
    bool memory = true;
    Log::ClockFn clock = nullptr;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    LogEntry entry{level, std::string(text), 0, 0.0};
    // With no clock set, the entry keeps frame 0 and time 0.0.
    if (s.clock) s.clock(entry.frame, entry.gameTime);
    // Sinks run before the entry is moved into memory. A sink must not add or remove sinks from
    // its Write, as that would invalidate this loop.
    for (LogSink* sink : s.sinks) sink->Write(entry);
    if (s.memory) s.entries.push_back(std::move(entry));
}

const std::vector<LogEntry>& Log::Entries() { return State().entries; }

void Log::Clear() { State().entries.clear(); }

int Log::Count(LogLevel level, std::string_view text) {
    const auto& e = State().entries;
    return static_cast<int>(std::count_if(e.begin(), e.end(), [&](const LogEntry& x) {
        return x.level == level && x.text == text;
    }));
}

bool Log::Contains(std::string_view text) {
    const auto& e = State().entries;
    return std::any_of(e.begin(), e.end(), [&](const LogEntry& x) {
        return x.text.find(text) != std::string::npos;
    });
}

void Log::SetMemoryEnabled(bool enabled) { State().memory = enabled; }

// The list holds a plain pointer and does not own it, so a sink must be removed before it is
// destroyed.
void Log::AddSink(LogSink* sink) { State().sinks.push_back(sink); }

void Log::RemoveSink(LogSink* sink) {
    auto& v = State().sinks;
    // Drops every copy of the pointer, even if it was added twice.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::SetClock(ClockFn clock) { State().clock = clock; }

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::Write(const LogEntry& entry) {
    if (!file_) return;
    std::fprintf(file_, "%10.3f [%s] %s\n", entry.gameTime, LogLevelName(entry.level), entry.text.c_str());
    // Flushed line by line, so what was logged survives an abrupt end of the program.
    std::fflush(file_);
}

}  // namespace engine
