#include "platform/prefs/PreferenceStore.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsFile.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

using Value = PrefsFile::Value;

constexpr const char* kFileName = "prefs.dat";

struct PrefsState {
    PrefsFile::Values values;
    std::string dir;
    bool dirty = false;
    bool durable = true;
    uint64_t saves = 0;
    PreferenceStore::SaveStep failStep = PreferenceStore::SaveStep::None;
};

// The running engine's store.
PrefsState& State() { return Engine::CurrentSlots().Get<PrefsState>(); }

std::string ErrnoText(int err) { return std::generic_category().message(err); }

std::string Quoted(std::string_view path) { return "\"" + std::string(path) + "\""; }

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const std::string& path, std::string& out, int& err) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    out.clear();
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            err = errno;
            ::close(fd);
            return ReadResult::Failed;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool PathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Renames a damaged file to the first free name of prefs.dat.corrupt, prefs.dat.corrupt.1, ...
// so that an earlier damaged copy is never replaced. Returns the name, or empty with `err` set.
std::string MoveAside(const std::string& path, int& err) {
    const std::string base = path + ".corrupt";
    for (int n = 0; n < 1000; ++n) {
        const std::string candidate = n == 0 ? base : base + "." + std::to_string(n);
        if (PathExists(candidate)) continue;
        if (::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
        err = errno;
        return {};
    }
    err = EEXIST;
    return {};
}

// Puts the new file `temp` in the place of `path`. Unsynced, the two are swapped and the old one
// then removed: a rename over an existing file makes some file systems (ext4) write the new one
// out at once, which a store that is never synced has no use for. Either way the name holds the
// old file or the new one at every moment.
bool PutInPlace(const std::string& temp, const std::string& path, bool durable) {
#ifdef RENAME_EXCHANGE
    if (!durable && ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(temp.c_str());
        return true;
    }
    // No old file to swap with (the first save), or a file system that cannot swap.
#else
    (void)durable;
#endif
    return ::rename(temp.c_str(), path.c_str()) == 0;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// True when `step` is the one tests asked to fail; errno is then set as a real I/O error would.
bool Injected(PreferenceStore::SaveStep step) {
    if (State().failStep != step) return false;
    errno = EIO;
    return true;
}

// The value under `key` when it is of kind T.
template <typename T>
const T* Find(std::string_view key) {
    const PrefsFile::Values& values = State().values;
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Store(std::string_view key, Value value) {
    PrefsState& s = State();
    const auto it = s.values.find(key);
    if (it == s.values.end()) s.values.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    s.dirty = true;
}

bool FsyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

}  // namespace

const char* PreferenceStore::SaveStepName(SaveStep step) {
    switch (step) {
        case SaveStep::None: return "none";
        case SaveStep::Open: return "open";
        case SaveStep::Write: return "write";
        case SaveStep::Fsync: return "fsync";
        case SaveStep::Close: return "close";
        case SaveStep::Rename: return "rename";
        case SaveStep::FsyncDir: return "fsync directory";
    }
    return "none";
}

void PreferenceStore::Open(const std::string& dataDir, Durability durability) {
    PrefsState& s = State();
    if (!s.dir.empty()) Close();
    s.values.clear();
    s.dirty = false;
    s.dir = dataDir;
    s.durable = durability == Durability::Synced;

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        Log::Error("PreferenceStore: cannot create the data directory " + Quoted(dataDir) + ": " + ec.message());
        return;
    }

    const std::string path = FilePath();
    std::string data;
    int err = 0;
    std::string problem;
    switch (ReadWholeFile(path, data, err)) {
        case ReadResult::Missing: return;
        case ReadResult::Failed: problem = "is unreadable (" + ErrnoText(err) + ")"; break;
        case ReadResult::Ok: {
            std::string why;
            if (PrefsFile::Read(data, s.values, why)) return;
            problem = "is damaged (" + why + ")";
            break;
        }
    }

    const std::string kept = MoveAside(path, err);
    const std::string fate = kept.empty()
        ? "could not be moved aside (" + ErrnoText(err) + ")"
        : "kept as " + Quoted(kept);
    Log::Warning("PreferenceStore: " + Quoted(path) + " " + problem + "; " + fate + "; starting with no preferences");
}

void PreferenceStore::Close() {
    PrefsState& s = State();
    if (s.dirty) Save();
    s.values.clear();
    s.dir.clear();
    s.dirty = false;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Store(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) { Store(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

bool PreferenceStore::HasKey(std::string_view key) { return State().values.contains(key); }

void PreferenceStore::DeleteKey(std::string_view key) {
    PrefsState& s = State();
    const auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void PreferenceStore::DeleteAll() {
    PrefsState& s = State();
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

bool PreferenceStore::Save() {
    PrefsState& s = State();
    if (s.dir.empty() || !s.dirty) return true;

    ++s.saves;
    const std::string path = FilePath();
    const std::string temp = path + ".tmp";
    const std::string data = PrefsFile::Write(s.values);
    int fd = -1;

    const auto fail = [&](SaveStep step) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        std::string text = "PreferenceStore: could not save " + Quoted(path) + ": " + SaveStepName(step) +
                           " failed (" + ErrnoText(err) + ")";
        if (step != SaveStep::FsyncDir) {
            ::unlink(temp.c_str());
            text += "; the previous file is kept";
        }
        Log::Error(text);
        return false;
    };

    if (Injected(SaveStep::Open)) return fail(SaveStep::Open);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(SaveStep::Open);
    if (Injected(SaveStep::Write) || !WriteAll(fd, data)) return fail(SaveStep::Write);
    if (s.durable && (Injected(SaveStep::Fsync) || ::fsync(fd) != 0)) return fail(SaveStep::Fsync);
    const int closed = ::close(fd);
    fd = -1;
    if (Injected(SaveStep::Close) || closed != 0) return fail(SaveStep::Close);
    if (Injected(SaveStep::Rename) || !PutInPlace(temp, path, s.durable)) return fail(SaveStep::Rename);
    // The new file is in place from here; a failed directory sync only leaves its durability open,
    // so the changes stay pending and the next save syncs again.
    if (s.durable && (Injected(SaveStep::FsyncDir) || !FsyncDirectory(s.dir))) return fail(SaveStep::FsyncDir);
    s.dirty = false;
    return true;
}

const PrefsFile::Values& PreferenceStore::Values() { return State().values; }

bool PreferenceStore::HasUnsavedChanges() { return State().dirty; }

uint64_t PreferenceStore::SaveCount() { return State().saves; }

std::string PreferenceStore::FilePath() {
    const PrefsState& s = State();
    if (s.dir.empty()) return {};
    return (std::filesystem::path(s.dir) / kFileName).string();
}

void PreferenceStore::SetFailStepForTests(SaveStep step) { State().failStep = step; }

}  // namespace engine
