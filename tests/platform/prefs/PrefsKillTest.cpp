// A save killed (SIGKILL) at any point of it leaves on disk the file as it was before the save
// or as the save writes it, whole, synced or not. A child process makes the changes and saves;
// it runs traced and is killed at a stop of one of its save's system calls (the entry or the
// exit of each: the temporary file's open, write, fsync and close, the rename or the swap, the
// directory's open and fsync), chosen from a seed. Every stop is hit; where the kill falls is
// decided by counting stops, never by a clock, so a run repeats from its seed.

#include "PrefsTest.h"
#include "platform/prefs/PrefsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSeed = 20;
constexpr const char* kUntraceable = "the child could not be traced";
// Enough for every stop of a save to be killed at a few times.
constexpr int kRounds = 300;

std::string CallName(uint64_t nr) {
    switch (nr) {
        case SYS_openat: return "openat";
        case SYS_write: return "write";
        case SYS_fsync: return "fsync";
        case SYS_close: return "close";
        case SYS_rename: return "rename";
        case SYS_renameat: return "renameat";
        case SYS_renameat2: return "renameat2";
        case SYS_exit_group: return "exit_group";
        default: return "call " + std::to_string(nr);
    }
}

bool IsRename(uint64_t nr) { return nr == SYS_rename || nr == SYS_renameat || nr == SYS_renameat2; }

struct Stop {
    uint64_t call;
    bool entry;
    std::string Name() const { return CallName(call) + (entry ? " entry" : " exit"); }
};

struct Traced {
    std::vector<Stop> stops;  // every stop before the kill, or to the end
    bool killed = false;
    Stop killedAt{};
    bool saved = false;  // the child finished and its save said it succeeded
    std::string trouble;  // why tracing did not work
};

// Runs `work` in a traced child, which is killed at its `killAt`-th system-call stop (from 0;
// entries and exits each count), or runs to its end when it has fewer.
template <class Work>
Traced RunTraced(int killAt, Work work) {
    Traced t;
    const pid_t pid = ::fork();
    if (pid < 0) {
        t.trouble = "fork failed";
        return t;
    }
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(90);
        // The parent starts counting here.
        ::kill(::getpid(), SIGSTOP);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFSTOPPED(status)) {
        t.trouble = std::string(kUntraceable) + " (ptrace refused?)";
        return t;
    }
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int deliver = 0;
    uint64_t call = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, deliver);
        deliver = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status)) {
            t.saved = WEXITSTATUS(status) == 0;
            return t;
        }
        if (WIFSIGNALED(status)) {
            t.trouble = "the child died of signal " + std::to_string(WTERMSIG(status));
            return t;
        }
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            deliver = WSTOPSIG(status);  // a signal of its own: passed on
            continue;
        }
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            t.trouble = "the kernel does not say which call a stop is (Linux 5.3 or later needed)";
            return t;
        }
        const bool entry = info.op == PTRACE_SYSCALL_INFO_ENTRY;
        if (entry) call = info.entry.nr;
        if (static_cast<int>(t.stops.size()) == killAt) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            t.killed = true;
            t.killedAt = {call, entry};
            return t;
        }
        t.stops.push_back({call, entry});
    }
}

// One change a save carries: a key set to a value, a key deleted, or everything deleted.
struct Change {
    enum Kind { Set, Delete, DeleteAll } kind;
    std::string key;
    PrefsFile::Value value;
};

void ApplyToStore(const Change& c) {
    if (c.kind == Change::DeleteAll) return PreferenceStore::DeleteAll();
    if (c.kind == Change::Delete) return PreferenceStore::DeleteKey(c.key);
    if (const int* i = std::get_if<int>(&c.value)) PreferenceStore::SetInt(c.key, *i);
    else if (const float* f = std::get_if<float>(&c.value)) PreferenceStore::SetFloat(c.key, *f);
    else PreferenceStore::SetString(c.key, std::get<std::string>(c.value));
}

