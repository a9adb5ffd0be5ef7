#pragma once

#include <QStringList>

// What the command line and the environment decide before anything is
// built. Each list of arguments starts with the program path, which never
// counts as an argument.
namespace tavlin::app::ProgramEntry {

// "--mcp" anywhere after the program path: the process is the bridge
// between an assistant and the running Tavlin, not Tavlin itself.
bool runsTheBridge(const QStringList& arguments);

// What the command line asks before anything runs: "--help" or "-h" the
// usage, "--version" the version (the first of them after the program path
// wins). Either is printed on standard output and the process ends at once,
// starting nothing, not even the bridge.
enum class Request { Run, Usage, Version };
Request request(const QStringList& arguments);

// The usage: the program, the bridge, these answers and each developer
// switch (`developerSwitches`, "--name ARGUMENTS") on a line of its own.
QString usage(const QStringList& developerSwitches);

// Whether a test host runs the process: XCTestConfigurationFilePath or
// XCTestSessionIdentifier is in the environment, whatever its value (an
// empty one counts). Tavlin then builds nothing and only runs its loop.
bool isRunningTests();

// Whether some argument after the program path begins with "--", as every
// developer switch does: such a run stands beside the user's Tavlin instead
// of replacing it.
bool liftsOneInstanceRule(const QStringList& arguments);

}  // namespace tavlin::app::ProgramEntry
