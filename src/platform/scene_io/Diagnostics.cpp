/*
 * Collects problem messages as finished text, with their line and column as numbers beside them,
 * in two vectors that share one index. Adding, appending and clearing change both together, and
 * the sort relies on that pairing.
 */
#include "platform/scene_io/Diagnostics.h"

#include <algorithm>
#include <numeric>

namespace engine {

void Diagnostics::Add(const std::string& file, int line, int column, const std::string& message) {
    messages_.push_back(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message);
    places_.push_back({line, column});
}

void Diagnostics::Clear() {
    messages_.clear();
    places_.clear();
}

void Diagnostics::Append(const Diagnostics& other) {
    messages_.insert(messages_.end(), other.messages_.begin(), other.messages_.end());
    places_.insert(places_.end(), other.places_.begin(), other.places_.end());
}

void Diagnostics::SortFrom(size_t first) {
    if (first >= messages_.size()) return;
    std::vector<size_t> order(messages_.size() - first);
    std::iota(order.begin(), order.end(), first);
    // Sorts indexes rather than messages, so that both vectors can follow one order: with `first`
    // 2 and five messages it starts as 2, 3, 4. Equal places keep the order they were added in.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return places_[a].line != places_[b].line ? places_[a].line < places_[b].line : places_[a].column < places_[b].column;
    });
    std::vector<std::string> messages;
    std::vector<Place> places;
    for (size_t i : order) {
        messages.push_back(std::move(messages_[i]));
        places.push_back(places_[i]);
    }
    std::move(messages.begin(), messages.end(), messages_.begin() + static_cast<std::ptrdiff_t>(first));
    std::copy(places.begin(), places.end(), places_.begin() + static_cast<std::ptrdiff_t>(first));
}

}  // namespace engine
