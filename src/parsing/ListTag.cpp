#include "parsing/ListTag.h"

#include "parsing/TextHelpers.h"
#include "platform/core/CodePoints.h"
#include "platform/core/Text.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <vector>

namespace tavlin::parsing::QuickAddParser {

using namespace Qt::StringLiterals;

namespace {

// The keys of the user's lists. The same names come with every keystroke,
// though rarely in the same list object: each thread keeps the last keys.
QStringList listKeys(const QStringList& listNames) {
    struct Kept {
        QStringList names;
        QStringList keys;
    };
    thread_local Kept kept;
    if (kept.names != listNames) {
        kept.names = listNames;
        kept.keys.clear();
        for (const QString& name : listNames) kept.keys.append(normalizedKey(name));
    }
    return kept.keys;
}

// A character of a tag's name: a letter, a number, "_" or "-".
bool isNameCharacter(char32_t c) {
    return c == U'_' || c == U'-' || (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

}  // namespace

// By hand: the pattern gives ICU no first character to look for, and it
// tried each position from the first "#" to the line's end.
std::vector<platform::RegexMatch> listTags(const QString& text) {
    std::vector<platform::RegexMatch> tags;
    for (qsizetype mark = text.indexOf(u'#'); mark >= 0; mark = text.indexOf(u'#', mark + 1)) {
        // "#" starts the text or follows a blank, which no tag before took:
        // a name holds no "#".
        const qsizetype start = mark == 0 ? 0 : mark - 1;
        if (mark > 0 && !platform::isWhitespaceUnit(text.at(start))) continue;
        qsizetype end = mark + 1;
        while (end < text.size()) {
            const platform::CodePoint point = platform::codePointAt(text, end, text.size());
            if (!isNameCharacter(point.value)) break;
            end += point.length;
        }
        if (end == mark + 1) continue;
        tags.emplace_back(
            std::vector{platform::TextRange::fromBounds(start, end), platform::TextRange::fromBounds(mark + 1, end)});
    }
    return tags;
}

std::optional<QString> extractList(QString& text, const QStringList& listNames, ListTagChoice choice) {
    if (listNames.isEmpty() || !text.contains(u'#')) return std::nullopt;
    const QStringList keys = listKeys(listNames);

    std::optional<QString> named;
    std::vector<platform::TextRange> taken;
    for (const platform::RegexMatch& match : listTags(text)) {
        if (!match.range(1).isFound()) continue;
        const QString key = normalizedKey(match.captured(text, 1));
        const auto found = std::find_if(
            keys.begin(), keys.end(), [&key](const QString& listKey) { return !listKey.isEmpty() && listKey == key; });
        if (found == keys.end()) continue;
        named = listNames[found - keys.begin()];
        taken.push_back(match.range());
        if (choice == ListTagChoice::first) break;
    }
    if (!named) return std::nullopt;
    // From the end, so that the ranges still ahead keep their places.
    for (auto range = taken.rbegin(); range != taken.rend(); ++range) text.remove(range->location, range->length);
    text = collapseWhitespace(text);
    return named;
}

}  // namespace tavlin::parsing::QuickAddParser
