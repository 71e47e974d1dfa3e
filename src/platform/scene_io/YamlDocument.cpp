#include "platform/scene_io/YamlDocument.h"

#include <yaml.h>

#include <algorithm>
#include <unordered_map>

#include "platform/scene_io/YamlBlockReader.h"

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

YamlDocument::Writer::Writer(YamlDocument& doc, size_t sizeHint) : doc_(doc) {
    // Roughly a node for every 12 bytes of the files the game has.
    doc_.nodes_.reserve(sizeHint / 12 + 1);
    doc_.children_.reserve(sizeHint / 12 + 1);
    doc_.text_.reserve(sizeHint / 2);
}

uint32_t YamlDocument::Writer::Scalar(const YamlMark& mark, std::string_view text) {
    const uint32_t n = New(YamlNode::Type::Scalar, mark);
    doc_.nodes_[n].first = static_cast<uint32_t>(doc_.text_.size());
    doc_.nodes_[n].count = static_cast<uint32_t>(text.size());
    doc_.text_ += text;
    return n;
}

void YamlDocument::Writer::Close() {
    const Opened o = open_.back();
    open_.pop_back();
    YamlDocument::Node& node = doc_.nodes_[o.node];
    node.first = static_cast<uint32_t>(doc_.children_.size());
    node.count = static_cast<uint32_t>(pending_.size() - o.from);
    doc_.children_.insert(doc_.children_.end(), pending_.begin() + static_cast<std::ptrdiff_t>(o.from), pending_.end());
    pending_.resize(o.from);
    Add(o.node);
}

namespace {

// Places as the files' readers count them: a line ends at '\n' only, a column counts bytes, and
// a byte order mark at the start is not counted. The parser counts characters and takes "\r",
// NEL, LS and PS for line ends too.
class Places {
public:
    explicit Places(std::string_view text) {
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(bom_ = 3);
        text_ = text;
        ascii_ = std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        for (size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) lines_.push_back(i + 1);
    }

    YamlMark At(const yaml_mark_t& m) { return AtByte(ascii_ ? m.index : ByteOf(m.index)); }
    // A byte offset into the whole text (where the parser found bytes it cannot read).
    YamlMark AtInput(size_t offset) { return AtByte(offset > bom_ ? offset - bom_ : 0); }
    // A byte offset into the text after its byte order mark. The end of a text whose last line
    // has no line end is placed at that line's start.
    YamlMark AtByte(size_t offset) {
        offset = std::min(offset, text_.size());
        // Places come nearly in order: the line is found from the last one.
        while (line_ < lines_.size() && lines_[line_] <= offset) ++line_;
        while (line_ > 0 && lines_[line_ - 1] > offset) --line_;
        const size_t start = line_ ? lines_[line_ - 1] : 0;
        return {static_cast<int>(line_), static_cast<int>(offset == text_.size() ? 0 : offset - start)};
    }

private:
    // The byte where character `index` starts; marks come nearly in order, so a cursor walks
    // from the last one. The parser has checked the text up to any mark it gives.
    size_t ByteOf(size_t index) {
        while (charIndex_ > index && charByte_ > 0) {
            do --charByte_;
            while (charByte_ > 0 && (static_cast<unsigned char>(text_[charByte_]) & 0xC0) == 0x80);
            --charIndex_;
        }
        while (charIndex_ < index && charByte_ < text_.size()) {
            const auto lead = static_cast<unsigned char>(text_[charByte_]);
            charByte_ += lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            ++charIndex_;
        }
        return charByte_;
    }

    std::string_view text_;
    size_t bom_ = 0;
    bool ascii_;
    std::vector<size_t> lines_;  // where each line after the first starts
    size_t line_ = 0;
    size_t charIndex_ = 0, charByte_ = 0;
};

}  // namespace

// The parser's events into a document: each value joins the list or map that is open, an anchor
// names the value it stands on (from its start, so a list may hold itself), and an alias adds
// that value again.
class YamlBuilder {
public:
    YamlBuilder(YamlDocument& doc, std::string_view text) : out_(doc, text.size()), places_(text) {}

    // False, with `error` filled, at the first event that cannot be taken; true once the
    // first document is read.
    bool Build(yaml_parser_t& parser, YamlError& error) {
        for (;;) {
            yaml_event_t event;
            if (!yaml_parser_parse(&parser, &event)) {
                ParserError(parser, error);
                return false;
            }
            const std::unique_ptr<yaml_event_t, void (*)(yaml_event_t*)> deleting(&event, yaml_event_delete);
            const Step step = Take(parser, event, error);
            if (step != Step::More) return step == Step::Done;
        }
    }

private:
    enum class Step { More, Done, Failed };

