#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Writes a file as another program would, making the folders it needs.
inline void writeTestFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(contents);
}

// A file's bytes; empty when it cannot be read, so that a missing file
// fails the comparison that follows rather than the test's setup.
inline QByteArray readTestFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text with the line ends that iCalendar and vCard files use.
inline QByteArray crlf(QByteArray text) { return text.replace("\n", "\r\n"); }

// A reminder's file as another program writes it: open, with a due day
// (YYYYMMDD) when `due` is not empty.
inline QByteArray reminderFile(const QString& uid, const QString& summary, const QString& due) {
    QString text = QStringLiteral(
                       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tavlin//fixture//EN\r\nBEGIN:VTODO\r\n"
                       "UID:") +
                   uid + QStringLiteral("\r\nSUMMARY:") + summary + QStringLiteral("\r\n");
    if (!due.isEmpty()) text += QStringLiteral("DUE;VALUE=DATE:") + due + QStringLiteral("\r\n");
    text += QStringLiteral("STATUS:NEEDS-ACTION\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    return text.toUtf8();
}
