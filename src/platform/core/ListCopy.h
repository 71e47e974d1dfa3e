#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// A copy of a list of objects to walk while callbacks may change the list (an OnEnable that
// adds a component, a handler that moves a child elsewhere). The copies of one thread share a
// stack that keeps its room, each taking its part on top for as long as it lives, so walking
// allocates nothing once the stack has grown to the deepest walk.
template <class T>
class ListCopy {
public:
    explicit ListCopy(const std::vector<std::shared_ptr<T>>& items) : base_(Stack().size()) {
        Stack().insert(Stack().end(), items.begin(), items.end());
        end_ = Stack().size();
    }
    ~ListCopy() { Stack().resize(base_); }
    ListCopy(const ListCopy&) = delete;
    ListCopy& operator=(const ListCopy&) = delete;

    size_t size() const { return end_ - base_; }
    T* operator[](size_t i) const { return Stack()[base_ + i].get(); }

private:
    static std::vector<std::shared_ptr<T>>& Stack() {
        static thread_local std::vector<std::shared_ptr<T>> stack = [] {
            std::vector<std::shared_ptr<T>> s;
            s.reserve(1024);
            return s;
        }();
        return stack;
    }
    size_t base_, end_;
};

}  // namespace engine
