#pragma once

#include "platform/eventstore/Reminder.h"

#include <algorithm>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include <sanitizer/asan_interface.h>

namespace tavlin::platform {

namespace detail {
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool kUnderAddressSanitizer = __has_feature(address_sanitizer);
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
}  // namespace detail

// Reminders in an order, each in a place of its own that stays where it is
// while the reminder is held: one taken out of the middle moves the handles
// after it (8 bytes each), not the reminders (some 200 bytes each), and a
// pointer to a held reminder stays good until it leaves. Read as a vector
// of reminders is read.
//
// Each held reminder also carries a number that places it in the order: a
// reminder appended gets a greater one than all before it, so pointers kept
// in the held order are found again by it, whatever left before them.
class HeldReminders {
    struct Held : Reminder {
        std::uint64_t rank = 0;
    };
    // The places, made a slab of many at a time and each used again once
    // its reminder leaves: a heap block of its own for each cost its
    // bookkeeping and rounding beside it, 16 bytes a reminder.
    class Places {
    public:
        Places() = default;
        Places(Places&& other) noexcept { *this = std::move(other); }
        Places& operator=(Places&& other) noexcept {
            readable();
            slabs_ = std::exchange(other.slabs_, {});
            used_ = std::exchange(other.used_, kPerSlab);
            free_ = std::exchange(other.free_, nullptr);
            return *this;
        }
        ~Places() { readable(); }

        Held* make(Reminder&& reminder, std::uint64_t rank) {
            void* place = free_;
            if (free_) {
                free_ = free_->next;
            } else {
                if (used_ == kPerSlab) {
                    slabs_.push_back(std::make_unique_for_overwrite<Slab>());
                    used_ = 0;
                }
                place = slabs_.back()->room + sizeof(Held) * used_++;
            }
            ASAN_UNPOISON_MEMORY_REGION(place, sizeof(Held));
            return new (place) Held{std::move(reminder), rank};
        }
        // Under AddressSanitizer a place left is not used again and reads as
        // a freed heap block would, so that a pointer kept past its
        // reminder's leaving is caught.
        void release(Held* held) {
            held->~Held();
            if constexpr (detail::kUnderAddressSanitizer) {
                ASAN_POISON_MEMORY_REGION(held, sizeof(Held));
                return;
            }
            free_ = new (held) Free{free_};
        }

    private:
        static constexpr std::size_t kPerSlab = 256;
        struct Slab {
            alignas(Held) std::byte room[sizeof(Held) * kPerSlab];
        };
        // A place left, until it is used again.
        struct Free {
            Free* next;
        };
        // Every place readable again, before the slabs go back to the heap.
        void readable() {
            for (const std::unique_ptr<Slab>& slab : slabs_)
                ASAN_UNPOISON_MEMORY_REGION(slab->room, sizeof(slab->room));
        }

        std::vector<std::unique_ptr<Slab>> slabs_;
        std::size_t used_ = kPerSlab;  // of the last slab
        Free* free_ = nullptr;
    };
    using Handles = std::vector<Held*>;

    template <class Value>
    class Iterator {
        using Base = Handles::const_iterator;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Reminder;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        explicit Iterator(Base at) : at_(at) {}
        // A reader may take a writer's place.
        operator Iterator<const Reminder>() const requires(!std::is_const_v<Value>) {
            return Iterator<const Reminder>(at_);
        }

        reference operator*() const { return **at_; }
        pointer operator->() const { return *at_; }
        reference operator[](difference_type n) const { return *at_[n]; }
        Iterator& operator++() { return ++at_, *this; }
        Iterator operator++(int) { return Iterator(at_++); }
        Iterator& operator--() { return --at_, *this; }
        Iterator operator--(int) { return Iterator(at_--); }
        Iterator& operator+=(difference_type n) { return at_ += n, *this; }
        Iterator& operator-=(difference_type n) { return at_ -= n, *this; }
        friend Iterator operator+(Iterator i, difference_type n) { return i += n; }
        friend Iterator operator+(difference_type n, Iterator i) { return i += n; }
        friend Iterator operator-(Iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.at_ - b.at_; }
        friend bool operator==(const Iterator&, const Iterator&) = default;
        friend auto operator<=>(const Iterator&, const Iterator&) = default;

    private:
        Base at_;
    };

public:
    using value_type = Reminder;
    using size_type = std::size_t;
    using iterator = Iterator<Reminder>;
    using const_iterator = Iterator<const Reminder>;

    HeldReminders() = default;
    explicit HeldReminders(std::vector<Reminder> reminders) {
        handles_.reserve(reminders.size());
        for (Reminder& reminder : reminders) push_back(std::move(reminder));
    }
    HeldReminders(HeldReminders&& other) noexcept
        : handles_(std::exchange(other.handles_, {})), places_(std::move(other.places_)) {}
    HeldReminders& operator=(HeldReminders&& other) noexcept {
        if (this == &other) return *this;
        clear();
        handles_ = std::exchange(other.handles_, {});
        places_ = std::move(other.places_);
        return *this;
    }
    // A copy holds reminders of its own.
    HeldReminders(const HeldReminders& other) : HeldReminders(std::vector<Reminder>(other)) {}
    HeldReminders& operator=(const HeldReminders& other) { return *this = HeldReminders(other); }
    ~HeldReminders() { clear(); }

