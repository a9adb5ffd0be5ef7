#include "platform/eventstore/Reminder.h"

#include <gtest/gtest.h>

using namespace tavlin::platform;

namespace {

// A reminder's copies share their date components: a change made to one copy
// (an edit in the panel, a tool's update) must never show in another (the
// store's published reminder, the row it was read from).
TEST(SharedOptionalTest, AChangeToOneCopyLeavesTheOthers) {
    const Reminder original{.identifier = "r",
                            .dueDateComponents = DateComponents{.year = 2026, .month = 3, .day = 4, .hour = 9}};
    struct Case {
        const char* name;
        void (*change)(Reminder&);
    };
    const Case cases[] = {
        {"a field edited", [](Reminder& r) { r.dueDateComponents.edit().hour = 17; }},
        {"replaced", [](Reminder& r) { r.dueDateComponents = DateComponents{.year = 2027, .month = 1, .day = 1}; }},
        {"removed", [](Reminder& r) { r.dueDateComponents.reset(); }},
        {"a start given by editing", [](Reminder& r) { r.startDateComponents.edit().day = 2; }},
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

}  // namespace
