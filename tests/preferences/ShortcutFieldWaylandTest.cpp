// The shortcut field on sway with a German or a French keyboard, typed on
// by a keyboard of that layout: the key is named as its cap reads, in the
// field and in what each desktop is given.

#include "support/WaylandSession.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using tavlin::testing::ProcessOutput;
using tavlin::testing::WaylandSession;
using namespace Qt::StringLiterals;

namespace {

// Keys by their code in the Linux input layer.
constexpr int kLeftControl = 29;
constexpr int kLeftAlt = 56;
constexpr int kKeyY = 21;      // labelled Z on a German keyboard
constexpr int kKeyQ = 16;      // labelled A on a French one
constexpr int kKeyGrave = 41;  // the dead ^ on a German one

TEST(ShortcutFieldWaylandTest, AKeyIsNamedByTheLayoutTheCompositorGives) {
    if (const QString missing = WaylandSession::missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    const struct {
        QString layout;
        int key;
        QString text, sway, gnome, kde;
    } cases[] = {
        {u"de"_s, kKeyY, u"Ctrl+Alt+Z"_s, u"bindsym Ctrl+Alt+z exec gapplication launch com.quorvandell.tavlin"_s,
         u"<Control><Alt>z"_s, u"Ctrl+Alt+Z"_s},
        {u"fr"_s, kKeyQ, u"Ctrl+Alt+A"_s, u"bindsym Ctrl+Alt+a exec gapplication launch com.quorvandell.tavlin"_s,
         u"<Control><Alt>a"_s, u"Ctrl+Alt+A"_s},
        // Named by its accent; KDE fires no shortcut on a dead key.
        {u"de"_s, kKeyGrave, u"Ctrl+Alt+^"_s,
         u"bindsym Ctrl+Alt+dead_circumflex exec gapplication launch com.quorvandell.tavlin"_s,
         u"<Control><Alt>dead_circumflex"_s, QString()},
    };
    for (const auto& [layout, key, text, sway, gnome, kde] : cases) {
        SCOPED_TRACE(layout.toStdString());
        WaylandSession wayland;
        ASSERT_TRUE(wayland.start(1280, 800, {u"input type:keyboard xkb_layout "_s + layout}))
            << wayland.log().toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : wayland.environment())
            environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));

        // The keyboard first: a window has the keyboard only once the seat has one.
        QProcess keyboard;
        keyboard.setProcessEnvironment(environment);
        keyboard.start(QStringLiteral(VIRTUAL_KEYBOARD), {layout});
        ProcessOutput typed(keyboard);
        ASSERT_TRUE(typed.waitForLine(u"ready"_s)) << keyboard.readAllStandardError().toStdString();
        ASSERT_TRUE(tavlin::testing::waitUntil([&] { return wayland.keyboards() > 0; }));

        QTemporaryDir configHome;
        QProcessEnvironment probeEnvironment = environment;
        probeEnvironment.insert(u"XDG_CONFIG_HOME"_s, configHome.path());
        probeEnvironment.remove(u"XKB_DEFAULT_LAYOUT"_s);
        probeEnvironment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        QProcess probe;
        probe.setProcessEnvironment(probeEnvironment);
        probe.start(QStringLiteral(SHORTCUT_FIELD_PROBE), {u"--record"_s});
        ProcessOutput output(probe);
        const auto said = [&] {
            return (output.lines().join(u" | "_s) + u"\n"_s + QString::fromUtf8(probe.readAllStandardError()) +
                    u"\nsway said:\n"_s + wayland.log())
                .toStdString();
        };
        ASSERT_TRUE(output.waitForLine(u"recording"_s)) << said();

        // A keyboard that just came loses its first key to the client: a
        // Shift, which records nothing, goes first.
        keyboard.write("42\n");
        keyboard.write(QStringLiteral("%1+%2+%3\n").arg(kLeftControl).arg(kLeftAlt).arg(key).toUtf8());
        ASSERT_TRUE(keyboard.waitForBytesWritten(tavlin::testing::kXWaitMs));
        EXPECT_TRUE(output.waitForLine(u"text "_s + text)) << said();
        EXPECT_TRUE(output.waitForLine(u"sway "_s + sway)) << said();
        EXPECT_TRUE(output.waitForLine(u"gnome "_s + gnome)) << said();
        EXPECT_TRUE(output.waitForLine(u"kde "_s + kde)) << said();

        probe.kill();
        probe.waitForFinished();
        keyboard.closeWriteChannel();
        if (!keyboard.waitForFinished(tavlin::testing::kXWaitMs)) keyboard.kill();
    }
}

}  // namespace
