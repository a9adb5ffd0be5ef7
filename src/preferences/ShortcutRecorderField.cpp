#include "preferences/ShortcutRecorderField.h"

#include "keybindings/KeyBindings.h"
#include "keybindings/Texts.h"
#include "rows/Announcer.h"
#include "rows/FocusRing.h"
#include "rows/Look.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace tavlin::preferences {

namespace {

// A filled circle with a cross cut out of it, for themes without
// "edit-clear".
QIcon clearIcon(const QColor& color) {
    const int side = 16;
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(1.5, 1.5, side - 3, side - 3));
    QPainterPathStroker stroker;
    stroker.setWidth(1.6);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath cross;
    cross.moveTo(5.5, 5.5);
    cross.lineTo(side - 5.5, side - 5.5);
    cross.moveTo(side - 5.5, 5.5);
    cross.lineTo(5.5, side - 5.5);
    painter.fillPath(circle.subtracted(stroker.createStroke(cross)), color);
    return QIcon(pixmap);
}

// The button's text as it shows, its "&&" one "&".
QString shownText(const QPushButton& button) { return button.text().replace(u"&&"_s, u"&"_s); }

// What the user can do about a shortcut that fires nothing.
QString notBoundNote(const KeyBindings::NotBound& notBound) {
    using Reason = KeyBindings::NotBound::Reason;
    switch (notBound.reason) {
    case Reason::removedInDesktopSettings:
        return notBound.words + u"\u00A0— give Tavlin a key there, or record one here."_s;
    case Reason::turnedDownByDesktop: return notBound.words + u"\u00A0— record it again to be asked once more."_s;
    case Reason::serviceEnded: return notBound.words + u"\u00A0— it works again once the service is back."_s;
    case Reason::takenByAnotherProgram:
    case Reason::notBindable: break;
    }
    return notBound.words + u"\u00A0— record another shortcut."_s;
}

}  // namespace

ShortcutRecorderField::ShortcutRecorderField(KeyBindings::Name name, QWidget* parent)
    : QWidget(parent),
      recorder_(std::move(name),
                [this] {
                    QApplication::beep();
                    sayRefused();
                }),
      record_(new QPushButton(this)),
      remove_(new QToolButton(this)),
      taken_(new QLabel(this)),
      announcer_(new rows::Announcer(this)) {
    record_->setMinimumWidth(130);
    rows::showControlEdge(*record_);
    rows::showControlEdge(*remove_);
    // Where the desktop chose the key itself, it is the desktop that changes it.
    connect(record_, &QPushButton::clicked, this, [this] {
        if (recorder_.isRecording() || !KeyBindings::askDesktopToChangeTrigger(recorder_.name()))
            recorder_.toggleRecording();
    });

    remove_->setAutoRaise(true);
    remove_->setAccessibleName(u"Remove shortcut"_s);
    remove_->setToolTip(u"Remove shortcut"_s);
    remove_->setFocusPolicy(Qt::TabFocus);
    connect(remove_, &QToolButton::clicked, this, [this] {
        recorder_.remove();
        announcer_->announce(u"Shortcut removed."_s);
    });

    taken_->setWordWrap(true);
    taken_->setFont(rows::font(rows::TextStyle::caption));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* layout = new QHBoxLayout;
    layout->setSpacing(6);
    layout->addWidget(record_);
    layout->addWidget(remove_);
    layout->addStretch(1);
    column->addLayout(layout);
    column->addWidget(taken_);

    connect(&recorder_, &ShortcutRecorder::changed, this, [this] {
        ++recorderChanges_;
        render();
    });
    connect(&KeyBindings::Module::instance(), &KeyBindings::Module::globalShortcutsDidChange, this,
            &ShortcutRecorderField::render);
    render();
}

void ShortcutRecorderField::showEvent(QShowEvent* event) {
    // Its row names it once it is placed.
    render();
    recorder_.load();
    QWidget::showEvent(event);
}

void ShortcutRecorderField::hideEvent(QHideEvent* event) {
    recorder_.cancelRecording();
    QWidget::hideEvent(event);
}

void ShortcutRecorderField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) render();
    QWidget::changeEvent(event);
}