    Step Take(const yaml_parser_t& parser, const yaml_event_t& e, YamlError& error) {
        switch (e.type) {
            case YAML_STREAM_END_EVENT:
            case YAML_DOCUMENT_END_EVENT: return Step::Done;
            case YAML_SEQUENCE_END_EVENT:
            case YAML_MAPPING_END_EVENT: out_.Close(); return Step::More;
            default: break;
        }
        if (e.type != YAML_SCALAR_EVENT && e.type != YAML_ALIAS_EVENT && e.type != YAML_SEQUENCE_START_EVENT &&
            e.type != YAML_MAPPING_START_EVENT)
            return Step::More;
        const YamlMark mark = places_.At(Start(parser, e));
        // The readers walk what they read; a bound on the depth keeps them off the end of the stack.
        if (out_.Depth() + 1 >= kMaxDepth) {
            error = {mark, "lists and maps nested more than " + std::to_string(kMaxDepth) + " deep"};
            return Step::Failed;
        }
        switch (e.type) {
            case YAML_ALIAS_EVENT: {
                const auto it = anchors_.find(reinterpret_cast<const char*>(e.data.alias.anchor));
                if (it == anchors_.end()) {
                    error = {mark, "YAML syntax: found undefined alias '" +
                                       std::string(reinterpret_cast<const char*>(e.data.alias.anchor)) + "'"};
                    return Step::Failed;
                }
                out_.Add(it->second);
                return Step::More;
            }
            case YAML_SCALAR_EVENT: {
                const auto& s = e.data.scalar;
                const std::string_view value(reinterpret_cast<const char*>(s.value), s.length);
                const bool null = s.style == YAML_PLAIN_SCALAR_STYLE && !s.tag && YamlDocument::IsNullText(value);
                out_.Add(Named(null ? out_.New(YamlNode::Type::Null, mark) : out_.Scalar(mark, value), s.anchor));
                return Step::More;
            }
            case YAML_SEQUENCE_START_EVENT:
                out_.Open(Named(out_.New(YamlNode::Type::Sequence, mark), e.data.sequence_start.anchor));
                return Step::More;
            default: out_.Open(Named(out_.New(YamlNode::Type::Map, mark), e.data.mapping_start.anchor)); return Step::More;
        }
    }

    // An empty value takes its place from what follows it, the token the parser looked at to
    // find it empty; every other value starts where its text does.
    static const yaml_mark_t& Start(const yaml_parser_t& parser, const yaml_event_t& e) {
        const bool empty = e.type == YAML_SCALAR_EVENT && e.data.scalar.length == 0 &&
                           e.data.scalar.style == YAML_PLAIN_SCALAR_STYLE && e.start_mark.index == e.end_mark.index;
        if (empty && parser.tokens.head != parser.tokens.tail) return parser.tokens.head->start_mark;
        return e.start_mark;
    }

    void ParserError(const yaml_parser_t& parser, YamlError& error) {
        if (parser.error == YAML_MEMORY_ERROR) {
            error = {{0, 0}, "YAML: out of memory"};
            return;
        }
        std::string message = std::string("YAML syntax: ") + (parser.problem ? parser.problem : "cannot be read");
        if (parser.error == YAML_READER_ERROR) {
            // Bytes that are no text in the file's encoding: the place is where they are.
            error = {places_.AtInput(parser.problem_offset), message};
            return;
        }
        if (parser.context) {
            const YamlMark from = places_.At(parser.context_mark);
            message += std::string(" ") + parser.context + " started at line " + std::to_string(from.line + 1) + ", column " +
                       std::to_string(from.column + 1);
        }
        error = {places_.At(parser.problem_mark), message};
    }

    // A name given again names the later value from there on.
    uint32_t Named(uint32_t n, const yaml_char_t* anchor) {
        if (anchor) anchors_[reinterpret_cast<const char*>(anchor)] = n;
        return n;
    }

    static constexpr size_t kMaxDepth = 500;

    YamlDocument::Writer out_;
    Places places_;
    std::unordered_map<std::string, uint32_t> anchors_;
};

std::shared_ptr<const YamlDocument> YamlDocument::Parse(std::string_view text, YamlError* error) {
    if (auto doc = YamlBlockReader::Read(text)) return doc;
    return ParseEvents(text, error);
}

std::shared_ptr<const YamlDocument> YamlDocument::ParseEvents(std::string_view text, YamlError* error) {
    auto doc = std::make_shared<YamlDocument>();
    yaml_parser_t parser;
    if (!yaml_parser_initialize(&parser)) {
        if (error) *error = {{0, 0}, "YAML: out of memory"};
        return nullptr;
    }
    const std::unique_ptr<yaml_parser_t, void (*)(yaml_parser_t*)> deleting(&parser, yaml_parser_delete);
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    YamlError failure;
    YamlBuilder builder(*doc, text);
    // The first document only, as a load of the text takes it.
    if (!builder.Build(parser, failure)) {
        if (error) *error = std::move(failure);
        return nullptr;
    }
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
