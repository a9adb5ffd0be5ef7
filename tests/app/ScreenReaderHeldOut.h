#pragma once

// The scenarios' common ground for what a user who cannot see the screen
// hears from Tavlin: the real program on an X display of the test's own,
// Orca (Debian's screen reader) reading it through speech-dispatcher into a
// file, a person's three lists of reminders, and steps taken by keys alone.

#include "support/FakeStatusNotifierWatcher.h"
#include "support/HeadlessTavlin.h"
#include "support/ScreenReader.h"
#include "support/TavlinProcess.h"
#include "support/TestFiles.h"
#include "support/XSession.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace tavlin::testing::heldout {

using namespace Qt::StringLiterals;

// One step: the keys pressed (xdotool key names, several in turn), or a
// line typed, then what Orca must say next: each of `hears` (one of its
// alternatives, split by "||"), and never `never`. Where the words may
// come in more than one wording, `heardLike` holds patterns (regular
// expressions, case aside) that what was said must each match, and
// `neverLike` one that it must not; the lines Orca spoke are joined by
// " | " for them, so that "[^|]" keeps a pattern within one line.
struct Step {
    QString keys;
    QStringList hears;
    QString never;
    bool typed = false;
    QStringList heardLike = {};
    QString neverLike = {};
};

inline Step typing(const QString& text, const QStringList& hears) { return {text, hears, QString(), true}; }

// Whether `words` were said other than as their negation: "selected" is
// not heard in "not selected".
inline bool saidAffirmed(const ScreenReader& reader, const QString& words) {
    const QString spoken = reader.spoken().join(u' ').simplified();
    for (qsizetype at = spoken.indexOf(words); at >= 0; at = spoken.indexOf(words, at + 1))
        if (!spoken.left(at).endsWith(u"not "_s)) return true;
    return false;
}

inline QString day(int fromToday) { return QDate::currentDate().addDays(fromToday).toString(u"yyyyMMdd"_s); }

// A reminder's file as a person's own lists hold it: a due day, and a
// weekly repetition for a chore.
inline QByteArray reminder(const QString& uid, const QString& summary, const QString& due, bool weekly = false) {
    QByteArray text = reminderFile(uid, summary, due);
    if (weekly) text.replace("STATUS:NEEDS-ACTION", "RRULE:FREQ=WEEKLY\r\nSTATUS:NEEDS-ACTION");
    return text;
}

