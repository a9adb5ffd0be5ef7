#include "app/ProgramEntry.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tavlin::app::ProgramEntry {

bool runsTheBridge(const QStringList& arguments) { return arguments.indexOf(u"--mcp"_s, 1) > 0; }

Request request(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--help"_s || arguments[i] == u"-h"_s) return Request::Usage;
        if (arguments[i] == u"--version"_s) return Request::Version;
    }
    return Request::Run;
}

QString usage(const QStringList& developerSwitches) {
    QString text =
        u"Usage:\n"
        u"  tavlin               the reminders' tray item and quick-add panel\n"
        u"  tavlin --mcp         relay an AI assistant's tools between standard input and output"
        u" and the running Tavlin\n"
        u"  tavlin --help, -h    print this and end\n"
        u"  tavlin --version     print the version and end\n"
        u"Developer switches (the run stands beside your Tavlin and ends when done):\n"_s;
    for (const QString& line : developerSwitches) text += u"  tavlin "_s + line + u'\n';
    return text;
}

bool isRunningTests() {
    // The test host's own names for them.
    return qEnvironmentVariableIsSet("XCTestConfigurationFilePath") ||
           qEnvironmentVariableIsSet("XCTestSessionIdentifier");
}

bool liftsOneInstanceRule(const QStringList& arguments) {
    return std::any_of(arguments.begin() + std::min<qsizetype>(1, arguments.size()), arguments.end(),
                       [](const QString& argument) { return argument.startsWith(u"--"_s); });
}

}  // namespace tavlin::app::ProgramEntry
