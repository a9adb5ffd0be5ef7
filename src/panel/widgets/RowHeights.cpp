#include "panel/widgets/RowHeights.h"

namespace tavlin::panel::widgets {

std::optional<RowHeights::Measured> RowHeights::find(const QString& id, const rows::ReminderRowText& text,
                                                     const QFont& font, int width) {
    if (font != font_) return std::nullopt;
    const auto found = entries_.find(id);
    if (found == entries_.end() || !(found->text == text)) return std::nullopt;
    if (!Measured::holds(found->width, found->measured.sameFrom, width)) return std::nullopt;
    found->opening = opening_;
    return found->measured;
}

void RowHeights::keep(const QString& id, const rows::ReminderRowText& text, const QFont& font, int width,
                      const Measured& measured) {
    if (font != font_) {  // every height was measured in the other
        entries_.clear();
        font_ = font;
    }
    entries_.insert(id, {text, width, measured, opening_});
}

void RowHeights::beginOpening() {
    entries_.removeIf([this](const auto& entry) { return entry.value().opening != opening_; });
    ++opening_;
}

}  // namespace tavlin::panel::widgets
