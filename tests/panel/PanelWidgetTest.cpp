#include "panel/PanelNotifications.h"
#include "panel/widgets/CaptureViews.h"
#include "panel/widgets/CreateAreaView.h"
#include "panel/widgets/FocusBinder.h"
#include "panel/widgets/KeyPanel.h"
#include "panel/widgets/PanelFooter.h"
#include "panel/widgets/PanelWidget.h"
#include "panel/widgets/ReminderList.h"
#include "panel/widgets/ReminderRowDelegate.h"
#include "panel/widgets/UndoBar.h"
#include "parsing/SmartParsedReminder.h"
#include "rows/CaptureCandidateRow.h"
#include "rows/Contrast.h"
#include "rows/CreateLegend.h"
#include "rows/CreateRow.h"
#include "rows/CreateStack.h"
#include "rows/EditReminderRow.h"
#include "rows/ElidedLabel.h"
#include "rows/ListSuggestions.h"
#include "rows/PanelBackground.h"
#include "rows/ParseChips.h"
#include "rows/PermissionDeniedView.h"
#include "rows/PermissionPromptView.h"
#include "rows/ReminderRow.h"
#include "rows/RowMenu.h"
#include "rows/SearchField.h"
#include "rows/SymbolButton.h"

#include "FakeCommitStore.h"
#include "PanelModelFixture.h"
#include "support/HeardAnnouncements.h"
#include "support/ImageContrast.h"
#include "support/MainLoop.h"
#include "support/ScriptedLanguageModel.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace tavlin::panel;
using tavlin::panel::widgets::KeyPanel;
using tavlin::panel::widgets::PanelWidget;
using tavlin::testing::mostContrast;
namespace rows = tavlin::rows;
using tavlin::platform::AuthorizationStatus;
using tavlin::platform::StoreError;

namespace {

// The panel's window with its view over a model, as the controller opens
// it; the window's Escape, when the view leaves it, is heard as "cancel".
class PanelWidgetTest : public PanelModelFixture {
protected:
    PanelWidget& open(PanelViewInputs inputs = {}, bool translucent = false) {
        window = std::make_unique<KeyPanel>(PanelWidget::factory(), translucent);
        PanelModel& panel = makeModel(std::move(inputs));
        tavlin::panel::PanelWindow::Callbacks callbacks;
        callbacks.onCancel = [this] { heard << u"cancel"_s; };
        window->setCallbacks(std::move(callbacks));
        window->setRootView(panel);
        window->installContent(panel.inputs().cornerRadius);
        window->layoutContent();
        window->setFrame(QRectF(100, 100, panel.contentWidth(), window->contentHeight()));
        return *view();
    }
    void show() {
        window->makeKeyAndOrderFront();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
    }
    PanelWidget* view() const { return static_cast<PanelWidget*>(window->rootView()); }
    QLineEdit* field() const { return view()->searchField()->lineEdit(); }
    // What waits for the next turn: the views' renders, the deferred focus.
    void settle() {
        for (int turn = 0; turn < 3; ++turn) {
            clock.runDueActions();
            QCoreApplication::processEvents();
        }
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->windowHandle(), Qt::Key(key), modifiers);
        settle();
    }

    std::unique_ptr<KeyPanel> window;
};

}  // namespace

TEST_F(PanelWidgetTest, ThePageFollowsTheAuthorization) {
    struct Case {
        AuthorizationStatus status;
        QWidget* (*page)(const PanelWidget&);
    };
    const Case cases[] = {
        {AuthorizationStatus::notDetermined, [](const PanelWidget& v) -> QWidget* { return v.promptView(); }},
        {AuthorizationStatus::fullAccess, [](const PanelWidget& v) { return v.contentView(); }},
        {AuthorizationStatus::denied, [](const PanelWidget& v) -> QWidget* { return v.deniedView(); }},
        {AuthorizationStatus::restricted, [](const PanelWidget& v) -> QWidget* { return v.deniedView(); }},
        {AuthorizationStatus::writeOnly, [](const PanelWidget& v) -> QWidget* { return v.deniedView(); }},
    };
    for (const Case& c : cases) {
        backend.setAuthorizationStatus(c.status);
        makeStore();
        const PanelWidget& shown = open();
        EXPECT_EQ(shown.currentPage(), c.page(shown)) << int(c.status);
    }
}

TEST_F(PanelWidgetTest, ReturnOnThePromptAsksForAccessAndTheContentFollows) {
    backend.setAuthorizationStatus(AuthorizationStatus::notDetermined);
    backend.setAccessRequestOutcome(AuthorizationStatus::fullAccess);
    makeStore();
    open();
    show();
    EXPECT_EQ(QApplication::focusWidget(), view()->promptView()->button());
    key(Qt::Key_Return);
    EXPECT_EQ(store->authorization(), AuthorizationStatus::fullAccess);
    EXPECT_EQ(view()->currentPage(), view()->contentView());
    // The content's first step: the field takes the keyboard.
    EXPECT_EQ(QApplication::focusWidget(), field());
}

TEST_F(PanelWidgetTest, EscapeEmptiesTheTypedFieldThenClosesThePanel) {
    open();
    show();
    ASSERT_EQ(QApplication::focusWidget(), field());
    QTest::keyClicks(field(), u"abc"_s);
    EXPECT_EQ(model->typedLine().query(), u"abc"_s);
    key(Qt::Key_Escape);
    EXPECT_EQ(field()->text(), u""_s);
    EXPECT_EQ(model->typedLine().query(), u""_s);
    EXPECT_TRUE(take().isEmpty());
    key(Qt::Key_Escape);
    // The model closes the panel: the window's own cancel is not needed.
    EXPECT_EQ(take(), QStringList{u"close"_s});
}

TEST_F(PanelWidgetTest, TheFocusOfTheModelAndOfTheWidgetsFollowEachOther) {
    open();
    auto* list = new QWidget(view()->listArea());
    list->setFocusPolicy(Qt::StrongFocus);
    view()->listArea()->layout()->addWidget(list);
    view()->focusBinder()->setList(list);
    show();
    EXPECT_EQ(model->focus(), FocusTarget::field);
    EXPECT_TRUE(field()->hasFocus());

    model->setFocus(FocusTarget::list);
    EXPECT_TRUE(list->hasFocus());
    model->setFocus(std::nullopt);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);

    field()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(model->focus(), FocusTarget::field);
    view()->footer()->gearButton()->setFocus();  // no part of the model's focus
    EXPECT_EQ(model->focus(), std::nullopt);
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(model->focus(), FocusTarget::list);

    // Typing moves the keyboard back to the field.
    model->typedLine().setQuery(u"x"_s);
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_EQ(field()->text(), u"x"_s);
}

TEST_F(PanelWidgetTest, TheHeightIsReportedAsItChanges) {
    PanelWidget& shown = open();
    show();
    const double height = shown.contentHeight();
    EXPECT_GT(height, 40);
    EXPECT_EQ(heights, std::vector{height});

    model->undoWindow().setUndoItem(UndoItem{.title = u"Buy milk"_s});
    settle();
    EXPECT_TRUE(shown.undoSlot()->isVisible());
    const double taller = shown.contentHeight();
    EXPECT_GT(taller, height);
    EXPECT_EQ(heights, (std::vector{height, taller}));

    // The content is at the top, at its own width, whatever the window's.
    window->setFrame(QRectF(100, 100, 600, 400));
    settle();
    EXPECT_EQ(shown.contentView()->parentWidget()->geometry(), QRect(80, 0, 440, int(taller)));
}

TEST_F(PanelWidgetTest, TheContentFollowsTheStoredWidth) {
    settings.setPinnedPanelWidth(300);
    PanelWidget& shown = open({.panelWidth = 520, .followsStoredWidth = true});
    show();
    EXPECT_EQ(shown.contentView()->width(), 360);
    settings.setPinnedPanelWidth(640);
    settle();
    EXPECT_EQ(shown.contentView()->width(), 640);
}

