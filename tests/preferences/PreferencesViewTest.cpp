#include "preferences/PreferencesView.h"

#include "mcp/MCPConfiguration.h"
#include "preferences/GeneralTab.h"
#include "preferences/ListPreferenceRow.h"
#include "preferences/MCPTab.h"
#include "preferences/MenuBarColorStylePicker.h"
#include "preferences/RemindersTab.h"
#include "preferences/SettingsTabSelection.h"
#include "rows/Look.h"
#include "rows/Symbol.h"
#include "support/DesktopLooks.h"
#include "support/HeardAnnouncements.h"
#include "support/ImageContrast.h"
#include "support/MainLoop.h"
#include "support/PreferencesWorld.h"
#include "support/Printers.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTcpServer>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using tavlin::platform::ContactsAuthorization;
using tavlin::platform::LocationAuthorization;
using tavlin::preferences::FormSection;
using tavlin::preferences::ListPreferenceRow;
using tavlin::preferences::PreferencesView;
using tavlin::preferences::PreferencesViewModel;
using tavlin::preferences::RemindersTab;
using tavlin::preferences::SettingsTab;
using tavlin::preferences::SettingsTabSelection;
using tavlin::store::CountScope;
using tavlin::store::PanelSection;
using tavlin::testing::PreferencesWorld;

namespace {

// Whether the row holding `widget` is part of its form now.
bool shown(QWidget& widget) { return !FormSection::rowOf(&widget)->isHidden(); }

QStringList sorted(const QSet<QString>& set) {
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

QStringList items(const QComboBox& picker) {
    QStringList texts;
    for (int i = 0; i < picker.count(); ++i) texts << picker.itemText(i);
    return texts;
}

QStringList titlesExcept(CountScope taken) {
    QStringList titles;
    for (const CountScope scope : tavlin::store::allCountScopes)
        if (scope != taken) titles << PreferencesViewModel::scopeTitle(scope);
    return titles;
}

QAbstractButton& switchOf(ListPreferenceRow& row) { return *row.findChild<QCheckBox*>(); }

QAbstractButton& markAsDefaultOf(ListPreferenceRow& row) {
    for (QPushButton* button : row.findChildren<QPushButton*>())
        if (button->text() == u"Mark as default"_s) return *button;
    throw std::logic_error("no Mark as default");
}

class PreferencesViewTest : public ::testing::Test {
public:
    PreferencesView& makeView() {
        view = std::make_unique<PreferencesView>(
            world.services(), selection, [this](SettingsTab tab, int height) { reports.emplace_back(tab, height); });
        return *view;
    }

    // The rows' titles, and which are included, default and locked, as shown.
    QStringList rowTitles() const {
        QStringList titles;
        for (ListPreferenceRow* row : view->remindersTab().listRows()) titles << row->title();
        return titles;
    }

    PreferencesWorld world{PreferencesWorld::numberedLists(3)};
    SettingsTabSelection selection;
    std::unique_ptr<PreferencesView> view;
    std::vector<std::pair<SettingsTab, int>> reports;
};

}  // namespace

// ---- General tab

TEST_F(PreferencesViewTest, EachCountPickerOffersEveryScopeButTheOthersChoiceAndRefillingWritesNothing) {
    auto& general = makeView().generalTab();
    for (const CountScope primary : tavlin::store::allCountScopes)
        for (const CountScope secondary : tavlin::store::allCountScopes) {
            if (primary == secondary) continue;
            SCOPED_TRACE(PreferencesViewModel::scopeTitle(primary).toStdString() + " / " +
                         PreferencesViewModel::scopeTitle(secondary).toStdString());
            // As the tray's menu or another window would change them.
            world.settings.setPrimaryScope(primary);
            world.settings.setSecondaryScope(secondary);
            EXPECT_EQ(world.settings.primaryScope(), primary) << "the pickers' refill wrote the setting";
            EXPECT_EQ(world.settings.secondaryScope(), secondary) << "the pickers' refill wrote the setting";
            EXPECT_EQ(items(general.firstCount()), titlesExcept(secondary));
            EXPECT_EQ(items(general.secondCount()), titlesExcept(primary));
            EXPECT_EQ(general.firstCount().currentText(), PreferencesViewModel::scopeTitle(primary));
            EXPECT_EQ(general.secondCount().currentText(), PreferencesViewModel::scopeTitle(secondary));
        }

    // A choice in a picker is stored, and the other picker's options follow.
    world.settings.setPrimaryScope(CountScope::overdue);
    world.settings.setSecondaryScope(CountScope::none);
    general.firstCount().setCurrentIndex(general.firstCount().findText(u"Next 7 days"_s));
    EXPECT_EQ(world.settings.primaryScope(), CountScope::next7Days);
    EXPECT_EQ(world.settings.secondaryScope(), CountScope::none);
    EXPECT_FALSE(items(general.secondCount()).contains(u"Next 7 days"_s));
    EXPECT_TRUE(items(general.secondCount()).contains(u"Overdue"_s));
    general.secondCount().setCurrentIndex(general.secondCount().findText(u"Completed today"_s));
    EXPECT_EQ(world.settings.secondaryScope(), CountScope::completedToday);
}

// A drop-down opening says the value it opens on, each time it opens.
TEST_F(PreferencesViewTest, ADropDownOpeningSaysItsValue) {
    PreferencesView& shownView = makeView();
    shownView.show();
    QComboBox& box = shownView.generalTab().firstCount();
    HeardAnnouncements heard;
    for (const QString& value : {box.itemText(0), box.itemText(1)}) {
        box.setCurrentIndex(box.findText(value));
        heard.take();
        box.showPopup();
        ASSERT_TRUE(runMainLoopUntil([&] { return box.view()->isVisible(); }));
        EXPECT_EQ(heard.take(), QStringList{value});
        box.hidePopup();
        ASSERT_TRUE(runMainLoopUntil([&] { return !box.view()->isVisible(); }));
    }
}

// Every drop-down of Settings, closed each way by keys: where nothing in it
// was moved to or chosen (Escape), the screen reader's focus never left the
// box, so the box is said again, by name and value, as the keyboard is back
// on it; a move in the list or a choice the screen reader has followed and
// said already.
TEST_F(PreferencesViewTest, ADropDownClosedWithNothingChosenSaysTheBoxAgain) {
    PreferencesView& shownView = makeView();
    shownView.show();
    shownView.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shownView));
    const QList<QComboBox*> boxes = shownView.findChildren<QComboBox*>();
    ASSERT_EQ(boxes.size(), 2);
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;  // in the open drop-down
        bool saysTheBox;
        bool saysTheChoice;
    };
    const Case cases[] = {
        {"Escape", {Qt::Key_Escape}, true, false},
        {"a move, then Escape", {Qt::Key_Down, Qt::Key_Escape}, false, false},
        {"there and back, then Escape", {Qt::Key_Down, Qt::Key_Up, Qt::Key_Escape}, false, false},
        {"a choice", {Qt::Key_Down, Qt::Key_Return}, false, true},
        {"the same again", {Qt::Key_Return}, false, true},
    };
    for (QComboBox* box : boxes) {
        selection.setTab(SettingsTab::general);
        for (const Case& c : cases) {
            SCOPED_TRACE(box->accessibleName().toStdString() + ": " + c.name);
            shownView.activateWindow();
            ASSERT_TRUE(runMainLoopUntil([&] { return QGuiApplication::focusWindow() == shownView.windowHandle(); }));
            box->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(box->hasFocus());
            HeardAnnouncements heard;
            box->showPopup();
            ASSERT_TRUE(runMainLoopUntil([&] { return box->view()->isVisible(); }));
            EXPECT_EQ(heard.take(), QStringList{box->currentText()});
            for (const Qt::Key key : c.keys) QTest::keyClick(box->view(), key);
            // The offscreen platform leaves no window active once a popup
            // closes; a desktop gives the window back its keyboard at once.
            QApplication::setActiveWindow(&shownView);
            ASSERT_TRUE(runMainLoopUntil([&] { return !box->view()->isVisible(); }));
            QCoreApplication::processEvents();
            QStringList said;
            if (c.saysTheBox) said << box->accessibleName() + u": "_s + box->currentText();
            if (c.saysTheChoice) said << box->currentText();
            EXPECT_EQ(heard.take(), said);
        }
    }
}