    std::size_t size() const { return handles_.size(); }
    bool empty() const { return handles_.empty(); }
    const_iterator begin() const { return const_iterator(handles_.begin()); }
    const_iterator end() const { return const_iterator(handles_.end()); }
    iterator begin() { return iterator(handles_.begin()); }
    iterator end() { return iterator(handles_.end()); }
    const Reminder& operator[](std::size_t at) const { return *handles_[at]; }
    Reminder& operator[](std::size_t at) { return *handles_[at]; }
    const Reminder& at(std::size_t at) const {
        if (at >= size()) throw std::out_of_range("HeldReminders::at");
        return *handles_[at];
    }
    const Reminder& front() const { return *handles_.front(); }
    const Reminder& back() const { return *handles_.back(); }

    // The reminders copied into a vector.
    explicit operator std::vector<Reminder>() const { return {begin(), end()}; }

    // Room for `count` handles without growing.
    void reserve(std::size_t count) { handles_.reserve(count); }
    // Appends one; the reminder as held.
    Reminder& push_back(Reminder reminder) {
        const std::uint64_t rank = handles_.empty() ? 0 : handles_.back()->rank + 1;
        handles_.push_back(places_.make(std::move(reminder), rank));
        return *handles_.back();
    }
    void erase(std::size_t at) {
        places_.release(handles_[at]);
        handles_.erase(handles_.begin() + std::ptrdiff_t(at));
    }
    template <class Predicate>
    friend std::size_t erase_if(HeldReminders& reminders, Predicate predicate) {
        return std::erase_if(reminders.handles_, [&](Held* held) {
            if (!predicate(std::as_const(*held))) return false;
            reminders.places_.release(held);
            return true;
        });
    }

    // What became of the reminders in a take (Taking).
    struct Taken {
        bool changed = false;
        // A reminder came or went: some identifier names another place.
        bool cameOrWent = false;
    };

    // Holds fetched reminders, in their order, each in the place of the held
    // reminder with its identifier where there is one, copied there only
    // where it differs; the places no fetched reminder took are let go. A
    // fetch of every reminder (a sync of thousands) so makes no second set
    // of places, and a reminder that came in the middle of the order moves
    // none of those after it. Worked out a slice at a time (takeSome), the
    // held reminders staying as they are for their readers, then carried out
    // at once (finishTaking): a hundred thousand compared in one go held the
    // caller for tens of milliseconds. Neither the fetched nor the held
    // reminders may change in between.
    class Taking {
    public:
        explicit Taking(std::vector<const Reminder*> fetched) : fetched_(std::move(fetched)) {
            places_.reserve(fetched_.size());
            differs_.reserve(fetched_.size());
            taken_.assign(std::bit_ceil(fetched_.size() + fetched_.size() / 2 + 1), nullptr);
        }
        std::size_t size() const { return fetched_.size(); }
        bool done() const { return places_.size() == fetched_.size(); }
        // How many of those worked out so far are new or differ from their place.
        std::size_t changes() const { return changes_; }
        // So far, every fetched reminder found the held one at its own
        // position: taken in, none comes, goes or moves.
        bool keepsPlaces() const { return keepsPlaces_; }
        // So far, the held reminders taken stand in the order they are held
        // in: taken in, those that stay keep their order, whatever comes or
        // goes between them.
        bool keepsOrder() const { return keepsOrder_; }

    private:
        friend class HeldReminders;
        // Marks a place taken (the places by their address, in a table of
        // their own: a mark in the place would be seen by its readers).
        void take(const Held* held) {
            std::size_t at = slotOf(held);
            while (taken_[at]) at = (at + 1) & (taken_.size() - 1);
            taken_[at] = held;
        }
        bool isTaken(const Held* held) const {
            for (std::size_t at = slotOf(held); taken_[at]; at = (at + 1) & (taken_.size() - 1))
                if (taken_[at] == held) return true;
            return false;
        }
        std::size_t slotOf(const Held* held) const {
            return std::size_t((reinterpret_cast<std::uintptr_t>(held) >> 4) * 0x9E3779B97F4A7C15ull) &
                   (taken_.size() - 1);
        }

