#include "platform/scene_io/YamlDocument.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <sstream>

namespace engine {

YamlNode::Type YamlNode::type() const { return doc_ ? doc_->nodes_[index_].type : Type::Null; }

std::string_view YamlNode::Scalar() const {
    if (!doc_) return {};
    const YamlDocument::Node& n = doc_->nodes_[index_];
    if (n.type != Type::Scalar) return {};
    return std::string_view(doc_->text_).substr(n.first, n.count);
}

YamlMark YamlNode::Mark() const { return doc_ ? doc_->nodes_[index_].mark : YamlMark{}; }

size_t YamlNode::size() const {
    if (!doc_) return 0;
    const YamlDocument::Node& n = doc_->nodes_[index_];
    if (n.type == Type::Sequence) return n.count;
    if (n.type == Type::Map) return n.count / 2;
    return 0;
}

YamlNode YamlNode::Child(size_t i) const {
    const YamlDocument::Node& n = doc_->nodes_[index_];
    return YamlNode(doc_, doc_->children_[n.first + i]);
}

// The parser's events into a document, as the parser's own node builder makes its tree: each
// value joins the list or map that is open, an anchor names the value it stands on, and an
// alias adds that value again.
class YamlBuilder : public YAML::EventHandler {
public:
    explicit YamlBuilder(YamlDocument& doc) : doc_(doc) {}

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}

    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { Add(New(YamlNode::Type::Null, mark, anchor)); }
    void OnAlias(const YAML::Mark&, YAML::anchor_t anchor) override { Add(anchors_.at(anchor)); }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, const std::string& value) override {
        const uint32_t n = New(YamlNode::Type::Scalar, mark, anchor);
        doc_.nodes_[n].first = static_cast<uint32_t>(doc_.text_.size());
        doc_.nodes_[n].count = static_cast<uint32_t>(value.size());
        doc_.text_ += value;
        Add(n);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override {
        Open(New(YamlNode::Type::Sequence, mark, anchor));
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override {
        Open(New(YamlNode::Type::Map, mark, anchor));
    }
    void OnMapEnd() override { Close(); }

private:
    uint32_t New(YamlNode::Type type, const YAML::Mark& mark, YAML::anchor_t anchor) {
        const auto n = static_cast<uint32_t>(doc_.nodes_.size());
        doc_.nodes_.push_back({type, {mark.line, mark.column}, 0, 0});
        if (anchor) {
            if (anchors_.size() <= anchor) anchors_.resize(anchor + 1);
            anchors_[anchor] = n;
        }
        return n;
    }
    // A finished value: the next child of the open list or map (the root when none is open).
    void Add(uint32_t n) {
        if (!open_.empty()) pending_.push_back(n);
    }
    void Open(uint32_t n) {
        open_.push_back({n, pending_.size()});
    }
    // The children of the list or map that closes are gathered side by side.
    void Close() {
        const Open_ o = open_.back();
        open_.pop_back();
        YamlDocument::Node& node = doc_.nodes_[o.node];
        node.first = static_cast<uint32_t>(doc_.children_.size());
        node.count = static_cast<uint32_t>(pending_.size() - o.from);
        doc_.children_.insert(doc_.children_.end(), pending_.begin() + static_cast<std::ptrdiff_t>(o.from), pending_.end());
        pending_.resize(o.from);
        Add(o.node);
    }

    struct Open_ {
        uint32_t node;
        size_t from;  // where its children start in pending_
    };
    YamlDocument& doc_;
    std::vector<uint32_t> anchors_;
    std::vector<Open_> open_;
    std::vector<uint32_t> pending_;
};

std::shared_ptr<const YamlDocument> YamlDocument::Parse(const std::string& text) {
    auto doc = std::make_shared<YamlDocument>();
    // Roughly a node for every 12 bytes of the files the game has.
    doc->nodes_.reserve(text.size() / 12 + 1);
    doc->children_.reserve(text.size() / 12 + 1);
    doc->text_.reserve(text.size() / 2);
    std::istringstream in(text);
    YAML::Parser parser(in);
    YamlBuilder builder(*doc);
    // The first document only, as a load of the text takes it.
    parser.HandleNextDocument(builder);
    if (doc->nodes_.empty()) doc->nodes_.push_back({YamlNode::Type::Null, {}, 0, 0});
    return doc;
}

std::shared_ptr<const YamlDocument> YamlDocument::OfScalar(std::string_view text) {
    auto doc = std::make_shared<YamlDocument>();
    doc->text_ = text;
    doc->nodes_.push_back({YamlNode::Type::Scalar, {}, 0, static_cast<uint32_t>(text.size())});
    return doc;
}

}  // namespace engine