void ShortcutRecorderField::render() {
    const bool wasRecording = std::exchange(wasRecording_, recorder_.isRecording());
    const std::optional<KeyBindings::Shortcut> before = std::exchange(shown_, recorder_.current());
    const std::optional<KeyBindings::Shortcut>& current = recorder_.current();
    QString text;
    if (recorder_.isRecording()) text = u"Press keys… Esc cancels"_s;
    else if (const std::optional<QString> trigger =
                 current ? KeyBindings::desktopTrigger(recorder_.name()) : std::nullopt)
        text = *trigger;
    else text = current ? current->description() : u"Record Shortcut"_s;
    // A button takes "&" for the mark of its access key: the French "&" key
    // would vanish.
    record_->setText(QString(text).replace(u'&', u"&&"_s));
    // Read with what it records ("Open Tavlin: Record Shortcut"): the row's
    // label names this field, not the button.
    record_->setAccessibleName(accessibleName().isEmpty() ? QString() : accessibleName() + u": "_s + text);
    const QColor secondary = rows::color(palette(), rows::Tone::secondary);
    // Recording, the field is lit in the accent, white on it: it waits for
    // keys, it is not out of use. A style sheet, as styles shade a
    // button's colour as they please.
    record_->setStyleSheet(recorder_.isRecording() ? u"QPushButton { background-color: %1; color: white; border: none;"
                                                     " border-radius: 4px; padding: 4px 10px; }"_s.arg(
                                                         rows::fillUnderWhite(palette(), rows::Tone::accent).name())
                                                   : QString());
    remove_->setIcon(QIcon::fromTheme(u"edit-clear"_s, clearIcon(secondary)));
    remove_->setVisible(current && !recorder_.isRecording());
    const std::optional<KeyBindings::Shortcut>& taken = recorder_.taken();
    // A stored shortcut that fires nothing says why while it is shown.
    const std::optional<KeyBindings::NotBound> notBound = recorder_.refused() ? recorder_.refused()
                                                          : current && !recorder_.isRecording()
                                                              ? KeyBindings::whyNotBound(recorder_.name())
                                                              : std::nullopt;
    if (taken)
        taken_->setText(taken->description() + u": "_s +
                        KeyBindings::localizedString("keyboard_shortcut_used_by_system"));
    else taken_->setText(notBound ? notBoundNote(*notBound) : QString());
    rows::setTextColor(*taken_, QPalette::WindowText, notBound ? rows::color(palette(), rows::Tone::red) : secondary);
    taken_->setVisible(taken || notBound);
    record_->setAccessibleDescription(notBound ? taken_->text() : QString());
    // On X11 a combination that another program grabbed goes to that
    // program, unless a window holds the whole keyboard.
    if (recorder_.isRecording() && !holdsKeyboard_) record_->grabKeyboard();
    else if (!recorder_.isRecording() && holdsKeyboard_) record_->releaseKeyboard();
    holdsKeyboard_ = recorder_.isRecording();
    sayWhatChanged(wasRecording, before);
}

void ShortcutRecorderField::sayWhatChanged(bool wasRecording, const std::optional<KeyBindings::Shortcut>& before) {
    // A recording cancelled as the field leaves the screen is nobody's news.
    if (!isVisible()) return;
    const bool recording = recorder_.isRecording();
    if (recording && !wasRecording) return announcer_->announce(shownText(*record_));
    if (recording || !wasRecording) return;
    const std::optional<KeyBindings::Shortcut>& current = recorder_.current();
    if (current != before)
        return announcer_->announce(current ? u"Shortcut set: "_s + shownText(*record_) + u'.'
                                            : u"Shortcut removed."_s);
    announcer_->announce(current ? u"Cancelled; the shortcut stays "_s + shownText(*record_) + u'.'
                                 : u"Cancelled; no shortcut is set."_s);
}

void ShortcutRecorderField::sayRefused() {
    // Said at the next turn, once the recorder has told why: a combination
    // another program holds has its own note, which it shows as it refuses.
    QTimer::singleShot(0, this, [this, changes = recorderChanges_] {
        if (!recorder_.isRecording()) return;
        const bool noted = recorderChanges_ != changes && taken_->isVisibleTo(this);
        announcer_->announce(noted ? taken_->text() : u"Not a shortcut: hold Ctrl, Alt or Super with a key."_s);
    });
}

}  // namespace tavlin::preferences