        std::vector<const Reminder*> fetched_;
        std::vector<Held*> places_;  // of each worked out: its place, or none for a new one
        std::vector<bool> differs_;  // of each worked out: to be copied into its place
        std::vector<const Held*> taken_;
        std::size_t placesTaken_ = 0;
        std::uint64_t lastRankTaken_ = 0;
        std::size_t changes_ = 0;
        bool keepsPlaces_ = true;
        bool keepsOrder_ = true;
    };
    // Works out where the next `count` fetched reminders go: each to the
    // place of a held reminder with its identifier not taken yet
    // (`holders(identifier, visit)` visits each), else to a new one.
    template <class Holders>
    void takeSome(Taking& taking, std::size_t count, Holders holders) const {
        const std::vector<const Reminder*>& fetched = taking.fetched_;
        const std::size_t end = std::min(fetched.size(), taking.places_.size() + count);
        for (std::size_t at = taking.places_.size(); at < end; ++at) {
            // The fetched and the held lie apart in the heap: asked for a
            // few steps ahead, they are in the cache when compared.
            if (at + 16 < fetched.size()) __builtin_prefetch(fetched[at + 16]);
            const Reminder& saved = *fetched[at];
            Held* place = nullptr;
            holders(saved.identifier, [&](Reminder* holder) {
                Held* held = static_cast<Held*>(holder);
                if (!place && !taking.isTaken(held)) place = held;
            });
            if (place) {
                taking.take(place);
                // The ranks of the places taken grow while none moves
                // before another.
                taking.keepsOrder_ =
                    taking.keepsOrder_ && (taking.placesTaken_ == 0 || place->rank > taking.lastRankTaken_);
                taking.lastRankTaken_ = place->rank;
                ++taking.placesTaken_;
            }
            const bool differs = !place || !(static_cast<const Reminder&>(*place) == saved);
            taking.places_.push_back(place);
            taking.differs_.push_back(differs);
            taking.changes_ += differs ? 1 : 0;
            taking.keepsPlaces_ = taking.keepsPlaces_ && place && at < handles_.size() && handles_[at] == place;
        }
    }
    // How many held reminders the take worked out to its end lets go.
    std::size_t departures(const Taking& taking) const { return handles_.size() - taking.placesTaken_; }
    // Whether the take worked out to its end leaves every held reminder
    // where it stands and brings none.
    bool keepsPlaces(const Taking& taking) const {
        return taking.done() && taking.keepsPlaces() && taking.places_.size() == handles_.size();
    }
    // Carries out a take worked out to its end: `copy(place, saved)` puts
    // each fetched reminder that differs into its place, each new one gets
    // a place of its own (`came(reminder)` after, in the fetched order),
    // and the places no fetched reminder took are let go (`leaving(reminder)`
    // before any is, in the held order). The held reminders then stand in
    // the fetched order: only then do those that came have their place in
    // it (precedes, indexOf).
    template <class Copy, class Came, class Leaving>
    Taken finishTaking(Taking& taking, Copy copy, Came came, Leaving leaving) {
        Taken taken;
        const bool kept = keepsPlaces(taking);
        Handles order;
        if (!kept) order.reserve(std::max(handles_.capacity(), taking.fetched_.size()));
        for (std::size_t at = 0; at < taking.fetched_.size(); ++at) {
            const Reminder& saved = *taking.fetched_[at];
            Held* place = taking.places_[at];
            if (!place) {
                place = places_.make(Reminder(saved), 0);
                came(static_cast<Reminder&>(*place));
                taken.changed = taken.cameOrWent = true;
            } else if (taking.differs_[at]) {
                copy(static_cast<Reminder&>(*place), saved);
                taken.changed = true;
            }
            if (!kept) order.push_back(place);
        }
        if (kept) return taken;
        Handles left;
        for (Held* held : handles_) {
            if (taking.isTaken(held)) continue;
            leaving(std::as_const(static_cast<Reminder&>(*held)));
            left.push_back(held);
            taken.changed = taken.cameOrWent = true;
        }
        for (Held* held : left) places_.release(held);
        taken.changed = taken.changed || order != handles_;
        handles_ = std::move(order);
        for (std::size_t at = 0; at < handles_.size(); ++at) handles_[at]->rank = at;
        return taken;
    }
    // Whether `a` stands before `b`; both held here.
    static bool precedes(const Reminder* a, const Reminder* b) { return rankOf(a) < rankOf(b); }
    // Where a reminder held here stands.
    std::size_t indexOf(const Reminder* reminder) const {
        const std::uint64_t rank = rankOf(reminder);
        const auto found = std::lower_bound(handles_.begin(), handles_.end(), rank,
                                            [](const Held* held, std::uint64_t r) { return held->rank < r; });
        return std::size_t(found - handles_.begin());
    }

    friend bool operator==(const HeldReminders& a, const HeldReminders& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const HeldReminders& a, const std::vector<Reminder>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    // Only reminders held here are asked about, and each is a Held.
    static std::uint64_t rankOf(const Reminder* reminder) { return static_cast<const Held*>(reminder)->rank; }
    void clear() {
        for (Held* held : handles_) held->~Held();
        handles_.clear();
    }

    Handles handles_;
    Places places_;
};

}  // namespace tavlin::platform
