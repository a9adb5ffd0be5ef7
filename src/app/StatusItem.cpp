#include "app/StatusItem.h"

#include "platform/core/Log.h"
#include "platform/core/TerminationSignals.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/LaunchCommandBinding.h"
#include "platform/desktop/SwayIpc.h"
#include "rows/MenuStyle.h"
#include "store/ContinuousObservation.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace tavlin::app {

namespace {

// Qt's StatusNotifierItem takes the position a tray host gives with a click
// (Activate, ContextMenu: where the click was, on the screen) and only logs
// it, "X Y", in its category qt.qpa.tray. The log is the one place to read
// it from; it is still printed where that category was asked for.
constexpr char kTrayCategory[] = "qt.qpa.tray";
// How often, and how long, sway is asked to place the menu (2 s in all).
constexpr int kMenuPlacementIntervalMs = 25;
constexpr int kMenuPlacementTries = 80;
QtMessageHandler previousHandler = nullptr;
QLoggingCategory::CategoryFilter previousFilter = nullptr;
bool trayLogAskedFor = false;
std::optional<QPoint> hostPosition;

void readTrayLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg && context.category && qstrcmp(context.category, kTrayCategory) == 0) {
        static const QRegularExpression position(uR"(^(-?\d+) (-?\d+)$)"_s);
        if (const QRegularExpressionMatch match = position.match(message); match.hasMatch())
            hostPosition = QPoint(match.captured(1).toInt(), match.captured(2).toInt());
        if (!trayLogAskedFor) return;
    }
    if (previousHandler) previousHandler(type, context, message);
}

void hearTrayLog(QLoggingCategory* category) {
    if (previousFilter) previousFilter(category);
    if (qstrcmp(category->categoryName(), kTrayCategory) != 0) return;
    trayLogAskedFor = category->isDebugEnabled();
    category->setEnabled(QtDebugMsg, true);
}

void listenForHostPositions() {
    static const bool listening = [] {
        previousHandler = qInstallMessageHandler(readTrayLog);
        previousFilter = QLoggingCategory::installFilter(hearTrayLog);
        return true;
    }();
    (void)listening;
}

}  // namespace

bool runsOnDisplay() {
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen"_s && platform != u"minimal"_s;
}

StatusItem::StatusItem(Painter painter, Action togglePanel, Action openPreferences, Action checkForUpdates,
                       std::function<std::optional<QString>()> pendingUpdateVersion, Action openWebsite,
                       QObject* parent)
    : QObject(parent),
      painter_(std::move(painter)),
      togglePanel_(std::move(togglePanel)),
      openPreferences_(std::move(openPreferences)),
      checkForUpdates_(std::move(checkForUpdates)),
      pendingUpdateVersion_(std::move(pendingUpdateVersion)),
      openWebsite_(std::move(openWebsite)),
      menu_(std::make_unique<QMenu>()) {
    rows::styleMenu(*menu_);
    connect(menu_.get(), &QMenu::aboutToShow, this, &StatusItem::rebuildMenu);
    store::ContinuousObservation::observe([self = QPointer(this)] {
        if (self) self->rebuildMenu();
    });
    // ApplicationPaletteChange is sent to the application object alone.
    QGuiApplication::instance()->installEventFilter(this);
}

StatusItem::~StatusItem() = default;

QSystemTrayIcon& StatusItem::statusItem() {
    if (!statusItem_) make();
    return *statusItem_;
}

void StatusItem::make() {
    listenForHostPositions();
    statusItem_ = std::make_unique<QSystemTrayIcon>();
    // A picture from the start, so that the item never shows without one
    // until the first refresh.
    paint();
    connect(statusItem_.get(), &QSystemTrayIcon::activated, this, &StatusItem::handleClick);
    // Trays that show it through DBusMenu, X11 trays on the right click and
    // Wayland, where a menu of our own could not be placed, all take the
    // context menu. Some hosts never say they are about to show it, so it is
    // also rebuilt whenever the pending update changes.
    statusItem_->setContextMenu(menu_.get());
    // Named, so that sway's IPC can tell the menu from Tavlin's other windows.
    menu_->setWindowTitle(u"Tavlin menu"_s);
    // Without a display (the offscreen platform) there is no tray to show it in.
    if (runsOnDisplay()) statusItem_->setVisible(true);
}

void StatusItem::paint() {
    if (statusItem_) painter_(*statusItem_);
}

void StatusItem::showAfresh() {
    statusItem_->setVisible(false);
    statusItem_->setVisible(true);
}

std::optional<QRectF> StatusItem::rect() const {
    if (const QRect geometry = statusItem_ ? statusItem_->geometry() : QRect(); !geometry.isEmpty())
        return QRectF(geometry);
    if (lastClickPoint_) return QRectF(QPointF(*lastClickPoint_), QSizeF(1, 1));
    return std::nullopt;
}