TEST_F(PanelWidgetTest, ACaptureShowsItsOwnContentWithAListOfBoundedHeight) {
    PanelWidget& shown = open({.captureText = u"buy milk\ncall Ann"_s});
    show();
    EXPECT_TRUE(shown.captureContent()->isVisible());
    EXPECT_FALSE(shown.ordinaryContent()->isVisible());
    // As high as its two rows, within 56…380.
    const double measured = model->capture().captureContentHeight();
    EXPECT_GT(measured, 56);
    EXPECT_LT(measured, 380);
    EXPECT_EQ(shown.captureList()->height(), int(measured));
    key(Qt::Key_Escape);
    EXPECT_EQ(take(), QStringList{u"close"_s});

    model->capture().setCaptureDone(true);
    settle();
    EXPECT_FALSE(shown.captureContent()->isVisible());
    EXPECT_TRUE(shown.ordinaryContent()->isVisible());
}

TEST_F(PanelWidgetTest, TheUndoBarFadesUnlessMotionIsReduced) {
    reduceMotion = false;
    PanelWidget& shown = open();
    show();
    model->undoWindow().setUndoItem(UndoItem{.title = u"Buy milk"_s});
    settle();
    EXPECT_TRUE(shown.undoSlot()->isVisible());
    EXPECT_TRUE(shown.undoSlot()->graphicsEffect());
    EXPECT_TRUE(runMainLoopUntil([&] { return !shown.undoSlot()->graphicsEffect(); }));
    model->undoWindow().setUndoItem(std::nullopt);
    settle();
    EXPECT_TRUE(shown.undoSlot()->isVisible());
    EXPECT_TRUE(runMainLoopUntil([&] { return !shown.undoSlot()->isVisible(); }));
}

TEST_F(PanelWidgetTest, TheListNamesTakeThePlaceOfTheListAndTheUndoBarWhileATagIsTyped) {
    storeWith({}, {list("L1", "Groceries"), list("L2", "Work")});
    PanelWidget& shown = open();
    show();
    model->undoWindow().setUndoItem(UndoItem{.title = u"Buy milk"_s});
    QTest::keyClicks(field(), u"eggs #"_s);
    settle();
    tavlin::rows::ListSuggestions* names = shown.listSuggestions();
    ASSERT_TRUE(names && names->isVisible());
    EXPECT_EQ(names->names(), (QStringList{u"Groceries"_s, u"Work"_s}));
    EXPECT_FALSE(shown.listArea()->isVisible());
    EXPECT_FALSE(shown.undoSlot()->isVisible());
    key(Qt::Key_Down);
    EXPECT_EQ(names->selectedIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), field());

    // A click picks a name; the line takes its tag and the names go.
    QTest::mouseClick(names->rowsView(), Qt::LeftButton, {}, names->rowRect(0).center());
    settle();
    EXPECT_EQ(field()->text(), u"eggs #groceries "_s);
    EXPECT_EQ(shown.listSuggestions(), nullptr);
    EXPECT_TRUE(shown.listArea()->isVisible());
    EXPECT_TRUE(shown.undoSlot()->isVisible());

    // Tab takes the highlighted one; Return takes the only one offered and
    // adds the line at once.
    QTest::keyClicks(field(), u"#w"_s);
    settle();
    key(Qt::Key_Tab);
    EXPECT_EQ(field()->text(), u"eggs #groceries #work "_s);
    field()->clear();
    QTest::keyClicks(field(), u"milk #g"_s);
    settle();
    key(Qt::Key_Return);
    EXPECT_EQ(field()->text(), u""_s);
    ASSERT_EQ(store->reminders().size(), 1u);
    EXPECT_EQ(store->reminders().back().title, u"milk"_s);
    EXPECT_EQ(store->reminders().back().listIdentifier, u"L1"_s);
}

TEST_F(PanelWidgetTest, TheFooterShowsAFailureBeforeTheDoneTodayCountAndCutsIt) {
    const auto done = [this](int count) {
        std::vector<Reminder> reminders;
        for (int i = 0; i < count; ++i) {
            Reminder finished = reminder(qPrintable(u"done%1"_s.arg(i)));
            finished.completed = true;
            finished.completionDate = wallNow();
            reminders.push_back(finished);
        }
        return reminders;
    };
    storeWith(done(2));
    PanelWidget& shown = open();
    show();
    const widgets::PanelFooter& footer = *shown.footer();
    EXPECT_FALSE(footer.errorLabel()->isVisible());
    EXPECT_TRUE(footer.doneCountLabel()->isVisible());
    EXPECT_EQ(footer.doneCountLabel()->text(), u"✓ 2 done today"_s);
    EXPECT_EQ(footer.encouragementLabel()->text(), u"· great job!"_s);

    const QString description = u"Couldn’t write “%1”: No space left on device."_s.arg(QString(200, u'x'));
    backend.setSaveFailure(StoreError{.code = StoreError::writeFailed, .description = description});
    tavlin::platform::detach(store->add({.title = u"Buy milk"_s}));
    settle();
    ASSERT_TRUE(store->lastError());
    EXPECT_TRUE(footer.errorLabel()->isVisible());
    EXPECT_FALSE(footer.doneCountLabel()->isVisible());
    const QString message = u"Couldn’t talk to the reminders store — "_s + description;
    EXPECT_EQ(footer.errorLabel()->fullText(), message);
    EXPECT_EQ(footer.errorLabel()->toolTip(), description + u"\ncom.quorvandell.tavlin.reminders 5"_s);
    const QString cut = footer.errorLabel()->text();
    EXPECT_TRUE(cut.endsWith(u'…')) << cut.toStdString();
    EXPECT_TRUE(message.startsWith(cut.chopped(1)));
    EXPECT_LE(footer.errorLabel()->fontMetrics().horizontalAdvance(cut), footer.errorLabel()->width());
    // The gear stays at the right edge, and a wider panel shows more.
    EXPECT_EQ(footer.gearButton()->geometry().right(), footer.width() - 1 - 12);
    PanelWidget& wide = open({.panelWidth = 800});
    show();
    EXPECT_GT(wide.footer()->errorLabel()->text().size(), cut.size());
}

TEST_F(PanelWidgetTest, TheGearMenuIsBuiltAsItOpens) {
    std::optional<QString> pending;
    PanelWidget& shown =
        open({.onCheckForUpdates = [this] { heard << u"update"_s; }, .pendingUpdateVersion = [&] { return pending; }});
    show();
    QMenu& menu = *shown.footer()->gearMenu();
    const auto titles = [&] {
        emit menu.aboutToShow();
        QStringList all;
        for (const QAction* action : menu.actions()) {
            all << (action->isSeparator() ? u"—"_s : action->text());
            EXPECT_TRUE(action->shortcut().isEmpty()) << "shown, not a shortcut of the open menu";
        }
        return all;
    };
    EXPECT_EQ(titles(), (QStringList{u"Settings…"_s, u"Check for Updates…"_s, u"—"_s, u"Visit Tavlin Website"_s, u"—"_s,
                                     u"Quit Tavlin\tCtrl+Q"_s}));
    pending = u"2.4"_s;
    EXPECT_EQ(titles().at(1), u"Update to 2.4…"_s);
    menu.actions().at(1)->trigger();
    menu.actions().at(5)->trigger();
    EXPECT_EQ(take(), (QStringList{u"update"_s, u"quit"_s}));
    EXPECT_EQ(shown.footer()->gearButton()->popupMode(), QToolButton::InstantPopup);
}

// The gear's menu and a row's open on their first item and take every key
// while open, also a key that comes through the panel's own window (as
// under Wayland, where the panel keeps the keyboard): Escape closes the
// menu alone, the arrows move, Return and Space choose.
TEST_F(PanelWidgetTest, AnOpenMenuTakesItsKeysWhereverTheyCome) {
    storeWith({reminder("call the bank")}, {list("L1", "Home")});
    PanelWidget& shown = open();
    show();
    QToolButton& gear = *shown.footer()->gearButton();
    // As the button opens it, without waiting in the menu's own loop.
    const auto openMenu = [&] {
        shown.footer()->gearMenu()->popup(gear.mapToGlobal(QPoint(0, 0)));
        EXPECT_TRUE(runMainLoopUntil([] { return QApplication::activePopupWidget(); }));
        settle();
    };
    const auto press = [&](int key) { QTest::keyClick(window->windowHandle(), Qt::Key(key)); };
    openMenu();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->activeAction());
    EXPECT_EQ(menu->activeAction()->text(), u"Settings…"_s) << "it opens on its first item";
    press(Qt::Key_Escape);
    EXPECT_TRUE(runMainLoopUntil([] { return !QApplication::activePopupWidget(); }));
    EXPECT_EQ(take(), QStringList()) << "the menu's Escape, not the panel's";
    for (const std::vector<int>& keys : {std::vector<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}, {Qt::Key_Space}}) {
        openMenu();
        for (const int key : keys) press(key);
        EXPECT_TRUE(runMainLoopUntil([&] { return heard.contains(u"preferences"_s); }));
        EXPECT_EQ(take(), QStringList{u"preferences"_s});
    }

    // A row's menu likewise.
    QMenu* rowMenu = tavlin::rows::buildMenu(
        tavlin::rows::menuEntries({}, {.toggleCompletion = [this] { heard << u"done"_s; }}), shown.reminderList());
    rowMenu->popup(QPoint(120, 120));
    ASSERT_TRUE(runMainLoopUntil([] { return QApplication::activePopupWidget(); }));
    settle();
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu && menu->activeAction());
    EXPECT_TRUE(menu->activeAction()->text().startsWith(u"Mark as Done"_s)) << "it opens on its first item";
    press(Qt::Key_Space);
    EXPECT_TRUE(runMainLoopUntil([&] { return heard.contains(u"done"_s); }));
}