TEST_F(PreferencesViewTest, ControlsFollowTheSettingsWhoeverChangesThem) {
    PreferencesView& shownView = makeView();
    auto& general = shownView.generalTab();
    auto& reminders = shownView.remindersTab();
    auto& tools = shownView.mcpTab();

    world.settings.setMenuBarQuietColors(true);  // the tray's menu
    world.settings.setShowCompletedInMenuBar(false);
    world.settings.setSectionVisibility({.hidden = {PanelSection::tomorrow}});
    world.settings.setGroupNearbyEnabled(true);
    world.settings.setMcpEnabled(true);
    EXPECT_TRUE(general.colorStyle().isQuieter());
    EXPECT_FALSE(general.showCompleted().isChecked());
    EXPECT_FALSE(reminders.sectionSwitches().at(2)->isChecked());
    EXPECT_TRUE(reminders.sectionSwitches().at(1)->isChecked());
    EXPECT_TRUE(reminders.groupNearby().isChecked());
    EXPECT_TRUE(tools.enabled().isChecked());

    // And the controls write them.
    general.colorStyle().vividTile().click();
    general.showCompleted().click();
    tools.enabled().click();
    EXPECT_FALSE(world.settings.menuBarQuietColors());
    EXPECT_TRUE(world.settings.showCompletedInMenuBar());
    EXPECT_FALSE(world.settings.mcpEnabled());
}

TEST_F(PreferencesViewTest, TheTimeIsTheMinuteOfTheDayAlsoWhereTheClocksChange) {
    // The summary's time is a clock time, not an instant of today: on the
    // days the clocks go forward (29 March 2026, 02:00 → 03:00) and back
    // (25 October, 03:00 → 02:00) in Amsterdam, 02:30 and 08:05 are what they say.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Amsterdam");
    tzset();
    world.settings.setDailySummaryEnabled(true);
    auto& general = makeView().generalTab();
    EXPECT_TRUE(shown(general.time()));
    struct Case {
        qint64 minutes;
        const char* shows;
    };
    for (const Case& c : {Case{0, "00:00"}, Case{120, "02:00"}, Case{150, "02:30"}, Case{180, "03:00"},
                          Case{425, "07:05"}, Case{485, "08:05"}, Case{1439, "23:59"}}) {
        SCOPED_TRACE(c.shows);
        world.settings.setDailySummaryMinutes(c.minutes);
        EXPECT_EQ(general.time().text(), QString::fromLatin1(c.shows));
        EXPECT_EQ(world.settings.dailySummaryMinutes(), c.minutes) << "showing it wrote nothing";
        // Picking it again stores it; a minute later, one more.
        general.time().setTime(QTime::fromString(QString::fromLatin1(c.shows), u"HH:mm"_s).addSecs(60));
        EXPECT_EQ(world.settings.dailySummaryMinutes(), (c.minutes + 1) % (24 * 60));
    }
    EXPECT_EQ(PreferencesViewModel::minuteOfDay(QTime()), 540) << "an unreadable time is the summary's default";
    if (zone.isNull()) qunsetenv("TZ");
    else qputenv("TZ", zone);
    tzset();

    world.settings.setDailySummaryEnabled(false);
    EXPECT_FALSE(shown(general.time()));
}