void StatusItem::handleClick(QSystemTrayIcon::ActivationReason reason) {
    // Where the tray cannot say where the item is, the panel opens at the
    // click: where the host said it was, else at the pointer (which Wayland
    // does not tell).
    hostClickPoint_ = std::exchange(hostPosition, std::nullopt);
    lastClickPoint_ = hostClickPoint_.value_or(QCursor::pos());
    if (reason == QSystemTrayIcon::Trigger && togglePanel_) togglePanel_();
    // An X11 tray's right click has opened the menu by now, and trays that
    // show it through DBusMenu never ask; a tray that asks the item to show
    // its menu itself (the StatusNotifierItem's ContextMenu, as swaybar
    // does) gets it here, at the pointer.
    if (reason == QSystemTrayIcon::Context) QTimer::singleShot(0, this, &StatusItem::showMenuAsked);
}

void StatusItem::showMenuAsked() {
    if (menu_->isVisible()) return;
    qCDebug(lcStatusItem) << "the tray asked for the menu: showing it";
    // On Wayland a menu without a window of Tavlin's to hang from becomes a
    // window of its own, which a tiling compositor would stretch over the
    // screen; a fixed size keeps it floating at its size (sway floats such
    // windows).
    const bool onWayland = QGuiApplication::platformName().startsWith(u"wayland"_s);
    if (onWayland) {
        rebuildMenu();
        menu_->setFixedSize(menu_->sizeHint());
    }
    const QPoint at = lastClickPoint_.value_or(QCursor::pos());
    menu_->popup(at);
    // Wayland places the window itself: sway, asked by its IPC, puts it by
    // the tray, above a bar at the bottom, where the host said where that is.
    if (onWayland && hostClickPoint_ &&
        platform::LaunchCommandBinding::currentDesktop() == platform::LaunchCommandBinding::Desktop::sway)
        placeOnSway(*hostClickPoint_);
}

void StatusItem::placeOnSway(QPoint at) {
    const QSize size = menu_->size();
    const QScreen* screen =
        QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(at, size);
    const int x = std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width()));
    const int y = at.y() + size.height() > area.bottom() + 1 ? std::max(area.top(), at.y() - size.height()) : at.y();
    // Without sway's title bar and border, as a menu is; the title as Qt
    // gives it, which may add the application's name.
    const QString command =
        u"[pid=%1 title=\"^%2\"] border none, move absolute position %3 %4"_s.arg(QCoreApplication::applicationPid())
            .arg(QRegularExpression::escape(menu_->windowTitle()))
            .arg(x)
            .arg(y);
    // sway knows the window once it maps it, after its first frame, which
    // no Wayland event tells a client: asked until it is there.
    auto* placing = new QTimer(menu_.get());
    placing->setInterval(kMenuPlacementIntervalMs);
    connect(placing, &QTimer::timeout, placing, [this, placing, command, tries = 0]() mutable {
        const bool placed = menu_->isVisible() && platform::SwayIpc::run(command);
        if (placed || !menu_->isVisible() || ++tries >= kMenuPlacementTries) {
            if (!placed && menu_->isVisible())
                qCInfo(lcStatusItem).noquote() << "sway did not place the menu:" << command;
            placing->deleteLater();
            return;
        }
    });
    placing->start();
}

void StatusItem::rebuildMenu() {
    menu_->clear();
    // Some hosts (GNOME's AppIndicator extension among them) open the menu
    // on a left click too: the panel is then the menu's first item.
    menu_->addAction(u"Open Tavlin"_s, this, [this] {
        if (togglePanel_) togglePanel_();
    });
    menu_->addSeparator();
    menu_->addAction(u"Settings…"_s, this, [this] {
        if (openPreferences_) openPreferences_();
    });
    if (checkForUpdates_) {
        const std::optional<QString> version = pendingUpdateVersion_ ? pendingUpdateVersion_() : std::nullopt;
        // "&" would mark a mnemonic in a menu text.
        const QString title =
            version ? u"Update to %1…"_s.arg(QString(*version).replace(u'&', u"&&"_s)) : u"Check for Updates…"_s;
        menu_->addAction(title, this, [this] {
            if (checkForUpdates_) checkForUpdates_();
        });
    }
    menu_->addSeparator();
    menu_->addAction(u"Visit Tavlin Website"_s, this, [this] {
        if (openWebsite_) openWebsite_();
    });
    menu_->addSeparator();
    // The normal end, once the menu has closed.
    QAction* quit =
        menu_->addAction(u"Quit Tavlin"_s, this, [] { platform::quitApplication(u"Quit Tavlin in the tray menu"_s); });
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

bool StatusItem::eventFilter(QObject* watched, QEvent* event) {
    // The pictures take their colours from the palette, which follows the
    // desktop's light or dark style.
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QGuiApplication::instance()) paint();
    return QObject::eventFilter(watched, event);
}

}  // namespace tavlin::app