TEST_F(PanelWidgetTest, TheRefusalsButtonOpensTheRemindersFolder) {
    backend.setAuthorizationStatus(AuthorizationStatus::denied);
    makeStore();
    qputenv("TAVLIN_REMINDERS_DIR", "/srv/reminders");
    PanelWidget& shown = open();
    qunsetenv("TAVLIN_REMINDERS_DIR");
    EXPECT_EQ(shown.deniedView()->text()->text(),
              u"Tavlin can’t read your reminders. Make sure you may read and write /srv/reminders, then relaunch."_s);
    qputenv("TAVLIN_REMINDERS_DIR", "/srv/reminders");
    shown.deniedView()->button()->click();
    qunsetenv("TAVLIN_REMINDERS_DIR");
    EXPECT_EQ(take(), QStringList{u"open file:///srv/reminders"_s});
}

TEST_F(PanelWidgetTest, AClosedPanelsViewReadsNothingMore) {
    open({.followsStoredWidth = true});
    show();
    // A render is due when the panel closes, and the store goes first.
    settings.setPinnedPanelWidth(600);
    model->closing();
    store.reset();
    settle();
    EXPECT_EQ(view()->contentHeight(), 0);
    EXPECT_FALSE(view()->handleExitCommand());
}

TEST_F(PanelWidgetTest, ACaptureShowsItsCandidatesOnceFoundAndAddsThemWithReturn) {
    ScriptedLanguageModel languageModel;
    tavlin::platform::ScopedLanguageModel useModel(languageModel);
    languageModel.holdAnswers = true;
    auto fake = std::make_shared<FakeCommitStore>();
    commits = fake;

    // One line: the model is asked to split it, and the panel waits.
    PanelWidget& shown = open({.captureText = u"milk"_s});
    show();
    const widgets::CaptureViews& capture = *shown.captureViews();
    EXPECT_EQ(capture.title()->text(), u"New reminders from selection"_s);
    EXPECT_TRUE(capture.findingRow()->isVisible());
    EXPECT_FALSE(capture.count()->isVisible());
    EXPECT_FALSE(capture.emptyText()->isVisible());
    EXPECT_EQ(capture.addButton()->text(), u"Finding…"_s);
    EXPECT_FALSE(capture.addButton()->isEnabled());
    EXPECT_EQ(capture.hint()->text(), u"Edit as needed · ⊕ adds one · Esc cancels"_s);
    languageModel.answers.push_back(ScriptedLanguageModel::Failure{});
    languageModel.release();
    settle();
    EXPECT_FALSE(capture.findingRow()->isVisible());
    ASSERT_EQ(capture.rows().size(), 1u);

    // Three lines: a row each, the first with the keyboard.
    open({.captureText = u"milk\neggs\ncall the dentist"_s});
    show();
    const widgets::CaptureViews& three = *view()->captureViews();
    EXPECT_EQ(three.count()->text(), u"3"_s);
    EXPECT_FALSE(three.leftOut()->isVisible());
    EXPECT_EQ(three.addButton()->text(), u"Add 3"_s);
    EXPECT_TRUE(three.addButton()->isEnabled());
    const std::vector<tavlin::rows::CaptureCandidateRow*> rows = three.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2]->field()->text(), u"call the dentist"_s);
    EXPECT_EQ(rows[0]->field()->placeholderText(), u"Reminder"_s);
    EXPECT_EQ(rows[0]->addButton()->toolTip(), u"Add just this one"_s);
    EXPECT_EQ(rows[0]->removeButton()->toolTip(), u""_s);
    EXPECT_EQ(rows[0]->removeButton()->accessibleName(), u"Remove this candidate"_s);
    EXPECT_EQ(QApplication::focusWidget(), rows[0]->field());
    EXPECT_GT(model->capture().captureContentHeight(), 3 * rows[0]->sizeHint().height());

    EXPECT_EQ(rows[2]->field()->cursorPosition(), 0) << "a long line opens showing its start";

    // Typing in a row edits its candidate; the row and its keyboard stay.
    rows[1]->field()->setFocus();
    QTest::keyClick(rows[1]->field(), Qt::Key_End);
    QTest::keyClicks(rows[1]->field(), u" tomorrow"_s);
    settle();
    EXPECT_EQ(three.rows(), rows);
    EXPECT_EQ(QApplication::focusWidget(), rows[1]->field());
    EXPECT_EQ(model->capture().captureCandidates()->at(1).text, u"eggs tomorrow"_s);
    EXPECT_EQ(model->capture().captureCandidates()->at(1).parsed.title, u"eggs"_s);

    // Return in a row adds them all, in order; the field comes back.
    key(Qt::Key_Return);
    EXPECT_EQ(fake->calls, (QStringList{u"add milk"_s, u"add eggs"_s, u"add call the dentist"_s}));
    EXPECT_FALSE(view()->captureContent()->isVisible());
    EXPECT_TRUE(view()->ordinaryContent()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field());
    EXPECT_EQ(model->focus(), FocusTarget::field);
}

// Twelve lines pasted into the field and Return: ten are added, and the
// two past them are what the field shows, to be added with the next Return.
TEST_F(PanelWidgetTest, LinesPastTheTenAddedAtOnceStayInTheField) {
    auto fake = std::make_shared<FakeCommitStore>();
    commits = fake;
    open();
    show();
    QStringList lines;
    for (int i = 1; i <= 12; ++i) lines << u"task %1"_s.arg(i);
    field()->insert(lines.join(u'\n'));
    settle();
    key(Qt::Key_Return);
    settle();
    EXPECT_EQ(fake->calls.size(), 10);
    EXPECT_EQ(field()->text(), u"task 11\ntask 12"_s);
    key(Qt::Key_Return);
    settle();
    EXPECT_EQ(fake->calls.mid(10), (QStringList{u"add task 11"_s, u"add task 12"_s}));
    EXPECT_EQ(field()->text(), QString());
}

// A text of more tasks than become candidates says how many were left out.
TEST_F(PanelWidgetTest, ACaptureSaysHowManyTasksWereLeftOut) {
    QStringList lines;
    for (int i = 1; i <= 45; ++i) lines << u"task %1"_s.arg(i);
    open({.captureText = lines.join(u'\n')});
    show();
    const widgets::CaptureViews& capture = *view()->captureViews();
    EXPECT_EQ(capture.count()->text(), u"10"_s);
    EXPECT_TRUE(capture.leftOut()->isVisible());
    EXPECT_EQ(capture.leftOut()->text(), u"· 35 more left out"_s);
    EXPECT_EQ(capture.addButton()->text(), u"Add 10"_s);
}

