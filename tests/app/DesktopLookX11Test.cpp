// The real Tavlin while the desktop's look changes under it, as GNOME
// changes it: the real desktop portal with its GTK backend, on a bus of the
// test's own, reads GNOME's colour scheme from GSettings, and the real
// gsettings switches it from light to dark and back. What counts is what
// the screen and the tray show.

#include "support/FakeStatusNotifierWatcher.h"
#include "support/GnomeKeyfileSettings.h"
#include "support/HeadlessTavlin.h"
#include "support/ImageContrast.h"
#include "support/PrivateSessionBus.h"
#include "support/TavlinProcess.h"
#include "support/XSession.h"

#include "rows/Contrast.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <iostream>

using namespace Qt::StringLiterals;
using tavlin::rows::contrastRatio;
using tavlin::testing::FakeStatusNotifierWatcher;
using tavlin::testing::GnomeKeyfileSettings;
using tavlin::testing::waitUntil;
using tavlin::testing::XSession;

namespace {

const QString kPortal = u"/usr/libexec/xdg-desktop-portal"_s;
const QString kPortalGtk = u"/usr/libexec/xdg-desktop-portal-gtk"_s;

// The colour most pixels of `image` show: a window's background.
QColor background(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xff000000];
    QRgb most = 0;
    int highest = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        if (count.value() > highest) std::tie(most, highest) = std::pair(count.key(), count.value());
    return QColor::fromRgb(most);
}

bool isDark(const QColor& colour) { return colour.lightnessF() < 0.5; }

class DesktopLookX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = XSession::missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        if (!PrivateSessionBus::isAvailable()) GTEST_SKIP() << "dbus-daemon is not installed";
        if (const QString missing = GnomeKeyfileSettings::missing(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        for (const QString& program : {kPortal, kPortalGtk})
            if (!QFile::exists(program))
                GTEST_SKIP() << program.toStdString()
                             << " is not installed (Debian packages xdg-desktop-portal, xdg-desktop-portal-gtk)";
        if (settings.gsettings({u"range"_s, u"org.gnome.desktop.interface"_s, u"color-scheme"_s}).isEmpty())
            GTEST_SKIP()
                << "GNOME's colour scheme is not among the settings (Debian package gsettings-desktop-schemas)";
        if (QStandardPaths::findExecutable(u"import"_s).isEmpty())
            GTEST_SKIP() << "import is not installed (Debian package imagemagick)";
        ASSERT_TRUE(x.start(XSession::WindowManager::openbox)) << "Xvfb or openbox did not start";
        setScheme(u"default"_s);
        // The portal and its GTK backend, started by the bus when asked, on
        // this display and these settings, chosen as a GNOME session's.
        QMap<QString, QString> services;
        services[u"org.freedesktop.portal.Desktop.service"_s] =
            u"[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=%1\n"_s.arg(kPortal);
        services[u"org.freedesktop.impl.portal.desktop.gtk.service"_s] =
            u"[D-BUS Service]\nName=org.freedesktop.impl.portal.desktop.gtk\nExec=%1\n"_s.arg(kPortalGtk);
        QStringList environment{u"DISPLAY="_s + x.display(), u"XDG_CURRENT_DESKTOP=GNOME"_s};
        for (const QString& name : {u"GSETTINGS_BACKEND"_s, u"XDG_CONFIG_HOME"_s})
            environment << name + u'=' + settings.environment().value(name);
        bus.emplace(PrivateSessionBus::Options{.serviceFiles = services, .environment = environment});
        ASSERT_TRUE(bus->isRunning());
        tray = std::make_unique<FakeStatusNotifierWatcher>(bus->address());
        ASSERT_TRUE(tray->isRegistered());
        // The portal answers before Tavlin asks it.
        ASSERT_EQ(readScheme(), 0u);
    }
    void TearDown() override {
        if (HasFailure() && tavlin) std::cerr << "Tavlin said:\n" << tavlin->standardError().toStdString() << '\n';
        tavlin.reset();
    }

    // GNOME's colour scheme: "default", "prefer-dark" or "prefer-light".
    void setScheme(const QString& scheme) {
        settings.gsettings({u"set"_s, u"org.gnome.desktop.interface"_s, u"color-scheme"_s, scheme});
    }
    // The portal's colour scheme as applications read it: 1 dark, 2 light.
    uint readScheme() {
        QDBusMessage read =
            QDBusMessage::createMethodCall(u"org.freedesktop.portal.Desktop"_s, u"/org/freedesktop/portal/desktop"_s,
                                           u"org.freedesktop.portal.Settings"_s, u"Read"_s);
        read << u"org.freedesktop.appearance"_s << u"color-scheme"_s;
        QVariant value = bus->connect().call(read, QDBus::Block, 30000).arguments().value(0);
        while (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
        return value.toUInt();
    }

    // Tavlin on the display and the bus, without a desktop theme of Qt's:
    // its palette is its own, light or dark as the portal asks.
    void startTavlin() {
        tavlin.emplace(TavlinProcess::Options{
            .environment = home.environment() + QStringList{u"DISPLAY="_s + x.display(), u"QT_QPA_PLATFORM=xcb"_s,
                                                            bus->environmentEntry(), u"XDG_CURRENT_DESKTOP="_s,
                                                            u"TAVLIN_REMINDERS_DIR="_s + home.remindersFolder()},
            .withoutDisplay = false});
        ASSERT_TRUE(tavlin->waitForError("Tavlin is running")) << tavlin->standardError().toStdString();
    }

    // What the X server shows of `window` now.
    QImage shot(const QString& window) {
        const QString file = scratch.filePath(u"shot.png"_s);
        QFile::remove(file);
        x.runQuietly(u"import"_s, {u"-window"_s, window, file});
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }
    QString visibleWindow(const QString& name) {
        return x.runQuietly(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, name}).section(u'\n', 0, 0);
    }

    void activate() {
        QDBusMessage activate = QDBusMessage::createMethodCall(
            u"com.quorvandell.tavlin"_s, u"/com/quorvandell/tavlin"_s, u"org.freedesktop.Application"_s, u"Activate"_s);
        activate << QVariantMap();
        bus->connect().call(activate, QDBus::Block, 20000);
    }

    XSession x;
    GnomeKeyfileSettings settings;
    std::optional<PrivateSessionBus> bus;
    std::unique_ptr<FakeStatusNotifierWatcher> tray;
    HeadlessTavlin home{{.mcpEnabled = false}};
    std::optional<TavlinProcess> tavlin;
    QTemporaryDir scratch;
};

}  // namespace

