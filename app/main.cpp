// duskroad: plays the game headless from launch, drives it from a prompt, checks its content.

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "GameSession.h"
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

void AddRunOptions(CLI::App& app, RunOptions& o) {
    app.add_option("--content", o.content, "content directory (scenes, assets, walkthroughs)");
    app.add_option("--data-dir", o.dataDir, "data directory for stored preferences and records (default: a fresh one)");
    app.add_option("--log", o.logFile, "write the full engine log to this file");
    app.add_option("--services", o.servicesFile, "simulated-service settings (default: <content>/services.yaml)");
    std::string sections;
    for (const auto& name : engine::ServiceSettings::Sections()) sections += (sections.empty() ? "" : ", ") + name;
    app.add_option("--set", o.serviceOverrides,
                   "override one service setting, KEY=VALUE with KEY its dotted path in the settings file, e.g. "
                   "analytics.dependencyStatus=Missing; sections: " + sections + " (each key is described in content/services.yaml)");
    app.add_option("--step", o.step, "frame time in seconds (default 1/60)");
    app.add_option("--seed", o.seed, "random seed");
    app.add_option("--network", o.network, "network state at launch: none, carrier or wifi")->check(CLI::IsMember({"none", "carrier", "wifi"}));
    app.add_option("--memory", o.memory, "device memory in MB");
}

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int signal) { interrupted = signal; }

// Ctrl-C or a hang-up at the prompt ends it the orderly way, so that what the game stored is
// saved and a fresh data directory removed. No restart: a blocked read gives up at once.
void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int Report(GameSession& session, int code) {
    if (code != kExitOk && !session.error().empty()) {
        std::fflush(stdout);  // the trace so far comes before the message
        std::fprintf(stderr, "duskroad: %s%s", session.error().c_str(), session.error().back() == '\n' ? "" : "\n");
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Duskroad: a night-drive story game, played headless"};
    app.set_help_all_flag("--help-all");
    RunOptions promptOptions;
    AddRunOptions(app, promptOptions);

    RunOptions playOptions;
    CLI::App* play = app.add_subcommand("play", "play the game from launch with a walkthrough and print what happens");
    AddRunOptions(*play, playOptions);
    play->add_option("--script", playOptions.script, "walkthrough to play (default: content/walkthrough/play.txt)");

    std::string checkContent;
    CLI::App* check = app.add_subcommand("check", "validate every content file");
    check->add_option("--content", checkContent, "content directory");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? kExitOk : kExitBadOptions;
    }

    if (*check) {
        const std::string content = checkContent.empty() ? DefaultContent() : checkContent;
        std::error_code ec;
        if (!fs::is_directory(content, ec)) {
            std::fprintf(stderr, "duskroad: --content %s: no such directory\n", content.c_str());
            return kExitBadOptions;
        }
        return engine::CheckContent(content, std::cout) == 0 ? kExitOk : kExitBadContent;
    }

    RunOptions& options = *play ? playOptions : promptOptions;
    if (options.content.empty()) options.content = DefaultContent();
    // A reader that goes away (`duskroad play | head`) makes writes fail instead of ending the
    // program on the spot, so that the run still ends in order; the signal comes after.
    std::signal(SIGPIPE, SIG_IGN);
    int code = kExitOk;
    {
        GameSession session(options, stdout);
        if (auto failed = session.Start()) return Report(session, *failed);
        if (*play) {
            std::string script = options.script.empty() ? options.content + "/walkthrough/play.txt" : options.script;
            code = session.PlayScript(script);
        } else {
            CatchInterrupts();
            code = session.Prompt(stdin, isatty(STDIN_FILENO) != 0, interrupted);
        }
        session.Finish();
        code = Report(session, code);
    }
    if (interrupted) {
        // Ended by the signal, as whoever sent it expects to see.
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
        std::fprintf(stderr, "duskroad: the trace could not be written in full\n");
        if (code == kExitOk) code = kExitInternal;
    }
    return code;
}