TEST_F(PreferencesViewTest, TheDailySummaryComesOnOnlyOnceNotificationsAreAllowed) {
    auto& general = makeView().generalTab();
    QAbstractButton& summary = general.dailySummary();

    world.notifications.answer = false;
    HeardAnnouncements heard;
    for (int refusal = 0; refusal < 2; ++refusal) {
        summary.click();
        EXPECT_FALSE(world.settings.dailySummaryEnabled());
        EXPECT_FALSE(summary.isChecked());
        EXPECT_TRUE(shown(general.notificationsCaption()));
        EXPECT_FALSE(shown(general.time()));
        // Why, in this desktop's terms, heard as the switch stays off and
        // read with it.
        const QString why = u"Tavlin can’t show notifications: no notification server is running on this desktop."_s;
        EXPECT_EQ(general.notificationsCaption().text(), why);
        EXPECT_EQ(heard.take(), QStringList{why}) << "refusal " << refusal;
        EXPECT_EQ(summary.accessibleDescription(), why);
    }

    // Allowed later: the next switch-on asks again and clears the caption.
    world.notifications.answer = true;
    summary.click();
    EXPECT_EQ(world.notifications.asked(), 3);
    EXPECT_TRUE(world.settings.dailySummaryEnabled());
    EXPECT_TRUE(summary.isChecked());
    EXPECT_FALSE(shown(general.notificationsCaption()));
    EXPECT_TRUE(summary.accessibleDescription().isEmpty());
    EXPECT_TRUE(shown(general.time()));

    // Off at once, without asking.
    summary.click();
    EXPECT_FALSE(world.settings.dailySummaryEnabled());
    EXPECT_FALSE(summary.isChecked());
    EXPECT_EQ(world.notifications.asked(), 3);

    // While the user decides, the switch stays off.
    world.notifications.answer.reset();
    summary.click();
    EXPECT_FALSE(summary.isChecked());
    EXPECT_FALSE(world.settings.dailySummaryEnabled());
    world.notifications.answerPending(true);
    EXPECT_TRUE(summary.isChecked());
    EXPECT_TRUE(world.settings.dailySummaryEnabled());
}

TEST_F(PreferencesViewTest, LaunchAtLoginShowsTheAutostartEntryAsItIsAfterEveryChange) {
    const QString entry = world.folder.filePath(u"autostart/com.quorvandell.tavlin.desktop"_s);
    auto& general = makeView().generalTab();
    QAbstractButton& login = general.launchAtLogin();
    EXPECT_FALSE(login.isChecked());

    login.click();
    EXPECT_TRUE(QFile::exists(entry));
    EXPECT_TRUE(login.isChecked());
    EXPECT_FALSE(shown(general.loginItemCaption()));
    login.click();
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(login.isChecked());

    // A file where the folder should be: the switch falls back to what is
    // there, and the caption stays until a change succeeds.
    ASSERT_TRUE(QDir(world.folder.filePath(u"autostart"_s)).removeRecursively());
    writeTestFile(world.folder.filePath(u"autostart"_s), "in the way");
    login.click();
    EXPECT_FALSE(login.isChecked());
    EXPECT_TRUE(shown(general.loginItemCaption()));
    EXPECT_TRUE(general.loginItemCaption().text().contains(u"/autostart"_s));
    EXPECT_EQ(general.loginItemCaption().palette().color(QPalette::WindowText),
              tavlin::rows::color(general.palette(), tavlin::rows::Tone::red))
        << "an error, not help text";
    QFile::remove(world.folder.filePath(u"autostart"_s));
    login.click();
    EXPECT_TRUE(login.isChecked());
    EXPECT_FALSE(shown(general.loginItemCaption()));
}

TEST_F(PreferencesViewTest, WhereTheDesktopGivesNoGlobalShortcutTheGeneralTabNamesTheCommandToBind) {
    auto& general = makeView().generalTab();
    EXPECT_FALSE(shown(general.noGlobalShortcutCaption()));
    world.hotKeyBackend.globalShortcuts = false;
    world.hotKeyBackend.announceChange();
    EXPECT_TRUE(shown(general.noGlobalShortcutCaption()));
    EXPECT_TRUE(general.noGlobalShortcutCaption().text().contains(u"“gapplication launch com.quorvandell.tavlin”"_s));
}

// ---- Reminders tab

TEST_F(PreferencesViewTest, SixSectionSwitchesHideAndShowTheirSections) {
    auto& reminders = makeView().remindersTab();
    QStringList titles;
    for (QCheckBox* toggle : reminders.sectionSwitches()) titles << toggle->accessibleName();
    EXPECT_EQ(titles,
              (QStringList{u"Overdue"_s, u"Today"_s, u"Tomorrow"_s, u"This week"_s, u"Later"_s, u"No due date"_s}));

    for (QCheckBox* toggle : reminders.sectionSwitches()) toggle->click();
    EXPECT_EQ(world.defaults.stringArray("hiddenPanelSections"),
              (QStringList{u"overdue"_s, u"today"_s, u"tomorrow"_s, u"thisWeek"_s, u"later"_s, u"noDueDate"_s}))
        << "stored at once";
    for (QCheckBox* toggle : reminders.sectionSwitches()) toggle->click();
    EXPECT_EQ(world.defaults.stringArray("hiddenPanelSections"), QStringList());

    view->model().setSectionShown(PanelSection::nearby, false);
    EXPECT_TRUE(world.settings.sectionVisibility().hidden.empty()) << "nearby has a switch of its own";
}

