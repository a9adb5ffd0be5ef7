// A small program for the X11 test of the shortcut field: a window with the
// field for the panel's Name. It prints "ready X Y" (the record button's
// middle on the screen) when the test may click, then "text T" each time the
// button's text changes, "taken T" when the field says a combination is
// another program's, and "beep" for every beep.
//
// With --record (for Wayland, where the test cannot click) the field starts
// recording once the window is on screen and "recording" is printed instead
// of "ready"; each shortcut stored is then also printed as every desktop
// is given it: "sway LINE", "gnome BINDING", "kde KEYS". A line "record" on
// the standard input starts recording again.
//
// The panel's Name has an action, as in Tavlin, so that a shortcut stored
// before is grabbed at the start: "fired" is printed each time its key is
// let go, and "note T" each time the line that says why the shortcut shown
// does nothing changes ("note" alone once it goes).

#include "keybindings/GlobalHotKeys.h"
#include "keybindings/KeyBindings.h"
#include "platform/desktop/GnomeCustomShortcut.h"
#include "platform/desktop/KGlobalAccelHotKeyBackend.h"
#include "platform/desktop/LaunchCommandBinding.h"
#include "preferences/ShortcutRecorderField.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <utility>

#include <unistd.h>

namespace KeyBindings = tavlin::KeyBindings;

namespace {

int pollsUnexposed = 0;

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void sayHowDesktopsAreGiven(const tavlin::KeyBindings::Shortcut& shortcut) {
    namespace platform = tavlin::platform;
    const std::optional<platform::KeyChord> chord = tavlin::KeyBindings::chordOf(shortcut);
    if (!chord) return;
    say(QStringLiteral("sway ") + platform::LaunchCommandBinding::swayLine(*chord).value_or(QString()));
    say(QStringLiteral("gnome ") + platform::GnomeCustomShortcut::accelerator(*chord).value_or(QString()));
    using platform::KGlobalAccelHotKeyBackend;
    const std::optional<int> kde = KGlobalAccelHotKeyBackend::qtKey(
        *chord, platform::KeyboardLayout::current(),
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? KGlobalAccelHotKeyBackend::Matching::xServer
                                                       : KGlobalAccelHotKeyBackend::Matching::compositor);
    say(QStringLiteral("kde ") +
        (kde ? QKeySequence(QKeyCombination::fromCombined(*kde)).toString(QKeySequence::PortableText) : QString()));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool record = application.arguments().contains(QStringLiteral("--record"));
    tavlin::platform::UserDefaults defaults;
    KeyBindings::Module module(defaults, tavlin::platform::makeSystemHotKeyBackend());

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new tavlin::preferences::ShortcutRecorderField(KeyBindings::Name::togglePanel);
    layout->addWidget(field);
    field->recorder().setBeep([] { say(QStringLiteral("beep")); });
    QPushButton& button = field->recordButton();
    QObject::connect(&field->recorder(), &tavlin::preferences::ShortcutRecorder::changed, &button, [&button, field] {
        // As the button shows it: "&&" is "&", a lone "&" marks an access key.
        say(QStringLiteral("text ") +
            button.text().replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&'));
        if (field->recorder().taken()) say(QStringLiteral("taken ") + field->takenNote().text());
        if (!field->recorder().isRecording() && field->recorder().current())
            sayHowDesktopsAreGiven(*field->recorder().current());
    });
    KeyBindings::onKeyUp(KeyBindings::Name::togglePanel, [] { say(QStringLiteral("fired")); });
    QString note;
    const auto sayNote = [field, &note] {
        const QString now =
            field->recorder().taken() || field->takenNote().isHidden() ? QString() : field->takenNote().text();
        if (now == std::exchange(note, now)) return;
        say(now.isEmpty() ? QStringLiteral("note") : QStringLiteral("note ") + now);
    };
    QObject::connect(&field->recorder(), &tavlin::preferences::ShortcutRecorder::changed, field, sayNote);
    QObject::connect(&module, &KeyBindings::Module::globalShortcutsDidChange, field, sayNote);
    window.resize(300, 80);
    window.show();

    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, poll, [&window, &button, poll, field, record] {
        if (!window.windowHandle()->isExposed()) {
            // A window mapped while the window manager is still starting is
            // now and then never managed: map it again.
            if (++pollsUnexposed % 50 == 0) {
                window.hide();
                window.show();
            }
            return;
        }
        // Keys go to the window with the keyboard.
        if (record && !window.isActiveWindow()) return;
        poll->stop();
        if (record) {
            field->recorder().toggleRecording();
            say(QStringLiteral("recording"));
            return;
        }
        // The test's click gives the window the keyboard, should the window
        // manager not have done so; the button's place is known once the
        // window manager has placed the window.
        window.activateWindow();
        QTimer::singleShot(300, &button, [&button] {
            const QPoint middle = button.mapToGlobal(button.rect().center());
            say(QStringLiteral("ready %1 %2").arg(middle.x()).arg(middle.y()));
        });
    });
    poll->start(20);

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, field, [field, &input] {
        char line[64];
        const ssize_t size = ::read(0, line, sizeof line);
        if (size <= 0) return input.setEnabled(false);
        if (QByteArray(line, size).trimmed() != "record") return;
        field->recorder().toggleRecording();
        say(QStringLiteral("recording"));
    });
    return QApplication::exec();
}
