#include "platform/prefs/PrefsFile.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>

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

constexpr std::string_view kHeader = "duskroad-prefs 1\n";
constexpr std::string_view kEndTag = "end ";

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

// Strict reader: anything the writer would not have produced is damage, reported with the
// line and byte where it was found. Nothing is kept from a damaged file.
class PrefsReader {
public:
    explicit PrefsReader(std::string_view data) : data_(data) {}

    bool Read(PrefsFile::Values& out) {
        if (data_.substr(0, kHeader.size()) != kHeader) return Fail("bad header");
        pos_ = kHeader.size();
        PrefsFile::Values values;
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
    bool ReadEntry(PrefsFile::Values& values) {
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
    bool ReadValue(char kind, std::string& key, PrefsFile::Values& values) {
        PrefsFile::Value value;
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

}  // namespace

std::string PrefsFile::Write(const Values& values) {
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

bool PrefsFile::Read(std::string_view bytes, Values& out, std::string& problem) {
    PrefsReader reader(bytes);
    if (reader.Read(out)) return true;
    problem = reader.Problem();
    return false;
}

}  // namespace engine
