// Feeds arbitrary bytes to the walkthrough runner as a walkthrough, played in a small world
// of buttons, a slider, the on-foot rig, a car and things to use (the input tests' world),
// a fresh one for each play. Every line either plays or stops the run with its file, its
// line and a reason of reasonable length; a second play gives the same trace, log and
// outcome; nothing crashes, hangs or leaks.
//
//   make fuzz CMAKE_FLAGS=-DDUSKROAD_FUZZ_SECONDS=60
//   build-fuzz/fuzz_walkthrough -max_total_time=60 -dict=tests/fuzz/walkthrough.dict tests/fuzz/corpus/walkthrough

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/input/InputWorld.h"
#include "platform/input/WalkthroughRunner.h"

namespace {

using engine::ActionResult;
using engine::WalkthroughRunner;

// Frames (and lines) one input may play, so that long walks and waits keep the fuzzer fast.
constexpr int kMaxChecks = 3000;
// A refusal quotes the player's words cut to the quote length, twice at the most.
constexpr size_t kMaxReason = 2 * (WalkthroughRunner::kQuoteLength + 3) + 200;

// Says what broke, for the one who reads the crash report.
[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "walkthrough fuzzer: %s\n", what.c_str());
    std::abort();
}

// One play of the walkthrough in a fresh world, checked as it goes; what it showed, logged,
// reached and ended with, as one text.
std::string Play(std::string_view text) {
    input_test::InputWorld world;
    WalkthroughRunner runner(WalkthroughRunner::Options{5, 600});
    runner.SetCommand("ad", [](std::string_view args) {
        if (args == "close" || args == "click") return ActionResult::Done();
        return ActionResult::Refused("ad " + std::string(args) + ": say close or click");
    });
    int checks = 0;
    runner.SetCancel([&] { return ++checks > kMaxChecks; });
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    runner.SetEcho([&](const std::string& file, int line, const std::string& words) {
        if (file != "fuzz.txt" || line < 1 || line > lines || words.size() > WalkthroughRunner::kQuoteLength + 3)
            Broken("echo of " + file + ":" + std::to_string(line) + ": " + words);
    });

    const bool played = runner.RunText(text, "fuzz.txt");
    if (played == runner.stop().has_value()) Broken(played ? "played, with a stop" : "stopped, with no stop");
    std::string outcome = played ? "played" : runner.stop()->Message();
    if (!played && (runner.stop()->line < 1 || runner.stop()->line > lines || runner.stop()->reason.empty() ||
                    runner.stop()->reason.size() > kMaxReason))
        Broken("stop " + outcome);

    for (const engine::TraceEvent& e : engine::Trace::Events())
        outcome += fmt::format("\n{} {} {} {}", e.frame, e.gameTime, e.channel, e.text);
    for (const engine::LogEntry& e : engine::Log::Entries())
        outcome += fmt::format("\n{} {} {}", e.frame, engine::LogLevelName(e.level), e.text);
    for (const std::string& note : input_test::notes) outcome += "\n" + note;
    const engine::Vector3 at = world.rig->transform()->position();
    return outcome + fmt::format("\nplayer at {} {} {}", at.x, at.y, at.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The same walkthrough, the same trace, byte for byte.
    if (Play(text) != Play(text)) Broken("two plays of the same walkthrough differ");
    return 0;
}