TEST_F(PreferencesViewTest, ListRowsShowAndKeepTheListsAndTheDefault) {
    using Action = std::function<void(PreferencesViewTest&)>;
    const auto row = [](PreferencesViewTest& test, const char* title) -> ListPreferenceRow& {
        for (ListPreferenceRow* candidate : test.view->remindersTab().listRows())
            if (candidate->title() == QString::fromLatin1(title)) return *candidate;
        throw std::logic_error("no such row");
    };
    struct Case {
        const char* name;
        QSet<QString> included;
        std::optional<QString> quickAdd;
        Action act;
        QStringList stored;  // includedListIDs afterwards, sorted
        QStringList rows;    // the rows' titles, in order
        QString defaultRow;
        QStringList locked;  // the rows whose switch is off limits
    };
    const Case cases[] = {
        {"every list shown is stored as none; the store's default list comes first and stays",
         {},
         std::nullopt,
         [](PreferencesViewTest&) {},
         {},
         {u"List 1"_s, u"List 2"_s, u"List 3"_s},
         u"List 1"_s,
         {u"List 1"_s}},
        {"excluding one of three stores the other two",
         {},
         std::nullopt,
         [&](PreferencesViewTest& test) { switchOf(row(test, "List 2")).click(); },
         {u"L1"_s, u"L3"_s},
         {u"List 1"_s, u"List 2"_s, u"List 3"_s},
         u"List 1"_s,
         {u"List 1"_s}},
        {"including it again stores none again",
         {u"L1"_s, u"L3"_s},
         std::nullopt,
         [&](PreferencesViewTest& test) { switchOf(row(test, "List 2")).click(); },
         {},
         {u"List 1"_s, u"List 2"_s, u"List 3"_s},
         u"List 1"_s,
         {u"List 1"_s}},
        {"the chosen default comes first and cannot be excluded, even directly",
         {},
         u"L3"_s,
         [](PreferencesViewTest& test) { test.view->model().setListIncluded(u"L3"_s, false); },
         {},
         {u"List 3"_s, u"List 1"_s, u"List 2"_s},
         u"List 3"_s,
         {u"List 3"_s}},
        {"the one list shown cannot be excluded (it is the default too)",
         {u"L2"_s},
         std::nullopt,
         [](PreferencesViewTest& test) { test.view->model().setListIncluded(u"L2"_s, false); },
         {u"L2"_s},
         {u"List 2"_s, u"List 1"_s, u"List 3"_s},
         u"List 2"_s,
         {u"List 2"_s}},
        {"marking a list as default moves it first",
         {},
         std::nullopt,
         [&](PreferencesViewTest& test) { markAsDefaultOf(row(test, "List 2")).click(); },
         {},
         {u"List 2"_s, u"List 1"_s, u"List 3"_s},
         u"List 2"_s,
         {u"List 2"_s}},
        {"an excluded list is never locked",
         {u"L1"_s, u"L2"_s},
         u"L2"_s,
         [](PreferencesViewTest&) {},
         {u"L1"_s, u"L2"_s},
         {u"List 2"_s, u"List 1"_s, u"List 3"_s},
         u"List 2"_s,
         {u"List 2"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.settings.setIncludedListIDs(c.included);
        world.settings.setQuickAddListID(c.quickAdd);
        makeView();
        c.act(*this);
        EXPECT_EQ(sorted(world.settings.includedListIDs()), c.stored);
        EXPECT_EQ(rowTitles(), c.rows);
        QStringList locked;
        for (ListPreferenceRow* shownRow : view->remindersTab().listRows()) {
            EXPECT_EQ(shownRow->isIncluded(),
                      view->model().isListIncluded(shownRow->title().replace(u"List "_s, u"L"_s)))
                << shownRow->title().toStdString();
            EXPECT_EQ(shownRow->isDefault(), shownRow->title() == c.defaultRow) << shownRow->title().toStdString();
            if (!switchOf(*shownRow).isEnabled()) locked << shownRow->title();
        }
        EXPECT_EQ(locked, c.locked);
        EXPECT_FALSE(shown(view->remindersTab().noListsNote()));
    }

    world.setLists({});
    EXPECT_TRUE(view->remindersTab().listRows().empty());
    EXPECT_TRUE(shown(view->remindersTab().noListsNote()));
    EXPECT_EQ(view->remindersTab().noListsNote().text(), u"Let Tavlin read your reminders folder to choose lists."_s);
}

TEST_F(PreferencesViewTest, TheDefaultListGoesWhenItIsHiddenButNotWhileNoListsAreKnown) {
    // Before the first fetch, or while the reminders folder cannot be read,
    // there are no lists: opening the settings then keeps the user's choice.
    world.setLists({});
    world.settings.setQuickAddListID(u"L2"_s);
    makeView().show();
    EXPECT_EQ(world.settings.quickAddListID(), u"L2"_s);

    // Once the lists are known, the choice stands while it is shown…
    world.setLists(PreferencesWorld::numberedLists(3));
    EXPECT_EQ(world.settings.quickAddListID(), u"L2"_s);
    EXPECT_EQ(rowTitles().first(), u"List 2"_s);

    // …and goes when the shown lists leave it out.
    world.settings.setIncludedListIDs({u"L1"_s, u"L3"_s});
    EXPECT_EQ(world.settings.quickAddListID(), std::nullopt);
    EXPECT_EQ(rowTitles().first(), u"List 1"_s) << "the first shown list receives new reminders now";

    // A stored default that is not shown is dropped as the settings open.
    view.reset();
    world.settings.setQuickAddListID(u"L2"_s);
    makeView().show();
    EXPECT_EQ(world.settings.quickAddListID(), std::nullopt);
}

TEST_F(PreferencesViewTest, PlacesAskForTheirPermissionsAndSayWhereTheyAreMissing) {
    world.contacts.authorization = ContactsAuthorization::denied;
    auto& reminders = makeView().remindersTab();

    reminders.groupNearby().click();
    EXPECT_TRUE(world.settings.groupNearbyEnabled());
    EXPECT_EQ(world.locationManager->authorizationRequests(), 1) << "not answered yet: asks";
    EXPECT_FALSE(shown(reminders.locationCaption()));
    // The location service answers on a later turn of the main loop.
    const auto answer = [&](LocationAuthorization status) {
        world.locationManager->changeAuthorization(status);
        QCoreApplication::processEvents();
    };
    answer(LocationAuthorization::denied);
    EXPECT_TRUE(shown(reminders.locationCaption())) << "the setting stays on, the caption says why it does nothing";
    EXPECT_EQ(reminders.locationCaption().text(),
              u"Location access is turned off for Tavlin in Settings → Privacy → Location Services."_s);
    EXPECT_TRUE(world.settings.groupNearbyEnabled());
    // No location service at all: there is no switch to turn on, so the
    // caption says what is missing.
    answer(LocationAuthorization::restricted);
    EXPECT_TRUE(shown(reminders.locationCaption()));
    EXPECT_EQ(reminders.locationCaption().text(),
              u"No location service is running: GeoClue is not installed or not started, so Tavlin cannot tell "
              "where you are."_s);
    answer(LocationAuthorization::authorizedAlways);
    EXPECT_FALSE(shown(reminders.locationCaption()));
    const int fixes = world.locationManager->locationRequests();
    reminders.groupNearby().click();
    EXPECT_FALSE(shown(reminders.locationCaption()));
    reminders.groupNearby().click();
    EXPECT_EQ(world.locationManager->locationRequests(), fixes + 1) << "allowed: a fix at each switch-on";

    reminders.contactPlaces().click();
    EXPECT_TRUE(world.settings.contactPlacesEnabled());
    EXPECT_TRUE(shown(reminders.contactsCaption()));
    // Allowed meanwhile: noticed at the next switch-on only.
    world.contacts.authorization = ContactsAuthorization::authorized;
    world.settings.setContactPlacesEnabled(false);
    world.settings.setContactPlacesEnabled(true);
    EXPECT_TRUE(shown(reminders.contactsCaption()));
    reminders.contactPlaces().click();
    reminders.contactPlaces().click();
    EXPECT_FALSE(shown(reminders.contactsCaption()));
}

// ---- AI tools tab

TEST_F(PreferencesViewTest, TheEndpointShowsWhileTheServerListensElseWhyNot) {
    auto& tools = makeView().mcpTab();
    const auto rows = [&] {
        return QStringList{shown(tools.endpoint()) ? u"endpoint"_s : QString(),
                           shown(tools.problem()) ? u"problem"_s : QString(),
                           shown(tools.copySetupPrompt()) ? u"connect"_s : QString(),
                           shown(tools.description()) ? u"description"_s : QString()}
            .join(u' ')
            .simplified();
    };
    EXPECT_EQ(rows(), u"description"_s) << "off";
    world.settings.setMcpEnabled(true);
    EXPECT_EQ(rows(), u"connect description"_s) << "on, neither listening nor failed";

    world.server.start(0, false);
    ASSERT_TRUE(world.server.port());
    EXPECT_EQ(rows(), u"endpoint connect description"_s);
    EXPECT_EQ(tools.endpoint().text(), u"http://127.0.0.1:%1/mcp"_s.arg(*world.server.port()));
    world.server.stop();

    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
    world.server.start(taken.serverPort(), false);
    EXPECT_EQ(rows(), u"problem connect description"_s);
    EXPECT_EQ(tools.problem().text(), *world.server.lastError());
    // An error, not help text: red beside a warning sign.
    const QColor red = tavlin::rows::color(tools.palette(), tavlin::rows::Tone::red);
    EXPECT_EQ(tools.problem().palette().color(QPalette::WindowText), red);
    EXPECT_NE(tools.problem().palette().color(QPalette::WindowText),
              tavlin::rows::color(tools.palette(), tavlin::rows::Tone::secondary));
    EXPECT_EQ(tools.problem().parentWidget()->findChildren<tavlin::rows::SymbolView*>().size(), 1);

    world.settings.setMcpEnabled(false);
    EXPECT_EQ(rows(), u"description"_s);
}

// A server that listens where no assistant finds it (mcp.json could not be
// written) shows its address and says why beside it, until a start writes
// the file.
TEST_F(PreferencesViewTest, AServerWhoseFileCannotBeWrittenSaysSoBesideItsEndpoint) {
    auto& tools = makeView().mcpTab();
    world.settings.setMcpEnabled(true);
    const QString path = world.server.configurationPath();
    ASSERT_TRUE(QDir().mkpath(path + u"/in-the-way"_s));
    world.server.start(0, false);
    ASSERT_TRUE(world.server.port());
    EXPECT_TRUE(shown(tools.endpoint()));
    ASSERT_TRUE(shown(tools.problem()));
    EXPECT_TRUE(tools.problem().text().startsWith(u"AI assistants can’t find Tavlin: "_s))
        << tools.problem().text().toStdString();
    EXPECT_TRUE(tools.problem().text().contains(path));
    world.server.stop();

    ASSERT_TRUE(QDir(path).removeRecursively());
    world.server.start(0, false);
    EXPECT_TRUE(shown(tools.endpoint()));
    EXPECT_FALSE(shown(tools.problem()));
    world.server.stop();
}

TEST_F(PreferencesViewTest, CopySetupPromptReplacesTheClipboardWithThePromptAndNoToken) {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    world.settings.setMcpEnabled(true);
    auto& tools = makeView().mcpTab();
    clipboard.setText(u"something else"_s);

    tools.copySetupPrompt().click();
    const QString copied = clipboard.text();
    EXPECT_EQ(copied, tavlin::mcp::MCPConfiguration::setupInstructions(QCoreApplication::applicationFilePath(),
                                                                       std::nullopt, world.server.configurationPath()));
    EXPECT_TRUE(copied.contains(u"http://127.0.0.1:41733/mcp"_s)) << "no port yet: the default port's endpoint";
    EXPECT_TRUE(copied.contains(world.server.configurationPath()));

    world.server.start(0, false);
    tools.copySetupPrompt().click();
    EXPECT_TRUE(clipboard.text().contains(u"http://127.0.0.1:%1/mcp"_s.arg(*world.server.port())));
    // The server wrote its token to the file the prompt names; the prompt
    // itself never carries it.
    const std::optional<tavlin::mcp::MCPConfiguration> file =
        tavlin::mcp::MCPConfiguration::read(world.server.configurationPath());
    ASSERT_TRUE(file);
    EXPECT_FALSE(clipboard.text().contains(file->token));
}

TEST_F(PreferencesViewTest, TheVersionRowOffersAnUpdateCheckOnlyWhenThereIsOne) {
    EXPECT_EQ(makeView().mcpTab().checkForUpdates(), nullptr);
    EXPECT_FALSE(view->mcpTab().version().text().isEmpty());

    int checks = 0;
    world.checkForUpdates = [&] { ++checks; };
    QPushButton* button = makeView().mcpTab().checkForUpdates();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), u"Check for Updates…"_s);
    button->click();
    EXPECT_EQ(checks, 1);
}

