// Text from other programs waits to be shown in the panel: together when it
// comes together, at most once a rest, and never more than the panel offers
// at once.

#include "app/PendingCapture.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

using namespace Qt::StringLiterals;
using tavlin::app::ApplicationService;
using tavlin::app::PendingCapture;
using tavlin::platform::ManualClock;
using tavlin::platform::ScopedMainClock;

namespace {

struct Shown {
    ManualClock clock;
    ScopedMainClock useClock{clock};
    QStringList texts;
    PendingCapture capture{[this](const QString& text) { texts += text; }};

    // What the next turns of the loop show.
    QStringList next() {
        QCoreApplication::processEvents();
        return std::exchange(texts, {});
    }
};

const ApplicationService::Refusal busy{
    .errorName = u"com.quorvandell.tavlin.Error.Busy"_s,
    .message =
        u"Tavlin is about to offer as many reminders as it shows at once — send this text again once those "
        u"are added"_s};

}  // namespace

TEST(PendingCapture, TextsThatComeTogetherAreShownOnceTaskByTask) {
    Shown shown;
    EXPECT_EQ(shown.capture.offer(u"  buy milk\ncall mom  "_s), std::nullopt);
    EXPECT_TRUE(shown.texts.isEmpty()) << "not within the call that brought it";
    EXPECT_EQ(shown.next(), QStringList{u"  buy milk\ncall mom  "_s}) << "alone, as it came";

    // After a showing the panel rests: what comes meanwhile waits and joins.
    EXPECT_EQ(shown.capture.offer(u"pay rent; water plants"_s), std::nullopt);
    EXPECT_EQ(shown.capture.offer(u"- book flights\n- renew permit"_s), std::nullopt);
    EXPECT_TRUE(shown.next().isEmpty());
    EXPECT_TRUE(shown.capture.isWaiting());
    shown.clock.advance(PendingCapture::defaultRest);
    EXPECT_EQ(shown.next(), QStringList{u"pay rent\nwater plants\nbook flights\nrenew permit"_s})
        << "each text split as it would be alone";

    // Rested again with nothing waiting: the next text shows at once.
    shown.clock.advance(PendingCapture::defaultRest);
    EXPECT_EQ(shown.capture.offer(u"call the plumber"_s), std::nullopt);
    EXPECT_EQ(shown.next(), QStringList{u"call the plumber"_s});
}

// A waiting text takes others until it holds as many tasks as the panel
// offers; one text alone may hold more (the panel counts them as left out).
TEST(PendingCapture, BeyondWhatThePanelOffersATextIsRefused) {
    Shown shown;
    QStringList eleven;
    for (int i = 1; i <= 11; ++i) eleven += u"task %1"_s.arg(i);
    EXPECT_EQ(shown.capture.offer(eleven.join(u'\n')), std::nullopt);
    EXPECT_EQ(shown.capture.offer(u"one more"_s), busy);
    EXPECT_EQ(shown.next(), QStringList{eleven.join(u'\n')});

    EXPECT_EQ(shown.capture.offer(u"a\nb\nc"_s), std::nullopt);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(shown.capture.offer(u"single %1"_s.arg(i)), std::nullopt);
    EXPECT_EQ(shown.capture.offer(u"x\ny"_s), busy) << "ten tasks wait";
    shown.clock.advance(PendingCapture::defaultRest);
    const QStringList texts = shown.next();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].count(u'\n'), 9);
    EXPECT_FALSE(shown.capture.isWaiting());
}

// A capture on screen counts: a text joins it up to what the panel offers,
// and beyond that is refused rather than shown in its place.
TEST(PendingCapture, ACaptureOnScreenCountsTowardsWhatThePanelOffers) {
    ManualClock clock;
    ScopedMainClock useClock(clock);
    std::optional<qsizetype> onScreen = 8;
    QStringList texts;
    PendingCapture capture([&](const QString& text) { texts += text; }, [&] { return onScreen; });

    EXPECT_EQ(capture.offer(u"nine"_s), std::nullopt);
    EXPECT_EQ(capture.offer(u"ten"_s), std::nullopt);
    EXPECT_EQ(capture.offer(u"eleven"_s), busy) << "eight on screen and two waiting";
    QCoreApplication::processEvents();
    EXPECT_EQ(texts, QStringList{u"nine\nten"_s});

    onScreen = 10;
    clock.advance(PendingCapture::defaultRest);
    EXPECT_EQ(capture.offer(u"eleven"_s), busy) << "nothing waits, but the capture is full";
    onScreen = std::nullopt;
    EXPECT_EQ(capture.offer(u"eleven"_s), std::nullopt) << "the capture is gone";
}
