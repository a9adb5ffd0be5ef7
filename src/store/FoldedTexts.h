#pragma once

#include "platform/core/Text.h"

#include <QString>

#include <cstddef>
#include <unordered_map>

namespace tavlin::store {

// Reminders' texts folded for the standard search (case and diacritics
// ignored), kept between searches so that a search of many reminders folds
// none of them again. A text of plain ASCII needs no folding and is searched
// where it stands; any other is folded once and kept for as long as
// anything else holds that text (a reminder's title or notes), known by the
// text's own storage. Main thread only.
class FoldedTexts {
public:
    // Whether `text` holds `target`, as platform::localizedStandardContains
    // says; a text beyond ASCII met for the first time is folded now.
    bool contains(const QString& text, const platform::StandardSearchTarget& target);
    // Folds `text` now when a search would have to; true when it did.
    bool prepare(const QString& text);
    // Lets go of the folded texts that nothing else holds any more.
    void sweep();
    // How many folded texts are kept.
    std::size_t size() const { return kept_.size(); }

private:
    const platform::StandardSearchText& folded(const QString& text);

    struct Kept {
        QString text;  // holds the storage it is known by, so that no other text takes it
        platform::StandardSearchText folded;
    };
    std::unordered_map<const void*, Kept> kept_;
};

}  // namespace tavlin::store