// The endpoint and the version are values a screen reader reaches by Tab
// and reads after the label that names them, each once: with and without
// the update check beside the version.
TEST_F(PreferencesViewTest, TheEndpointAndTheVersionAreReachedAndReadWithTheirLabels) {
    world.settings.setMcpEnabled(true);
    world.server.start(0, false);
    ASSERT_TRUE(world.server.port());
    for (const bool updates : {false, true}) {
        SCOPED_TRACE(updates ? "with the update check" : "without");
        world.checkForUpdates = updates ? std::function<void()>([] {}) : std::function<void()>();
        auto& tools = makeView().mcpTab();
        struct Value {
            QLabel* label;
            QString row;
        };
        for (const Value& value : {Value{&tools.endpoint(), u"Endpoint"_s}, Value{&tools.version(), u"Version"_s}}) {
            EXPECT_TRUE(value.label->focusPolicy() & Qt::TabFocus) << value.row.toStdString();
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(value.label);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->text(QAccessible::Name), value.label->text());
            EXPECT_FALSE(value.label->text().isEmpty());
            QStringList labels;
            for (const auto& [other, relation] : read->relations(QAccessible::Label))
                labels << other->text(QAccessible::Name);
            EXPECT_EQ(labels, QStringList{value.row});
        }
    }
    world.server.stop();
}

