/*
 * Plays text lines as player actions and steps the engine until they have taken effect. RunFile
 * reads a file for RunText, which goes through the lines and hands each action to RunLine; that
 * splits off the verb and lets Execute call PlayerInput. The Await helpers and Wait then run
 * Engine::Step themselves and turn the failures PlayerInput has kept into a refusal. A refusal
 * comes back through RunLine, which shortens long quotations in it, and RunText stores it in stop_
 * with its line number.
 */
#include "platform/input/WalkthroughRunner.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene_io/ContentReader.h"

namespace engine {

namespace {

// The result is a view into `s` and lives no longer than its text. "\r" counts as a blank because
// RunText splits at "\n" only, so CRLF lines end in one.
std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    const size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
const char* const kInterrupted = "interrupted";

// The whole of `s` must be a number: "5" passes, "5s" and an empty string do not. from_chars also
// reads "inf" and "nan", which isfinite turns away.
std::optional<double> ParseNumber(std::string_view s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Cuts every stretch of the player's `words` that `reason` quotes as Quote does.
void CutWords(std::string& reason, std::string_view words) {
    constexpr size_t kQuoteLength = WalkthroughRunner::kQuoteLength;
    if (words.size() <= kQuoteLength) return;
    // A refusal quotes the words whole or up to a blank (a slider's path): every long stretch
    // of them begins as they do.
    const std::string_view head = words.substr(0, kQuoteLength + 1);
    // A match is at least kQuoteLength + 1 bytes long, so Quote always shortens it. The search
    // goes on behind the replacement, so text already cut is not matched again.
    for (size_t at = reason.find(head); at != std::string::npos;) {
        size_t length = head.size();
        while (length < words.size() && at + length < reason.size() && reason[at + length] == words[length]) ++length;
        const std::string cut = WalkthroughRunner::Quote(words.substr(0, length));
        reason.replace(at, length, cut);
        at = reason.find(head, at + cut.size());
    }
}

ActionResult NeedsArgument(std::string_view verb, std::string_view args, const char* what) {
    if (args.empty()) return ActionResult::Refused(std::string(verb) + ": give " + what);
    return ActionResult::Done();
}

}  // namespace

std::string WalkthroughRunner::Quote(std::string_view words) {
    if (words.size() <= kQuoteLength) return std::string(words);
    // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back to that
    // character's first byte. With a three-byte character at bytes 119 to 121, words[120] is such
    // a byte and 119 bytes are kept. The dots come on top of the limit.
    size_t cut = kQuoteLength;
    while (cut > 0 && (static_cast<unsigned char>(words[cut]) & 0xC0) == 0x80) --cut;
    return std::string(words.substr(0, cut)) + "...";
}

std::string WalkthroughRunner::Stop::Message() const { return file + ":" + std::to_string(line) + ": " + reason; }

WalkthroughRunner::WalkthroughRunner() : WalkthroughRunner(Options{}) {}

WalkthroughRunner::WalkthroughRunner(Options options) : options_(options) {}

// A second command under the same name replaces the first.
void WalkthroughRunner::SetCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

// One step is enough, as queued actions are applied at the next frame's Input stage. TakeFailures
// hands over the whole list, but only the oldest failure is reported.
ActionResult WalkthroughRunner::AwaitApplied(ActionResult queued) {
    if (!queued) return queued;
    Engine::Current().Step();
    auto failures = PlayerInput::Current()->TakeFailures();
    if (!failures.empty()) return ActionResult::Refused(failures.front());
    return queued;
}

ActionResult WalkthroughRunner::AwaitArrival(ActionResult started) {
    if (!started) return started;
    Engine& engine = Engine::Current();
    PlayerInput& input = *PlayerInput::Current();
    // Measured in real time, so the limit also runs out while game time is stopped and the mover
    // cannot arrive.
    const double giveUpAt = engine.realtimeSinceStartup() + options_.travelTimeout;
    for (int64_t frames = 0; !input.Idle(); ++frames) {
        // The limits come before the cancel check: when both hold, the refusal names the limit.
        const bool late = engine.realtimeSinceStartup() >= giveUpAt || frames >= options_.maxFrames;
        if (late || Cancelled()) {
            // Without this the journey would go on under the actions that follow.
            input.CancelTravel();
            if (!late) return ActionResult::Refused(kInterrupted);
            const std::string after = frames >= options_.maxFrames
                                          ? std::to_string(frames) + " frames"
                                          : std::to_string(static_cast<int>(options_.travelTimeout)) + " s of real time";
            return ActionResult::Refused("not there after " + after + (engine.timeScale() == 0 ? " (game time is stopped)" : ""));
        }
        engine.Step();
    }
    // Idle also holds after a journey that ended short; only the failure list tells that from an
    // arrival.
    auto failures = input.TakeFailures();
    if (!failures.empty()) return ActionResult::Refused(failures.front());
    return started;
}

ActionResult WalkthroughRunner::Execute(std::string_view verb, std::string_view args) {
    PlayerInput* input = PlayerInput::Current();
    // Checked here for the whole action: the Await helpers and Wait use the engine and its
    // PlayerInput without a check of their own.
    if (!input) return ActionResult::Refused("no engine is running");
    if (verb == "tap") {
        if (auto r = NeedsArgument(verb, args, "a button's path or label"); !r) return r;
        return AwaitApplied(input->Tap(args));
    }
    if (verb == "slide") {
        // The last blank parts path from value, so a path may hold blanks: "Menu/Volume Bar 0.5"
        // gives "Menu/Volume Bar" and 0.5.
        const size_t space = args.find_last_of(" \t");
        const auto value = space == std::string_view::npos ? std::nullopt : ParseNumber(args.substr(space + 1));
        if (!value) return ActionResult::Refused("slide: give a slider's path and a value");
        return AwaitApplied(input->Slide(Trim(args.substr(0, space)), static_cast<float>(*value)));
    }
    if (verb == "walk") {
        if (auto r = NeedsArgument(verb, args, "the path of where to walk"); !r) return r;
        return AwaitArrival(input->WalkTo(args));
    }
    if (verb == "drive") {
        if (auto r = NeedsArgument(verb, args, "the path of where to drive"); !r) return r;
        return AwaitArrival(input->DriveTo(args));
    }
    if (verb == "look") {
        if (auto r = NeedsArgument(verb, args, "the path of what to look at"); !r) return r;
        return input->LookAt(args);
    }
    // No argument check here: an empty path means whatever the view rests on.
    if (verb == "use") return AwaitApplied(input->Use(args));
    if (verb == "wait") return Wait(args);
    if (verb == "focus") {
        if (args == "lost") return input->Focus(false);
        if (args == "back") return input->Focus(true);
        return ActionResult::Refused("focus: say lost or back");
    }
    if (verb == "network") return input->Network(args);
    if (verb == "ad") return AwaitApplied(input->Ad(args));
    if (verb == "quit") {
        Application::Quit();
        return ActionResult::Done();
    }
    // Looked up last, so a command set under a built-in verb's name is not reached.
    if (auto it = commands_.find(verb); it != commands_.end()) return it->second(args);
    return ActionResult::Refused("unknown action " + Quote(verb));
}

ActionResult WalkthroughRunner::Wait(std::string_view args) {
    const auto seconds = ParseNumber(args);
    if (!seconds) return ActionResult::Refused("wait: give a number of seconds");
    if (*seconds < 0) return ActionResult::Refused("wait: a wait is not negative");
    Engine& engine = Engine::Current();
    // Turns the wait into frames so that one too long is refused before any frame runs. At a step
    // of 1/60 s and 1,000,000 frames, 20000 s would need 1,200,000 and is refused.
    const double step = engine.Options().step;
    // As StepSeconds counts them: frames until that much real time has passed.
    if (std::ceil(*seconds / step - 1e-6) > static_cast<double>(options_.maxFrames))
        return ActionResult::Refused(fmt::format("wait {}: longer than the {} frames an action may take ({:g} s at this frame time)",
                                                 Quote(args), options_.maxFrames, static_cast<double>(options_.maxFrames) * step));
    // The small slack keeps rounding in the summed frame times from costing one more frame. A wait
    // of 0 runs no frame at all.
    const double end = engine.realtimeSinceStartup() + *seconds - 1e-9;
    while (engine.realtimeSinceStartup() < end) {
        if (Cancelled()) return ActionResult::Refused(kInterrupted);
        engine.Step();
    }
    auto failures = PlayerInput::Current()->TakeFailures();
    if (!failures.empty()) return ActionResult::Refused(failures.front());
    return ActionResult::Done();
}

ActionResult WalkthroughRunner::RunLine(std::string_view line) {
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') return ActionResult::Done();
    const size_t space = text.find_first_of(" \t");
    const std::string_view verb = text.substr(0, space);
    // A verb standing alone gets empty args; Execute's branches decide whether that is allowed.
    const std::string_view args = space == std::string_view::npos ? std::string_view() : Trim(text.substr(space));
    ActionResult result = Execute(verb, args);
    if (!result) CutWords(result.reason, args);
    // Catches a quit asked for by the game during the action as well as the quit verb. RunText
    // reads the flag before its next line.
    if (Application::IsQuitRequested()) quit_ = true;
    return result;
}

bool WalkthroughRunner::RunText(std::string_view text, const std::string& name) {
    stop_.reset();
    quit_ = false;
    int number = 0;
    // Trim does not remove the mark, which would otherwise become part of the first verb.
    size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (pos <= text.size() && !quit_) {
        // The last line may lack a "\n": `end` is then the text's size, and `pos` moves past it,
        // which ends the loop.
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        const std::string_view trimmed = Trim(line);
        // Skipped lines still count in `number`, but come before the cancel check: a cancel during
        // closing comments does not fail the run.
        if (trimmed.empty() || trimmed.front() == '#') continue;
        ActionResult r = ActionResult::Refused(kInterrupted);
        if (!Cancelled()) {
            if (echo_) echo_(name, number, Quote(trimmed));
            r = RunLine(trimmed);
        }
        if (!r) {
            stop_ = Stop{name, number, r.reason};
            Log::Error(stop_->Message());
            return false;
        }
    }
    return true;
}

bool WalkthroughRunner::RunFile(const std::string& path) {
    std::string text, why;
    if (!ContentReader::ReadText(path, text, &why)) {
        stop_ = Stop{path, 0, "cannot read the walkthrough: " + why};
        Log::Error(stop_->Message());
        return false;
    }
    return RunText(text, path);
}

}  // namespace engine
