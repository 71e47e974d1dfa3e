#include "platform/scene_io/YamlBlockReader.h"

#include <algorithm>
#include <string>

#include "platform/scene_io/YamlDocument.h"

namespace engine {

namespace {

// Deeper texts are left to the parser, which bounds the depth with a message of its own.
constexpr size_t kMaxDepth = 100;
// The parser takes a key of at most 1024 characters; longer ones are its to refuse.
constexpr size_t kMaxKey = 1000;

// Printable ASCII and line ends only: no tab, no "\r", no byte order mark, nothing that the
// parser would decode, count as more than one column or refuse.
bool InStyle(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return (c >= 0x20 && c <= 0x7E) || c == '\n'; });
}

bool IsFlowIndicator(char c) { return c == ',' || c == '[' || c == ']' || c == '{' || c == '}'; }

// Characters that start something other than a plain text (or may, as '-' does).
bool IsIndicator(char c) {
    switch (c) {
        case '-': case '?': case ':': case ',': case '[': case ']': case '{': case '}': case '#': case '&': case '*':
        case '!': case '|': case '>': case '\'': case '"': case '%': case '@': case '`': return true;
        default: return false;
    }
}

}  // namespace

// One pass over the text, line by line. Every function returns false as soon as the text is
// found not to be in the style; `p_` is where the reading is, on line `line_` that starts at
// `lineStart_`. After a value and the rest of its line, `p_` is at the next line's first
// character that is not a blank or a comment, or `end_` is set.
class YamlBlockReader::Reader {
public:
    Reader(std::string_view text, YamlDocument& doc) : t_(text), n_(text.size()), out_(doc, text.size()) {}

    bool Document() {
        // A text without a document is the parser's to tell.
        if (!InStyle(t_) || !SkipToContent() || end_) return false;
        return Block(Column()) && end_;
    }

private:
    // A value on a line of its own, at column `indent`: a list or a map.
    bool Block(size_t indent) {
        if (out_.Depth() >= kMaxDepth) return false;
        return IsEntry() ? List(indent) : Map(indent);
    }

    // The keys of a map at column `indent`, the first at p_.
    bool Map(size_t indent) {
        out_.Open(out_.New(YamlNode::Type::Map, Here()));
        for (;;) {
            if (!Key() || !MapValue(indent)) return false;
            if (end_ || Column() < indent) break;
            // Deeper: a text over several lines; a list item at the keys' column.
            if (Column() > indent || IsEntry()) return false;
        }
        out_.Close();
        return true;
    }

    // The value after a key's ':'.
    bool MapValue(size_t indent) {
        SkipSpaces();
        if (AtLineEnd()) {
            // Below it, deeper. Nothing there (an empty value) or a list at the key's own
            // column is the parser's.
            if (!NextLine() || end_ || Column() <= indent) return false;
            return Block(Column());
        }
        return Inline() && NextLine();
    }

    // The items of a list at column `indent`, the first "-" at p_.
    bool List(size_t indent) {
        out_.Open(out_.New(YamlNode::Type::Sequence, Here()));
        for (;;) {
            ++p_;
            SkipSpaces();
            if (AtLineEnd()) {
                if (!NextLine() || end_ || Column() <= indent || !Block(Column())) return false;
            } else if (IsEntry()) {
                return false;
            } else if (KeyEnd() != std::string_view::npos) {
                // "- key: value" opens a map at the key's column.
                if (out_.Depth() >= kMaxDepth || !Map(Column())) return false;
            } else if (!Inline() || !NextLine()) {
                return false;
            }
            if (end_ || Column() < indent) break;
            if (Column() > indent || !IsEntry()) return false;
        }
        out_.Close();
        return true;
    }

    // A value on the key's or the item's line.
    bool Inline() {
        switch (t_[p_]) {
            case '[': return FlowList();
            case '{': return FlowMap();
            case '"':
            case '\'': return Quoted();
            default: return BlockPlain();
        }
    }

