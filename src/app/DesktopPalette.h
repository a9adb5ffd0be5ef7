#pragma once

#include <QObject>
#include <QPalette>

#include <functional>

namespace tavlin::app {

// The application's palette where the desktop's theme gives none (Qt without
// a platform theme draws light whatever the desktop is): Tavlin's light
// look, or its dark one while the desktop asks for dark, switched at each
// follow(). Where a theme gave a palette at the start, it is the theme's,
// and this only makes its highlighted text readable on its highlight (the
// desktop's accent may be any colour), again at each change of the theme
// or its palette while Tavlin runs. Main thread only.
class DesktopPalette : public QObject {
    Q_OBJECT

public:
    // `prefersDark` is asked now and at each follow().
    explicit DesktopPalette(std::function<bool()> prefersDark, QObject* parent = nullptr);

    // Whether the palette is Tavlin's to choose: no theme gave one.
    bool isManaged() const { return managed_; }

public slots:
    // Takes the light or the dark palette, as the desktop now asks.
    void follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The theme's palette as it is now, its highlight made readable.
    void mend();

    std::function<bool()> prefersDark_;
    QPalette standard_;
    bool managed_;
    // The highlight set by the last mend, which Qt keeps over a theme's new
    // accent; and whether a mend is on its way or under way.
    QColor mended_;
    bool pending_ = false;
    bool mending_ = false;
};

}  // namespace tavlin::app
