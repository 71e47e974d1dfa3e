#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/EngineError.h"

namespace engine {

// A list field of a component, as scene files fill it. Indexing outside it throws
// IndexOutOfRangeError instead of reading past its end; everything else is a std::vector.
template <class T>
class List : public std::vector<T> {
    using Base = std::vector<T>;

public:
    using Base::Base;
    using Base::operator=;
    List() = default;
    List(const Base& items) : Base(items) {}
    List(Base&& items) : Base(std::move(items)) {}

    T& operator[](size_t i) { return Base::operator[](Checked(i)); }
    const T& operator[](size_t i) const { return Base::operator[](Checked(i)); }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[this->size() - 1]; }
    const T& back() const { return (*this)[this->size() - 1]; }

private:
    size_t Checked(size_t i) const {
        if (i >= this->size()) [[unlikely]]
            ThrowIndexOutOfRange(i, this->size());
        return i;
    }
};

}  // namespace engine