TEST_F(PanelWidgetTest, ACandidatesButtonsAddItAloneOrDropItAndAddIsTheDefault) {
    auto fake = std::make_shared<FakeCommitStore>();
    commits = fake;
    open({.captureText = u"milk\neggs\nbread"_s});
    show();
    const widgets::CaptureViews& capture = *view()->captureViews();
    QTest::mouseClick(capture.rows()[1]->addButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(fake->calls, QStringList{u"add eggs"_s});
    QTest::mouseClick(capture.rows()[0]->removeButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(capture.rows().size(), 1u);
    EXPECT_EQ(capture.rows()[0]->field()->text(), u"bread"_s);
    EXPECT_EQ(capture.addButton()->text(), u"Add 1"_s);
    EXPECT_EQ(fake->calls, QStringList{u"add eggs"_s});

    // Return where no field has the keyboard (a list key of the window)
    // presses Add.
    QApplication::focusWidget()->clearFocus();
    emit PanelNotifications::instance().tavlinListKey(PanelListKey::return_);
    settle();
    EXPECT_EQ(fake->calls, (QStringList{u"add eggs"_s, u"add bread"_s}));
    EXPECT_TRUE(model->capture().captureDone());

    // Dropping the last leaves the empty list, with nothing to add.
    open({.captureText = u"milk"_s});
    show();
    QTest::mouseClick(view()->captureViews()->rows()[0]->removeButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(view()->captureViews()->emptyText()->isVisible());
    EXPECT_FALSE(view()->captureViews()->addButton()->isEnabled());
    EXPECT_EQ(view()->captureViews()->addButton()->text(), u"Nothing to add"_s);
    EXPECT_TRUE(view()->captureContent()->isVisible());
    key(Qt::Key_Escape);
    EXPECT_EQ(take(), QStringList{u"close"_s});
}

TEST_F(PanelWidgetTest, ACandidatesChipsFollowEachReadingOfItsLine) {
    ScriptedLanguageModel languageModel;
    tavlin::platform::ScopedLanguageModel useModel(languageModel);
    languageModel.answers.push_back(
        tavlin::parsing::SmartParsedReminder{.listText = u"home"_s, .list = u"Home"_s}.toGeneratedContent());
    languageModel.holdAnswers = true;
    storeWith({}, {list("L1", "Home")});
    open({.captureText = u"milk home\ncall Ann tomorrow"_s});
    show();
    const std::vector<rows::CaptureCandidateRow*> shown = view()->captureViews()->rows();
    ASSERT_EQ(shown.size(), 2u);
    const auto chipTexts = [](const rows::CaptureCandidateRow* row) {
        QStringList texts;
        for (const rows::ParseChip& chip : row->chips()->chips()) texts << chip.text;
        return texts;
    };
    // The rules' readings: a bare title has no chips, and no room for them.
    EXPECT_EQ(chipTexts(shown[0]), QStringList());
    EXPECT_FALSE(shown[0]->chips()->isVisible());
    EXPECT_EQ(chipTexts(shown[1]), QStringList{u"Tomorrow"_s});
    EXPECT_TRUE(shown[1]->chips()->isVisible());
    const int bareHeight = shown[0]->sizeHint().height();

    // The model's reading files the first in a list.
    languageModel.release();
    settle();
    EXPECT_EQ(chipTexts(shown[0]), QStringList{u"Home"_s});
    EXPECT_TRUE(shown[0]->chips()->isVisible());
    EXPECT_GT(shown[0]->sizeHint().height(), bareHeight);

    // An edit is read again as it is typed, down to no chips at all.
    shown[1]->field()->setFocus();
    QTest::keyClick(shown[1]->field(), Qt::Key_End);
    QTest::keyClicks(shown[1]->field(), u" !!"_s);
    settle();
    EXPECT_EQ(chipTexts(shown[1]), (QStringList{u"Tomorrow"_s, u"!!"_s}));
    shown[1]->field()->selectAll();
    QTest::keyClicks(shown[1]->field(), u"call Ann"_s);
    settle();
    EXPECT_EQ(chipTexts(shown[1]), QStringList());
    EXPECT_FALSE(shown[1]->chips()->isVisible());
    languageModel.release();
    settle();
    EXPECT_EQ(chipTexts(shown[1]), QStringList()) << "the model's reading of the old line is dropped";
}

TEST_F(PanelWidgetTest, TheCreateAreaStandsInTheListsPlaceAndAClickOnItsRowCommits) {
    auto fake = std::make_shared<FakeCommitStore>();
    commits = fake;
    PanelWidget& shown = open();
    show();
    tavlin::panel::widgets::CreateAreaView& area = *shown.createArea();
    EXPECT_TRUE(area.isVisible());
    EXPECT_EQ(area.placeholder()->text(), u"Nothing to do"_s);
    EXPECT_TRUE(area.placeholder()->isVisible());
    EXPECT_FALSE(area.createRow()->isVisible());
    EXPECT_EQ(model->list().listContentHeight(), area.contentHeight());
    EXPECT_EQ(area.height(), area.contentHeight());
    const double empty = model->list().listContentHeight();

    QTest::keyClicks(field(), u"call mom tomorrow 17:00 !!"_s);
    // The new height climbs the views' layouts a turn each.
    settle();
    settle();
    EXPECT_FALSE(area.placeholder()->isVisible());
    ASSERT_TRUE(area.createRow()->isVisible());
    EXPECT_TRUE(area.legend()->isVisible());
    EXPECT_EQ(area.createRow()->titleLabel()->fullText(), u"call mom"_s);
    EXPECT_EQ(area.createRow()->chipsView()->chips().size(), 2u);
    EXPECT_GT(model->list().listContentHeight(), empty);
    EXPECT_EQ(model->list().listContentHeight(), area.contentHeight());
    // The panel grows with it.
    EXPECT_EQ(area.height(), area.contentHeight());
    EXPECT_EQ(window->contentHeight(), shown.contentHeight());
    EXPECT_EQ(heights.back(), shown.contentHeight());

    // Down selects the row; a click between its title and its hint adds it.
    key(Qt::Key_Down);
    EXPECT_TRUE(area.createRow()->isSelected());
    rows::CreateRow& row = *area.createRow();
    QTest::mouseClick(&row, Qt::LeftButton, Qt::NoModifier,
                      QPoint(row.hintLabel()->geometry().left() - 20, row.height() / 2));
    settle();
    EXPECT_EQ(fake->calls, QStringList{u"add call mom"_s});
    EXPECT_EQ(field()->text(), u""_s);

    QTest::keyClicks(field(), u"milk; bread"_s);
    settle();
    EXPECT_FALSE(area.createRow()->isVisible());
    ASSERT_TRUE(area.createStack()->isVisible());
    EXPECT_EQ(area.createStack()->partCount(), 2);
}

TEST_F(PanelWidgetTest, TheCreateAreaTakesTheListsRoomWithinItsCapAndScrollsBeyondIt) {
    std::vector<ListMetrics> metrics;
    settings.setPinnedPanelListHeight(50.0);  // held at 100
    PanelWidget& shown = open({.onListMetricsChange = [&](ListMetrics m) { metrics.push_back(m); }});
    show();
    tavlin::panel::widgets::CreateAreaView& area = *shown.createArea();
    QTest::keyClicks(field(), u"milk; bread; eggs; butter; jam"_s);
    settle();
    settle();
    ASSERT_TRUE(area.createStack()->isVisible());
    EXPECT_GT(area.contentHeight(), 100);
    EXPECT_EQ(area.height(), 100);
    EXPECT_TRUE(area.verticalScrollBar()->isVisible());
    // The controller hears the room it takes and what it holds.
    ASSERT_FALSE(metrics.empty());
    EXPECT_EQ(metrics.back(), (ListMetrics{.content = double(area.contentHeight()), .frame = 100}));
}

// Acting on reminders through the panel's widgets.

class PanelActionsTest : public PanelWidgetTest {
protected:
    // "call the bank" and "pay rent" in Home; a list Work.
    PanelWidget& openWithReminders() {
        storeWith({reminder("call the bank"), reminder("pay rent")}, {list("L1", "Home"), list("L2", "Work")});
        PanelWidget& shown = open();
        // The list's keys, as the controller lets them through with full access.
        tavlin::panel::PanelWindow::Callbacks callbacks;
        callbacks.onCancel = [this] { heard << u"cancel"_s; };
        callbacks.wantsListKeys = [] { return true; };
        window->setCallbacks(std::move(callbacks));
        show();
        return shown;
    }
    widgets::ReminderList* reminders() const { return view()->reminderList(); }
    QLineEdit* editField() const { return reminders()->editRow() ? reminders()->editRow()->lineEdit() : nullptr; }
    void type(const QString& text) {
        for (const QChar c : text) QTest::keyClick(window->windowHandle(), c.toLatin1());
        settle();
    }
    // Closes the menu that shows, after choosing the line `title` of it.
    void choose(const QString& title) {
        QTimer::singleShot(20, [title] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu) << "no menu shows";
            for (QAction* item : menu->actions())
                if (item->text().section(u'\t', 0, 0) == title) item->trigger();
            menu->close();
        });
    }
};

TEST_F(PanelActionsTest, TheUndoBarTellsWhatWasDoneAndTakesItBack) {
    PanelWidget& shown = openWithReminders();
    widgets::UndoBar* bar = shown.undoBar();
    model->rowActions().completeReminders({store->reminders().at(0)});
    settle();
    EXPECT_TRUE(shown.undoSlot()->isVisible());
    EXPECT_EQ(bar->message()->fullText(), u"Completed \u201Ccall the bank\u201D"_s);
    EXPECT_TRUE(bar->count()->isVisible());
    EXPECT_EQ(bar->count()->text(), u"\u2713 1 today"_s);
    EXPECT_EQ(bar->message()->text(), bar->message()->fullText()) << "room enough: not cut";

    model->rowActions().deleteReminders(std::vector<Reminder>(store->reminders()));
    settle();
    EXPECT_EQ(bar->message()->fullText(), u"Deleted \u201Cpay rent\u201D"_s);
    EXPECT_FALSE(bar->count()->isVisible());
    QTest::mouseClick(bar->undoButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(shown.undoSlot()->isVisible()) << "an undo takes the bar away at once with reduce motion";
    EXPECT_EQ(store->reminders().size(), 1u);

    // Its time up, the bar fades even with reduce motion.
    model->rowActions().deleteReminders(std::vector<Reminder>(store->reminders()));
    settle();
    advance(5s);
    settle();
    EXPECT_TRUE(shown.undoSlot()->graphicsEffect());
    EXPECT_TRUE(runMainLoopUntil([&] { return !shown.undoSlot()->isVisible(); }));
    EXPECT_TRUE(store->reminders().empty());
}

// Ctrl+Z takes back what the bar offers, once a press, wherever the focus
// is; typing in the field is undone first.
TEST_F(PanelActionsTest, CtrlZTakesBackWhatTheUndoBarOffers) {
    PanelWidget& shown = openWithReminders();
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    advance(1s);
    settle();
    ASSERT_TRUE(shown.undoSlot()->isVisible());
    ASSERT_EQ(store->reminders().size(), 1u);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(runMainLoopUntil([&] { return store->reminders().size() == 2; }));
    EXPECT_FALSE(model->undoWindow().undoItem());
    EXPECT_TRUE(reminders()->hasFocus()) << "the keyboard stays where the user had it";

    model->rowActions().deleteReminders({store->reminders().at(0)});
    settle();
    ASSERT_TRUE(shown.undoSlot()->isVisible());
    field()->setFocus();
    type(u"abc"_s);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field()->text(), u""_s) << "the field's typing first";
    EXPECT_TRUE(model->undoWindow().undoItem());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(model->undoWindow().undoItem());
    EXPECT_EQ(store->reminders().size(), 2u);
}

// Every stop Tab makes from the field round the panel is named for a screen
// reader, the store empty or not.
TEST_F(PanelActionsTest, EveryStopOfTabIsNamed) {
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "an empty store" : "reminders");
        if (empty) {
            storeWith({}, {list("L1", "Home")});
            open();
            tavlin::panel::PanelWindow::Callbacks callbacks;
            callbacks.wantsListKeys = [] { return true; };
            window->setCallbacks(std::move(callbacks));
            show();
        } else {
            openWithReminders();
        }
        field()->setFocus();
        settle();
        QStringList stops;
        for (int step = 0; step < 8; ++step) {
            key(Qt::Key_Tab);
            QWidget* stop = QApplication::focusWidget();
            if (!stop || stop == field()) break;
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(stop);
            const QString name = read ? read->text(QAccessible::Name) : QString();
            EXPECT_FALSE(name.isEmpty()) << "an unnamed stop: " << stop->metaObject()->className();
            stops << name;
        }
        EXPECT_FALSE(stops.isEmpty());
    }
}

