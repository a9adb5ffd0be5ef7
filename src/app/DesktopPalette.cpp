#include "app/DesktopPalette.h"

#include "rows/Look.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>

namespace tavlin::app {

DesktopPalette::DesktopPalette(std::function<bool()> prefersDark, QObject* parent)
    : QObject(parent),
      prefersDark_(std::move(prefersDark)),
      standard_(QApplication::style()->standardPalette()),
      // A theme's palette differs from the style's own.
      managed_(QApplication::palette() == standard_) {
    if (!managed_) {
        mend();
        // Every event of the application passes here: a theme's change
        // comes to its windows, a new palette to the application.
        QApplication::instance()->installEventFilter(this);
    }
    follow();
}

bool DesktopPalette::eventFilter(QObject* watched, QEvent* event) {
    const bool changed = event->type() == QEvent::ThemeChange ||
                         (event->type() == QEvent::ApplicationPaletteChange && watched == QApplication::instance());
    if (changed && !mending_ && !pending_) {
        // Once for the many windows told, after they are.
        pending_ = true;
        QMetaObject::invokeMethod(this, &DesktopPalette::mend, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void DesktopPalette::mend() {
    pending_ = false;
    mending_ = true;
    // A highlight set here stays over the theme's new one: let the theme give
    // its own again. A palette set whole since (by a theme that sets it so)
    // is the theme's already.
    if (mended_.isValid() && QApplication::palette().color(QPalette::Highlight) == mended_)
        QApplication::setPalette(QPalette());
    // Only the roles mended are set on it: the others stay the theme's.
    const QPalette current = QApplication::palette();
    const QPalette readable = rows::withReadableHighlight(current);
    if (!(readable == current)) {
        QApplication::setPalette(readable);
        mended_ = readable.color(QPalette::Highlight);
    } else if (current.color(QPalette::Highlight) != mended_) {
        mended_ = QColor();  // the theme's own, readable as it is
    }
    mending_ = false;
}

void DesktopPalette::follow() {
    if (!managed_) return;
    const QPalette wanted = prefersDark_() ? rows::darkPalette(standard_) : rows::lightPalette(standard_);
    if (!(QApplication::palette() == wanted)) QApplication::setPalette(wanted);
}

}  // namespace tavlin::app