// ---- The view

TEST_F(PreferencesViewTest, ShowsTheSelectedTabAndReportsItsHeightUnderIt) {
    PreferencesView& shownView = makeView();
    shownView.resize(PreferencesView::fixedWidth, 400);
    shownView.show();
    ASSERT_TRUE(runMainLoopUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports.back(), std::pair(SettingsTab::general, shownView.contentHeight(SettingsTab::general)));
    EXPECT_EQ(shownView.width(), 460);

    selection.setTab(SettingsTab::reminders);
    EXPECT_TRUE(shownView.scrollArea(SettingsTab::reminders).isVisible());
    EXPECT_FALSE(shownView.scrollArea(SettingsTab::general).isVisible());
    ASSERT_TRUE(runMainLoopUntil([&] { return reports.back().first == SettingsTab::reminders; }));
    EXPECT_EQ(reports.back().second, shownView.contentHeight(SettingsTab::reminders));

    // A caption that appears grows the tab that shows it.
    const int before = shownView.contentHeight(SettingsTab::reminders);
    world.settings.setGroupNearbyEnabled(true);
    world.locationManager->changeAuthorization(LocationAuthorization::denied);
    ASSERT_TRUE(runMainLoopUntil([&] { return reports.back().second > before; }));
    EXPECT_EQ(reports.back().first, SettingsTab::reminders);
}

namespace {

// The looks Settings is measured in: every palette of a desktop's under
// every style Qt has here, each style set on every widget of `view`.
struct SettingsLook {
    std::string name;
    QStyle* style;
    QPalette palette;
};

std::vector<SettingsLook> settingsLooks() {
    std::vector<SettingsLook> looks;
    for (const std::unique_ptr<QStyle>& style : tavlin::testing::everyStyle())
        for (const auto& [name, palette] : tavlin::testing::desktopPalettes())
            looks.push_back({style->name().toStdString() + ", " + name, style.get(), palette});
    return looks;
}

void wear(QWidget& view, const SettingsLook& look) {
    view.setStyle(look.style);
    for (QWidget* widget : view.findChildren<QWidget*>()) widget->setStyle(look.style);
    view.setPalette(look.palette);
    QCoreApplication::processEvents();
}

constexpr double kScales[] = {1, 1.5, 2};

// The controls of `page` that Tab reaches, a box's own line left to the box.
QList<QWidget*> focusableControls(QWidget& page) {
    QList<QWidget*> controls;
    for (QWidget* widget : page.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&page) || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus)) continue;
        if (qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) || qobject_cast<QComboBox*>(widget->parentWidget()))
            continue;
        controls << widget;
    }
    return controls;
}

// What a user finds of `control`: a switch's box, else the whole control.
QRect outline(QWidget& control) {
    if (auto* toggle = qobject_cast<QCheckBox*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(toggle);
        return toggle->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, toggle);
    }
    return control.rect();
}

// `part` of `control` as `view` draws it at `scale`.
QImage drawn(QWidget& view, QWidget& control, const QRect& part, double scale) {
    const QRect area(control.mapTo(&view, part.topLeft()), part.size());
    QImage image(area.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(area));
    return image;
}

std::string named(const QWidget& control) {
    return std::string(control.metaObject()->className()) + " " + control.accessibleName().toStdString();
}

}  // namespace

