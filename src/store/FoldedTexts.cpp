#include "store/FoldedTexts.h"

#include <iterator>

namespace tavlin::store {

bool FoldedTexts::contains(const QString& text, const platform::StandardSearchTarget& target) {
    if (text.isEmpty()) return false;
    if (platform::StandardSearchText::isPlain(text)) return platform::StandardSearchText::plainContains(text, target);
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
