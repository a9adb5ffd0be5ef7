#pragma once

#include "platform/core/Regex.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavlin::parsing::QuickAddParser {

// Which of several "#tags" that name lists names the line's list.
enum class ListTagChoice {
    // The first is taken out; the others stay in the text.
    first,
    // Every one is taken out and the last names the list: a line being
    // edited ends in its reminder's own tag, and one typed after it is the
    // list the reminder moves to.
    last,
};

// The "#tags" of the text, in order: each matches "(?:^|\s)#([\p{L}\p{N}_-]+)",
// group 1 the name.
std::vector<platform::RegexMatch> listTags(const QString& text);

// The first (or last) "#tag" that names one of `listNames` is taken out of
// `text`; the result is that list's name as the caller spells it.
std::optional<QString> extractList(QString& text, const QStringList& listNames,
                                   ListTagChoice choice = ListTagChoice::first);

}  // namespace tavlin::parsing::QuickAddParser
