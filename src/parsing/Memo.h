#pragma once

#include "parsing/WordSet.h"

#include <QList>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

namespace tavlin::parsing {

// Whether two parts of vocabularies share their data: parts of one
// vocabulary, or of its copies, do. And whether they hold the same words: a
// vocabulary built again holds them in new data.
inline bool sameData(const WordSet& a, const WordSet& b) { return a.identity() == b.identity(); }
inline bool sameWords(const WordSet& a, const WordSet& b) { return a == b; }
// Clock-hour words and the like: a Qt list.
template <class T>
bool sameData(const QList<T>& a, const QList<T>& b) {
    return a.constData() == b.constData() && a.size() == b.size();
}
template <class T>
bool sameWords(const QList<T>& a, const QList<T>& b) {
    return a == b;
}

// Values made from parts of a vocabulary (their patterns, their unions),
// made once for each combination of words and shared by every thread. A
// vocabulary is a plain value that may be copied, changed or built again,
// so its parts are recognised by their words, never by where the vocabulary
// lies. Few vocabularies are in use at once: a full memo starts over.
//
// Each memo is asked with parts of the same types every time.
template <class Value>
class Memo {
public:
    Memo() : id_(nextId()) {}
    Memo(const Memo&) = delete;
    Memo& operator=(const Memo&) = delete;

    template <class Make, class... Parts>
    Value get(Make make, const Parts&... parts) {
        // Each thread keeps its last few answers: a parse asks a memo again
        // and again with the same parts, and taking the lock costs more than
        // looking. They are known by this memo's number, which no other memo
        // ever has, and by the parts' data, which the copies keep alive.
        struct Kept {
            std::uint64_t memo = 0;
            std::optional<std::tuple<Parts...>> parts;
            std::optional<Value> value;
        };
        thread_local std::array<Kept, 4> kept;
        thread_local std::size_t next = 0;
        for (const Kept& entry : kept)
            if (entry.memo == id_ && sameDataAll(*entry.parts, parts...)) return *entry.value;
        Value value = shared(make, parts...);
        kept[next] = {id_, std::tuple<Parts...>(parts...), value};
        next = (next + 1) % kept.size();
        return value;
    }

private:
    static constexpr size_t kCapacity = 64;

    struct Entry {
        std::vector<std::shared_ptr<const void>> parts;  // copies of the parts, of the types asked with
        Value value;
    };

    // The value every thread shares.
    template <class Make, class... Parts>
    Value shared(Make& make, const Parts&... parts) {
        {
            const std::lock_guard lock(mutex_);
            for (const Entry& entry : entries_)
                if (holds(entry, parts...)) return entry.value;
            // The same words in other data: kept with this data from now on,
            // so that the next look finds them at once.
            for (Entry& entry : entries_) {
                if (!holdsWords(entry, parts...)) continue;
                entry.parts = {std::make_shared<const Parts>(parts)...};
                return entry.value;
            }
        }
        // Made outside the lock: making may take a while, and may use other memos.
        Value value = make();
        const std::lock_guard lock(mutex_);
        if (entries_.size() >= kCapacity) entries_.clear();
        entries_.push_back({{std::make_shared<const Parts>(parts)...}, value});
        return value;
    }

    template <class... Parts>
    static bool holds(const Entry& entry, const Parts&... parts) {
        std::size_t i = 0;
        return (sameData(*static_cast<const Parts*>(entry.parts[i++].get()), parts) && ...);
    }
    template <class... Parts>
    static bool holdsWords(const Entry& entry, const Parts&... parts) {
        std::size_t i = 0;
        return (sameWords(*static_cast<const Parts*>(entry.parts[i++].get()), parts) && ...);
    }
    template <class... Parts>
    static bool sameDataAll(const std::tuple<Parts...>& kept, const Parts&... parts) {
        return std::apply([&](const Parts&... held) { return (sameData(held, parts) && ...); }, kept);
    }
    static std::uint64_t nextId() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }

    const std::uint64_t id_;
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

// The last few answers of a pure function by its arguments (`Key`, compared
// with ==), for one thread: the stages of a parse ask the same question of
// the same text again and again. Declared thread_local where it is used.
template <class Key, class Value, std::size_t kSize = 8>
class LastAnswers {
public:
    template <class Make>
    Value get(const Key& key, Make make) {
        for (const Entry& entry : entries_)
            if (entry.key && *entry.key == key) return entry.value;
        Value value = make();
        entries_[next_] = {key, value};
        next_ = (next_ + 1) % kSize;
        return value;
    }

private:
    struct Entry {
        std::optional<Key> key;
        Value value{};
    };
    std::array<Entry, kSize> entries_;
    std::size_t next_ = 0;
};

}  // namespace tavlin::parsing