// Typing older than the bar's offer is not what was just done: where the
// panel put the keyboard into a field still holding a search, Ctrl+Z takes
// back the completion or the deletion, and the old text stays as it was.
TEST_F(PanelActionsTest, CtrlZTakesBackTheBarsOfferBeforeTheFieldsOlderTyping) {
    PanelWidget& shown = openWithReminders();
    type(u"pay"_s);
    key(Qt::Key_Down);
    key(Qt::Key_Space);  // the search's only match done
    advance(1s);
    settle();
    ASSERT_TRUE(shown.undoSlot()->isVisible());
    ASSERT_EQ(store->reminders().size(), 1u);
    field()->setFocus();  // where the panel puts it once no match is left
    ASSERT_TRUE(field()->isUndoAvailable()) << "the search's typing is still the field's to undo";
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(runMainLoopUntil([&] { return store->reminders().size() == 2; }));
    EXPECT_EQ(field()->text(), u"pay"_s);

    // A deletion, the keyboard put in the field: Ctrl+Z brings the row back,
    // and a Return after it adds nothing from old typing.
    field()->selectAll();
    key(Qt::Key_Backspace);
    type(u"call"_s);
    model->rowActions().deleteReminders({store->reminders().at(0)});
    settle();
    field()->setFocus();
    ASSERT_TRUE(shown.undoSlot()->isVisible());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(model->undoWindow().undoItem());
    EXPECT_EQ(field()->text(), u"call"_s);
    EXPECT_TRUE(runMainLoopUntil([&] { return store->reminders().size() == 2; }));
}

// A sentence typed on the list goes on in the field, Space and all: only a
// first Space after a move completes.
TEST_F(PanelActionsTest, TypingOnTheListGoesOnInTheField) {
    openWithReminders();
    key(Qt::Key_Down);
    ASSERT_TRUE(reminders()->hasFocus());
    type(u"renew the"_s);
    EXPECT_EQ(field()->text(), u"renew the"_s);
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_EQ(field()->cursorPosition(), 9);
    advance(1s);
    settle();
    EXPECT_EQ(store->reminders().size(), 2u);
    EXPECT_FALSE(model->undoWindow().undoItem());

    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    key(Qt::Key_Space);
    advance(1s);
    settle();
    EXPECT_EQ(store->reminders().size(), 1u) << "the first key after a move";
}

