#pragma once

#include <QString>

#include <vector>

namespace tavlin::app {

// The other processes that run this very program plainly (nothing after
// the program path) over the Tavlin data folder `folder`: starts that may
// still be on their way to the start lock, as two started at once are
// when one of them launches before the other has even begun. Processes of
// other users, and those whose environment cannot be read, are not among
// them.
std::vector<qint64> otherPlainStarts(const QString& folder);

}  // namespace tavlin::app