void ApplyToModel(const Change& c, PrefsFile::Values& values) {
    if (c.kind == Change::DeleteAll) values.clear();
    else if (c.kind == Change::Delete) values.erase(c.key);
    else values[c.key] = c.value;
}

// The game's keys and a text; a text of up to 64 KiB makes the file's write a long one.
std::vector<Change> SomeChanges(std::mt19937& rng) {
    static const char* const kKeys[] = {"SavedLevel", "MusicVolume", "SoundVolume", "ConsentAd",
                                        "AdBreaktime", "Reward", "InterInterval", "Player"};
    std::vector<Change> changes;
    if (rng() % 20 == 0) changes.push_back({Change::DeleteAll, {}, {}});
    // The first is a value set, so that there is always something to save.
    for (uint32_t i = 0, n = 1 + rng() % 4; i < n; ++i) {
        const std::string key = kKeys[rng() % std::size(kKeys)];
        switch (i == 0 ? 1 + rng() % 3 : rng() % 4) {
            case 0: changes.push_back({Change::Delete, key, {}}); break;
            case 1: changes.push_back({Change::Set, key, static_cast<int>(rng() % 100)}); break;
            case 2: changes.push_back({Change::Set, key, static_cast<float>(rng() % 1000) / 1000.0f}); break;
            default: changes.push_back({Change::Set, key, std::string(rng() % 65536, static_cast<char>('a' + rng() % 26))}); break;
        }
    }
    return changes;
}

class PrefsKillTest : public PrefsTest, public testing::WithParamInterface<PreferenceStore::Durability> {
protected:
    void OpenStore() { PreferenceStore::Open(dir, GetParam()); }

    // What is on disk, read as the store reads it at launch.
    PrefsFile::Values OnDisk(std::string& problem) const {
        PrefsFile::Values values;
        if (!fs::exists(File())) problem = "the file is missing";
        else PrefsFile::Read(ReadFile(File()), values, problem);
        return values;
    }
};

// "fsync entry 2": a stop named by its call, and which of that call's stops it is.
std::vector<std::string> Labels(const std::vector<Stop>& stops) {
    std::map<std::string, int> seen;
    std::vector<std::string> labels;
    for (const Stop& s : stops) labels.push_back(s.Name() + " " + std::to_string(++seen[s.Name()]));
    return labels;
}

bool IsSaveStep(const Stop& s) {
    return s.call == SYS_openat || s.call == SYS_write || s.call == SYS_fsync || s.call == SYS_close || IsRename(s.call);
}