// Tab goes from the field to the list, Undo and the gear, in that order; a
// Space on Undo is Undo's, not a completion of the selected row.
TEST_F(PanelActionsTest, TabReachesTheListUndoAndTheGear) {
    PanelWidget& shown = openWithReminders();
    model->rowActions().deleteReminders({store->reminders().at(0)});
    settle();
    ASSERT_TRUE(shown.undoSlot()->isVisible());
    field()->setFocus();
    QList<QWidget*> reached;
    for (int i = 0; i < 6; ++i) {
        key(Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    const QList<QWidget*> order{reminders(), shown.undoBar()->undoButton(), shown.footer()->gearButton()};
    for (QWidget* widget : order) EXPECT_TRUE(reached.contains(widget)) << widget->metaObject()->className();
    EXPECT_LT(reached.indexOf(order[0]), reached.indexOf(order[1]));
    EXPECT_LT(reached.indexOf(order[1]), reached.indexOf(order[2]));

    shown.undoBar()->undoButton()->setFocus(Qt::TabFocusReason);
    advance(10s);
    settle();
    EXPECT_TRUE(shown.undoSlot()->isVisible()) << "its time does not run out under the keyboard";
    // Return presses the focused button as Space does.
    key(Qt::Key_Return);
    advance(1s);
    settle();
    EXPECT_EQ(store->reminders().size(), 2u) << "the deletion taken back, nothing completed";
    EXPECT_TRUE(reminders()->hasFocus()) << "the keyboard returns to the list as the bar goes";
}

// Deleting by key leaves the keyboard on the row that takes the deleted
// one's place, or in the field when none is left.
TEST_F(PanelActionsTest, DeletingByKeyLeavesTheKeyboardWhereTheUserCanGoOn) {
    openWithReminders();
    key(Qt::Key_Down);
    key(Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_EQ(store->pendingDeletions().size(), 1u);
    EXPECT_TRUE(reminders()->hasFocus());
    ASSERT_TRUE(model->rowSelection().selectedIndex());
    EXPECT_EQ(model->list().selectedReminders().front().title, u"pay rent"_s);

    key(Qt::Key_Backspace, Qt::ControlModifier);
    settle();
    ASSERT_EQ(store->pendingDeletions().size(), 1u);
    EXPECT_EQ(store->pendingDeletions().front().title, u"pay rent"_s);
    EXPECT_TRUE(field()->hasFocus()) << "no row left to take it";
}

// Completing the last reminder under the keyboard, or a search's only
// match, gives the keyboard to the field: no empty list or filler keeps it.
TEST_F(PanelActionsTest, CompletingTheLastRowLeftGivesTheKeyboardToTheField) {
    struct Case {
        const char* name;
        std::vector<Reminder> reminders;
        QString search;
    };
    const Case cases[] = {
        {"the last open reminder", {reminder("call the bank")}, {}},
        {"a search's only match", {reminder("call the bank"), reminder("pay rent")}, u"bank"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeWith(c.reminders, {list("L1", "Home")});
        open();
        tavlin::panel::PanelWindow::Callbacks callbacks;
        callbacks.wantsListKeys = [] { return true; };
        window->setCallbacks(std::move(callbacks));
        show();
        type(c.search);
        key(Qt::Key_Down);
        ASSERT_TRUE(reminders()->hasFocus());
        key(Qt::Key_Space);
        advance(1s);
        settle();
        ASSERT_EQ(store->reminders().size(), c.reminders.size() - 1);
        EXPECT_EQ(model->focus(), FocusTarget::field);
        EXPECT_TRUE(field()->hasFocus());
        EXPECT_EQ(field()->text(), c.search);
    }
}

// Whatever the store refuses (a read-only folder) is said as results are,
// with the reason, and nothing the user typed or had is lost: a line goes
// back into the field, an edit opens again as left, a reminder stays.
TEST_F(PanelActionsTest, EveryRefusalOfTheStoreIsSaidAndNothingIsLost) {
    const StoreError readOnly{.code = StoreError::writeFailed,
                              .description = u"Couldn\u2019t write /srv/r/home/x.ics: Read-only file system"_s,
                              .cause = u"Read-only file system"_s};
    const StoreError notRemoved{.code = StoreError::removeFailed,
                                .description = u"Couldn\u2019t remove /srv/r/home/x.ics: Read-only file system"_s,
                                .cause = u"Read-only file system"_s};
    const auto refuseWrites = [&] { backend.setSaveFailure(readOnly); };
    const auto refuseRemovals = [&] { backend.setRemoveFailure(notRemoved); };
    const auto refuseMoves = [&] { backend.setListMoveFailure(readOnly); };
    const auto title = [&](int index) { return store->reminders().at(std::size_t(index)).title; };
    struct Case {
        const char* name;
        std::function<void()> refuse;
        std::function<void()> act;
        QString said;
        std::function<void()> kept;
    };
    const Case cases[] = {
        {"a line added", refuseWrites,
         [&] {
             type(u"buy stamps"_s);
             key(Qt::Key_Return);
         },
         u"Couldn\u2019t add buy stamps: read-only file system."_s,
         [&] {
             EXPECT_EQ(field()->text(), u"buy stamps"_s);
             EXPECT_TRUE(field()->hasFocus());
         }},
        {"a line of two tasks", refuseWrites,
         [&] {
             type(u"buy stamps; post letter"_s);
             key(Qt::Key_Return);
         },
         u"Couldn\u2019t add buy stamps and post letter: read-only file system."_s,
         [&] { EXPECT_EQ(field()->text(), u"buy stamps; post letter"_s); }},
        {"a completion by Space", refuseWrites,
         [&] {
             key(Qt::Key_Down);
             key(Qt::Key_Space);
             advance(1s);
             settle();
         },
         u"Couldn\u2019t complete call the bank: read-only file system."_s,
         [&] {
             EXPECT_EQ(store->reminders().size(), 2u);
             EXPECT_FALSE(model->undoWindow().undoItem()) << "nothing refused is offered for undo";
         }},
        {"a deletion, once its undo window ends", refuseRemovals,
         [&] {
             key(Qt::Key_Down);
             key(Qt::Key_Backspace, Qt::ControlModifier);
             advance(5s);
             settle();
         },
         u"Couldn\u2019t delete call the bank: read-only file system."_s,
         [&] { EXPECT_EQ(store->reminders().size(), 2u); }},
        {"an edit saved", refuseWrites,
         [&] {
             key(Qt::Key_Down);
             key(Qt::Key_Return);
             key(Qt::Key_End);
             type(u" today"_s);
             key(Qt::Key_Return);
         },
         u"Couldn\u2019t save call the bank: read-only file system."_s,
         [&] {
             ASSERT_TRUE(editField()) << "the edit opens again";
             EXPECT_EQ(editField()->text(), u"call the bank #home today"_s);
             EXPECT_TRUE(editField()->hasFocus());
             key(Qt::Key_Escape);
         }},
        {"an edit's move to another list", refuseMoves,
         [&] {
             key(Qt::Key_Down);
             key(Qt::Key_Return);
             key(Qt::Key_A, Qt::ControlModifier);
             type(u"call the bank today #work"_s);
             key(Qt::Key_Return);
         },
         u"Couldn\u2019t move call the bank to Work: read-only file system. The rest of the edit was saved."_s,
         [&] { EXPECT_FALSE(editField()); }},
        {"a rescheduling", refuseWrites,
         [&] {
             model->rowActions().rescheduleSelectionOrRow(tavlin::store::RescheduleTarget::tomorrow,
                                                          store->reminders().at(0), false);
             settle();
         },
         u"Couldn\u2019t reschedule call the bank: read-only file system."_s,
         [&] { EXPECT_EQ(store->reminders().at(0).dueDateComponents, std::nullopt); }},
        {"the undo of a completion", [] {},
         [&] {
             key(Qt::Key_Down);
             key(Qt::Key_Space);
             advance(1s);
             settle();
             refuseWrites();
             key(Qt::Key_Z, Qt::ControlModifier);
         },
         u"Couldn\u2019t reopen call the bank: read-only file system."_s, [&] { EXPECT_EQ(title(0), u"pay rent"_s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.setSaveFailure(std::nullopt);
        backend.setRemoveFailure(std::nullopt);
        backend.setListMoveFailure(std::nullopt);
        HeardAnnouncements heard;
        openWithReminders();
        c.refuse();
        c.act();
        EXPECT_TRUE(heard.announced.contains(c.said)) << heard.announced.join(u" | "_s).toStdString();
        c.kept();
    }
}

// The pointer moved onto the undo bar holds its time as the keyboard on its
// button does; a pointer lying where the bar appears (the panel grew under
// it, as it does for a user who works by keys) does not, or the deletion
// would never be carried out.
TEST_F(PanelActionsTest, ThePointerMovedOntoTheUndoBarHoldsItsTime) {
    PanelWidget& shown = openWithReminders();
    widgets::UndoBar* bar = shown.undoBar();
    const QPointF at = bar->rect().center();
    const auto pointer = [&](const QPointF& to) {
        QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    };
    const auto deleteFirst = [&] {
        model->rowActions().deleteReminders({store->reminders().at(0)});
        settle();
        ASSERT_TRUE(shown.undoSlot()->isVisible());
        QEnterEvent enter(at, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &enter);
        // Where a widget appears under the pointer, the toolkit follows its
        // entry with a move to the same place.
        pointer(at);
    };
    deleteFirst();
    advance(5s);
    settle();
    EXPECT_FALSE(model->undoWindow().undoItem()) << "a pointer the bar appeared under holds nothing";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar, &leave);

    deleteFirst();
    pointer(at + QPointF(3, 0));
    advance(10s);
    settle();
    EXPECT_TRUE(shown.undoSlot()->isVisible()) << "the pointer moved onto the bar holds it";
    QApplication::sendEvent(bar, &leave);
    advance(4s);
    settle();
    EXPECT_TRUE(model->undoWindow().undoItem()) << "5 s from the leaving";
    advance(1s);
    settle();
    EXPECT_FALSE(model->undoWindow().undoItem());
}

// A list given the keyboard before any row is current shows a ring of its
// own; a current row shows the keyboard instead.
TEST_F(PanelActionsTest, TheListShowsTheKeyboardWithNoCurrentRow) {
    openWithReminders();
    // A selection colour that stands out from the window, and from a
    // control's fill, as it is: the ring keeps it.
    const QColor ring(90, 0, 90);
    QPalette palette = reminders()->palette();
    palette.setColor(QPalette::Highlight, ring);
    reminders()->setPalette(palette);
    const auto ringPixels = [&] {
        const QImage image = reminders()->viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) count += image.pixelColor(1, y) == ring;
        return count;
    };
    reminders()->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(reminders()->hasFocus());
    ASSERT_FALSE(model->rowSelection().selectedIndex());
    EXPECT_GT(ringPixels(), 10);
    key(Qt::Key_Down);
    settle();
    EXPECT_EQ(ringPixels(), 0);
}

// What a screen reader reads of the panel: the list's rows as list items
// and headings, the moves of its cursor as focus and selection events, the
// completion control by its own words, and what the undo bar says.
TEST_F(PanelActionsTest, AssistiveTechnologyReadsTheListAndHearsItsMoves) {
    HeardAnnouncements heard;
    auto& events = heard.events;
    PanelWidget& shown = openWithReminders();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window.get())->text(QAccessible::Name), u"Tavlin"_s);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(shown.footer()->gearButton())->text(QAccessible::Name),
              u"Tavlin menu"_s);

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(reminders());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    EXPECT_EQ(list->child(0)->role(), QAccessible::Heading);
    EXPECT_EQ(list->child(1)->role(), QAccessible::ListItem);
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), u"call the bank"_s);
    EXPECT_TRUE(list->child(1)->text(QAccessible::Description).contains(u"list Home"_s))
        << list->child(1)->text(QAccessible::Description).toStdString();
    EXPECT_EQ(list->indexOfChild(list->child(2)), 2);

    for (const int row : {1, 2}) {
        SCOPED_TRACE(row);
        events.clear();
        key(Qt::Key_Down);
        EXPECT_NE(std::find(events.begin(), events.end(), std::pair(QAccessible::Focus, row)), events.end());
        EXPECT_NE(std::find(events.begin(), events.end(), std::pair(QAccessible::Selection, row)), events.end());
        EXPECT_TRUE(list->child(row)->state().focused);
        EXPECT_TRUE(list->child(row)->state().selected);
        EXPECT_FALSE(list->child(0)->state().focused) << "never the header";
    }
    EXPECT_FALSE(list->child(1)->state().selected);

    QAccessibleInterface* completion = list->child(1)->child(0);
    ASSERT_TRUE(completion);
    EXPECT_EQ(completion->role(), QAccessible::CheckBox);
    EXPECT_EQ(completion->text(QAccessible::Name), u"Complete reminder"_s);
    events.clear();
    completion->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    advance(1s);
    settle();
    EXPECT_EQ(store->reminders().size(), 1u);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(shown.undoBar());
    EXPECT_EQ(bar->role(), QAccessible::AlertMessage);
    EXPECT_EQ(bar->text(QAccessible::Name), u"Completed \u201Ccall the bank\u201D"_s);
    EXPECT_EQ(heard.announced, QStringList{u"Completed call the bank. Undo available."_s})
        << "the completion is announced";
}

