#pragma once

#include "platform/eventstore/Reminder.h"

#include <QHashFunctions>
#include <QString>

#include <bit>
#include <cstddef>
#include <vector>

namespace tavlin::platform {

// Reminders held elsewhere (at addresses that stay while they are here),
// found by identifier. The table holds only their addresses, found by
// probing from the identifier's hash: a hash of identifiers held a copy of
// each key beside the address and its own bookkeeping, some 50 bytes a
// reminder where this takes 10 to 20. Several reminders may have one
// identifier, as two files a sync left may.
class IdentifierIndex {
public:
    IdentifierIndex() = default;
    // Room for `count` without growing.
    explicit IdentifierIndex(std::size_t count) { resize(roomFor(count)); }

    std::size_t size() const { return size_; }

    // Adds a reminder not here yet.
    void insert(Reminder* reminder) {
        if (roomFor(size_ + 1) > slots_.size()) resize(roomFor(size_ + 1));
        std::size_t at = home(reminder->identifier);
        while (slots_[at]) at = next(at);
        slots_[at] = reminder;
        ++size_;
    }

    // Takes out a reminder added before; nothing when it is not here.
    void erase(const Reminder* reminder) {
        if (slots_.empty()) return;
        std::size_t gap = home(reminder->identifier);
        while (slots_[gap] != reminder) {
            if (!slots_[gap]) return;
            gap = next(gap);
        }
        // Those after it in its run that could stand in the gap move up, so
        // that every reminder stays reachable from its home without a gap.
        for (std::size_t at = next(gap); slots_[at]; at = next(at)) {
            const std::size_t wanted = home(slots_[at]->identifier);
            const bool between = gap <= at ? gap < wanted && wanted <= at : gap < wanted || wanted <= at;
            if (between) continue;
            slots_[gap] = slots_[at];
            gap = at;
        }
        slots_[gap] = nullptr;
        --size_;
    }

    // Calls `visit` with each reminder here that has `identifier`.
    template <class Visit>
    void forEach(const QString& identifier, Visit visit) const {
        if (slots_.empty()) return;
        for (std::size_t at = home(identifier); slots_[at]; at = next(at))
            if (slots_[at]->identifier == identifier) visit(slots_[at]);
    }

private:
    // At most four in five slots taken: runs stay short.
    static std::size_t roomFor(std::size_t count) { return std::bit_ceil(count + count / 4 + 1); }
    std::size_t home(const QString& identifier) const { return qHash(identifier) & (slots_.size() - 1); }
    std::size_t next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }
    void resize(std::size_t room) {
        std::vector<Reminder*> held;
        held.swap(slots_);
        slots_.assign(room, nullptr);
        size_ = 0;
        for (Reminder* reminder : held)
            if (reminder) insert(reminder);
    }

    std::vector<Reminder*> slots_;
    std::size_t size_ = 0;
};

}  // namespace tavlin::platform
