#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a value is written: line and column from 0; -1 for a value that is not in the text (a
// file without a document, a value made in code).
struct YamlMark {
    int line = -1;
    int column = -1;
};

class YamlDocument;

// What is wrong with a text that is no YAML, and where.
struct YamlError {
    YamlMark mark;
    std::string message;
};

// One value of a parsed document: nothing, a text, a list or a map. A light handle into its
// document, which must outlive it; copied freely. The default one is nothing, at no place.
class YamlNode {
public:
    enum class Type : uint8_t { Null, Scalar, Sequence, Map };

    YamlNode() = default;

    Type type() const;
    bool IsNull() const { return type() == Type::Null; }
    bool IsScalar() const { return type() == Type::Scalar; }
    bool IsSequence() const { return type() == Type::Sequence; }
    bool IsMap() const { return type() == Type::Map; }
    // The text of a scalar; empty for anything else.
    std::string_view Scalar() const;
    YamlMark Mark() const;
    // The items of a list or the entries of a map; 0 for anything else.
    size_t size() const;

    // The `i`th item of a list.
    YamlNode Item(size_t i) const { return Child(i); }
    // The key and the value of the `i`th entry of a map, in the order written.
    YamlNode Key(size_t i) const { return Child(2 * i); }
    YamlNode Value(size_t i) const { return Child(2 * i + 1); }

private:
    friend class YamlDocument;
    YamlNode(const YamlDocument* doc, uint32_t index) : doc_(doc), index_(index) {}
    YamlNode Child(size_t i) const;

    const YamlDocument* doc_ = nullptr;
    uint32_t index_ = 0;
};

// A document read with the YAML parser's events into one compact tree: every node in one array,
// the texts in one buffer, the children of each list and map side by side. An alias is the very
// node its anchor names.
class YamlDocument {
public:
    // Parses the first document of `text`; none on a syntax error, which `error` then tells. A
    // text without a document is nothing, at no place. A text in the block style the content
    // files are written in is read at once (YamlBlockReader); any other goes through the
    // YAML parser, with the same result.
    static std::shared_ptr<const YamlDocument> Parse(std::string_view text, YamlError* error = nullptr);
    // The same, always through the YAML parser.
    static std::shared_ptr<const YamlDocument> ParseEvents(std::string_view text, YamlError* error = nullptr);
    // A document of one scalar `text` at no place (a value given on the command line).
    static std::shared_ptr<const YamlDocument> OfScalar(std::string_view text);

    YamlNode Root() const { return YamlNode(this, 0); }

private:
    friend class YamlNode;
    friend class YamlBuilder;
    friend class YamlBlockReader;

    // Plain texts that stand for nothing.
    static bool IsNullText(std::string_view s) {
        return s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL";
    }

    // Fills a document value by value in the order of the text: a list or map is opened, its
    // children follow, and at its close they are gathered side by side.
    class Writer {
    public:
        // `sizeHint`: the length of the text, to make room for it once.
        Writer(YamlDocument& doc, size_t sizeHint);
        uint32_t New(YamlNode::Type type, const YamlMark& mark) {
            const auto n = static_cast<uint32_t>(doc_.nodes_.size());
            doc_.nodes_.push_back({type, mark, 0, 0});
            return n;
        }
        // A scalar node holding `text` (not yet added).
        uint32_t Scalar(const YamlMark& mark, std::string_view text);
        // A finished value: the next child of the open list or map (the root when none is open).
        void Add(uint32_t n) {
            if (!open_.empty()) pending_.push_back(n);
        }
        void Open(uint32_t n) { open_.push_back({n, pending_.size()}); }
        void Close();
        size_t Depth() const { return open_.size(); }

    private:
        struct Opened {
            uint32_t node;
            size_t from;  // where its children start in pending_
        };
        YamlDocument& doc_;
        std::vector<Opened> open_;
        std::vector<uint32_t> pending_;
    };

    struct Node {
        YamlNode::Type type;
        YamlMark mark;
        // A scalar: where its text is in text_; a list or a map: where its children are in children_.
        uint32_t first = 0, count = 0;
    };
    std::vector<Node> nodes_;
    std::vector<uint32_t> children_;
    std::string text_;
};

}  // namespace engine
