#include "preferences/ShortcutRecorderField.h"

#include "keybindings/Key.h"
#include "keybindings/KeyBindings.h"
#include "rows/Contrast.h"
#include "rows/Look.h"
#include "support/FakeHotKeyBackend.h"
#include "support/HeardAnnouncements.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <linux/input-event-codes.h>

namespace KeyBindings = tavlin::KeyBindings;
using KeyBindings::Key;
using KeyBindings::Name;
using KeyBindings::Shortcut;
using tavlin::platform::KeyChord;
using tavlin::platform::UserDefaults;
using tavlin::preferences::ShortcutRecorderField;
namespace Carbon = KeyBindings::CarbonModifier;
namespace X11 = tavlin::platform::X11Modifier;
using namespace Qt::StringLiterals;

namespace {

const Shortcut controlOptionK(Key::k.rawValue, Carbon::control | Carbon::option);
const KeyChord controlAltK{KEY_K + 8, X11::control | X11::alt};

// A key press as X delivers it: the key's X keycode (evdev + 8) as the
// native scan code, which synthetic test events lack.
struct Press {
    quint32 evdevCode;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

void press(QObject& receiver, const Press& key) {
    QKeyEvent event(QEvent::KeyPress, key.key, key.modifiers, key.evdevCode + 8, 0, 0);
    QCoreApplication::sendEvent(&receiver, &event);
}

class ShortcutRecorderFieldTest : public ::testing::Test {
protected:
    ShortcutRecorderFieldTest() {
        KeyBindings::setShortcut(controlOptionK, Name::togglePanel);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(lineEdit);
        layout->addWidget(field);
        field->recorder().setBeep([this] { ++beeps; });
        window.show();
    }

    // What is stored now, read back from the file.
    nlohmann::json stored() const { return UserDefaults(defaults.filePath()).object("KeyBindings_togglePanel"); }
    QString buttonText() const { return field->recordButton().text(); }
    bool removeShown() const { return field->removeButton().isVisible(); }

    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(u"settings.json"_s)};
    std::unique_ptr<FakeHotKeyBackend> ownedBackend = std::make_unique<FakeHotKeyBackend>();
    FakeHotKeyBackend& backend = *ownedBackend;
    KeyBindings::Module module{defaults, std::move(ownedBackend)};
    QWidget window;
    QLineEdit* lineEdit = new QLineEdit;
    ShortcutRecorderField* field = new ShortcutRecorderField(Name::togglePanel);
    int beeps = 0;
};

}  // namespace

TEST_F(ShortcutRecorderFieldTest, ShowsTheStoredShortcutWithARemoveButton) {
    EXPECT_EQ(buttonText(), u"Ctrl+Alt+K"_s);
    EXPECT_GE(field->recordButton().width(), 130);
    EXPECT_TRUE(removeShown());
    EXPECT_EQ(field->removeButton().accessibleName(), u"Remove shortcut"_s);

    // The middle of the button, and the colour in it farthest from that.
    const auto fillAndText = [&] {
        const QImage image = field->recordButton().grab().toImage();
        const QColor fill = image.pixelColor(5, image.height() / 2);
        QColor text = fill;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (tavlin::rows::contrastRatio(image.pixelColor(x, y), fill) > tavlin::rows::contrastRatio(text, fill))
                    text = image.pixelColor(x, y);
        return std::pair{fill, text};
    };
    const QColor idle = fillAndText().first;
    field->recordButton().click();
    EXPECT_EQ(buttonText(), u"Press keys… Esc cancels"_s);
    EXPECT_FALSE(removeShown()) << "not while recording";
    // Lit while it waits for keys, not dimmed as if out of use, and read.
    const auto [fill, text] = fillAndText();
    EXPECT_EQ(fill.rgb(), tavlin::rows::fillUnderWhite(field->palette(), tavlin::rows::Tone::accent).rgb());
    EXPECT_GE(tavlin::rows::contrastRatio(text, fill), 4.5);
    field->recordButton().click();
    EXPECT_EQ(fillAndText().first, idle);

    field->removeButton().click();
    EXPECT_EQ(buttonText(), u"Record Shortcut"_s);
    EXPECT_FALSE(removeShown());
    EXPECT_TRUE(stored().is_null());
    EXPECT_TRUE(backend.grabs.isEmpty());
}

