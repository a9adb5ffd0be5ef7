#pragma once

#include <atomic>
#include <utility>

namespace tavlin::platform {

// One value on the heap that copies share until one of them changes it:
// the counted pointer beneath SharedOptional and SharedVector. It is a
// single pointer (a std::shared_ptr is two), since a reminder holds several
// and a hundred thousand reminders are held twice.
//
// Copies may go to other threads; a value is changed only by the one thread
// that holds its only copy (edit() makes it so first).
template <class T>
class SharedBox {
public:
    SharedBox() = default;
    SharedBox(const SharedBox& other) : block_(other.block_) {
        if (block_) block_->references.fetch_add(1, std::memory_order_relaxed);
    }
    SharedBox(SharedBox&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    SharedBox& operator=(const SharedBox& other) {
        if (block_ != other.block_) SharedBox(other).swap(*this);
        return *this;
    }
    SharedBox& operator=(SharedBox&& other) noexcept {
        SharedBox(std::move(other)).swap(*this);
        return *this;
    }
    ~SharedBox() { reset(); }

    void swap(SharedBox& other) noexcept { std::swap(block_, other.block_); }

    const T* get() const { return block_ ? &block_->value : nullptr; }
    explicit operator bool() const { return block_ != nullptr; }
    // Whether both are copies of one value.
    bool sharesWith(const SharedBox& other) const { return block_ == other.block_; }

    T& emplace(T value) {
        SharedBox(new Block{std::move(value)}).swap(*this);
        return block_->value;
    }
    void reset() {
        // The last copy to go frees the value; what other threads did to it
        // happened before.
        if (block_ && block_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
        block_ = nullptr;
    }
    // The value, this copy's own, to change; a default one is made first
    // when there is none.
    T& edit() {
        if (!block_) return emplace(T{});
        if (block_->references.load(std::memory_order_acquire) > 1) return emplace(block_->value);
        return block_->value;
    }

private:
    struct Block {
        T value;
        std::atomic<long> references{1};
    };
    explicit SharedBox(Block* block) : block_(block) {}

    Block* block_ = nullptr;
};

}  // namespace tavlin::platform