    // A plain text to the line's end or its comment, blanks at its end not counted.
    bool BlockPlain() {
        const size_t from = p_;
        if (!PlainStart(false)) return false;
        size_t last = p_;
        for (size_t i = p_; i < n_ && t_[i] != '\n'; ++i) {
            const char c = t_[i];
            if (c == ' ') {
                if (i + 1 < n_ && t_[i + 1] == '#') break;
                continue;
            }
            // A map where a value belongs is an error; brackets in a plain text are rare
            // enough to leave to the parser.
            if ((c == ':' && BlankAt(i + 1)) || IsFlowIndicator(c)) return false;
            last = i + 1;
        }
        out_.Add(Plain(from, last));
        p_ = last;
        return true;
    }

    // "[a, b]" on one line.
    bool FlowList() {
        return Bracketed(YamlNode::Type::Sequence, ']', [this] { return FlowValue(); });
    }

    // "{a: 1, b: 2}" on one line, every key a plain text followed by ": ".
    bool FlowMap() {
        return Bracketed(YamlNode::Type::Map, '}', [this] {
            const size_t from = p_;
            if (!PlainStart(true)) return false;
            size_t last = p_;
            const size_t stop = FlowPlainEnd(last);
            if (stop + 1 >= n_ || t_[stop] != ':' || t_[stop + 1] != ' ') return false;
            out_.Add(Plain(from, last));
            p_ = stop + 1;
            SkipSpaces();
            return p_ < n_ && t_[p_] != ',' && t_[p_] != '}' && FlowValue();
        });
    }

    // A list or map in brackets from the opening one at p_ to `close`, each entry read by
    // `entry`, commas between them.
    template <typename Entry>
    bool Bracketed(YamlNode::Type type, char close, Entry entry) {
        if (out_.Depth() >= kMaxDepth) return false;
        out_.Open(out_.New(type, Here()));
        ++p_;
        SkipSpaces();
        if (p_ < n_ && t_[p_] == close) {
            ++p_;
            out_.Close();
            return true;
        }
        for (;;) {
            if (p_ >= n_ || !entry()) return false;
            SkipSpaces();
            if (p_ >= n_) return false;
            if (t_[p_] == close) {
                ++p_;
                break;
            }
            if (t_[p_] != ',') return false;
            ++p_;
            SkipSpaces();
            // A comma before the closing bracket is the parser's.
            if (p_ < n_ && t_[p_] == close) return false;
        }
        out_.Close();
        return true;
    }

    // A list's item or a map's value inside brackets.
    bool FlowValue() {
        if (p_ >= n_) return false;
        switch (t_[p_]) {
            case '[': return FlowList();
            case '{': return FlowMap();
            case '"':
            case '\'': return Quoted();
            default: break;
        }
        const size_t from = p_;
        if (!PlainStart(true)) return false;
        size_t last = p_;
        const size_t stop = FlowPlainEnd(last);
        if (stop >= n_ || !IsFlowIndicator(t_[stop])) return false;
        out_.Add(Plain(from, last));
        p_ = last;
        return true;
    }

    // Where a plain text inside brackets stops: the first bracket, comma, ':', '#' or line end
    // (or the text's end); `last` is one past its last character that is not a blank.
    size_t FlowPlainEnd(size_t& last) const {
        size_t i = p_;
        for (; i < n_; ++i) {
            const char c = t_[i];
            if (c == ' ') continue;
            if (c == '\n' || c == '#' || c == ':' || IsFlowIndicator(c)) break;
            last = i + 1;
        }
        return i;
    }

    // A text in double quotes without escapes, or in single quotes where '' is one quote;
    // on one line.
    bool Quoted() {
        const YamlMark mark = Here();
        const size_t from = p_ + 1;
        if (t_[p_] == '"') {
            const size_t close = t_.find_first_of("\"\\\n", from);
            if (close == std::string_view::npos || t_[close] != '"') return false;
            out_.Add(out_.Scalar(mark, t_.substr(from, close - from)));
            p_ = close + 1;
            return true;
        }
        size_t close = from;
        bool doubled = false;
        for (;;) {
            close = t_.find_first_of("'\n", close);
            if (close == std::string_view::npos || t_[close] != '\'') return false;
            if (close + 1 < n_ && t_[close + 1] == '\'') {
                doubled = true;
                close += 2;
                continue;
            }
            break;
        }
        const std::string_view raw = t_.substr(from, close - from);
        if (!doubled) {
            out_.Add(out_.Scalar(mark, raw));
        } else {
            std::string text;
            for (size_t i = 0; i < raw.size(); ++i) {
                text += raw[i];
                if (raw[i] == '\'') ++i;
            }
            out_.Add(out_.Scalar(mark, text));
        }
        p_ = close + 1;
        return true;
    }

