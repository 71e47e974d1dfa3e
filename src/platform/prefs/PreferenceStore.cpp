#include "platform/prefs/PreferenceStore.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <system_error>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// File layout (bytes, '\n' ends every line):
//   duskroad-prefs 1
//   <kind> <len>:<key> <value>       one per key, keys in ascending byte order
//   end <count> <checksum>
// kind is i (decimal int), f (the float's 32-bit pattern, 8 lowercase hex digits) or
// s (<len>:<bytes>). Keys and strings are length-prefixed, so they may hold any bytes.
// The checksum is FNV-1a 64 of everything before the end line, in 16 lowercase hex digits;
// with the count it catches a file cut at a line boundary and flipped bytes inside strings.

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

constexpr std::string_view kHeader = "duskroad-prefs 1\n";
constexpr std::string_view kEndTag = "end ";
constexpr const char* kFileName = "prefs.dat";

struct PrefsState {
    ValueMap values;
    std::string dir;
    bool dirty = false;
    PreferenceStore::SaveStep failStep = PreferenceStore::SaveStep::None;
};

// The running engine's store.
PrefsState& State() { return Engine::CurrentSlots().Get<PrefsState>(); }

std::string ErrnoText(int err) { return std::generic_category().message(err); }

std::string Quoted(std::string_view path) { return "\"" + std::string(path) + "\""; }

uint64_t Fnv1a(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

void AppendHex(std::string& out, uint64_t v, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int i = digits - 1; i >= 0; --i) out += kDigits[(v >> (4 * i)) & 0xf];
}

void AppendBytes(std::string& out, std::string_view bytes) {
    out += std::to_string(bytes.size());
    out += ':';
    out += bytes;
}

std::string Serialize(const ValueMap& values) {
    std::string out(kHeader);
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            out += "i ";
            AppendBytes(out, key);
            out += ' ';
            out += std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            out += "f ";
            AppendBytes(out, key);
            out += ' ';
            AppendHex(out, std::bit_cast<uint32_t>(*f), 8);
        } else {
            out += "s ";
            AppendBytes(out, key);
            out += ' ';
            AppendBytes(out, std::get<std::string>(value));
        }
        out += '\n';
    }
    const uint64_t sum = Fnv1a(out);
    out += kEndTag;
    out += std::to_string(values.size());
    out += ' ';
    AppendHex(out, sum, 16);
    out += '\n';
    return out;
}

// Strict reader: anything the writer would not have produced is damage, reported with the
// line and byte where it was found. Nothing is kept from a damaged file.
class PrefsReader {
public:
    explicit PrefsReader(std::string_view data) : data_(data) {}

    bool Read(ValueMap& out) {
        if (data_.substr(0, kHeader.size()) != kHeader) return Fail("bad header");
        pos_ = kHeader.size();
        ValueMap values;
        while (data_.substr(pos_, kEndTag.size()) != kEndTag) {
            if (!ReadEntry(values)) return false;
        }
        const uint64_t sum = Fnv1a(data_.substr(0, pos_));
        pos_ += kEndTag.size();
        uint64_t count = 0, stored = 0;
        const size_t countAt = pos_;
        if (!ReadDecimal(' ', count) || !ReadHex(16, stored) || !Expect('\n')) return false;
        if (pos_ != data_.size()) return Fail("bytes after the end line");
        if (count != values.size()) return FailAt(countAt, "wrong entry count");
        if (stored != sum) return FailAt(countAt, "checksum mismatch");
        out = std::move(values);
        return true;
    }

    std::string Problem() const {
        size_t line = 1;
        for (size_t i = 0; i < at_ && i < data_.size(); ++i) line += data_[i] == '\n';
        std::string text = what_ + " at line " + std::to_string(line) + ", byte " + std::to_string(at_);
        if (failedKey_) text += ", in the value of " + Printable(*failedKey_);
        return text;
    }

private:
    bool ReadEntry(ValueMap& values) {
        const size_t entryAt = pos_;
        if (AtEnd()) return Fail("truncated");
        const char kind = data_[pos_];
        if (kind != 'i' && kind != 'f' && kind != 's') return Fail("unknown entry kind");
        ++pos_;
        std::string key;
        if (!Expect(' ') || !ReadBytes(key) || !Expect(' ')) return false;
        if (!values.empty() && !(values.rbegin()->first < key))
            return FailAt(entryAt, "key out of order or repeated");
        if (!ReadValue(kind, key, values)) {
            failedKey_ = std::move(key);
            return false;
        }
        return true;
    }

    // The value of `key` to the end of its line; the entry is kept only when it is whole.
    bool ReadValue(char kind, std::string& key, ValueMap& values) {
        Value value;
        if (kind == 'i') {
            int i = 0;
            if (!ReadInt(i)) return false;
            value = i;
        } else if (kind == 'f') {
            uint64_t bits = 0;
            if (!ReadHex(8, bits)) return false;
            value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        } else {
            std::string s;
            if (!ReadBytes(s)) return false;
            value = std::move(s);
        }
        if (!Expect('\n')) return false;
        values.emplace_hint(values.end(), std::move(key), std::move(value));
        return true;
    }

