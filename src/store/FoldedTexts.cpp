#include "store/FoldedTexts.h"

#include <iterator>
#include <optional>

namespace tavlin::store {

namespace {

// What StandardSearchText(text).contains(target) answers where the text is
// plain ASCII without "\r\n", nothing where it is not: read in one pass, in
// which whether it is plain and where the target's first unit stands are
// found together. A search of every title of a large store is mostly this.
std::optional<bool> containsIfPlain(QStringView text, const platform::StandardSearchTarget& target) {
    const char16_t* units = reinterpret_cast<const char16_t*>(text.data());
    const qsizetype size = text.size();
    const QString& needle = target.folded();
    const char16_t* wanted = reinterpret_cast<const char16_t*>(needle.constData());
    const qsizetype length = needle.size();
    const qsizetype last = length == 0 ? -1 : size - length;  // the last place a match may start
    char16_t bits = 0;
    bool carriageReturn = false;
    bool found = false;
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t unit = units[at];
        bits |= unit;
        carriageReturn |= unit == u'\r';
        if (found || at > last || platform::asciiLowercased(unit) != wanted[0]) continue;
        qsizetype matched = 1;
        while (matched < length && platform::asciiLowercased(units[at + matched]) == wanted[matched]) ++matched;
        found = matched == length;
    }
    if (bits >= 0x80 || (carriageReturn && text.contains(QLatin1String("\r\n")))) return std::nullopt;
    return found;
}

}  // namespace

bool FoldedTexts::contains(const QString& text, const platform::StandardSearchTarget& target) {
    if (text.isEmpty()) return false;
    if (const std::optional<bool> plain = containsIfPlain(text, target)) return *plain;
    return folded(text).contains(target);
}

bool FoldedTexts::prepare(const QString& text) {
    if (text.isEmpty() || platform::StandardSearchText::isPlain(text) || kept_.contains(text.constData())) return false;
    folded(text);
    return true;
}

const platform::StandardSearchText& FoldedTexts::folded(const QString& text) {
    const auto found = kept_.find(text.constData());
    if (found != kept_.end()) return found->second.folded;
    return kept_.emplace(text.constData(), Kept{text, platform::StandardSearchText(text)}).first->second.folded;
}

void FoldedTexts::sweep() {
    for (auto at = kept_.begin(); at != kept_.end();)
        at = at->second.text.isDetached() ? kept_.erase(at) : std::next(at);
}

}  // namespace tavlin::store
