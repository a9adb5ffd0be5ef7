#pragma once

#include "rows/ReminderRow.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <optional>

namespace tavlin::panel::widgets {

// The measured heights of the list's reminder rows, kept between openings
// of the panel: measuring a row lays its texts out, some thirty thousand
// instructions, and every opening measured every row of a long list again
// in the turns after it. A height is kept by the row's identifier with the
// texts and the font it was measured in. It holds for the width it was
// measured at, and for any other width from which its texts fit on the
// same lines.
class RowHeights {
public:
    using Measured = rows::ReminderRowPainter::Height;

    // The height kept for the row `id` showing `text` in `font` at `width`.
    std::optional<Measured> find(const QString& id, const rows::ReminderRowText& text, const QFont& font, int width);
    void keep(const QString& id, const rows::ReminderRowText& text, const QFont& font, int width,
              const Measured& measured);
    // A new opening: what the last one did not ask for goes (rows deleted,
    // or out of the list), so the heights kept follow the list's size.
    void beginOpening();

    qsizetype size() const { return entries_.size(); }

private:
    struct Entry {
        rows::ReminderRowText text;
        int width = 0;
        Measured measured;
        quint64 opening = 0;  // the last one that asked for it
    };

    QFont font_;
    QHash<QString, Entry> entries_;
    quint64 opening_ = 0;
};

}  // namespace tavlin::panel::widgets
