// duskroad: plays the game headless from launch, drives it from a prompt, checks its content.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "GameSession.h"
#include "Printable.h"
#include "RunOptions.h"
#include "platform/scene_io/ContentCheck.h"
#include "platform/services/ServiceSettings.h"

namespace fs = std::filesystem;

namespace {

// The content next to the program's working directory, else the project's own.
std::string DefaultContent() {
    if (fs::exists("content/build.yaml")) return "content";
    return std::string(DUSKROAD_SOURCE_DIR) + "/content";
}

// The options of a run, bound to `o`; `overrides` takes --set. In the order given, so that the
// same option of two commands can be paired.
std::vector<CLI::Option*> AddRunOptions(CLI::App& app, RunOptions& o, std::vector<std::string>& overrides) {
    std::string sections;
    for (const auto& name : engine::ServiceSettings::Sections()) sections += (sections.empty() ? "" : ", ") + name;
    return {
        app.add_option("--content", o.content, "content directory (scenes, assets, walkthroughs)"),
        app.add_option("--data-dir", o.dataDir, "data directory for stored preferences and records (default: a fresh one)"),
        app.add_option("--log", o.logFile, "write the full engine log to this file"),
        app.add_option("--services", o.servicesFile, "simulated-service settings (default: <content>/services.yaml)"),
        app.add_option("--set", overrides,
                       "override one service setting, KEY=VALUE with KEY its dotted path in the settings file, e.g. "
                       "analytics.dependencyStatus=Missing; sections: " + sections + " (each key is described in content/services.yaml)"),
        app.add_option("--step", o.step, "frame time in seconds, from 0.001 to 1 (default 1/60)"),
        app.add_option("--seed", o.seed, "random seed"),
        app.add_option("--network", o.network, "network state at launch: none, carrier or wifi")
            ->check(CLI::IsMember({"none", "carrier", "wifi"})),
        app.add_option("--memory", o.memory, "device memory in MB"),
    };
}

// Options given before the verb are the verb's own too. Given before and after it, an option
// is refused rather than one of the two silently winning; --set adds up.
std::string MergeOptionsBeforeVerb(const std::vector<CLI::Option*>& before, const std::vector<CLI::Option*>& after,
                                   const std::string& verb) {
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i]->count() == 0 || before[i]->get_name() == "--set") continue;
        if (after[i]->count() > 0) return before[i]->get_name() + ": given before and after " + verb + "; give it once";
    }
    return {};
}

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int signal) { interrupted = signal; }

// Ctrl-C, SIGTERM or a hang-up ends the run the orderly way: the action under way stops between
// frames, what the game stored is saved and a fresh data directory removed. A second one ends
// the program at once. `restart`: writes and reads go on through the signal; without it, a
// blocked read of the prompt gives up at once.
void CatchInterrupts(bool restart) {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND | (restart ? SA_RESTART : 0);
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// A message for the user on standard error, one "duskroad: " line for each of its lines.
void Say(const std::string& message) {
    size_t pos = 0;
    while (pos < message.size()) {
        const size_t end = std::min(message.find('\n', pos), message.size());
        std::fprintf(stderr, "duskroad: %s\n", Printable(std::string_view(message).substr(pos, end - pos)).c_str());
        pos = end + 1;
    }
}

int Report(GameSession& session, int code) {
    if (code != kExitOk && !session.error().empty()) {
        std::fflush(stdout);  // the trace so far comes before the message
        Say(session.error());
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // In blocks, not a write per line: the session sends what it printed on at every action of
    // a walkthrough and before every read of the prompt, so that what was printed before a stop
    // is there.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);

    CLI::App app{"Duskroad: a night-drive story game, played headless"};
    app.set_help_all_flag("--help-all");
    RunOptions options;
    std::vector<std::string> overridesBefore, overridesAfter;
    const auto before = AddRunOptions(app, options, overridesBefore);

    CLI::App* play = app.add_subcommand("play", "play the game from launch with a walkthrough and print what happens");
    const auto after = AddRunOptions(*play, options, overridesAfter);
    play->add_option("--script", options.script, "walkthrough to play (default: content/walkthrough/play.txt)");

    std::string checkContent;
    CLI::App* check = app.add_subcommand("check", "validate every content file");
    CLI::Option* checkContentOption = check->add_option("--content", checkContent, "content directory");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? kExitOk : kExitBadOptions;
    }

    if (*check) {
        for (CLI::Option* option : before) {
            if (option->count() == 0) continue;
            if (option->get_name() != "--content") {
                Say(option->get_name() + ": not an option of check (it takes --content)");
                return kExitBadOptions;
            }
            if (checkContentOption->count() > 0) {
                Say("--content: given before and after check; give it once");
                return kExitBadOptions;
            }
            checkContent = options.content;
        }
        const std::string content = checkContent.empty() ? DefaultContent() : checkContent;
        std::error_code ec;
        if (!fs::is_directory(content, ec)) {
            Say("--content " + content + ": no such directory");
            return kExitBadOptions;
        }
        std::ostringstream problems;
        const int found = engine::CheckContent(content, problems);
        std::istringstream lines(problems.str());
        for (std::string line; std::getline(lines, line);) std::printf("%s\n", Printable(line).c_str());
        return found == 0 ? kExitOk : kExitBadContent;
    }

    if (*play) {
        if (auto problem = MergeOptionsBeforeVerb(before, after, "play"); !problem.empty()) {
            Say(problem);
            return kExitBadOptions;
        }
        options.play = true;
    }
    options.serviceOverrides = overridesBefore;
    options.serviceOverrides.insert(options.serviceOverrides.end(), overridesAfter.begin(), overridesAfter.end());
    if (options.content.empty()) options.content = DefaultContent();
    // A reader that goes away (`duskroad play | head`) makes writes fail instead of ending the
    // program on the spot, so that the run still ends in order; the signal comes after.
    std::signal(SIGPIPE, SIG_IGN);
    CatchInterrupts(options.play);
    int code = kExitOk;
    {
        GameSession session(options, stdout, interrupted);
        if (auto failed = session.Start()) return Report(session, *failed);
        code = options.play ? session.PlayScript() : session.Prompt(stdin, isatty(STDIN_FILENO) != 0);
        session.Finish();
        code = Report(session, code);
    }
    if (interrupted) {
        // Ended by the signal, as whoever sent it expects to see.
        std::fflush(stdout);
        std::signal(interrupted, SIG_DFL);
        std::raise(interrupted);
    }
    std::fflush(stdout);
    if (std::ferror(stdout)) {
        struct stat out {};
        if (fstat(STDOUT_FILENO, &out) == 0 && (S_ISFIFO(out.st_mode) || S_ISSOCK(out.st_mode))) {
            std::signal(SIGPIPE, SIG_DFL);
            std::raise(SIGPIPE);
        }
        Say("the trace could not be written in full");
        if (code == kExitOk) code = kExitInternal;
    }
    return code;
}
