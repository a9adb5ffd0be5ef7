#include "platform/eventstore/IdentifierIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>

using namespace tavlin::platform;
using namespace Qt::StringLiterals;

namespace {

// What the index finds for an identifier, as a set of addresses.
std::set<const Reminder*> found(const IdentifierIndex& index, const QString& identifier) {
    std::set<const Reminder*> all;
    index.forEach(identifier, [&](Reminder* reminder) { all.insert(reminder); });
    return all;
}

// Random insertions and removals, many sharing an identifier and many more
// sharing a home in a small table, against a plain list: every reminder
// stays found after those before it in its run left, through growth and
// the wrap from the table's end to its start.
TEST(IdentifierIndex, FindsWhatWasAddedAndNotWhatLeftThroughAnyMixOfChanges) {
    std::mt19937 random(7);
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    for (const std::size_t identifiers : {3u, 40u, 400u}) {
        SCOPED_TRACE(identifiers);
        std::deque<Reminder> reminders;  // addresses that stay
        std::vector<Reminder*> held;
        IdentifierIndex index;
        for (int step = 0; step < 3000; ++step) {
            if (held.empty() || pick(5) < 3) {
                reminders.push_back(Reminder{.identifier = u"id-"_s + QString::number(pick(identifiers))});
                index.insert(&reminders.back());
                held.push_back(&reminders.back());
            } else {
                const std::size_t at = pick(held.size());
                index.erase(held[at]);
                held.erase(held.begin() + std::ptrdiff_t(at));
            }
            ASSERT_EQ(index.size(), held.size()) << step;
            const QString identifier = u"id-"_s + QString::number(pick(identifiers));
            std::set<const Reminder*> expected;
            for (const Reminder* reminder : held)
                if (reminder->identifier == identifier) expected.insert(reminder);
            ASSERT_EQ(found(index, identifier), expected) << step;
        }
        for (const Reminder* reminder : held) ASSERT_EQ(found(index, reminder->identifier).count(reminder), 1u);
    }
}

}  // namespace
