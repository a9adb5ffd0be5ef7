// The row's menu in each of its shapes, as lines of text: the enabled state
// of each line; and pictures of it with a line highlighted, its shortcut
// too, in the light and the dark look.

#include "Gallery.h"

#include "rows/RowMenu.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QStringList>

#include <memory>

using namespace Qt::StringLiterals;

namespace tavlin::gallery {

namespace {

void describe(const std::vector<rows::RowMenuEntry>& entries, int depth, QStringList& lines) {
    const QString indent(depth * 4, u' ');
    for (const rows::RowMenuEntry& entry : entries) {
        if (entry.isSeparator) {
            lines << indent + u"----"_s;
            continue;
        }
        lines << indent + entry.title + (entry.shortcut.isEmpty() ? QString() : u"    "_s + entry.shortcut.toString()) +
                     (entry.isEnabled ? QString() : u"  (disabled)"_s) + (entry.children ? u"  \u25B8"_s : QString());
        if (entry.children) describe(*entry.children, depth + 1, lines);
    }
}

QString menus() {
    const struct {
        QString shape;
        rows::RowMenuRow row;
    } shapes[] = {
        {u"A reminder done today"_s, {.isDone = true}},
        {u"One open reminder without a due date"_s, {.selectedCount = 1}},
        {u"One open reminder with a due date"_s, {.selectedCount = 1, .hasDueDate = true}},
        {u"Three selected reminders"_s, {.selectedCount = 3}},
    };
    QStringList lines;
    for (const auto& shape : shapes) {
        lines << shape.shape + u":"_s;
        describe(rows::menuEntries(shape.row, {}), 1, lines);
        lines << QString();
    }
    return lines.join(u'\n');
}

const Pages pages{{{u"row-menus.txt"_s, menus}}};

// The menu of a reminder with a due date, its line `line` highlighted (the
// first is the one the keyboard is on when it opens), in the scheme's
// palette, over the panel's window as it opens there.
QImage highlighted(Scheme scheme, int line = 0) {
    QApplication::setPalette(palette(scheme));
    const std::unique_ptr<QMenu> menu(
        rows::buildMenu(rows::menuEntries({.selectedCount = 1, .hasDueDate = true}, {}), nullptr));
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    menu->setActiveAction(menu->actions().at(line));
    const QImage shown = menu->grab().toImage();
    menu->hide();
    constexpr int margin = 12;
    QImage image(shown.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    image.fill(palette(scheme).color(QPalette::Window));
    QPainter painter(&image);
    painter.drawImage(margin, margin, shown);
    painter.end();
    QApplication::setPalette(palette(Scheme::light));
    return image;
}

const Shots shots{[] {
    return std::vector<Shot>{{u"row-menu-highlighted-light"_s, [] { return highlighted(Scheme::light); }},
                             {u"row-menu-highlighted-dark"_s, [] { return highlighted(Scheme::dark); }},
                             // The submenu's arrow on the highlight.
                             {u"row-menu-reschedule-highlighted-light"_s, [] { return highlighted(Scheme::light, 2); }},
                             {u"row-menu-reschedule-highlighted-dark"_s, [] { return highlighted(Scheme::dark, 2); }}};
}};

}  // namespace

}  // namespace tavlin::gallery
