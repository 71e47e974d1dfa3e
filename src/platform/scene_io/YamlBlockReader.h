#pragma once

#include <memory>
#include <string_view>

namespace engine {

class YamlDocument;

// The style the content files are written in, read straight into a document without the YAML
// parser: printable ASCII lines; maps and lists by indentation ("key: value", "- item", a list's
// item opening a map on its own line); lists and maps in brackets on one line; plain texts on
// one line, quoted ones without escapes; comments. Anything else in a text (another character,
// a tab, an empty value, a text over several lines, an anchor, a tag, a second document, an
// error) leaves the whole text to the parser, so what a text means, its places and its messages
// are the parser's in every case.
class YamlBlockReader {
public:
    // The document of `text`; none when the text is not in the style.
    static std::shared_ptr<const YamlDocument> Read(std::string_view text);

private:
    class Reader;
};

}  // namespace engine