TEST_P(PrefsKillTest, ASaveKilledAtAnyPointLeavesTheOldFileOrTheNewOneWhole) {
    std::mt19937 rng(kSeed);
    const auto save = [](const std::vector<Change>& changes) {
        return [&changes] {
            for (const Change& c : changes) ApplyToStore(c);
            return PreferenceStore::Save();
        };
    };

    // A file to start from, then a whole save over it: the stops that a save makes. (The
    // allocator may add calls of its own to some saves; the kill points count them too.)
    OpenStore();
    for (const Change& c : SomeChanges(rng)) ApplyToStore(c);
    ASSERT_TRUE(PreferenceStore::Save());
    PrefsFile::Values before = PreferenceStore::Values();
    const std::vector<Change> first = SomeChanges(rng);
    const Traced whole = RunTraced(-1, save(first));
    if (whole.trouble.rfind(kUntraceable, 0) == 0) GTEST_SKIP() << whole.trouble << "; the timed kills below still run";
    ASSERT_TRUE(whole.trouble.empty()) << whole.trouble;
    ASSERT_TRUE(whole.saved);
    for (const Change& c : first) ApplyToModel(c, before);
    std::set<std::string> steps;
    for (const Stop& s : whole.stops) steps.insert(CallName(s.call));
    for (const char* step : {"openat", "write", "close"}) EXPECT_TRUE(steps.count(step)) << step;
    EXPECT_EQ(steps.count("fsync") > 0, GetParam() == PreferenceStore::Durability::Synced);
    ASSERT_TRUE(std::any_of(whole.stops.begin(), whole.stops.end(), [](const Stop& s) { return IsRename(s.call); }))
        << "a save renames its temporary file into place";

    std::map<std::string, int> kills;  // by the label of the stop killed at
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PreferenceStore::Close();
        OpenStore();
        const std::vector<Change> changes = SomeChanges(rng);
        PrefsFile::Values after = before;
        for (const Change& c : changes) ApplyToModel(c, after);
        const int killAt = static_cast<int>(rng() % whole.stops.size());

        const Traced t = RunTraced(killAt, save(changes));
        ASSERT_TRUE(t.trouble.empty()) << t.trouble;
        ASSERT_TRUE(t.killed || t.saved);
        std::string killedAt = "the end";
        if (t.killed) {
            std::vector<Stop> upTo = t.stops;
            upTo.push_back(t.killedAt);
            killedAt = Labels(upTo).back();
            ++kills[killedAt];
        }
        // Once the rename has been entered, it has been carried out by its exit stop.
        const bool renamed = !t.killed || std::any_of(t.stops.begin(), t.stops.end(), [](const Stop& s) { return IsRename(s.call); });

        std::string problem;
        const PrefsFile::Values found = OnDisk(problem);
        ASSERT_TRUE(problem.empty()) << problem << ", killed at " << killedAt;
        ASSERT_TRUE(found == (renamed ? after : before))
            << "killed at " << killedAt << ", the file should be the " << (renamed ? "new" : "old") << " one";
        before = found;
    }
    PreferenceStore::Close();
    OpenStore();
    EXPECT_TRUE(Log::Entries().empty()) << "the store found a damaged file: " << Log::Entries().front().text;
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();

    const std::vector<std::string> labels = Labels(whole.stops);
    for (size_t i = 0; i < whole.stops.size(); ++i) {
        if (IsSaveStep(whole.stops[i])) {
            EXPECT_GT(kills[labels[i]], 0) << "no kill at " << labels[i];
        }
    }
}

// The same check where a child cannot be traced (a sandbox may refuse it): kills after a seeded
// number of microseconds instead of at a counted stop. Where a kill falls is then up to the
// machine, but what is checked is not: the file is the old one or the new one, whole.
TEST_P(PrefsKillTest, ASaveKilledAfterAnyDelayLeavesTheOldFileOrTheNewOneWhole) {
    std::mt19937 rng(kSeed + 1);
    OpenStore();
    PrefsFile::Values before;
    bool fileMade = false;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PreferenceStore::Close();
        OpenStore();
        const std::vector<Change> changes = SomeChanges(rng);
        PrefsFile::Values after = before;
        for (const Change& c : changes) ApplyToModel(c, after);
        const auto delay = std::chrono::microseconds(rng() % 3000);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (const Change& c : changes) ApplyToStore(c);
            ::_exit(PreferenceStore::Save() ? 0 : 1);
        }
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));

        std::string problem;
        const PrefsFile::Values found = OnDisk(problem);
        // Until a first save gets through there is no file, which is the old state too.
        if (!fileMade && problem == "the file is missing") continue;
        fileMade = true;
        ASSERT_TRUE(problem.empty()) << problem;
        ASSERT_TRUE(found == before || found == after) << "the file is neither the old one nor the new one";
        before = found;
    }
}

INSTANTIATE_TEST_SUITE_P(Durability, PrefsKillTest,
                         testing::Values(PreferenceStore::Durability::Synced, PreferenceStore::Durability::Unsynced),
                         [](const testing::TestParamInfo<PreferenceStore::Durability>& info) {
                             return info.param == PreferenceStore::Durability::Synced ? "Synced" : "Unsynced";
                         });

}  // namespace
}  // namespace engine
