#pragma once

#include "platform/desktop/HotKeyBackend.h"
#include "platform/desktop/KeyboardLayout.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QLatin1StringView>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tavlin::platform {

class DBusCallOnDeath;

// Global shortcuts from KDE Plasma's own service, kglobalaccel, on the
// session bus (org.kde.KGlobalAccel), as KDE's programs bind theirs, on X11
// and on Wayland alike: Tavlin's one action is registered in its component
// with friendly names (so System Settings lists it), given the chord as its
// key, and its component's globalShortcutPressed and globalShortcutReleased
// signals are the chord's press and release.
//
// A chord is given as KDE names its key in the user's layout: a key that
// Shift turns into another symbol by that symbol, without Shift (Ctrl+@ for
// Ctrl+Shift+2 on a US layout, Ctrl+" on a German one), as KDE's own
// recorders name it, for only that fires. A dead key fires no shortcut
// there (on X11 never, under KWin every other press), so it is refused as a
// key that cannot be grabbed; so are keys KDE fires under no name either
// (qtKey says which): on X11 under kwin_x11 the French é, è, ç, à and ù with
// any modifiers, Shift that makes a key µ or ç, and keys whose symbol
// kglobalaccel grabs on another key (the US < beside Shift); under KWin Shift
// with the Italian è and ò.
//
// kglobalaccel holds one key per action; a key that another action holds is
// not given (its answer has 0 in its place), and that is a refusal as an X grab's
// BadAccess is. The user may give the action another key in System
// Settings: that key is then the one that fires it, and triggerDescription.
// Tavlin never writes its own key over it: a grab keeps the key kglobalaccel
// remembers (at a start, after a menu or a recording) and only a chord the
// user just chose in Tavlin (chooseInTavlin) replaces it. A key taken away
// in System Settings is a refusal, and a key given there again afterwards
// gives the chord back (however often it was moved meanwhile). Ungrabbing
// makes the action inactive, so that its key reaches the focused window
// while a menu is open; giving a chord up (removed or replaced in Tavlin)
// takes the key from the action, for an inactive action's key is still
// refused to every other program. A key another action held at the grab is
// taken once System Settings changes any action and it is free.
//
// kglobalaccel may end under a running Tavlin (a crash, kquitapp5): the key
// is then refused as gone with it, and once the daemon is back on the bus
// the action is registered again with the key it held.
//
// While Tavlin's recorder waits for keys, every global shortcut of the
// desktop is blocked (blockGlobalShortcuts), so that a chord another action
// holds reaches the recorder rather than firing that action. Should Tavlin
// end meanwhile without letting them go (killed, crashed), a helper process
// lets them go (DBusCallOnDeath); where the helper was gone too, a mark left
// in the runtime folder for this bus tells the next start to. A block another
// program set (System Settings recording a key) is left alone. A daemon that
// comes back while the recorder waits is blocked again.
//
// Calls wait for kglobalaccel's answer (at most callTimeoutMs): a grab says
// at once whether it holds.
class KGlobalAccelHotKeyBackend final : public QObject, public HotKeyBackend {
    Q_OBJECT

public:
    static constexpr QLatin1StringView service{"org.kde.kglobalaccel"};
    static constexpr QLatin1StringView objectPath{"/kglobalaccel"};
    static constexpr QLatin1StringView interfaceName{"org.kde.KGlobalAccel"};
    static constexpr QLatin1StringView componentInterface{"org.kde.kglobalaccel.Component"};
    static constexpr QLatin1StringView componentName{"com.quorvandell.tavlin"};
    static constexpr QLatin1StringView componentFriendlyName{"Tavlin"};
    static constexpr QLatin1StringView actionName{"open-tavlin"};
    static constexpr QLatin1StringView actionFriendlyName{"Open Tavlin"};
    // setShortcut's flags: the action is there to fire, and the key given
    // is the one to keep, not the one kglobalaccel remembers.
    static constexpr uint setPresent = 2;
    static constexpr uint noAutoloading = 4;
    static constexpr int callTimeoutMs = 5000;

    // Who matches a key pressed against the actions' keys: kglobalaccel's
    // X grabs on X11, the compositor (KWin) on Wayland. The two name some
    // keys apart: on X11 a key that Caps Lock changes keeps its Shift (ß) and
    // a letter beyond ASCII is its small one (ü), under KWin neither.
    enum class Matching { xServer, compositor };
    using LayoutSource = std::function<KeyboardLayout()>;

    // Whether kglobalaccel serves this session now.
    static bool runsOn(const QDBusConnection& bus);

    // Keys are named in the layout the source gives at each grab.
    KGlobalAccelHotKeyBackend(QDBusConnection bus, Matching matching, LayoutSource layout = &KeyboardLayout::current);
    ~KGlobalAccelHotKeyBackend() override;

    int grab(KeyChord chord) override;
    void ungrab(KeyChord chord) override;
    bool isHeldElsewhere(KeyChord chord) override;
    std::optional<QString> triggerDescription(KeyChord chord) const override;
    void blockDesktopShortcuts(bool block) override;
    void chooseInTavlin(KeyChord chord) override;
    bool canBind(KeyChord chord) const override;
    void giveUp(KeyChord chord) override;

    // The chord as a Qt key combination (a key and Qt::KeyboardModifier
    // bits in one int), the form kglobalaccel keeps keys in, as KDE names
    // it in the layout; nothing for a key it has no name for.
    static std::optional<int> qtKey(KeyChord chord, const KeyboardLayout& layout, Matching matching);

private slots:
    void pressed(const QString& component, const QString& action, qint64 timestamp);
    void released(const QString& component, const QString& action, qint64 timestamp);
    void shortcutsChanged(const QDBusMessage& change);
    void ownerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);

private:
    // The action as kglobalaccel names it: component, action, and their
    // friendly names.
    static QStringList actionId();
    std::optional<QDBusMessage> call(const QString& method, const QVariantList& arguments) const;
    void listen();
    bool isOurs(const QString& component, const QString& action) const;

    std::optional<int> qtKey(KeyChord chord) const { return qtKey(chord, layout_(), matching_); }
    void keyChanged(int key);
    // A chord another action held at its grab is taken once it is free.
    void takeIfFree();

    QDBusConnection bus_;
    Matching matching_;
    LayoutSource layout_;
    bool listeningToComponent_ = false;
    // Marks a block this program set and has not let go, for this bus; empty
    // where there is no runtime folder.
    QString blockMark_;
    // Lets the desktop's shortcuts go should Tavlin end while they are blocked.
    std::unique_ptr<DBusCallOnDeath> unblockOnDeath_;

    std::optional<KeyChord> chord_;     // grabbed, not ungrabbed since
    std::optional<KeyChord> lost_;      // taken away in System Settings, not given back since
    std::optional<KeyChord> chosen_;    // chosen in Tavlin, not grabbed since
    std::optional<int> asked_;          // the key asked for the chord
    std::optional<int> held_;           // the key kglobalaccel holds for the action
    std::optional<KeyChord> taken_;     // another action held it at the grab
    std::optional<KeyChord> orphaned_;  // grabbed when the daemon ended, not grabbed since
};

}  // namespace tavlin::platform
