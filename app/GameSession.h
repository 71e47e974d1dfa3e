#pragma once

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "RunOptions.h"
#include "TracePrinter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/WalkthroughRunner.h"
#include "platform/scene_io/ContentLoader.h"

// One run of the game from launch: the engine, its content, the data directory, the simulated
// services and the trace on `out`. Start() prepares everything and loads the first scene.
class GameSession {
public:
    // Once `interrupted` is set, the action under way stops between frames and the run ends.
    GameSession(RunOptions options, std::FILE* out, const volatile std::sig_atomic_t& interrupted);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // On failure: the exit code and the message for the user in error(). Everything that can be
    // found wrong before the game starts (options, the walkthrough, the content, the data
    // directory) is found here.
    std::optional<ExitCode> Start();
    // Plays the walkthrough to its end; the exit code of the run.
    ExitCode PlayScript();
    // The interactive prompt on `in`; ends at quit, at end of input or once interrupted.
    ExitCode Prompt(std::FILE* in, bool interactive);
    // Saves what the game stored, as the phone does when the app closes.
    void Finish();

    const std::string& error() const { return error_; }
    engine::Engine& engine() { return *engine_; }

private:
    void PrintScreen();
    void PrintHelp();
    void EchoAction(const std::string& text);
    std::optional<ExitCode> MakeDataDirectory();

    RunOptions options_;
    std::FILE* out_;
    const volatile std::sig_atomic_t& interrupted_;
    std::string error_;
    std::string script_;  // the walkthrough's text
    std::string dataDir_;
    bool ownsDataDir_ = false;
    TracePrinter printer_;
    std::unique_ptr<engine::FileLogSink> logFile_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::ContentLoader> content_;
    engine::WalkthroughRunner runner_;
};