// An edit opens saying so once its field has the keyboard, and with only
// its own words: the chips of the line as it stands are the row already
// read. A screen reader still busy with either when the user leaves at once
// would not read the row again. What the typing reads as is said.
TEST_F(PanelActionsTest, OpeningAnEditSaysSoAndTheChipsAreSaidOnlyAsTheUserTypes) {
    bool saidOnTheField = false;
    HeardAnnouncements heard([&](const QString&) {
        if (heard.announced.size() == 1) saidOnTheField = editField() && QApplication::focusWidget() == editField();
    });
    QStringList& announced = heard.announced;
    openWithReminders();
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    settle();
    ASSERT_TRUE(editField());
    ASSERT_FALSE(static_cast<tavlin::rows::ParseChips*>(reminders()->editRow()->chips())->chips().empty())
        << "the line's list shows as a chip";
    EXPECT_EQ(announced, QStringList{u"Editing call the bank. Return saves, Escape cancels."_s});
    EXPECT_TRUE(saidOnTheField) << "said before the field had the keyboard";
    announced.clear();
    key(Qt::Key_End);
    type(u" tomorrow"_s);
    ASSERT_FALSE(announced.isEmpty());
    EXPECT_TRUE(announced.last().contains(u"Tomorrow"_s)) << announced.join(u" | "_s).toStdString();

    // Left by Escape, what comes next is said at once.
    key(Qt::Key_Escape);
    settle();
    ASSERT_FALSE(editField());
    announced.clear();
    key(Qt::Key_Backspace, Qt::ControlModifier);
    settle();
    EXPECT_EQ(announced, QStringList{u"Deleted call the bank. Undo available."_s});
}

