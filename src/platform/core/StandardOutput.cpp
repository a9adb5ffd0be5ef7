#include "platform/core/StandardOutput.h"

#include "platform/core/TerminationSignals.h"
#include "platform/core/Text.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cstdio>
#include <string>

namespace tavlin::platform {

namespace {

RecordedOutput* recorder = nullptr;

void writeLine(std::FILE* stream, const QString& line) {
    // The batch switches print thousands of lines, most of them ASCII:
    // those go out through one buffer kept for them, with no conversion.
    if (isAscii(line)) {
        thread_local std::string bytes;
        bytes.resize(static_cast<std::size_t>(line.size()) + 1);
        // Each unit below 0x80 is its own byte.
        std::transform(line.cbegin(), line.cend(), bytes.begin(),
                       [](QChar c) { return static_cast<char>(c.unicode()); });
        bytes.back() = '\n';
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
        return;
    }
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

}  // namespace

void printLine(const QString& line) {
    if (recorder) recorder->lines.append(line);
    else writeLine(stdout, line);
}

void flushStandardOutput() {
    if (recorder) recorder->flushes.append(recorder->lines.size());
    else std::fflush(stdout);
}

void printStep(const QString& line) {
    printLine(line);
    flushStandardOutput();
}

void printErrorLine(const QString& line) {
    writeLine(stderr, line);
    std::fflush(stderr);
}

void terminateApplication(int exitStatus) {
    if (recorder) {
        recorder->terminated.append(recorder->lines.size());
        recorder->exitStatuses.append(exitStatus);
    } else {
        quitApplication(QStringLiteral("the developer switch's run is over"), exitStatus);
    }
}

RecordedOutput::RecordedOutput() : previous_(recorder) { recorder = this; }

RecordedOutput::~RecordedOutput() { recorder = previous_; }

}  // namespace tavlin::platform
