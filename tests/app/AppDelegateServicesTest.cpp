// Tavlin's answers to the desktop outside launch: text sent over the bus
// (AddToTavlin and the desktop entry's action), opening Tavlin again, and
// clicks on its notifications. The panel's windows are fakes, which keep
// what each opening was given.

#include "app/AppDelegate.h"

#include "AppDelegateFixture.h"
#include "app/ApplicationService.h"
#include "app/PendingCapture.h"
#include "app/UpdateController.h"
#include "panel/PanelController.h"
#include "panel/PanelFakes.h"
#include "panel/PanelModel.h"
#include "support/FakeNotificationServer.h"
#include "support/HeardAnnouncements.h"
#include "support/LogCapture.h"
#include "support/MainLoop.h"
#include "support/PrivateSessionBus.h"

#include <gtest/gtest.h>
#include <QDBusMessage>
#include <QDBusPendingCall>

using namespace Qt::StringLiterals;
using tavlin::app::AppDelegate;
using tavlin::app::ApplicationService;
using tavlin::panel::Anchor;

namespace {

const QString overflowIdentifier = u"menu-bar-overflow"_s;
const QString updateIdentifier = u"sparkle-update-available"_s;

// A launched Tavlin on a bus of the test's own, with fake panel windows and
// a primary selection that the test sets.
class ServicesTest : public AppDelegateFixture {
protected:
    void SetUp() override {
        AppDelegateFixture::SetUp();
        if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(bus.isRunning());
        launch({.sessionBus = bus.connect(), .makePanelWindow = windows.factory(), .readSelection = [this] {
                    return selection;
                }});
    }

    // A call to Tavlin's object, run to its answer.
    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(ApplicationService::serviceName,
                                                              ApplicationService::objectPath, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = caller.asyncCall(message);
        if (!runMainLoopUntil([&] { return pending.isFinished(); })) return {};
        return pending.reply();
    }
    QDBusMessage addToTavlin(const QString& text) {
        return call(ApplicationService::servicesInterfaceName, u"AddToTavlin"_s, {text});
    }
    QDBusMessage activateAction(const QString& action) {
        return call(ApplicationService::interfaceName, u"ActivateAction"_s, {action, QVariantList(), QVariantMap()});
    }

    tavlin::panel::PanelController& panel() { return delegate->panelController(); }
    // The text the last opening was given to offer reminders from.
    std::optional<QString> capturedText() { return windows.last().inputs.captureText; }
    // The reminders the open panel's capture offers, once it has found them.
    QStringList candidateTexts() {
        QStringList texts;
        const tavlin::panel::PanelModel* model = panel().model();
        if (model && model->capture().captureCandidates())
            for (const tavlin::panel::CaptureCandidate& candidate : *model->capture().captureCandidates())
                texts += candidate.text;
        return texts;
    }

    PrivateSessionBus bus;
    QDBusConnection caller = bus.connect();
    FakeWindows windows;
    std::optional<QString> selection;
};

class NotificationResponseTest : public ServicesTest {
protected:
    // What a click on the notification under `identifier` did, told by
    // what it opened or logged.
    QString responseTo(AppDelegate& target, const QString& identifier) {
        LogCapture platformLog("com.quorvandell.tavlin.platform", QtInfoMsg);
        const std::size_t openings = windows.made.size();
        target.didReceiveNotificationResponse(identifier);
        if (windows.made.size() != openings || !platformLog.take().isEmpty()) return u"answered at once"_s;
        QCoreApplication::processEvents();
        if (windows.made.size() != openings) {
            panel().close();
            return u"panel"_s;
        }
        return platformLog.take().contains(updateCheckLine) ? u"update check"_s : u"nothing"_s;
    }

    static inline const QString updateCheckLine =
        u"No update check: Tavlin is updated by the system's package manager"_s;
};

}  // namespace

