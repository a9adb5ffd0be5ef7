// The undo bar's window over a store: its time carries out a pending
// deletion, an undo stops the time first, and a window gone before its time
// carries nothing out.

#include "panel/UndoWindow.h"

#include "store/ReminderStoreFixture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace tavlin::panel;
using namespace Qt::StringLiterals;

namespace {

class UndoWindowTest : public ReminderStoreFixture {
protected:
    void SetUp() override { storeWith({reminder("a"), reminder("b")}); }

    std::vector<tavlin::platform::Reminder> pendingA() {
        std::vector<tavlin::platform::Reminder> a{store->reminders().front()};
        store->queueDeletions(a);
        return a;
    }
};

}  // namespace

TEST_F(UndoWindowTest, ItsTimeCarriesOutAPendingDeletionAndAnUndoBringsItBack) {
    UndoWindow window(*store, clock);
    window.present(pendingA(), UndoItem::Kind::deleted);
    advance(4s);
    ASSERT_TRUE(window.undoItem());
    EXPECT_EQ(store->pendingDeletions().size(), 1u);
    advance(1s);
    EXPECT_EQ(window.undoItem(), std::nullopt);
    EXPECT_TRUE(window.undoBarTimedOut());
    EXPECT_TRUE(store->pendingDeletions().empty());
    EXPECT_EQ(backend.contents().reminders.size(), 1u);

    window.present(pendingA(), UndoItem::Kind::deleted);
    EXPECT_FALSE(window.undoBarTimedOut());
    window.undo();
    EXPECT_EQ(window.undoItem(), std::nullopt);
    advance(10s);
    EXPECT_EQ(store->reminders().size(), 1u) << "the deletion came back, and no time is left to carry it out";
    EXPECT_EQ(backend.contents().reminders.size(), 1u);
}

TEST_F(UndoWindowTest, AWindowGoneBeforeItsTimeCarriesNothingOut) {
    auto window = std::make_unique<UndoWindow>(*store, clock);
    window->present(pendingA(), UndoItem::Kind::deleted);
    window.reset();
    advance(10s);
    EXPECT_EQ(store->pendingDeletions().size(), 1u) << "what pends is the closing's to carry out";
}

// While the user is on the bar its time stands; it runs its whole length
// from when they leave. Each offer and its undo are said.
TEST_F(UndoWindowTest, ItsTimeStandsWhileHeldAndEachResultIsSaid) {
    UndoWindow window(*store, clock);
    QStringList said;
    QObject::connect(&window, &UndoWindow::announced, [&](const QString& text) { said << text; });
    window.present(pendingA(), UndoItem::Kind::deleted);
    window.setHeld(true);
    advance(30s);
    ASSERT_TRUE(window.undoItem()) << "held";
    window.setHeld(false);
    advance(4s);
    EXPECT_TRUE(window.undoItem()) << "5 s from the leaving";
    advance(1s);
    EXPECT_FALSE(window.undoItem());
    EXPECT_EQ(backend.contents().reminders.size(), 1u);

    window.setHeld(true);
    window.present({store->reminders().front()}, UndoItem::Kind::completed);
    advance(30s);
    EXPECT_TRUE(window.undoItem()) << "an offer made while held waits too";
    window.undo();
    EXPECT_EQ(said,
              (QStringList{u"Deleted a. Undo available."_s, u"Completed b. Undo available."_s, u"b is open again."_s}));
}