// GNOME switched to dark and back while Tavlin runs: the open panel, the
// settings window, its tab icons and the tray's picture each follow at
// once, with nothing reopened; the icons stand out 3:1 on the toolbar in the
// look it has now, and none is left in the look before.
TEST_F(DesktopLookX11Test, ThePanelSettingsAndTheTrayFollowGnomesColourSchemeAtOnce) {
    startTavlin();
    const std::optional<FakeStatusNotifierWatcher::Item> item = tray->waitForItem();
    ASSERT_TRUE(item);
    const auto trayPicture = [&] {
        const std::vector<QImage> pictures = tray->iconPixmaps(*item);
        return pictures.empty() ? QImage() : pictures.back();
    };
    ASSERT_TRUE(waitUntil([&] { return !trayPicture().isNull(); }));
    const QImage lightTray = trayPicture();
    const auto trayFollows = [&](bool dark) {
        return waitUntil([&] { return (trayPicture() == lightTray) == !dark; });
    };

    // The panel: what is not the black root window, the only other window.
    activate();
    const auto panel = [&] {
        const QImage screen = shot(u"root"_s);
        QRect drawn;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if ((screen.pixel(x, y) & 0xffffff) != 0) drawn |= QRect(x, y, 1, 1);
        return drawn.isEmpty() ? QImage() : screen.copy(drawn);
    };
    ASSERT_TRUE(waitUntil([&] { return !panel().isNull(); }));
    EXPECT_FALSE(isDark(background(panel())));
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "the panel, dark" : "the panel, light again");
        setScheme(dark ? u"prefer-dark"_s : u"default"_s);
        EXPECT_TRUE(waitUntil([&] { return isDark(background(panel())) == dark; }));
        EXPECT_TRUE(trayFollows(dark));
    }

    // Settings by the panel's menu, by keys.
    x.xdotool({u"key"_s, u"--delay"_s, u"300"_s, u"shift+Tab"_s, u"Return"_s, u"Return"_s});
    QString settingsWindow;
    ASSERT_TRUE(waitUntil([&] { return !(settingsWindow = visibleWindow(u"^Tavlin Settings$"_s)).isEmpty(); }));
    // The tab icons, above their names: pixels that read in the look (3:1,
    // lighter than the toolbar in the dark, darker in the light), and none
    // that stands out the other way, as an icon of the look before would.
    struct Icons {
        int reading = 0, stale = 0;
    };
    const auto icons = [&](bool dark) {
        const QImage window = shot(settingsWindow);
        const QImage strip = window.copy(0, 4, window.width(), 28);
        const QColor toolbar = background(strip);
        Icons found;
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x) {
                const QColor pixel = strip.pixelColor(x, y);
                const double ratio = contrastRatio(pixel, toolbar);
                const bool lighter = pixel.lightnessF() > toolbar.lightnessF();
                found.reading += ratio >= 3 && lighter == dark;
                found.stale += ratio >= 1.5 && lighter != dark;
            }
        return found;
    };
    for (const bool dark : {true, false, true}) {
        SCOPED_TRACE(dark ? "settings, dark" : "settings, light");
        setScheme(dark ? u"prefer-dark"_s : u"default"_s);
        EXPECT_TRUE(waitUntil([&] { return isDark(background(shot(settingsWindow))) == dark; }));
        EXPECT_TRUE(waitUntil([&] {
            const Icons found = icons(dark);
            return found.reading >= 60 && found.stale == 0;
        })) << "read "
            << icons(dark).reading << " pixels, " << icons(dark).stale << " of the look before";
        EXPECT_TRUE(trayFollows(dark));
    }
}