TEST_F(ShortcutRecorderFieldTest, RecordingTakesTheNextCombination) {
    const nlohmann::json unchanged = controlOptionK.toJson();
    struct Case {
        const char* name;
        std::vector<Press> presses;
        bool clickAgain;
        nlohmann::json stored;  // null: none
        QString text;
        bool recording;
        int beeps;
    };
    const Case cases[] = {
        {"Super+Shift+Space",
         {{KEY_SPACE, Qt::Key_Space, Qt::MetaModifier | Qt::ShiftModifier}},
         false,
         {{"carbonKeyCode", 49}, {"carbonModifiers", 768}},
         u"Meta+Shift+Space"_s,
         false,
         0},
        {"A", {{KEY_A, Qt::Key_A}}, false, unchanged, u"Press keys… Esc cancels"_s, true, 1},
        {"Shift+A", {{KEY_A, Qt::Key_A, Qt::ShiftModifier}}, false, unchanged, u"Press keys… Esc cancels"_s, true, 1},
        {"Backspace alone clears",
         {{KEY_BACKSPACE, Qt::Key_Backspace}},
         false,
         nullptr,
         u"Record Shortcut"_s,
         false,
         0},
        {"Escape alone restores", {{KEY_ESC, Qt::Key_Escape}}, false, unchanged, u"Ctrl+Alt+K"_s, false, 0},
        {"the button again restores", {}, true, unchanged, u"Ctrl+Alt+K"_s, false, 0},
        {"Ctrl+Escape records",
         {{KEY_ESC, Qt::Key_Escape, Qt::ControlModifier}},
         false,
         {{"carbonKeyCode", 53}, {"carbonModifiers", 4096}},
         Shortcut(53, Carbon::control).description(),
         false,
         0},
        {"Ctrl+Backspace records",
         {{KEY_BACKSPACE, Qt::Key_Backspace, Qt::ControlModifier}},
         false,
         {{"carbonKeyCode", 51}, {"carbonModifiers", 4096}},
         Shortcut(51, Carbon::control).description(),
         false,
         0},
        {"Shift+Backspace beeps",
         {{KEY_BACKSPACE, Qt::Key_Backspace, Qt::ShiftModifier}},
         false,
         unchanged,
         u"Press keys… Esc cancels"_s,
         true,
         1},
        {"lone modifiers",
         {{KEY_LEFTCTRL, Qt::Key_Control, Qt::ControlModifier},
          {KEY_LEFTSHIFT, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier},
          {KEY_LEFTMETA, Qt::Key_Meta, Qt::MetaModifier},
          {KEY_RIGHTALT, Qt::Key_AltGr, Qt::NoModifier},
          {KEY_CAPSLOCK, Qt::Key_CapsLock, Qt::NoModifier}},
         false,
         unchanged,
         u"Press keys… Esc cancels"_s,
         true,
         0},
        {"Ctrl, then Alt, then J",
         {{KEY_LEFTCTRL, Qt::Key_Control, Qt::ControlModifier},
          {KEY_LEFTALT, Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier},
          {KEY_J, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier}},
         false,
         {{"carbonKeyCode", 38}, {"carbonModifiers", 6144}},
         u"Ctrl+Alt+J"_s,
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyBindings::setShortcut(controlOptionK, Name::togglePanel);
        field->recorder().load();
        beeps = 0;
        field->recordButton().click();
        ASSERT_TRUE(field->recorder().isRecording());
        EXPECT_TRUE(backend.grabs.isEmpty()) << "the hot key is released while recording";
        EXPECT_EQ(stored(), unchanged) << "and stays stored";

        for (const Press& key : c.presses) press(*lineEdit, key);
        if (c.clickAgain) field->recordButton().click();

        EXPECT_EQ(stored(), c.stored);
        EXPECT_EQ(buttonText(), c.text);
        EXPECT_EQ(field->recorder().isRecording(), c.recording);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(lineEdit->text(), QString());
        if (c.recording) field->recorder().cancelRecording();
        // Whatever is stored now is grabbed.
        const auto shortcut = Shortcut::fromJson(stored());
        EXPECT_EQ(backend.grabs.size(), shortcut ? 1 : 0);
        EXPECT_EQ(removeShown(), shortcut.has_value());
    }
}

// Ctrl+Alt+M is another program's: storing it would give a hot key that
// never fires, so the field says so and waits for another combination.
TEST_F(ShortcutRecorderFieldTest, ACombinationAnotherProgramHoldsIsNamedAndNotStored) {
    backend.heldByOthers.append(KeyChord{KEY_M + 8, X11::control | X11::alt});
    const nlohmann::json unchanged = controlOptionK.toJson();
    EXPECT_FALSE(field->takenNote().isVisibleTo(&window));
    field->recordButton().click();
    press(*lineEdit, {KEY_M, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier});
    EXPECT_TRUE(field->recorder().isRecording());
    EXPECT_EQ(stored(), unchanged);
    EXPECT_EQ(buttonText(), u"Press keys… Esc cancels"_s);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(field->takenNote().isVisibleTo(&window));
    EXPECT_EQ(field->takenNote().text(), u"Ctrl+Alt+M: Another program or the desktop already uses this shortcut."_s);
    // The desktop's shortcuts are blocked while recording, or the desktop
    // would run the action that holds the combination.
    EXPECT_TRUE(backend.blocked);

    // Another combination is free, and is stored; the note goes.
    press(*lineEdit, {KEY_J, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier});
    EXPECT_FALSE(field->recorder().isRecording());
    EXPECT_EQ(buttonText(), u"Ctrl+Alt+J"_s);
    EXPECT_FALSE(field->takenNote().isVisibleTo(&window));
    EXPECT_FALSE(backend.blocked);
}

// The desktop took the key away: the field still shows it, says beside it
// that it does nothing and why, in a colour that reads as a fault, and the
// note goes once the key works again.
TEST_F(ShortcutRecorderFieldTest, AShortcutThatFiresNothingSaysWhyBesideTheField) {
    using tavlin::platform::HotKeyBackend;
    const QString note =
        u"Ctrl+Alt+K was removed in the desktop’s settings\u00A0— give Tavlin a key there, or record one here."_s;
    backend.refuseLater(controlAltK, HotKeyBackend::takenAwayReason(), HotKeyBackend::takenAway);
    EXPECT_EQ(buttonText(), u"Ctrl+Alt+K"_s);
    ASSERT_TRUE(field->takenNote().isVisibleTo(&window));
    EXPECT_EQ(field->takenNote().text(), note);
    EXPECT_EQ(field->recordButton().accessibleDescription(), note) << "heard with the button";
    const QColor text = field->takenNote().palette().color(QPalette::WindowText);
    EXPECT_EQ(text, tavlin::rows::color(field->palette(), tavlin::rows::Tone::red));
    EXPECT_GE(tavlin::rows::contrastRatio(text, field->palette().color(QPalette::Window)), 4.5);

    // Recording asks for no key until one is chosen.
    field->recordButton().click();
    EXPECT_FALSE(field->takenNote().isVisibleTo(&window));
    field->recorder().cancelRecording();
    backend.refuseLater(controlAltK, HotKeyBackend::takenAwayReason(), HotKeyBackend::takenAway);
    EXPECT_TRUE(field->takenNote().isVisibleTo(&window));

    backend.giveBackLater(controlAltK);
    EXPECT_FALSE(field->takenNote().isVisibleTo(&window));
    EXPECT_EQ(field->recordButton().accessibleDescription(), QString());
}

// A recording holds the keyboard, so a screen reader hears none of its
// keys: each step is said instead, from its start to how it ended, and each
// combination refused with the reason.
TEST_F(ShortcutRecorderFieldTest, EachStepOfARecordingIsSaid) {
    backend.heldByOthers.append(KeyChord{KEY_M + 8, X11::control | X11::alt});
    // A field of its own, whose beep is the real one.
    auto* heardField = new ShortcutRecorderField(Name::togglePanel);
    window.layout()->addWidget(heardField);
    heardField->show();
    HeardAnnouncements heard;
    const Press controlAltJ{KEY_J, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier};
    struct Step {
        const char* name;
        std::optional<Press> key;  // none: the record button is clicked
        QString said;
    };
    const Step steps[] = {
        {"the start", std::nullopt, u"Press keys… Esc cancels"_s},
        {"a key alone", Press{KEY_A, Qt::Key_A}, u"Not a shortcut: hold Ctrl, Alt or Super with a key."_s},
        {"another program's", Press{KEY_M, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier},
         u"Ctrl+Alt+M: Another program or the desktop already uses this shortcut."_s},
        {"the same again", Press{KEY_M, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier},
         u"Ctrl+Alt+M: Another program or the desktop already uses this shortcut."_s},
        {"Escape", Press{KEY_ESC, Qt::Key_Escape}, u"Cancelled; the shortcut stays Ctrl+Alt+K."_s},
        {"a new start", std::nullopt, u"Press keys… Esc cancels"_s},
        {"a combination taken", controlAltJ, u"Shortcut set: Ctrl+Alt+J."_s},
        {"the button again", std::nullopt, u"Press keys… Esc cancels"_s},
        {"the button to cancel", std::nullopt, u"Cancelled; the shortcut stays Ctrl+Alt+J."_s},
        {"the button once more", std::nullopt, u"Press keys… Esc cancels"_s},
        {"Backspace", Press{KEY_BACKSPACE, Qt::Key_Backspace}, u"Shortcut removed."_s},
        {"a start without one", std::nullopt, u"Press keys… Esc cancels"_s},
        {"Escape without one", Press{KEY_ESC, Qt::Key_Escape}, u"Cancelled; no shortcut is set."_s},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.key) press(*lineEdit, *step.key);
        else heardField->recordButton().click();
        QCoreApplication::processEvents();
        EXPECT_EQ(heard.take(), QStringList{step.said});
    }
    heardField->recordButton().click();
    press(*lineEdit, controlAltJ);
    heard.take();
    heardField->removeButton().click();
    EXPECT_EQ(heard.take(), QStringList{u"Shortcut removed."_s});
}