    // A plain key at p_ up to its ':' on the same line; p_ is then past the ':'.
    bool Key() {
        const size_t colon = KeyEnd();
        if (colon == std::string_view::npos) return false;
        size_t last = colon;
        while (last > p_ && t_[last - 1] == ' ') --last;
        out_.Add(Plain(p_, last));
        p_ = colon + 1;
        return true;
    }

    // Where the ':' after a plain key at p_ is; npos when p_ starts no such key.
    size_t KeyEnd() const {
        if (!PlainStart(false)) return std::string_view::npos;
        for (size_t i = p_ + 1; i < n_ && i - p_ <= kMaxKey; ++i) {
            const char c = t_[i];
            if (c == ':' && BlankAt(i + 1)) return i;
            if (c == '\n' || IsFlowIndicator(c) || (c == '#' && t_[i - 1] == ' ')) break;
        }
        return std::string_view::npos;
    }

    // Whether a plain text may start at p_: '-' does when what follows it is no blank (and
    // inside brackets no bracket or comma); the parser takes the rest of the indicators.
    bool PlainStart(bool flow) const {
        const char c = t_[p_];
        if (!IsIndicator(c)) return true;
        return c == '-' && !BlankAt(p_ + 1) && !(flow && IsFlowIndicator(t_[p_ + 1]));
    }

    // A plain text's node: nothing for "~", "null" and the like.
    uint32_t Plain(size_t from, size_t to) {
        const std::string_view text = t_.substr(from, to - from);
        const YamlMark mark = At(from);
        return YamlDocument::IsNullText(text) ? out_.New(YamlNode::Type::Null, mark) : out_.Scalar(mark, text);
    }

    // "- " or a "-" that ends its line at p_: a list's item.
    bool IsEntry() const { return t_[p_] == '-' && BlankAt(p_ + 1); }
    bool BlankAt(size_t i) const { return i >= n_ || t_[i] == ' ' || t_[i] == '\n'; }
    // The end of the line's values: the text's end, a line end or a comment.
    bool AtLineEnd() const { return p_ >= n_ || t_[p_] == '\n' || (t_[p_] == '#' && t_[p_ - 1] == ' '); }
    void SkipSpaces() {
        while (p_ < n_ && t_[p_] == ' ') ++p_;
    }

    // The rest of the line holds only blanks and a comment; on to the next value.
    bool NextLine() {
        SkipSpaces();
        if (!AtLineEnd()) return false;
        p_ = std::min(t_.find('\n', p_), n_);
        if (p_ == n_) {
            end_ = true;
            return true;
        }
        NewLine();
        return SkipToContent();
    }

    // From a line's start past blank lines and comments to the next value.
    bool SkipToContent() {
        for (;;) {
            SkipSpaces();
            if (p_ < n_ && t_[p_] == '#') p_ = std::min(t_.find('\n', p_), n_);
            if (p_ >= n_) {
                end_ = true;
                return true;
            }
            if (t_[p_] != '\n') break;
            NewLine();
        }
        // A document's start or end, a second document: the parser's.
        if (p_ == lineStart_ && (t_.compare(p_, 3, "---") == 0 || t_.compare(p_, 3, "...") == 0) && BlankAt(p_ + 3))
            return false;
        return true;
    }

    void NewLine() {
        ++p_;
        ++line_;
        lineStart_ = p_;
    }

    size_t Column() const { return p_ - lineStart_; }
    YamlMark Here() const { return At(p_); }
    YamlMark At(size_t i) const { return {line_, static_cast<int>(i - lineStart_)}; }

    std::string_view t_;
    size_t n_;
    size_t p_ = 0, lineStart_ = 0;
    int line_ = 0;
    bool end_ = false;
    YamlDocument::Writer out_;
};

std::shared_ptr<const YamlDocument> YamlBlockReader::Read(std::string_view text) {
    auto doc = std::make_shared<YamlDocument>();
    if (!Reader(text, *doc).Document()) return nullptr;
    return doc;
}

}  // namespace engine