// Every control of Settings a user must find by its edge (a switch's box,
// ticked or not, a field, a drop-down, a button) shows it on its section:
// the middle of each side stands out 3:1 from the section's fill, in the
// light look and the dark one, under each style, at 1×, 1.5× and 2×.
TEST_F(PreferencesViewTest, EveryControlsEdgeIsSeenOnItsSection) {
    PreferencesView& shownView = makeView();
    shownView.resize(PreferencesView::fixedWidth, 1400);
    shownView.show();
    const auto hasEdge = [](QWidget* control) {
        // "Mark as default" is a link, read by its text.
        const auto* push = qobject_cast<QPushButton*>(control);
        return qobject_cast<QCheckBox*>(control) || qobject_cast<QComboBox*>(control) ||
               qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QToolButton*>(control) ||
               (push && push->text() != u"Mark as default"_s);
    };
    for (const SettingsLook& look : settingsLooks()) {
        wear(shownView, look);
        const QColor section = tavlin::rows::sectionFill(look.palette);
        for (const SettingsTab tab : tavlin::preferences::allSettingsTabs) {
            selection.setTab(tab);
            QCoreApplication::processEvents();
            QWidget& form = *shownView.scrollArea(tab).widget();
            int seen = 0;
            for (QWidget* control : focusableControls(form)) {
                if (!hasEdge(control)) continue;
                auto* toggle = qobject_cast<QCheckBox*>(control);
                // A switch drawn as either, with no word to the settings.
                const QSignalBlocker quiet(control);
                const bool was = toggle && toggle->isChecked();
                for (const bool on : toggle ? std::vector{false, true} : std::vector{was}) {
                    if (toggle) toggle->setChecked(on);
                    for (const double scale : kScales) {
                        SCOPED_TRACE(::testing::Message()
                                     << look.name << ", " << scale << "×, " << named(*control) << (on ? " on" : ""));
                        const QImage image = drawn(shownView, *control, outline(*control), scale);
                        const int w = image.width(), h = image.height(), band = int(std::ceil(scale));
                        // The outermost pixels of each side's middle, as wide as
                        // the edge drawn at this scale.
                        const QRect sides[] = {{w / 2 - 1, 0, 3, band},
                                               {w / 2 - 1, h - band, 3, band},
                                               {0, h / 2 - 1, band, 3},
                                               {w - band, h / 2 - 1, band, 3}};
                        for (const QRect& side : sides)
                            EXPECT_GE(tavlin::testing::mostContrast(image, side, section),
                                      tavlin::rows::kControlContrast)
                                << "at " << side.x() << "," << side.y() << " of " << w << "×" << h;
                    }
                }
                if (toggle) toggle->setChecked(was);
                ++seen;
            }
            EXPECT_GT(seen, 0) << "no control with an edge on the tab";
        }
    }
}

// Focus seen without telling hues apart: every control of every tab that
// Tab reaches differs, with the keyboard, from itself without it by 3:1 over
// the area of a 2 px ring around what the user finds of it (a switch's box,
// a tile, a field), in each look and style, at each scale; a few pixels of
// it may stand out as much either way (a style's corner, a badge's text).
constexpr double kMostOfARing = 0.97;

TEST_F(PreferencesViewTest, EveryControlDiffersWithTheKeyboardFromItselfWithout) {
    world.settings.setMcpEnabled(true);
    world.settings.setDailySummaryEnabled(true);
    PreferencesView& shownView = makeView();
    shownView.resize(PreferencesView::fixedWidth, 1400);
    shownView.show();
    shownView.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shownView));
    for (const SettingsLook& look : settingsLooks()) {
        wear(shownView, look);
        for (const SettingsTab tab : tavlin::preferences::allSettingsTabs) {
            selection.setTab(tab);
            QCoreApplication::processEvents();
            QWidget& form = *shownView.scrollArea(tab).widget();
            const QList<QWidget*> controls = focusableControls(form);
            EXPECT_FALSE(controls.isEmpty());
            for (QWidget* control : controls) {
                const QRect part = outline(*control);
                control->clearFocus();
                QCoreApplication::processEvents();
                std::vector<QImage> without;
                for (const double scale : kScales) without.push_back(drawn(shownView, *control, part, scale));
                // As a press of Tab leaves it.
                shownView.window()->setAttribute(Qt::WA_KeyboardFocusChange);
                control->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
                ASSERT_TRUE(control->hasFocus()) << named(*control);
                for (std::size_t i = 0; i < std::size(kScales); ++i) {
                    const double scale = kScales[i];
                    SCOPED_TRACE(::testing::Message() << look.name << ", " << scale << "×, " << named(*control));
                    const QImage with = drawn(shownView, *control, part, scale);
                    EXPECT_GE(tavlin::testing::pixelsDiffering(with, without[i], tavlin::rows::kControlContrast),
                              kMostOfARing * tavlin::testing::focusRingArea(part.size(), scale))
                        << "of " << part.width() << "×" << part.height();
                }
                control->clearFocus();
            }
        }
    }
}

// A window lower than the form (a small screen, or a large scale) scrolls
// the form rather than squeezing it: every control of every tab keeps the
// height it asks for, the colour style previews included.
TEST_F(PreferencesViewTest, ATabTallerThanTheWindowScrollsAndKeepsItsControlsSizes) {
    PreferencesView& shownView = makeView();
    shownView.resize(PreferencesView::fixedWidth, 200);
    shownView.show();
    for (const SettingsTab tab : tavlin::preferences::allSettingsTabs) {
        SCOPED_TRACE(tavlin::preferences::rawValue(tab).toStdString());
        selection.setTab(tab);
        QScrollArea& area = shownView.scrollArea(tab);
        ASSERT_TRUE(runMainLoopUntil([&] { return area.verticalScrollBar()->maximum() > 0; }))
            << "the form does not scroll";
        for (const QWidget* control : area.widget()->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(area.widget()) || control->sizeHint().height() <= 0) continue;
            EXPECT_GE(control->height(), control->minimumSizeHint().height())
                << control->metaObject()->className() << " " << control->objectName().toStdString();
        }
    }
}

