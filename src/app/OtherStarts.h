#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>
#include <vector>

namespace tavlin::app {

// The other processes that run this very program plainly (nothing after
// the program path) over the Tavlin data folder `folder`: starts that may
// still be on their way to the start lock, as two started at once are
// when one of them launches before the other has even begun. Processes of
// other users, and those whose environment cannot be read, are not among
// them.
std::vector<qint64> otherPlainStarts(const QString& folder);

// The environment process `pid` started with, where Tavlin's files are
// for it; empty when it cannot be read.
QProcessEnvironment environmentOf(qint64 pid);

// Where the user's running Tavlin keeps its files, for the --mcp bridge,
// which an AI client starts with few variables: the environment of the
// Tavlin that owns its name on the session bus at `busAddress` (when
// given), else of the one plain run of this program over `home`; nothing
// when no Tavlin, or more than one, is found.
std::optional<QProcessEnvironment> runningTavlinEnvironment(const QString& busAddress, const QString& home);

}  // namespace tavlin::app
