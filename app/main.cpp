// duskroad: plays the game headless from launch, drives it from a prompt, checks its content.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "GameSession.h"
#include "RunOptions.h"
#include "platform/scene_io/ContentCheck.h"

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
    app.add_option("--set", o.serviceOverrides, "override one service setting: section.key=value");
    app.add_option("--step", o.step, "frame time in seconds (default 1/60)");
    app.add_option("--seed", o.seed, "random seed");
    app.add_option("--network", o.network, "network state at launch: none, carrier or wifi")->check(CLI::IsMember({"none", "carrier", "wifi"}));
    app.add_option("--memory", o.memory, "device memory in MB");
}

int Report(GameSession& session, int code) {
    if (code != kExitOk && !session.error().empty()) {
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
        return engine::CheckContent(checkContent.empty() ? DefaultContent() : checkContent, std::cout) == 0 ? kExitOk
                                                                                                              : kExitBadContent;
    }

    RunOptions& options = *play ? playOptions : promptOptions;
    if (options.content.empty()) options.content = DefaultContent();
    GameSession session(options, stdout);
    if (auto failed = session.Start()) return Report(session, *failed);

    int code = kExitOk;
    if (*play) {
        std::string script = options.script.empty() ? options.content + "/walkthrough/play.txt" : options.script;
        code = session.PlayScript(script);
    } else {
        code = session.Prompt(stdin, isatty(STDIN_FILENO) != 0);
    }
    session.Finish();
    return Report(session, code);
}