TEST_F(ShortcutRecorderFieldTest, NoKeyReachesTheWindowWhileRecording) {
    int triggered = 0;
    auto* action = new QAction(&window);
    action->setShortcut(QKeySequence(u"Ctrl+K"_s));
    window.addAction(action);
    QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    lineEdit->setFocus();

    field->recordButton().click();
    lineEdit->setFocus();
    QTest::keyClicks(lineEdit, u"ab"_s);
    QTest::keyClick(lineEdit, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(lineEdit->text(), QString());
    EXPECT_EQ(triggered, 0);
    EXPECT_TRUE(field->recorder().isRecording());

    field->recorder().cancelRecording();
    QTest::keyClicks(lineEdit, u"ab"_s);
    QTest::keyClick(lineEdit, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(lineEdit->text(), u"ab"_s) << "the keys arrive again";
    EXPECT_EQ(triggered, 1);
}

TEST_F(ShortcutRecorderFieldTest, LeavingTheScreenOrQuittingWhileRecordingKeepsTheShortcut) {
    field->recordButton().click();
    window.hide();
    EXPECT_FALSE(field->recorder().isRecording()) << "hiding cancels";
    EXPECT_EQ(backend.grabs, QList{controlAltK});
    EXPECT_FALSE(backend.blocked);

    window.show();
    field->recordButton().click();
    ASSERT_TRUE(backend.grabs.isEmpty());
    delete field;
    EXPECT_EQ(stored(), controlOptionK.toJson());
    EXPECT_EQ(backend.grabs, QList{controlAltK}) << "grabbed again";
    EXPECT_FALSE(backend.blocked);
    press(*lineEdit, {KEY_A, Qt::Key_A});
    EXPECT_EQ(beeps, 0);
}

TEST_F(ShortcutRecorderFieldTest, ComingOnScreenLoadsTheStoredShortcut) {
    window.hide();
    KeyBindings::setShortcut(std::nullopt, Name::togglePanel);
    window.show();
    EXPECT_EQ(buttonText(), u"Record Shortcut"_s);
    EXPECT_FALSE(removeShown());
}

TEST_F(ShortcutRecorderFieldTest, WhereTheDesktopChoseTheKeyTheFieldShowsItAndItsButtonAsksTheDesktop) {
    backend.desktopTrigger = u"Meta+Space"_s;
    backend.announceChange();
    EXPECT_EQ(buttonText(), u"Meta+Space"_s);
    field->recordButton().click();
    EXPECT_EQ(backend.changeRequests, 1);
    EXPECT_FALSE(field->recorder().isRecording());
    EXPECT_EQ(buttonText(), u"Meta+Space"_s);

    field->removeButton().click();
    EXPECT_EQ(buttonText(), u"Record Shortcut"_s);
    field->recordButton().click();
    EXPECT_TRUE(field->recorder().isRecording()) << "without a shortcut the field records one";
}

// A combination the desktop cannot fire (a dead key on KDE) is refused as it
// is pressed: the shortcut that works stays stored and grabbed, and the
// field says why until recording ends.
TEST_F(ShortcutRecorderFieldTest, AKeyTheDesktopCannotFireIsRefusedAndTheOneThatWorksStays) {
    const KeyChord controlAltGrave{KEY_GRAVE + 8, X11::control | X11::alt};
    backend.unbindable.append(controlAltGrave);
    field->recordButton().click();
    press(*lineEdit, {KEY_GRAVE, Qt::Key_QuoteLeft, Qt::ControlModifier | Qt::AltModifier});
    EXPECT_TRUE(field->recorder().isRecording());
    EXPECT_EQ(stored(), controlOptionK.toJson());
    EXPECT_EQ(beeps, 1);
    ASSERT_TRUE(field->takenNote().isVisibleTo(&window));
    EXPECT_EQ(field->takenNote().text(),
              u"Ctrl+Alt+` is not a key this desktop can bind\u00A0— record another shortcut."_s);

    press(*lineEdit, {KEY_ESC, Qt::Key_Escape});
    EXPECT_FALSE(field->recorder().isRecording());
    EXPECT_EQ(buttonText(), u"Ctrl+Alt+K"_s);
    EXPECT_FALSE(field->takenNote().isVisibleTo(&window));
    EXPECT_EQ(backend.grabs, QList{controlAltK});
    EXPECT_EQ(backend.givenUp, QList<KeyChord>()) << "the key that works stays Tavlin's";

    // Refused, then a combination the desktop can fire: that one is stored.
    field->recordButton().click();
    press(*lineEdit, {KEY_GRAVE, Qt::Key_QuoteLeft, Qt::ControlModifier | Qt::AltModifier});
    press(*lineEdit, {KEY_J, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier});
    EXPECT_EQ(buttonText(), u"Ctrl+Alt+J"_s);
    EXPECT_FALSE(field->takenNote().isVisibleTo(&window));
    EXPECT_EQ(backend.givenUp, QList{controlAltK});
}

// A button takes "&" for the mark of its access key; the "&" of a key
// (the French 1 key) shows as it is.
TEST_F(ShortcutRecorderFieldTest, AnAmpersandInTheKeyIsShown) {
    // What a button shows of its text: "&&" is "&", a lone "&" nothing.
    const auto shown = [](QString text) {
        return text.replace(u"&&"_s, u"\x01"_s).remove(u'&').replace(u'\x01', u'&');
    };
    backend.desktopTrigger = u"Ctrl+Alt+&"_s;
    backend.announceChange();
    EXPECT_EQ(shown(buttonText()), u"Ctrl+Alt+&"_s);
    window.setAccessibleName(u"Open Tavlin"_s);
    field->setAccessibleName(u"Open Tavlin"_s);
    backend.announceChange();
    EXPECT_EQ(field->recordButton().accessibleName(), u"Open Tavlin: Ctrl+Alt+&"_s);
}
