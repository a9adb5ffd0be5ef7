#include "panel/PacedAnnouncements.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using tavlin::panel::PacedAnnouncements;

namespace {

class PacedAnnouncementsTest : public ::testing::Test {
protected:
    // What was said since the last look.
    QStringList said() { return std::exchange(heard, {}); }

    tavlin::platform::ManualClock clock;
    QStringList heard;
    PacedAnnouncements paced{clock, [this](const QString& text) { heard << text; }};
};

}  // namespace

// Nothing typed, or the typing paused: said at once.
TEST_F(PacedAnnouncementsTest, SaidAtOnceUnlessKeysAreComing) {
    paced.announce(u"Completed pay rent. Undo available."_s);
    EXPECT_EQ(said(), QStringList{u"Completed pay rent. Undo available."_s});
    paced.typed();
    clock.advance(PacedAnnouncements::pause);
    paced.announce(u"Added milk."_s);
    EXPECT_EQ(said(), QStringList{u"Added milk."_s});
    paced.announce(QString());
    EXPECT_EQ(said(), QStringList());
}

// Typed on: what was done waits until the keys pause, however long they
// go on, and all that waited is said in one saying.
TEST_F(PacedAnnouncementsTest, WhileKeysComeItWaitsForThePauseAndIsSaidInOne) {
    paced.typed();
    clock.advance(100ms);
    paced.announce(u"Added buy stamps."_s);
    for (int key = 0; key < 10; ++key) {
        clock.advance(80ms);
        paced.typed();
    }
    paced.announce(u"Added call mom."_s);
    EXPECT_EQ(said(), QStringList());
    clock.advance(PacedAnnouncements::pause - 1ms);
    EXPECT_EQ(said(), QStringList());
    clock.advance(1ms);
    EXPECT_EQ(said(), QStringList{u"Added buy stamps. Added call mom."_s});
    clock.advance(10s);
    EXPECT_EQ(said(), QStringList());

    // A result after the pause is said at once again.
    paced.announce(u"Deleted milk. Undo available."_s);
    EXPECT_EQ(said(), QStringList{u"Deleted milk. Undo available."_s});
}