    bool AtEnd() const { return pos_ >= data_.size(); }

    bool Fail(const char* what) { return FailAt(pos_, what); }

    bool FailAt(size_t at, const char* what) {
        at_ = at;
        what_ = what;
        return false;
    }

    bool Expect(char c) {
        if (AtEnd()) return Fail("truncated");
        if (data_[pos_] != c) return Fail("unexpected byte");
        ++pos_;
        return true;
    }

    // Canonical unsigned decimal (no sign, no leading zeros) followed by `stop`, which is consumed.
    bool ReadDecimal(char stop, uint64_t& v) {
        const size_t begin = pos_;
        while (!AtEnd() && data_[pos_] >= '0' && data_[pos_] <= '9') ++pos_;
        if (AtEnd()) return Fail("truncated");
        const std::string_view digits = data_.substr(begin, pos_ - begin);
        if (digits.empty() || (digits.size() > 1 && digits[0] == '0') || data_[pos_] != stop)
            return FailAt(begin, "bad number");
        if (std::from_chars(digits.data(), digits.data() + digits.size(), v).ec != std::errc())
            return FailAt(begin, "number out of range");
        ++pos_;
        return true;
    }

    bool ReadBytes(std::string& out) {
        const size_t lengthAt = pos_;
        uint64_t length = 0;
        if (!ReadDecimal(':', length)) return false;
        if (length > data_.size() - pos_) return FailAt(lengthAt, "length past the end of the file");
        out.assign(data_.substr(pos_, length));
        pos_ += length;
        return true;
    }

    // Decimal int as std::to_string writes it, up to the end of the line (not consumed).
    bool ReadInt(int& v) {
        const size_t begin = pos_;
        while (!AtEnd() && data_[pos_] != '\n') ++pos_;
        if (AtEnd()) return Fail("truncated");
        const std::string_view text = data_.substr(begin, pos_ - begin);
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc::result_out_of_range) return FailAt(begin, "number out of range");
        if (ec != std::errc() || end != text.data() + text.size() || std::to_string(v) != text)
            return FailAt(begin, "bad number");
        return true;
    }

    // Exactly `digits` lowercase hex digits.
    bool ReadHex(int digits, uint64_t& v) {
        const size_t begin = pos_;
        v = 0;
        for (int i = 0; i < digits; ++i, ++pos_) {
            if (AtEnd()) return Fail("truncated");
            const char c = data_[pos_];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else return FailAt(begin, "bad number");
            v = (v << 4) | static_cast<uint64_t>(d);
        }
        return true;
    }

    // A key as it can stand in a one-line message: quoted, other bytes than printable ASCII
    // as \xNN, long ones cut.
    static std::string Printable(std::string_view key) {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string out = "\"";
        for (const char ch : key.substr(0, 40)) {
            const auto c = static_cast<unsigned char>(ch);
            if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
                out += ch;
            } else {
                out += "\\x";
                out += kDigits[c >> 4];
                out += kDigits[c & 0xf];
            }
        }
        return out + (key.size() > 40 ? "...\"" : "\"");
    }

    std::string_view data_;
    size_t pos_ = 0;
    size_t at_ = 0;
    std::string what_;
    std::optional<std::string> failedKey_;  // the entry whose value is damaged
};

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
    const ValueMap& values = State().values;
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

void PreferenceStore::Open(const std::string& dataDir) {
    PrefsState& s = State();
    if (!s.dir.empty()) Close();
    s.values.clear();
    s.dirty = false;
    s.dir = dataDir;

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
            PrefsReader reader(data);
            if (reader.Read(s.values)) return;
            problem = "is damaged (" + reader.Problem() + ")";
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

    const std::string path = FilePath();
    const std::string temp = path + ".tmp";
    const std::string data = Serialize(s.values);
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
    if (Injected(SaveStep::Fsync) || ::fsync(fd) != 0) return fail(SaveStep::Fsync);
    const int closed = ::close(fd);
    fd = -1;
    if (Injected(SaveStep::Close) || closed != 0) return fail(SaveStep::Close);
    if (Injected(SaveStep::Rename) || ::rename(temp.c_str(), path.c_str()) != 0) return fail(SaveStep::Rename);
    // The new file is in place from here; a failed directory sync only leaves its durability open,
    // so the changes stay pending and the next save syncs again.
    if (Injected(SaveStep::FsyncDir) || !FsyncDirectory(s.dir)) return fail(SaveStep::FsyncDir);
    s.dirty = false;
    return true;
}

std::string PreferenceStore::FilePath() {
    const PrefsState& s = State();
    if (s.dir.empty()) return {};
    return (std::filesystem::path(s.dir) / kFileName).string();
}

void PreferenceStore::SetFailStepForTests(SaveStep step) { State().failStep = step; }

}  // namespace engine
