/*
 * Carries one run of the game from checked options to saved preferences. Start() refuses bad
 * options, content or walkthrough before it makes a data directory, then builds the engine, opens
 * the preference store, installs the content and runs one frame. After that either PlayScript()
 * feeds the whole walkthrough to runner_, or Prompt() feeds it one typed line at a time; both echo
 * their actions through printer_. Finish() has to come before destruction, because the destructor
 * saves nothing and deletes a data directory the session made itself. Failures travel as an exit
 * code, with their text in error_.
 */
#include "GameSession.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "Printable.h"
#include "platform/app/Application.h"
#include "platform/app/SystemInfo.h"
#include "platform/core/Trace.h"
#include "platform/input/PlayerInput.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene_io/ContentCheck.h"
#include "platform/scene_io/ContentFiles.h"
#include "platform/scene_io/ContentReader.h"
#include "platform/scene_io/SettingsReader.h"
#include "platform/services/ServiceContext.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/AdScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Blanks inside the text stay. "  tap A \r\n" has its first other character at 2 and its last at
// 6, so 6 - 2 + 1 = 5 characters are kept: "tap A". Text of blanks alone gives an empty string.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The match is exact, so "Wifi" gives nullopt, which Start() turns into a message for the user.
std::optional<NetworkReachability> ParseNetwork(const std::string& name) {
    if (name == "none") return NetworkReachability::NotReachable;
    if (name == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    if (name == "wifi") return NetworkReachability::ReachableViaLocalAreaNetwork;
    return std::nullopt;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The temporary directory as the standard library picks it, and the variable that names it
// (none for the built-in /tmp).
std::pair<std::string, std::string> TemporaryDirectory() {
    // A variable set to nothing counts as unset: with TMPDIR empty and TMP=/scratch the result is
    // /scratch and "TMP". The name is returned too, so that an error can say which variable to
    // change.
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
        if (const char* dir = std::getenv(name); dir && *dir) return {dir, name};
    return {"/tmp", ""};
}

// Why no file can be written in `dir`; empty when one can. Said once before the run, rather
// than at every save the game makes.
std::string WhyNotWritable(const std::string& dir) {
    // mkstemp fills in the X's with a name not yet taken, so the probe cannot overwrite a file
    // that is already there.
    std::string probe = dir + "/.duskroad-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return std::strerror(errno);
    // Creating a file can succeed on a full disk, so a byte is written as well.
    const bool wrote = ::write(fd, "\n", 1) == 1;
    // Kept at once, since close and unlink may change errno. It means something only if the write
    // failed.
    const int error = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return wrote ? "" : std::strerror(error);
}

}  // namespace

// Nothing is opened or checked here: a constructor has no exit code to return, so that is left to
// Start(). `interrupted` is held by reference and must outlive the session.
GameSession::GameSession(RunOptions options, std::FILE* out, const volatile std::sig_atomic_t& interrupted)
    : options_(std::move(options)), out_(out), interrupted_(interrupted), printer_(out) {}

GameSession::~GameSession() {
    // The sinks go first, so that nothing logged while the content and engine are torn down
    // reaches a printer or file about to disappear. The directory goes last, once the engine is
    // gone. This also runs after a Start() that failed halfway, hence the checks.
    Trace::RemoveSink(&printer_);
    Log::RemoveSink(&printer_);
    if (logFile_) Log::RemoveSink(logFile_.get());
    content_.reset();
    engine_.reset();
    if (ownsDataDir_) {
        // With an error_code, a directory that cannot be removed does not throw out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

// The order matters: cheap option checks, then content, walkthrough and service settings, and only
// then anything that touches the disk or global state. A run refused early therefore leaves no
// data directory behind. An empty result means the first scene is up.
std::optional<ExitCode> GameSession::Start() {
    auto network = ParseNetwork(options_.network);
    if (!network) {
        error_ = "--network: say none, carrier or wifi, not '" + options_.network + "'";
        return kExitBadOptions;
    }
    // Written as a negated range so that NaN, which fails every comparison, is refused too. 1/60
    // (about 0.0167) passes; 0.0005 and 2 do not.
    if (!(options_.step >= kMinStep && options_.step <= 1)) {
        error_ = fmt::format("--step: give a frame time from {:g} to 1 second (a shorter one needs more frames than an action may take)",
                             kMinStep);
        return kExitBadOptions;
    }
    if (options_.memory <= 0) {
        error_ = "--memory: give the device memory in MB, above 0";
        return kExitBadOptions;
    }

    std::error_code ec;
    if (!fs::is_directory(options_.content, ec)) {
        error_ = "--content " + options_.content + ": no such directory";
        return kExitBadOptions;
    }
    if (!options_.servicesFile.empty() && !fs::is_regular_file(options_.servicesFile, ec)) {
        error_ = "--services " + options_.servicesFile + ": no such file";
        return kExitBadOptions;
    }

    // Each content file is read and parsed once: the load takes what the check read.
    auto files = std::make_shared<ContentFiles>();
    std::ostringstream problems;
    if (CheckContent(options_.content, problems, *files) != 0) {
        error_ = problems.str();
        return kExitBadContent;
    }
    // The walkthrough before anything plays, so that a wrong one is said before any trace.
    if (options_.play) {
        // Without --script the walkthrough comes from the content directory: for "content" it is
        // content/walkthrough/play.txt.
        const std::string path = options_.script.empty() ? options_.content + "/walkthrough/play.txt" : options_.script;
        std::string why;
        if (!ContentReader::ReadText(path, script_, &why)) {
            error_ = (options_.script.empty() ? "the walkthrough " : "--script ") + path + ": " + why;
            return kExitBadOptions;
        }
        // PlayScript() hands this name to the runner along with the text, so it has to be the path
        // really read, the default one included.
        options_.script = path;
    }

    ServiceSettings settings;
    std::string servicesFile = options_.servicesFile;
    // Having no services.yaml is no error: the settings then keep their defaults. A file named
    // with --services was already checked above.
    if (servicesFile.empty() && fs::exists(options_.content + "/services.yaml")) servicesFile = options_.content + "/services.yaml";
    if (!servicesFile.empty()) {
        Diagnostics problems;
        if (!SettingsReader::ReadFile(servicesFile, settings, problems, files.get())) {
            for (const auto& e : problems.Messages()) error_ += e + "\n";
            return kExitBadContent;
        }
    }
    // Applied after the file, so --set wins over it; of two assignments to the same key, the later
    // is applied last.
    for (const auto& assignment : options_.serviceOverrides) {
        std::string problem;
        if (!ServiceSettings::Apply(assignment, settings, problem)) {
            error_ = "--set " + problem;
            return kExitBadOptions;
        }
    }

    if (auto failed = MakeDataDirectory()) return failed;

    if (!options_.logFile.empty()) {
        // FileLogSink reports failure through IsOpen(), so it is added to the log only once that
        // has been checked.
        logFile_ = std::make_unique<FileLogSink>(options_.logFile);
        if (!logFile_->IsOpen()) {
            error_ = "--log " + options_.logFile + ": cannot write there";
            return kExitBadOptions;
        }
        Log::AddSink(logFile_.get());
    }
    // The trace goes straight out; nothing of a long run is kept in memory.
    Log::SetMemoryEnabled(false);
    Trace::SetMemoryEnabled(false);
    if (options_.printTrace) {
        Trace::AddSink(&printer_);
        Log::AddSink(&printer_);
    }

    // The engine's own device, preferences and services, set up before the first scene.
    engine_ = std::make_unique<Engine>(EngineOptions{options_.step, options_.seed});
    // Settings and directory are put in place before LoadScene(), so the first scene's objects
    // already find them.
    ServiceContext& services = ServiceContext::Of(*engine_);
    services.settings = settings;
    services.dataDirectory = dataDir_;
    Application::SetReachability(*network);
    SystemInfo::SetSystemMemorySize(options_.memory);
    // A fresh data directory is removed at the end of the run: nothing reads it after a power
    // loss, so its saves skip the disk syncs.
    PreferenceStore::Open(dataDir_, ownsDataDir_ ? PreferenceStore::Durability::Unsynced : PreferenceStore::Durability::Synced);

    content_ = std::make_unique<ContentLoader>(options_.content, files);
    if (!content_->Load()) {
        for (const auto& e : content_->Errors()) error_ += e + "\n";
        return kExitBadContent;
    }
    content_->Install(*engine_);
    // These callbacks hold `this`; the session cannot be copied, and runner_ is its own member, so
    // the pointer stays good for as long as they do.
    runner_.SetEcho([this](const std::string&, int, const std::string& text) { EchoAction(text); });
    runner_.SetCancel([this] { return interrupted_ != 0; });
    engine_->LoadScene(0);
    // One frame runs here, so the first screen or action of the run meets a scene that has already
    // been stepped. Callers that count frames must add this one.
    engine_->Step();
    return std::nullopt;
}

// The exit code tells whose choice failed: kExitInternal for a temporary directory picked here,
// kExitBadOptions for one the user named.
std::optional<ExitCode> GameSession::MakeDataDirectory() {
    if (options_.dataDir.empty()) {
        const auto [temp, variable] = TemporaryDirectory();
        const std::string named = "the temporary directory " + temp + (variable.empty() ? "" : " (" + variable + ")");
        std::error_code ec;
        if (!fs::is_directory(temp, ec)) {
            error_ = named + " does not exist; set " + (variable.empty() ? "TMPDIR" : variable) +
                     " to one that does, or give --data-dir";
            return kExitInternal;
        }
        // mkdtemp replaces the X's in place, so afterwards `pattern` is the path of the new
        // directory.
        std::string pattern = temp + "/duskroad-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            error_ = "cannot make a data directory in " + named + ": " + std::strerror(errno) + "; give one with --data-dir";
            return kExitInternal;
        }
        dataDir_ = pattern;
        // Set before the write probe, so that the destructor also removes a directory that turns
        // out not to be writable.
        ownsDataDir_ = true;
        if (const std::string why = WhyNotWritable(dataDir_); !why.empty()) {
            error_ = "cannot write in a fresh data directory in " + named + ": " + why;
            return kExitInternal;
        }
        return std::nullopt;
    }
    dataDir_ = options_.dataDir;
    std::error_code ec;
    // An existing directory is fine and keeps its earlier saves. The call returns false for it,
    // which is why `ec` is tested instead of the result.
    fs::create_directories(dataDir_, ec);
    if (ec) {
        error_ = "--data-dir " + dataDir_ + ": " + ec.message();
        return kExitBadOptions;
    }
    if (const std::string why = WhyNotWritable(dataDir_); !why.empty()) {
        error_ = "--data-dir " + dataDir_ + ": cannot write there (" + why + ")";
        return kExitBadOptions;
    }
    return std::nullopt;
}

// Flushed at each action, so the trace up to the current action is out if the run is stopped. It
// reads the engine's time and scene, so it needs a started session.
void GameSession::EchoAction(const std::string& text) {
    printer_.Line(engine_->time(), engine_->ActiveScene().name(), "player", text);
    std::fflush(out_);
}

ExitCode GameSession::PlayScript() {
    runner_.RunText(script_, options_.script);
    if (runner_.stop()) {
        error_ = runner_.stop()->Message();
        return kExitActionFailed;
    }
    return kExitOk;
}

// A refused line is reported and the prompt goes on; it does not change the exit code, which is
// kExitOk however the loop ends.
ExitCode GameSession::Prompt(std::FILE* in, bool interactive) {
    if (interactive) {
        std::fprintf(out_, "Duskroad. Type help for the actions, quit to leave.\n");
        PrintScreen();
    }
    // Whole lines of any length: a line cut in two would run its tail as an action of its own.
    std::unique_ptr<char, decltype(&std::free)> buffer(nullptr, &std::free);
    size_t capacity = 0;
    for (bool first = true; !interrupted_; first = false) {
        if (interactive) std::fprintf(out_, "> ");
        // Before every read, so that a program driving the prompt through pipes sees each answer.
        std::fflush(out_);
        // getline may move the buffer to grow it, so the smart pointer lets go during the call and
        // then takes back whatever address came out. The first call gets null and capacity 0,
        // which makes getline allocate.
        char* raw = buffer.release();
        const ssize_t length = ::getline(&raw, &capacity, in);
        buffer.reset(raw);
        // Covers end of input as well as a read broken off by a signal.
        if (length < 0) break;
        std::string_view read(raw, static_cast<size_t>(length));
        // Input piped from a file may begin with this mark; left in place, it would become part of
        // the first action's name.
        if (first && read.starts_with(kByteOrderMark)) read.remove_prefix(kByteOrderMark.size());
        const std::string line = Trim(std::string(read));
        if (line.empty() || line.front() == '#') continue;
        // help and screen are answered here, without an echo in the trace; every other line goes
        // to the runner, quit included.
        if (line == "help") {
            PrintHelp();
            continue;
        }
        if (line == "screen") {
            PrintScreen();
            continue;
        }
        EchoAction(WalkthroughRunner::Quote(line));
        ActionResult result = runner_.RunLine(line);
        // Once interrupted, an action may fail merely because it was cut short, so no refusal is
        // printed.
        if (!result && !interrupted_) std::fprintf(out_, "  refused: %s\n", Printable(result.reason).c_str());
        if (runner_.quit()) break;
    }
    return kExitOk;
}

// Fixed text, not built from the runner's actions: a new action needs its line added here by hand.
void GameSession::PrintHelp() {
    std::fprintf(out_,
                 "  tap PATH|LABEL          press a button (by its object's path or its label)\n"
                 "  slide PATH VALUE        move a slider\n"
                 "  walk PATH               walk to an object (on foot)\n"
                 "  drive PATH              drive the car to an object\n"
                 "  look PATH               turn the view to an object\n"
                 "  use [PATH]              use what the view rests on (or PATH)\n"
                 "  wait SECONDS            let time pass\n"
                 "  focus lost|back         leave the app and come back\n"
                 "  network none|carrier|wifi\n"
                 "  ad close|click          close or click the ad over the whole screen\n"
                 "  ad click banner|mrec    click the banner or the medium rectangle\n"
                 "  screen                  what is on the screen now\n"
                 "  help                    this list\n"
                 "  quit                    close the game\n");
}

// Lists what a player could read or press now: active, non-empty texts under a canvas, buttons
// with no reason against pressing them, then the ads. An object with both a text and a button gets
// two lines. Names and labels pass through Printable(), as they come from content.
void GameSession::PrintScreen() {
    Engine& e = *engine_;
    std::fprintf(out_, "  scene %s, game time %.2f s%s\n", Printable(e.ActiveScene().name()).c_str(), e.time(),
                 e.timeScale() == 0 ? " (stopped)" : "");
    e.ForEachObject(
        [&](GameObject& go) {
            if (go.GetComponentInParent<Canvas>() == nullptr) return;
            if (auto text = go.GetComponent<Text>(); text && text->isActiveAndEnabled() && !text->text().empty())
                std::fprintf(out_, "  text    %s: %s\n", Printable(go.Path()).c_str(), Printable(text->text()).c_str());
            if (auto button = go.GetComponent<Button>(); button && PlayerInput::WhyNotPressable(*button).empty())
                std::fprintf(out_, "  button  %s%s\n", Printable(go.Path()).c_str(),
                             button->label.empty() ? "" : Printable(" [" + button->label + "]").c_str());
        },
        false);
    for (const std::string& ad : AdScreen::Current().Describe()) std::fprintf(out_, "  ad      %s\n", Printable(ad).c_str());
}

void GameSession::Finish() {
    // Without an engine the store was not opened either, so there is nothing to save.
    if (!engine_) return;
    PreferenceStore::Save();
    PreferenceStore::Close();
    std::fflush(out_);
}
