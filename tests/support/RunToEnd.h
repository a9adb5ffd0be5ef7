#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Another program run to its end, as a test drives it: `input` is all its
// standard input, and after a minute it is stopped.
struct Finished {
    bool succeeded = false;  // ended by itself in time, with status 0
    bool inTime = false;
    QByteArray output;  // its standard output and error, as they came
};

inline Finished runToEnd(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                         const QByteArray& input = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    const bool inTime = process.waitForFinished(60000);
    if (!inTime) process.kill();
    process.waitForFinished(5000);
    const bool succeeded = inTime && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return {.succeeded = succeeded, .inTime = inTime, .output = process.readAll()};
}