// Every edit opened takes the keyboard and is said, whatever ended the one
// before: Escape, Return saving a change, Return on an unchanged line, with
// or without a move in the list between them.
TEST_F(PanelActionsTest, EveryEditOpensHeardWhateverEndedTheOneBefore) {
    HeardAnnouncements heard;
    openWithReminders();
    key(Qt::Key_Down);
    const auto nothing = [] {};
    const auto moveAway = [&] {
        key(Qt::Key_Down);
        key(Qt::Key_Up);
    };
    struct Step {
        const char* name;
        std::function<void()> before;  // in the list, before Return opens the edit
        std::function<void()> end;     // ends the edit
    };
    const Step steps[] = {
        {"Escape", nothing, [&] { key(Qt::Key_Escape); }},
        {"Escape again", nothing, [&] { key(Qt::Key_Escape); }},
        {"Return on the line unchanged", nothing, [&] { key(Qt::Key_Return); }},
        {"Escape after a move", moveAway, [&] { key(Qt::Key_Escape); }},
        {"Return saving a change", nothing,
         [&] {
             key(Qt::Key_End);
             type(u" today"_s);
             key(Qt::Key_Return);
         }},
        {"Escape after the save", nothing, [&] { key(Qt::Key_Escape); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        heard.take();
        key(Qt::Key_Return);
        ASSERT_TRUE(editField());
        EXPECT_TRUE(editField()->hasFocus());
        EXPECT_EQ(heard.take(), QStringList{u"Editing call the bank. Return saves, Escape cancels."_s});
        step.end();
        settle();
        EXPECT_FALSE(editField());
        EXPECT_TRUE(reminders()->hasFocus());
    }
}

// A click into the field ends a row's edit, saved, and the keyboard stays
// in the field; the list then answers its keys. The keyboard taken to the
// list some other way leaves no edit in the keys' path either.
TEST_F(PanelActionsTest, TheListAnswersItsKeysOnceTheKeyboardLeftAnEdit) {
    HeardAnnouncements heard;
    openWithReminders();
    const auto clickField = [&] { QTest::mouseClick(field(), Qt::LeftButton); };
    struct Case {
        const char* name;
        QString typed;  // into the edit before it is left
        std::function<void()> leave;
        bool toField;   // the keyboard is in the field afterwards
        int selected;   // after a Down
        QString saved;  // the first reminder's title afterwards
    };
    const Case cases[] = {
        {"a click into the field", {}, clickField, true, 0, u"call the bank"_s},
        {"a click into the field after a change", u" soon"_s, clickField, true, 0, u"call the bank soon"_s},
        {"the list given the keyboard", u" now"_s, [&] { reminders()->setFocus(Qt::MouseFocusReason); }, false, 1,
         u"call the bank soon now"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!reminders()->hasFocus()) key(Qt::Key_Down);
        ASSERT_TRUE(reminders()->hasFocus());
        ASSERT_EQ(model->rowSelection().selectedIndex(), 0);
        key(Qt::Key_Return);
        ASSERT_TRUE(editField());
        key(Qt::Key_End);
        type(c.typed);
        c.leave();
        settle();
        EXPECT_EQ(field()->hasFocus(), c.toField);
        if (c.toField) {
            EXPECT_FALSE(editField()) << "the edit ended";
        }
        key(Qt::Key_Down);
        EXPECT_TRUE(runMainLoopUntil([&] { return store->reminders().at(0).title == c.saved; }));
        ASSERT_TRUE(reminders()->hasFocus());
        EXPECT_EQ(model->rowSelection().selectedIndex(), c.selected) << "Down moves";
        heard.take();
        key(Qt::Key_Return);
        ASSERT_TRUE(editField()) << "Return opens an edit";
        EXPECT_TRUE(editField()->hasFocus());
        EXPECT_FALSE(heard.take().isEmpty()) << "and it is said";
        key(Qt::Key_Escape);
        settle();
    }
}

// A screen reader reads what was said from the widget that said it, a while
// later (later still while it echoes fast typing): the words stay readable
// however soon their widget goes, whichever way the names offered for a
// "#list" word end (in the field and in a row's edit) and when an edit
// closes on words its chips said.
TEST_F(PanelActionsTest, WhatWasSaidStaysReadableAfterItsWidgetGoes) {
    HeardAnnouncements heard;
    openWithReminders();
    struct Way {
        const char* name;
        std::function<void()> speak;  // says something
        std::function<void()> end;    // and the widget that said it goes
    };
    const Way ways[] = {
        {"a letter that names no list", [&] { type(u"x #wo"_s); }, [&] { type(u"x"_s); }},
        {"Return adding the line", [&] { type(u"x #work"_s); }, [&] { key(Qt::Key_Return); }},
        {"Backspace over the #", [&] { type(u"x #w"_s); },
         [&] {
             key(Qt::Key_Backspace);
             key(Qt::Key_Backspace);
         }},
        {"Escape", [&] { type(u"x #w"_s); }, [&] { key(Qt::Key_Escape); }},
        {"Return taking a list in an edit",
         [&] {
             key(Qt::Key_Down);
             key(Qt::Key_Return);
             key(Qt::Key_End);
             type(u" #wo"_s);
         },
         [&] { key(Qt::Key_Return); }},
        {"Return closing the edit", [&] { type(u"tomorrow"_s); }, [&] { key(Qt::Key_Return); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        heard.take();
        heard.speakers.clear();
        way.speak();
        ASSERT_FALSE(heard.take().isEmpty()) << "nothing was said";
        way.end();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QObject>& speaker : heard.speakers) {
            EXPECT_TRUE(speaker) << "gone before a screen reader could read it";
            if (speaker) {
                EXPECT_FALSE(QAccessible::queryAccessibleInterface(speaker)->text(QAccessible::Name).isEmpty());
            }
        }
        if (!editField()) {
            field()->clear();
            model->typedLine().setQuery(QString());
            settle();
        }
    }
}

TEST_F(PanelActionsTest, ReturnOnARowEditsItInItsOwnFieldAndReturnSaves) {
    openWithReminders();
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(editField());
    EXPECT_TRUE(editField()->hasFocus()) << "the edit's field takes the keyboard at the next turn";
    EXPECT_EQ(model->focus(), std::nullopt) << "neither the field nor the list";
    EXPECT_TRUE(model->inlineEdit().editFieldFocused());
    EXPECT_EQ(editField()->text(), u"call the bank #home"_s);
    EXPECT_EQ(editField()->cursorPosition(), 0) << "a long line opens showing its start";
    // The line starts where the title stood: the text does not jump.
    const int textLeft =
        editField()
            ->mapTo(reminders()->viewport(), editField()->inputMethodQuery(Qt::ImCursorRectangle).toRect().center())
            .x();
    const int titleLeft = reminders()->visualRect(reminders()->indexOfRow(store->reminders().at(0).identifier)).left() +
                          int(tavlin::rows::ReminderRowPainter::textLeft);
    EXPECT_NEAR(textLeft, titleLeft, 2);
    EXPECT_EQ(editField()->placeholderText(), u"Reminder"_s);
    EXPECT_GT(editField()->width(), reminders()->viewport()->width() / 2) << "the field spans the row";
    EXPECT_EQ(reminders()->editRow()->hint()->fullText(), u"Return saves \u00B7 Esc cancels"_s);

    key(Qt::Key_A, Qt::ControlModifier);
    type(u"call the bank #wo"_s);
    ASSERT_TRUE(reminders()->editRow()->suggestions());
    EXPECT_EQ(reminders()->editRow()->suggestions()->names(), QStringList{u"Work"_s});
    EXPECT_EQ(reminders()->editRow()->hint()->fullText(),
              u"Return/Tab selects \u00B7 \u2191\u2193 moves \u00B7 Esc keeps typing"_s);
    key(Qt::Key_Tab);
    EXPECT_EQ(editField()->text(), u"call the bank #work "_s) << "the owner took Tab";
    EXPECT_TRUE(editField()->hasFocus());
    EXPECT_FALSE(reminders()->editRow()->suggestions());

    key(Qt::Key_Return);
    EXPECT_EQ(reminders()->editRow(), nullptr);
    EXPECT_TRUE(reminders()->hasFocus());
    clock.runDueActions();
    EXPECT_EQ(store->reminders().at(0).listIdentifier, u"L2"_s);
}

TEST_F(PanelActionsTest, TheRowsMenuOpensFromTheKeyboardAndActsOnTheRow) {
    openWithReminders();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    choose(u"Delete Reminder"_s);
    QTest::keyClick(reminders(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(reminders()->delegate()->menuRow()) << "the row looks chosen while its menu is asked for";
    EXPECT_TRUE(runMainLoopUntil([&] { return store->reminders().size() == 1; }));
    settle();
    EXPECT_EQ(reminders()->delegate()->menuRow(), std::nullopt);
    EXPECT_EQ(model->undoWindow().undoItem()->kind, UndoItem::Kind::deleted);

    // Meta+click, then Edit: an edit open on another reminder is saved first.
    store->cancelDeletion();
    model->rowSelection().setSelection(ListSelection::none());
    const auto find = [&](const QString& id) {
        for (const Reminder& reminder : store->reminders())
            if (reminder.identifier == id) return reminder;
        return Reminder{};
    };
    model->listActions().startEdit(find(u"call the bank"_s));
    model->inlineEdit().setEditingText(u"call the bank today"_s);
    settle();
    const QRect rent = reminders()->visualRect(reminders()->indexOfRow(u"pay rent"_s));
    choose(u"Edit"_s);
    QTest::mouseClick(reminders()->viewport(), Qt::LeftButton, Qt::MetaModifier, rent.center());
    EXPECT_TRUE(runMainLoopUntil([&] { return model->inlineEdit().editingID() == u"pay rent"_s; }));
    clock.runDueActions();
    EXPECT_EQ(find(u"call the bank"_s).dueDateComponents, day(2026, 3, 4));
}

// In a translucent window (under a compositor) the panel's hairline outline
// runs down both edges past every part of it: the capture's candidates and
// the rows being created stand on the panel's background, not over it.
TEST_F(PanelWidgetTest, TheOutlineRunsPastEveryPartOfATranslucentPanel) {
    for (const bool capturing : {false, true}) {
        SCOPED_TRACE(capturing ? "capturing" : "creating");
        PanelViewInputs inputs{.cornerRadius = 12};
        if (capturing) inputs.captureText = u"call the dentist tomorrow"_s;
        open(std::move(inputs), true);
        show();
        if (!capturing) {
            QTest::keyClicks(field(), u"buy milk"_s);
            settle();
        }
        QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        window->render(&image, {}, {}, QWidget::DrawChildren);
        const QColor line = rows::over(rows::PanelBackground::outlineColor(window->palette()),
                                       window->palette().color(QPalette::Window));
        for (int y = 24; y < image.height() - 24; ++y)
            for (const int x : {0, image.width() - 1}) {
                const QColor edge = image.pixelColor(x, y);
                // Darker where a divider meets it; never the window's colour.
                ASSERT_LE(edge.red(), line.red() + 3) << "at " << x << "," << y << ": " << edge.name().toStdString()
                                                      << " in a panel " << image.height() << " high";
            }
        window.reset();
    }
}

// The Undo link is drawn in the accent made readable: on screen its strokes
// reach 4.5:1 against the bar, in Qt's light palette and in the dark one.
TEST(UndoBar, TheUndoLinkReadsOnScreenInTheLightAndTheDarkLook) {
    const QPalette light = QApplication::style()->standardPalette();
    for (const auto& [scheme, palette] : {std::pair{"light", light}, std::pair{"dark", rows::darkPalette(light)}}) {
        SCOPED_TRACE(scheme);
        QWidget window;
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto* bar = new widgets::UndoBar(&window);
        window.resize(440, 40);
        bar->setGeometry(window.rect());
        window.show();
        QCoreApplication::processEvents();
        const QImage image = window.grab().toImage();
        const QRect link = bar->undoButton()->geometry();
        EXPECT_GE(mostContrast(image, link, palette.color(QPalette::Window)), rows::kTextContrast);
    }
}
