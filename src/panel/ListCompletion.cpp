#include "panel/ListCompletion.h"

#include "parsing/ListTag.h"
#include "parsing/TextHelpers.h"
#include "store/ListToken.h"

#include <algorithm>

namespace tavlin::panel::ListCompletion {

using parsing::QuickAddParser::ListTagChoice;

namespace {

// What follows the ending "#", typed of a name so far; nothing without one.
std::optional<QString> typedName(const QString& text) {
    const std::optional<platform::TextRange> token = store::ListToken::trailingToken(text);
    if (!token) return std::nullopt;
    return text.mid(token->location + 1, token->length - 1);
}

}  // namespace

QStringList suggestions(const QString& text, const QStringList& listTitles) {
    const std::optional<QString> typed = typedName(text);
    if (!typed) return {};
    QStringList names = store::ListToken::suggestions(*typed, listTitles);
    // The list named in full is the one highlighted first, so that Return
    // keeps the line as typed.
    const QString key = parsing::normalizedKey(*typed);
    const auto named = std::find_if(names.begin(), names.end(),
                                    [&](const QString& name) { return parsing::normalizedKey(name) == key; });
    if (named != names.end()) std::rotate(names.begin(), named, named + 1);
    return names;
}

ReturnTakes returnTakes(const QString& text, const QStringList& suggestions, int index) {
    if (suggestions.isEmpty()) return ReturnTakes::line;
    const std::optional<QString> name = highlighted(suggestions, index);
    if (!name) return ReturnTakes::nothing;
    const std::optional<QString> typed = typedName(text);
    return typed && parsing::normalizedKey(*typed) == parsing::normalizedKey(*name) ? ReturnTakes::line
                                                                                    : ReturnTakes::offer;
}

std::optional<QString> completed(const QString& text, const QString& listName, const QStringList& replacedLists) {
    const std::optional<platform::TextRange> token = store::ListToken::trailingToken(text);
    if (!token) return std::nullopt;
    QString before = text.left(token->location);
    // Taking the tags out tidies the blanks; the one before the word stays.
    if (QString rest = before; parsing::QuickAddParser::extractList(rest, replacedLists, ListTagChoice::last))
        before = !rest.isEmpty() && before.back().isSpace() ? rest + u' ' : rest;
    return before + u'#' + parsing::normalizedKey(listName) + u' ';
}

bool hasWordsBefore(const QString& text) {
    const std::optional<platform::TextRange> token = store::ListToken::trailingToken(text);
    return token && !text.left(token->location).trimmed().isEmpty();
}

std::optional<QString> highlighted(const QStringList& suggestions, int index) {
    if (index < 0 || index >= suggestions.size()) return std::nullopt;
    return suggestions.at(index);
}

bool acceptIfAny(const std::function<QStringList()>& suggestions, const std::function<void()>& pick) {
    if (suggestions().isEmpty()) return false;
    pick();
    return true;
}

}  // namespace tavlin::panel::ListCompletion