// The lists walked by Tab and by Shift+Tab: every "Mark … as default" of a
// list that is not the default is a stop both ways, and the keyboard moves
// there one change after another. Qt tells a screen reader of a focus as
// the change that made it ends: a change made inside another (the link
// taking the keyboard as the switch gets it) ends first, and the screen
// reader is then told of the switch last, reads it, and reads nothing as
// the keyboard goes on to the switch it thinks it is on.
TEST_F(PreferencesViewTest, EveryListsMarkAsDefaultIsAStopReachedOneChangeAtATimeBothWays) {
    PreferencesView& shown = makeView();
    shown.show();
    shown.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    selection.setTab(SettingsTab::reminders);
    QCoreApplication::processEvents();
    RemindersTab& reminders = shown.remindersTab();
    ASSERT_GE(reminders.listRows().size(), 3);
    std::vector<std::pair<QWidget*, QWidget*>> changes;  // from, to
    const QMetaObject::Connection following = QObject::connect(
        qApp, &QApplication::focusChanged, [&](QWidget* from, QWidget* to) { changes.emplace_back(from, to); });
    const auto name = [](QWidget* widget) { return widget ? widget->accessibleName().toStdString() : "nothing"; };
    for (const bool backward : {false, true}) {
        SCOPED_TRACE(backward ? "Shift+Tab" : "Tab");
        reminders.sectionSwitches().back()->setFocus(Qt::TabFocusReason);
        QSet<QWidget*> links;
        for (int step = 0; step < 40; ++step) {
            QWidget* before = QApplication::focusWidget();
            changes.clear();
            QTest::keyClick(before, backward ? Qt::Key_Backtab : Qt::Key_Tab,
                            backward ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::processEvents();
            QWidget* focus = QApplication::focusWidget();
            ASSERT_FALSE(changes.empty()) << step << ": the keyboard stayed on " << name(before);
            for (const auto& [from, to] : changes) {
                EXPECT_EQ(from, before) << step << ": a change from " << name(from) << " to " << name(to)
                                        << " made while the keyboard went to " << name(before);
                before = to;
            }
            EXPECT_EQ(changes.back().second, focus);
            for (ListPreferenceRow* row : reminders.listRows())
                if (!row->isDefault() && focus == &markAsDefaultOf(*row)) links.insert(focus);
        }
        for (ListPreferenceRow* row : reminders.listRows()) {
            if (row->isDefault() || !row->isIncluded()) continue;
            EXPECT_TRUE(links.contains(&markAsDefaultOf(*row))) << row->title().toStdString();
        }
    }
    QObject::disconnect(following);
}

// Every control of every tab is reached by Tab alone, a link that shows
// only under the pointer or the keyboard included, and each is read by a
// name; the default list, whose switch is off limits, by its badge.
TEST_F(PreferencesViewTest, EveryControlOfEveryTabIsReachedByTabAndNamed) {
    world.settings.setMcpEnabled(true);
    PreferencesView& shown = makeView();
    shown.show();
    shown.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    const auto isControl = [](QWidget* widget) {
        // A box's own line is the box's.
        if (qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) || qobject_cast<QComboBox*>(widget->parentWidget()))
            return false;
        return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
               qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QLineEdit*>(widget);
    };
    for (const SettingsTab tab : {SettingsTab::general, SettingsTab::reminders, SettingsTab::mcp}) {
        SCOPED_TRACE(int(tab));
        selection.setTab(tab);
        QCoreApplication::processEvents();
        QWidget& page = *shown.scrollArea(tab).widget();
        QSet<QWidget*> wanted;
        for (QWidget* widget : page.findChildren<QWidget*>())
            if (widget->isVisibleTo(&shown) && widget->isEnabled() && isControl(widget)) wanted.insert(widget);
        if (tab == SettingsTab::reminders)
            for (ListPreferenceRow* row : shown.remindersTab().listRows())
                if (row->isIncluded()) wanted.insert(row->isDefault() ? row->keyboardTarget() : &markAsDefaultOf(*row));

        QSet<QWidget*> reached;
        QList<QWidget*> order;  // as first reached
        QWidget* first = page.nextInFocusChain();
        for (int i = 0; i < 500 && !(first->isVisibleTo(&shown) && (first->focusPolicy() & Qt::TabFocus) &&
                                     page.isAncestorOf(first));
             ++i)
            first = first->nextInFocusChain();
        ASSERT_TRUE(page.isAncestorOf(first));
        first->setFocus(Qt::TabFocusReason);
        for (int step = 0; step < 80; ++step) {
            QWidget* focus = QApplication::focusWidget();
            if (focus && page.isAncestorOf(focus) && !reached.contains(focus)) {
                reached.insert(focus);
                order << focus;
            }
            QTest::keyClick(focus ? focus : &shown, Qt::Key_Tab);
        }
        // One choice of several is one stop, whose arrows move between them.
        const auto reachedOrItsChoice = [&](QWidget* widget) {
            if (reached.contains(widget)) return true;
            if (!qobject_cast<QRadioButton*>(widget)) return false;
            for (QWidget* other : reached)
                if (qobject_cast<QRadioButton*>(other) && other->parentWidget() == widget->parentWidget()) return true;
            return false;
        };
        for (QWidget* widget : wanted)
            EXPECT_TRUE(reachedOrItsChoice(widget))
                << widget->metaObject()->className() << " " << widget->accessibleName().toStdString();
        for (QWidget* widget : reached)
            EXPECT_FALSE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).isEmpty())
                << widget->metaObject()->className();
        // The lists' rows, made after the sections below them, come in the
        // keys' order where they show.
        if (tab == SettingsTab::reminders) {
            RemindersTab& reminders = shown.remindersTab();
            EXPECT_LT(order.indexOf(reminders.sectionSwitches().back()),
                      order.indexOf(reminders.listRows().front()->keyboardTarget()));
            EXPECT_LT(order.indexOf(&markAsDefaultOf(*reminders.listRows().back())),
                      order.indexOf(&reminders.groupNearby()));
        }
    }
}

// The word and the sentence after the summary time's last character, which
// Orca asks for as Ctrl+Left leaves the end of the field: nothing, at once
// (Qt's own search for them never ended, and Tavlin hung).
TEST_F(PreferencesViewTest, TheTimeFieldAnswersAScreenReaderAtItsEnd) {
    world.settings.setDailySummaryEnabled(true);
    auto& general = makeView().generalTab();
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(&general.time());
    ASSERT_TRUE(field && field->textInterface());
    QAccessibleTextInterface& text = *field->textInterface();
    const int count = text.characterCount();
    ASSERT_GT(count, 0);
    for (const QAccessible::TextBoundaryType boundary : {QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
        SCOPED_TRACE(int(boundary));
        int start = 0, end = 0;
        EXPECT_EQ(text.textAtOffset(count, boundary, &start, &end), QString());
        EXPECT_EQ(text.textAfterOffset(count - 1, boundary, &start, &end), QString());
        EXPECT_FALSE(text.textAtOffset(count - 1, boundary, &start, &end).isEmpty());
    }
}