// Text is refused only when nothing is left of it once white space and line
// breaks of every kind are trimmed; otherwise it goes on exactly as it came.
TEST(ServiceProvider, TakesTextWithSomethingInItUntrimmed) {
    const QString noText = u"No text in the selection"_s;
    const struct {
        const char* what;
        QString text;
        bool refused;
    } cases[] = {
        {"empty", u""_s, true},
        {"spaces, tabs and line feeds", u" \n\t "_s, true},
        {"carriage returns and the other ASCII breaks", u"\r\n\u000B\u000C"_s, true},
        {"no-break and ideographic spaces", u"\u00A0\u3000\u2009"_s, true},
        {"next line and the Unicode separators", u"\u0085\u2028\u2029"_s, true},
        {"a zero-width space, which is no white space", u"\u200B"_s, false},
        {"two lines between spaces", u"  buy milk\ncall mom  "_s, false},
        {"a word between no-break spaces", u"\u00A0x\u00A0"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QString> captured;
        const AppDelegate::ServiceProvider provider{.onCapture = [&](const QString& text) {
            captured.push_back(text);
            return std::optional<ApplicationService::Refusal>();
        }};
        const std::optional<ApplicationService::Refusal> refusal = provider.addToTavlin(c.text);
        EXPECT_EQ(refusal, c.refused ? std::optional(ApplicationService::Refusal{
                                           u"com.quorvandell.tavlin.Error.NoText"_s, noText})
                                     : std::nullopt);
        EXPECT_EQ(captured, c.refused ? std::vector<QString>{} : std::vector{c.text});
    }
    EXPECT_EQ(AppDelegate::ServiceProvider{}.addToTavlin(u"buy milk"_s), std::nullopt) << "before launch: no error";
}

TEST_F(ServicesTest, AddToTavlinOpensAFreshCentredPanelWithTheTextOrAnswersNoText) {
    delegate->togglePanel(false);
    ASSERT_TRUE(panel().panel());
    const tavlin::panel::PanelWindow* before = panel().panel();

    const QDBusMessage refused = addToTavlin(u" \n\t "_s);
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(refused.errorName(), u"com.quorvandell.tavlin.Error.NoText"_s);
    EXPECT_EQ(refused.errorMessage(), u"No text in the selection"_s);
    EXPECT_EQ(panel().panel(), before) << "the panel stays as it was";
    EXPECT_EQ(panel().anchor(), Anchor::statusItem);

    const QDBusMessage taken = addToTavlin(u"  buy milk\ncall mom  "_s);
    EXPECT_EQ(taken.type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(taken.arguments().isEmpty());
    ASSERT_TRUE(panel().panel());
    EXPECT_NE(panel().panel(), before);
    EXPECT_EQ(panel().anchor(), Anchor::screenCenter);
    EXPECT_EQ(capturedText(), u"  buy milk\ncall mom  "_s);
}

// A second text while the first one's capture is on screen: it joins that
// capture after what the user did with it, the panel stays, and once the
// capture holds what it offers a text is refused, never shown instead.
TEST_F(ServicesTest, ATextSentWhileACaptureShowsJoinsItUntilItIsFull) {
    tavlin::platform::ManualClock clock;
    tavlin::platform::ScopedMainClock useClock(clock);
    ASSERT_EQ(addToTavlin(u"first text A"_s).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(runMainLoopUntil([&] { return candidateTexts() == QStringList{u"first text A"_s}; }));
    const tavlin::panel::PanelWindow* shown = panel().panel();
    const std::size_t openings = windows.made.size();
    tavlin::panel::Capture& capture = panel().model()->capture();
    capture.setCandidateText(capture.captureCandidates()->front().id, u"first text A, edited"_s);

    clock.advance(tavlin::app::PendingCapture::defaultRest);
    ASSERT_EQ(addToTavlin(u"second text B"_s).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(runMainLoopUntil([&] { return candidateTexts().size() == 2; }));
    EXPECT_EQ(candidateTexts(), (QStringList{u"first text A, edited"_s, u"second text B"_s}));
    EXPECT_EQ(panel().panel(), shown) << "the same panel";
    EXPECT_EQ(windows.made.size(), openings);

    clock.advance(tavlin::app::PendingCapture::defaultRest);
    ASSERT_EQ(addToTavlin(u"c3\nc4\nc5\nc6\nc7\nc8\nc9\nc10\nc11"_s).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(runMainLoopUntil([&] { return candidateTexts().size() == 10; }));
    EXPECT_EQ(capture.captureLeftOut(), 1);
    clock.advance(tavlin::app::PendingCapture::defaultRest);
    EXPECT_EQ(addToTavlin(u"one more"_s).errorName(), u"com.quorvandell.tavlin.Error.Busy"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(candidateTexts().first(), u"first text A, edited"_s);
    EXPECT_EQ(candidateTexts().size(), 10);
    EXPECT_EQ(windows.made.size(), openings);
}

// A flood of texts from a program that does not wait for the answers: each
// call is answered at once, the panel opens once for what came together,
// what comes during its rest joins that capture, never more tasks than it
// offers, and the rest is refused.
TEST_F(ServicesTest, AFloodOfTextsOpensThePanelOnceAndRefusesWhatItCannotShow) {
    tavlin::platform::ManualClock clock;
    tavlin::platform::ScopedMainClock useClock(clock);
    const std::size_t openings = windows.made.size();
    constexpr int calls = 100;  // below the bus's limit of replies a connection awaits
    std::vector<QDBusPendingCall> pending;
    for (int i = 0; i < calls; ++i) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(ApplicationService::serviceName, ApplicationService::objectPath,
                                           ApplicationService::servicesInterfaceName, u"AddToTavlin"_s);
        message.setArguments({u"task %1"_s.arg(i)});
        pending.push_back(caller.asyncCall(message));
    }
    ASSERT_TRUE(runMainLoopUntil([&] {
        return std::all_of(pending.begin(), pending.end(),
                           [](const QDBusPendingCall& call) { return call.isFinished(); });
    }));
    ASSERT_TRUE(runMainLoopUntil([&] { return windows.made.size() > openings; }));
    clock.advance(tavlin::app::PendingCapture::defaultRest);
    QCoreApplication::processEvents();
    EXPECT_EQ(windows.made.size(), openings + 1);

    QStringList taken;
    for (int i = 0; i < calls; ++i) {
        const QDBusMessage reply = pending[i].reply();
        if (reply.type() == QDBusMessage::ReplyMessage) taken += u"task %1"_s.arg(i);
        else EXPECT_EQ(reply.errorName(), u"com.quorvandell.tavlin.Error.Busy"_s);
    }
    EXPECT_LE(taken.size(), 10);
    EXPECT_TRUE(runMainLoopUntil([&] { return candidateTexts() == taken; }))
        << "every text taken is shown, in the order it came: " << candidateTexts().join(u", "_s).toStdString();
}

// The desktop entry's action reads the primary selection when it comes;
// nothing to take is told to the user in a notification, as nobody waits
// for the action's answer.
TEST_F(ServicesTest, TheSelectionActionTakesThePrimarySelectionAsItIsThen) {
    FakeNotificationServer server(bus.connect());
    ASSERT_TRUE(server.isRegistered());
    HeardAnnouncements heard;
    const QString toSelect = u"Select the text of your reminders in any program, then try again."_s;
    const struct {
        const char* what;
        std::optional<QString> selection;
        std::optional<QString> captured;  // nothing: no panel opens
        QString warning;
        QString told;  // the notification's body; empty: none
    } cases[] = {
        {"a desktop without one", std::nullopt, std::nullopt,
         u"No reminders from the selection: this desktop has no primary selection"_s,
         u"This desktop gives programs no selection to read: copy the text into Tavlin\u2019s field instead."_s},
        {"nothing selected", u""_s, std::nullopt, u"No reminders from the selection: No text in the selection"_s,
         toSelect},
        {"only white space", u" \n "_s, std::nullopt, u"No reminders from the selection: No text in the selection"_s,
         toSelect},
        {"text", u"  pay rent friday\n"_s, u"  pay rent friday\n"_s, {}, {}},
    };
    // Its notifications: others (the missing tray's) may come between.
    const auto told = [&] {
        std::vector<QVariantList> found;
        for (const FakeNotificationServer::Call& call : server.calls(u"Notify"_s))
            if (call.arguments.at(3).toString() == u"No text in the selection"_s) found.push_back(call.arguments);
        return found;
    };
    std::size_t notified = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log("com.quorvandell.tavlin.app", QtWarningMsg);
        const std::size_t openings = windows.made.size();
        selection = c.selection;
        EXPECT_EQ(activateAction(u"new-reminders-from-selection"_s).type(), QDBusMessage::ReplyMessage);
        if (c.captured) {
            ASSERT_EQ(windows.made.size(), openings + 1);
            EXPECT_EQ(capturedText(), c.captured);
            EXPECT_EQ(panel().anchor(), Anchor::screenCenter);
        } else {
            EXPECT_EQ(windows.made.size(), openings);
        }
        EXPECT_EQ(log.take(), c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
        if (!c.told.isEmpty()) {
            ASSERT_TRUE(runMainLoopUntil([&] { return told().size() == notified + 1; }));
            ++notified;
            EXPECT_EQ(told().back().at(4).toString(), c.told);
            EXPECT_TRUE(told().back().at(5).toStringList().isEmpty()) << "it only informs";
            // A screen reader, which reads few desktops' notifications, hears it.
            EXPECT_EQ(heard.take(), QStringList{u"No text in the selection. "_s + c.told});
        }
        EXPECT_EQ(heard.take(), QStringList());
        panel().close();
    }
    EXPECT_EQ(told().size(), notified) << "text taken is told nothing";
}

// Opening Tavlin again toggles the panel as the hot key does; Open does
// nothing.
TEST_F(ServicesTest, ActivateTogglesThePanelAndOpenDoesNothing) {
    EXPECT_EQ(
        call(ApplicationService::interfaceName, u"Open"_s, {QStringList{u"file:///tmp/x"_s}, QVariantMap()}).type(),
        QDBusMessage::ReplyMessage);
    EXPECT_FALSE(panel().panel());

    EXPECT_EQ(call(ApplicationService::interfaceName, u"Activate"_s, {QVariantMap()}).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(panel().panel());
    EXPECT_EQ(panel().anchor(), Anchor::screenCenter);
    call(ApplicationService::interfaceName, u"Activate"_s, {QVariantMap()});
    EXPECT_FALSE(panel().panel());
    EXPECT_FALSE(delegate->applicationShouldHandleReopen());
    EXPECT_TRUE(panel().panel());
}

// Clicks are answered at the next turn of the loop, by their exact
// identifier, and only once launch has built what they need.
TEST_F(NotificationResponseTest, RoutesClicksByTheirExactIdentifier) {
    const struct {
        QString identifier;
        QString response;
    } cases[] = {
        {overflowIdentifier, u"panel"_s},
        {updateIdentifier, u"update check"_s},
        {u"dailySummary-8C1F0B6E-3D2A-4B7E-9F10-2A4C6E8B0D12"_s, u"nothing"_s},
        {u"Menu-Bar-Overflow"_s, u"nothing"_s},
        {u"menu-bar-overflow "_s, u"nothing"_s},
        {u"sparkle-update"_s, u"nothing"_s},
        {u""_s, u"nothing"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        EXPECT_EQ(responseTo(*delegate, c.identifier), c.response);
    }

    // Neither a test host nor a Tavlin not yet launched has anything to
    // answer with.
    for (const bool isRunningTests : {true, false}) {
        SCOPED_TRACE(isRunningTests ? "test host" : "not launched");
        AppDelegate unlaunched({.isRunningTests = isRunningTests});
        if (isRunningTests) unlaunched.applicationDidFinishLaunching();
        for (const QString& identifier : {overflowIdentifier, updateIdentifier})
            EXPECT_EQ(responseTo(unlaunched, identifier), u"nothing"_s);
        EXPECT_FALSE(unlaunched.applicationShouldHandleReopen());
    }
}

// The whole way of a click: the update controller posts its notification,
// the user clicks it, and the update check runs.
TEST_F(NotificationResponseTest, AClickOnTheUpdateNotificationRunsTheCheck) {
    FakeNotificationServer server(bus.connect());
    ASSERT_TRUE(server.isRegistered());
    delegate->updateController().willHandleShowingUpdate(false, {.displayVersion = u"2.1"_s}, {.userInitiated = false});
    ASSERT_TRUE(server.waitForCalls(u"Notify"_s, 1));

    // Clicked until Tavlin acts: it knows the notification by the number
    // in the server's answer, which it reads a moment after the server
    // sent it.
    LogCapture platformLog("com.quorvandell.tavlin.platform", QtInfoMsg);
    EXPECT_TRUE(runMainLoopUntil([&] {
        server.invokeAction(1, u"default"_s);
        runMainLoopUntil([] { return false; }, std::chrono::milliseconds(50));
        return platformLog.take().contains(updateCheckLine);
    }));
}

// What a call asks for may wait on the user (a notice shown modally at the
// panel's opening); the caller has its answer before that: a launcher gives
// up on a call that does not return.
TEST(ApplicationServiceReplies, BeforeWhatTheCallAsksForRuns) {
    PrivateSessionBus bus;
    if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_TRUE(bus.isRunning());
    ApplicationService service(bus.connect());
    ASSERT_TRUE(service.claimName());
    QDBusConnection caller = bus.connect();

    const struct {
        const char* method;
        QVariantList arguments;
        void (ApplicationService::*request)();
    } cases[] = {
        {"Activate", {QVariantMap()}, &ApplicationService::activateRequested},
        {"ActivateAction",
         {QString(ApplicationService::newRemindersFromSelectionAction), QVariantList(), QVariantMap()},
         &ApplicationService::newRemindersFromSelectionRequested},
        {"ActivateAction", {u"quit"_s, QVariantList(), QVariantMap()}, &ApplicationService::quitRequested},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        QDBusMessage message =
            QDBusMessage::createMethodCall(ApplicationService::serviceName, ApplicationService::objectPath,
                                           ApplicationService::interfaceName, QString::fromLatin1(c.method));
        message.setArguments(c.arguments);
        QDBusPendingCall pending = caller.asyncCall(message);
        std::optional<bool> answeredFirst;
        // The handler waits, as a modal notice does, until the caller has
        // its answer or a time limit passes.
        const QMetaObject::Connection handler = QObject::connect(&service, c.request, &service, [&] {
            answeredFirst = runMainLoopUntil([&] { return pending.isFinished(); }, std::chrono::seconds(2));
        });
        EXPECT_TRUE(runMainLoopUntil([&] { return answeredFirst.has_value(); }));
        EXPECT_EQ(answeredFirst, true);
        QObject::disconnect(handler);
    }
}
