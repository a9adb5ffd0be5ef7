#include "app/DesktopPalette.h"

#include "rows/Look.h"

#include <QApplication>
#include <QStyle>

namespace tavlin::app {

DesktopPalette::DesktopPalette(std::function<bool()> prefersDark, QObject* parent)
    : QObject(parent),
      prefersDark_(std::move(prefersDark)),
      standard_(QApplication::style()->standardPalette()),
      // A theme's palette differs from the style's own.
      managed_(QApplication::palette() == standard_) {
    if (!managed_) {
        // Only the roles mended are set on it: the others stay the theme's.
        const QPalette readable = rows::withReadableHighlight(QApplication::palette());
        if (!(readable == QApplication::palette())) QApplication::setPalette(readable);
    }
    follow();
}

void DesktopPalette::follow() {
    if (!managed_) return;
    const QPalette wanted = prefersDark_() ? rows::darkPalette(standard_) : rows::lightPalette(standard_);
    if (!(QApplication::palette() == wanted)) QApplication::setPalette(wanted);
}

}  // namespace tavlin::app