class ScreenReaderHeldOut : public ::testing::Test {
protected:
    void SetUp() override {
        // Cases written apart from the fixes, to judge them: run on demand.
        // Under a loaded CI one lost a key in Qt's hand-over to the screen
        // reader, which is not yet understood.
        if (!qEnvironmentVariableIsSet("TAVLIN_HELDOUT_SCREEN_READER"))
            GTEST_SKIP() << "held-out screen reader cases: run with TAVLIN_HELDOUT_SCREEN_READER=1";
        if (const QString missing = XSession::missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        if (const QString missing = ScreenReader::missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(x.start()) << "Xvfb did not start";
        ASSERT_TRUE(reader.start(x)) << "Orca did not start: " << reader.stopAndReadLog().right(3000).toStdString();
        tray = std::make_unique<FakeStatusNotifierWatcher>(reader.bus().address());
        writeReminders();
    }

    void TearDown() override {
        if (HasFailure() && tavlin) std::cerr << "Tavlin said:\n" << tavlin->standardError().toStdString() << '\n';
        tavlin.reset();
    }

    // Three lists, as a person keeps them: a chore that repeats, one that
    // is late, things due today and later, one without a date.
    void writeReminders() {
        const QString root = home.remindersFolder();
        const auto list = [&](const QString& folder, const QString& title, int order) {
            writeTestFile(root + u'/' + folder + u"/displayname"_s, title.toUtf8());
            writeTestFile(root + u'/' + folder + u"/order"_s, QByteArray::number(order));
        };
        list(u"home"_s, u"Home"_s, 0);
        list(u"work"_s, u"Work"_s, 1);
        list(u"errands"_s, u"Errands"_s, 2);
        const auto add = [&](const QString& folder, const QString& uid, const QString& summary, const QString& due,
                             bool weekly = false) {
            writeTestFile(root + u'/' + folder + u'/' + uid + u".ics"_s, reminder(uid, summary, due, weekly));
        };
        add(u"home"_s, u"water-plants"_s, u"Water plants"_s, day(0));
        add(u"home"_s, u"bins"_s, u"Take out the bins"_s, day(0), true);
        add(u"home"_s, u"rent"_s, u"Pay rent"_s, day(-2));
        add(u"work"_s, u"invoice"_s, u"Send the invoice"_s, day(0));
        add(u"work"_s, u"slides"_s, u"Finish the slides"_s, day(3));
        add(u"errands"_s, u"dentist"_s, u"Call the dentist"_s, day(0));
        add(u"errands"_s, u"library"_s, u"Return library books"_s, QString());
    }

    // Tavlin on the display and the screen reader's bus, running; under
    // `launcher` (a command and its arguments) when one is given.
    void startTavlin(const QStringList& launcher = {}) {
        QStringList environment;
        for (const QString& entry : reader.environmentEntries())
            if (!entry.startsWith(u"XDG_CONFIG_HOME="_s)) environment << entry;
        environment << u"DISPLAY="_s + x.display() << u"QT_QPA_PLATFORM=xcb"_s;
        environment << u"HOME="_s + home.home() << u"XDG_DATA_HOME="_s + home.dataHome()
                    << u"XDG_CONFIG_HOME="_s + home.configHome();
        tavlin = std::make_unique<TavlinProcess>(
            TavlinProcess::Options{.environment = environment, .withoutDisplay = false, .launcher = launcher});
        ASSERT_TRUE(tavlin->waitForError("Tavlin is running")) << tavlin->standardError().toStdString();
    }

    // The panel opened as the desktop's launcher opens it, and Orca on its
    // field.
    void openPanel() {
        startTavlin();
        activate();
    }

    // What the desktop's launcher does: asks the running Tavlin for its
    // panel, and Orca reads the field.
    void activate() {
        reader.forget();
        QProcess gdbus;
        QProcessEnvironment env = x.environment();
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, reader.bus().address());
        gdbus.setProcessEnvironment(env);
        gdbus.start(u"gdbus"_s,
                    {u"call"_s, u"--session"_s, u"--dest"_s, u"com.quorvandell.tavlin"_s, u"--object-path"_s,
                     u"/com/quorvandell/tavlin"_s, u"--method"_s, u"org.freedesktop.Application.Activate"_s, u"{}"_s});
        ASSERT_TRUE(gdbus.waitForFinished(TavlinProcess::generousMs));
        ASSERT_EQ(gdbus.exitCode(), 0) << gdbus.readAllStandardError().toStdString();
        ASSERT_TRUE(reader.waitToSay(u"Search or add a reminder"_s)) << reader.heard();
    }

    // Presses each step's keys and waits for its words; stops at the first
    // step that Orca leaves unsaid, as every later step starts from it.
    // Whether all were heard.
    bool play(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            reader.forget();
            if (step.typed) x.xdotool({u"type"_s, u"--delay"_s, u"80"_s, step.keys});
            else x.xdotool(QStringList{u"key"_s, u"--delay"_s, u"150"_s} + step.keys.split(u' '));
            for (const QString& words : step.hears) {
                const QStringList either = words.split(u"||"_s);
                const bool heard = waitUntil(
                    [&] {
                        return std::any_of(either.begin(), either.end(),
                                           [&](const QString& one) { return saidAffirmed(reader, one); });
                    },
                    tavlin::testing::kXWaitMs);
                if (!heard) {
                    ADD_FAILURE() << "after " << (step.typed ? "typing " : "") << '"' << step.keys.toStdString()
                                  << "\" Orca did not say \"" << words.toStdString()
                                  << "\"; it said: " << reader.heard();
                    return false;
                }
            }
            for (const QString& pattern : step.heardLike) {
                if (!waitUntil([&] { return saidLike(pattern); }, tavlin::testing::kXWaitMs)) {
                    ADD_FAILURE() << "after " << (step.typed ? "typing " : "") << '"' << step.keys.toStdString()
                                  << "\" Orca said nothing like /" << pattern.toStdString()
                                  << "/; it said: " << reader.heard();
                    return false;
                }
            }
            if (!step.never.isEmpty() && reader.said(step.never)) {
                ADD_FAILURE() << "after \"" << step.keys.toStdString() << "\" Orca said \"" << step.never.toStdString()
                              << "\": " << reader.heard();
                return false;
            }
            if (!step.neverLike.isEmpty() && saidLike(step.neverLike)) {
                ADD_FAILURE() << "after \"" << step.keys.toStdString() << "\" Orca said something like /"
                              << step.neverLike.toStdString() << "/: " << reader.heard();
                return false;
            }
        }
        return true;
    }

    // Whether what Orca said since the last step began matches `pattern`
    // (case aside), its lines joined by " | ".
    bool saidLike(const QString& pattern) const {
        const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
        return expression.match(reader.spoken().join(u" | "_s)).hasMatch();
    }

    QString file(const QString& list, const QString& uid) const {
        return home.remindersFolder() + u'/' + list + u'/' + uid + u".ics"_s;
    }
    QString reminderText(const QString& list, const QString& uid) const {
        return QString::fromUtf8(readTestFile(file(list, uid)));
    }

    // The text of every reminder file in the folder (or in one list of
    // it), one string.
    QString allReminderFiles(const QString& list = QString()) const {
        QString all;
        QDirIterator it(home.remindersFolder() + u'/' + list, {u"*.ics"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) all += QString::fromUtf8(readTestFile(it.next()));
        return all;
    }

    // The edit of "Send the invoice" opened by keys, and a new line typed
    // over its text.
    static std::vector<Step> retypingTheInvoice(const QString& line, const QStringList& hears) {
        return {
            {u"Down Down Down"_s, {u"Send the invoice"_s}},
            {u"Return"_s, {u"Editing Send the invoice."_s}},
            {u"ctrl+a"_s, {}},
            typing(line, hears),
        };
    }

    // Settings opened from the gear menu, by keys; Orca on its first tab.
    bool openSettings() {
        return play({
            {u"shift+Tab"_s, {u"Tavlin menu"_s}},
            {u"Return"_s, {u"Settings"_s}},
            {u"Return"_s, {u"Tavlin Settings"_s, u"General"_s}},
        });
    }

    QJsonObject settings() const {
        return QJsonDocument::fromJson(readTestFile(home.configHome() + u"/Tavlin/settings.json"_s)).object();
    }

    XSession x;
    ScreenReader reader;
    std::unique_ptr<FakeStatusNotifierWatcher> tray;
    HeadlessTavlin home{{.mcpEnabled = false}};
    std::unique_ptr<TavlinProcess> tavlin;
};

}  // namespace tavlin::testing::heldout
