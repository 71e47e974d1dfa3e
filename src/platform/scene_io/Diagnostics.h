#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Problems found while reading content files, each one line "file:line:column: message"
// (line and column from 1).
class Diagnostics {
public:
    void Add(const std::string& file, int line, int column, const std::string& message);
    const std::vector<std::string>& Messages() const { return messages_; }
    bool Empty() const { return messages_.empty(); }
    size_t Count() const { return messages_.size(); }
    void Clear();
    void Append(const Diagnostics& other);
    // Puts the problems from `first` on in the order of their place in the file: references
    // are checked after the whole file is read, but read best where they are written.
    void SortFrom(size_t first);

private:
    struct Place {
        int line, column;
    };
    std::vector<std::string> messages_;
    std::vector<Place> places_;
};

}  // namespace engine
