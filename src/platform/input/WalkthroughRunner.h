#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/input/ActionResult.h"

namespace engine {

// Plays a walkthrough: one player action a line, `#` starts a comment line, blank lines are
// skipped.
//   tap PATH|LABEL        slide PATH VALUE      walk PATH        drive PATH
//   look PATH             use [PATH]            wait SECONDS     focus lost|back
//   network none|carrier|wifi                   quit
//   ad close|click|click banner|click mrec
// `walk` and `drive` wait for arrival, `tap` and `use` for the frame that applies them, `wait`
// for that many seconds of real time. An action that cannot happen stops the run; stop() says
// where and why. The run also ends when the application asks to quit.
//
// No action runs without end: each may take at most maxFrames frames (a longer wait is refused
// before it starts), and the cancel check, asked between frames, ends the action under way.
class WalkthroughRunner {
public:
    struct Options {
        // Real time a walk or drive may take before the run gives up on it.
        double travelTimeout = 600;
        // Frames one action may take: at 1/60 s, a wait of about 4.6 hours.
        int64_t maxFrames = 1'000'000;
    };
    // A message quotes at most this many bytes of the player's words; a line pasted by
    // mistake can be thousands of characters long.
    static constexpr size_t kQuoteLength = 120;
    // The player's words as a message quotes them: cut to kQuoteLength, never inside a character.
    static std::string Quote(std::string_view words);
    struct Stop {
        std::string file;
        int line = 0;
        std::string reason;
        // "file:line: reason"
        std::string Message() const;
    };
    // A command the platform layer does not know itself, given the rest of its line.
    using Command = std::function<ActionResult(std::string_view args)>;

    WalkthroughRunner();
    explicit WalkthroughRunner(Options options);

    void SetCommand(const std::string& name, Command command);
    // Called with each action line before it runs (file, line number, text), cut to
    // kQuoteLength.
    void SetEcho(std::function<void(const std::string&, int, const std::string&)> echo) { echo_ = std::move(echo); }
    // Asked between frames and between lines; once it answers true, the action under way is
    // refused as "interrupted" and a run of lines stops there.
    void SetCancel(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }

    // One line: an action, a comment or a blank. Refusals and failures come back in the result.
    ActionResult RunLine(std::string_view line);
    // Every line of the file or text, in order; true when all ran (or the game quit). A
    // leading UTF-8 byte order mark is skipped. The file is read as content files are: a
    // regular file of at most ContentReader::kMaxFileBytes.
    bool RunFile(const std::string& path);
    bool RunText(std::string_view text, const std::string& name);

    const std::optional<Stop>& stop() const { return stop_; }
    bool quit() const { return quit_; }

private:
    ActionResult Execute(std::string_view verb, std::string_view args);
    ActionResult AwaitApplied(ActionResult queued);
    ActionResult AwaitArrival(ActionResult started);
    ActionResult Wait(std::string_view args);
    bool Cancelled() const { return cancelled_ && cancelled_(); }

    Options options_;
    std::map<std::string, Command, std::less<>> commands_;
    std::function<void(const std::string&, int, const std::string&)> echo_;
    std::function<bool()> cancelled_;
    std::optional<Stop> stop_;
    bool quit_ = false;
};

}  // namespace engine
