#include "platform/desktop/DesktopServices.h"

#include "support/MainLoop.h"
#include "support/ScopedVariable.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A desktop of the test's own: a home, XDG folders and a PATH with nothing
// of this machine's in them but gio itself, and, where asked, a browser
// that notes the address it was given.
class ScratchDesktop {
public:
    explicit ScratchDesktop(bool withGio) {
        const QString bin = root_.filePath(u"bin"_s);
        QDir().mkpath(bin);
        const QString gio = QStandardPaths::findExecutable(u"gio"_s);
        if (withGio && !gio.isEmpty()) QFile::link(gio, bin + u"/gio"_s);
    }

    void setUpBrowser() {
        const QString browser = root_.filePath(u"bin/browser"_s);
        writeTestFile(browser, "#!/bin/sh\necho \"$1\" > \"$HOME/opened\"\n");
        QFile::setPermissions(browser, QFile::permissions(browser) | QFile::ExeOwner);
        writeTestFile(root_.filePath(u"data/applications/browser.desktop"_s),
                      "[Desktop Entry]\nType=Application\nName=Browser\nExec=" + browser.toUtf8() +
                          " %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;\n");
        writeTestFile(root_.filePath(u"config/mimeapps.list"_s),
                      "[Default Applications]\nx-scheme-handler/https=browser.desktop\n");
    }

    QString opened() const { return QString::fromUtf8(readTestFile(root_.filePath(u"home/opened"_s))).trimmed(); }
    QString path(const QString& name) const { return root_.filePath(name); }

private:
    QTemporaryDir root_;
};

}  // namespace

TEST(DesktopServicesTest, OpeningAnAddressSaysWhetherAHandlerTookIt) {
    if (QStandardPaths::findExecutable(u"gio"_s).isEmpty()) GTEST_SKIP() << "gio is not installed (libglib2.0-bin)";
    struct Case {
        const char* desktop;
        bool browser;
        bool gio;
        QUrl url;
        bool opened;
    };
    const Case cases[] = {
        {"no web browser set up", false, true, tavlin::platform::websiteUrl(), false},
        {"a web browser set up", true, true, tavlin::platform::websiteUrl(), true},
        {"gio missing", true, false, tavlin::platform::websiteUrl(), false},
        {"no address", true, true, QUrl(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        ScratchDesktop desktop(c.gio);
        if (c.browser) desktop.setUpBrowser();
        const ScopedVariable home("HOME", desktop.path(u"home"_s).toUtf8());
        const ScopedVariable path("PATH", desktop.path(u"bin"_s).toUtf8());
        const ScopedVariable dataHome("XDG_DATA_HOME", desktop.path(u"data"_s).toUtf8());
        const ScopedVariable dataDirs("XDG_DATA_DIRS", desktop.path(u"none"_s).toUtf8());
        const ScopedVariable configHome("XDG_CONFIG_HOME", desktop.path(u"config"_s).toUtf8());
        const ScopedVariable configDirs("XDG_CONFIG_DIRS", desktop.path(u"none"_s).toUtf8());
        // No session bus: nothing of this machine's session answers for it.
        const ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        QDir().mkpath(desktop.path(u"home"_s));

        EXPECT_EQ(finishTask(tavlin::platform::openUrl(c.url), 60s), std::optional(c.opened));
        if (c.opened) {
            ASSERT_TRUE(runMainLoopUntil([&] { return !desktop.opened().isEmpty(); }, 60s));
            EXPECT_EQ(desktop.opened(), c.url.toString());
        }
    }
}
