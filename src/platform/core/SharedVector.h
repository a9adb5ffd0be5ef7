#pragma once

#include "platform/core/SharedBox.h"

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tavlin::platform {

// A vector whose copies share one instance until one of them is changed,
// read as a const std::vector is. A reminder's alarms and rules were copied
// with every copy of it (the event store's, the store's, the tools'
// answers) though few copies ever change them; and three pointers each,
// held by every reminder, cost more than the few that have any.
//
// Reading never copies; a change goes through edit() (or push_back,
// emplace_back, clear), which first makes the instance this copy's own.
template <class T>
class SharedVector {
public:
    using value_type = T;
    using size_type = std::size_t;
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = const_iterator;
    using const_reference = const T&;
    using reference = const T&;

    SharedVector() = default;
    SharedVector(std::vector<T> items) { *this = std::move(items); }  // NOLINT: reads as a vector
    SharedVector(std::initializer_list<T> items) : SharedVector(std::vector<T>(items)) {}
    SharedVector& operator=(std::vector<T> items) {
        if (items.empty()) items_.reset();
        else items_.emplace(std::move(items));
        return *this;
    }
    SharedVector& operator=(std::initializer_list<T> items) { return *this = std::vector<T>(items); }

    const std::vector<T>& items() const {
        static const std::vector<T> none;
        const std::vector<T>* held = items_.get();
        return held ? *held : none;
    }
    operator const std::vector<T>&() const { return items(); }  // NOLINT

    const_iterator begin() const { return items().begin(); }
    const_iterator end() const { return items().end(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    std::size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    const T& operator[](std::size_t at) const { return items()[at]; }
    const T& at(std::size_t at) const { return items().at(at); }
    const T& front() const { return items().front(); }
    const T& back() const { return items().back(); }

    // The vector, this copy's own, to change.
    std::vector<T>& edit() { return items_.edit(); }
    void push_back(T item) { edit().push_back(std::move(item)); }
    template <class... Arguments>
    T& emplace_back(Arguments&&... arguments) {
        return edit().emplace_back(std::forward<Arguments>(arguments)...);
    }
    void clear() { items_.reset(); }

    friend bool operator==(const SharedVector& a, const SharedVector& b) {
        return a.items_.sharesWith(b.items_) || a.items() == b.items();
    }
    friend bool operator==(const SharedVector& a, const std::vector<T>& b) { return a.items() == b; }

private:
    SharedBox<std::vector<T>> items_;
};

}  // namespace tavlin::platform
