#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;
    int64_t frame;    // engine frame in which the line was written (0 before the first frame)
    double gameTime;  // game time at that moment, in seconds
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// The engine's log: every line goes to the memory (for tests and the program's screen),
// and to every attached sink (the trace, a log file).
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static const std::vector<LogEntry>& Entries();
    static void Clear();
    // Lines of `level` whose text equals `text` (tests).
    static int Count(LogLevel level, std::string_view text);
    static bool Contains(std::string_view text);
    static void SetMemoryEnabled(bool enabled);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);

    // Where the frame number and game time of each line come from (set by the engine).
    using ClockFn = void (*)(int64_t& frame, double& gameTime);
    static void SetClock(ClockFn clock);
};

// Appends every line to a file, one "[level] text" a line.
class FileLogSink : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const LogEntry& entry) override;

private:
    std::FILE* file_ = nullptr;
};

}  // namespace engine
