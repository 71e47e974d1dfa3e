#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// An ordered list of shared objects that takes one out in constant time: each item knows its
// place (its `slot_`, which the list keeps; when that is too narrow for the place, the list
// looks for the item instead), a removal leaves a gap, and the gaps are closed up
// once they are as many as the items, or when the list is read as a whole. An item is in one
// such list at a time.
template <class T>
class SlotList {
public:
    using Items = std::vector<std::shared_ptr<T>>;

    void Add(std::shared_ptr<T> item) {
        Place(*item, items_.size());
        items_.push_back(std::move(item));
    }
    // Nothing when the item is not in the list.
    bool Remove(const T& item) {
        size_t at = item.slot_;
        if (at >= items_.size() || items_[at].get() != &item) {
            auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == &item; });
            if (it == items_.end()) return false;
            at = static_cast<size_t>(it - items_.begin());
        }
        items_[at].reset();
        if (++gaps_ * 2 > items_.size()) CloseUp();
        return true;
    }
    // In order, without gaps.
    const Items& All() const {
        CloseUp();
        return items_;
    }
    size_t Size() const { return items_.size() - gaps_; }
    bool Empty() const { return Size() == 0; }
    // The place of `item` among the others, or Size() when it is not there.
    size_t IndexOf(const T& item) const {
        CloseUp();
        const size_t at = item.slot_;
        if (at < items_.size() && items_[at].get() == &item) return at;
        auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == &item; });
        return static_cast<size_t>(it - items_.begin());
    }
    void Clear() {
        items_.clear();
        gaps_ = 0;
    }

private:
    // An item's own record of its place may be narrower than the list is long: past that, the
    // list looks for it.
    static void Place(T& item, size_t at) { item.slot_ = static_cast<decltype(item.slot_)>(at); }

    void CloseUp() const {
        if (gaps_ == 0) return;
        size_t keep = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            if (keep != i) items_[keep] = std::move(items_[i]);
            Place(*items_[keep], keep);
            ++keep;
        }
        items_.resize(keep);
        gaps_ = 0;
    }

    mutable Items items_;
    mutable size_t gaps_ = 0;
};

}  // namespace engine
