#include "platform/eventstore/Reminder.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace tavlin::platform;

namespace {

// A reminder's copies share their date components: a change made to one copy
// (an edit in the panel, a tool's update) must never show in another (the
// store's published reminder, the row it was read from).
TEST(SharedOptionalTest, AChangeToOneCopyLeavesTheOthers) {
    const Reminder original{.identifier = "r",
                            .dueDateComponents = DateComponents{.year = 2026, .month = 3, .day = 4, .hour = 9},
                            .recurrenceRules = {RecurrenceRule{.frequency = RecurrenceRule::Frequency::weekly}},
                            .alarms = {Alarm::at(Date::fromSecondsSince1970(1e9)), Alarm{.relativeOffset = -600}}};
    struct Case {
        const char* name;
        void (*change)(Reminder&);
    };
    const Case cases[] = {
        {"a field edited", [](Reminder& r) { r.dueDateComponents.edit().hour = 17; }},
        {"replaced", [](Reminder& r) { r.dueDateComponents = DateComponents{.year = 2027, .month = 1, .day = 1}; }},
        {"removed", [](Reminder& r) { r.dueDateComponents.reset(); }},
        {"a start given by editing", [](Reminder& r) { r.startDateComponents.edit().day = 2; }},
        {"an alarm moved", [](Reminder& r) { r.alarms.edit()[0].absoluteDate = Date::fromSecondsSince1970(1); }},
        {"an alarm added", [](Reminder& r) { r.alarms.push_back(Alarm{}); }},
        {"the alarms cleared", [](Reminder& r) { r.alarms.clear(); }},
        {"the alarms replaced", [](Reminder& r) { r.alarms = {Alarm{.relativeOffset = 60}}; }},
        {"a rule's interval", [](Reminder& r) { r.recurrenceRules.edit().front().interval = 2; }},
        {"the rules cleared", [](Reminder& r) { r.recurrenceRules.edit().clear(); }},
        {"completed at the first instant", [](Reminder& r) { r.completionDate = Date::fromSecondsSince1970(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reminder before = original;
        Reminder copy = original;
        Reminder second = copy;
        c.change(copy);
        EXPECT_EQ(original, before);
        EXPECT_EQ(second, before);
        EXPECT_NE(copy, before);
    }
    // An acknowledgement is no part of an alarm's equality, so it is looked at apart.
    Reminder acknowledged = original;
    acknowledged.alarms.edit()[0].acknowledged = Date::fromSecondsSince1970(1);
    EXPECT_FALSE(original.alarms[0].acknowledged.has_value());
}

TEST(SharedOptionalTest, CopiesCompareByValue) {
    const DateComponents day{.year = 2026, .month = 3, .day = 4};
    const Reminder a{.identifier = "r", .dueDateComponents = day};
    const Reminder b{.identifier = "r", .dueDateComponents = day};  // an instance of its own
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.dueDateComponents, std::optional<DateComponents>(day));
    EXPECT_NE(a.dueDateComponents, std::optional<DateComponents>());
    EXPECT_EQ(Reminder{}.dueDateComponents, std::nullopt);
    EXPECT_NE(a, Reminder{.identifier = "r"});
}

// The event store reads files on several threads and the tools answer
// from copies: copies made and dropped on many threads at once must neither
// free a shared value early nor leak it (the sanitizer build checks both).
TEST(SharedOptionalTest, CopiesComeAndGoOnManyThreads) {
    const Reminder original{.identifier = "r",
                            .dueDateComponents = DateComponents{.year = 2026, .month = 3, .day = 4},
                            .alarms = {Alarm{.relativeOffset = -600}}};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&original, t] {
            for (int i = 0; i < 2000; ++i) {
                Reminder copy = original;
                if ((i + t) % 3 == 0) copy.alarms.edit().front().relativeOffset = i;
                Reminder kept = copy;
                EXPECT_EQ(kept.alarms.size(), 1u);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(original.alarms.front().relativeOffset, -600);
}

// A date that is none reads as none, and no date, not even the first
// instant of 1970, reads as none.
TEST(SharedOptionalTest, ADateIsNeverNone) {
    const OptionalDate none;
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(none, std::nullopt);
    EXPECT_EQ(none.optional(), std::nullopt);
    for (const double seconds : {0.0, -0.0, -1.0, 1e-300, 1.7e9, -6.2e10}) {
        SCOPED_TRACE(seconds);
        const OptionalDate date = Date::fromSecondsSince1970(seconds);
        EXPECT_TRUE(date.has_value());
        EXPECT_NE(date, none);
        EXPECT_EQ(date.optional(), std::optional(Date::fromSecondsSince1970(seconds)));
        EXPECT_LT(none, date);  // as std::optional orders
    }
}

}  // namespace
