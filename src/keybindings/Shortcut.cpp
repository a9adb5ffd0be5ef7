#include "keybindings/Shortcut.h"

#include "keybindings/KeyBindings.h"
#include "keybindings/KeyCodes.h"
#include "keybindings/SpecialKey.h"
#include "platform/core/IcuString.h"
#include "platform/core/Locale.h"
#include "platform/desktop/KeyboardLayout.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <nlohmann/json.hpp>

#include <limits>

using nlohmann::json;
using namespace Qt::StringLiterals;

namespace tavlin::KeyBindings {

namespace {

constexpr char kKeyCodeField[] = "carbonKeyCode";
constexpr char kModifiersField[] = "carbonModifiers";

std::optional<qint64> integerMember(const json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    // Unsigned values beyond the signed range would wrap.
    if (found->is_number_unsigned() && found->get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return found->get<qint64>();
}

// "k" becomes "K", in the rules of the user's language ("i" is "İ" in Turkish),
// as a keycap shows it: a letter whose capital is not its own stays as it is
// ("ß", not "Ss"; the final "ς", not the "Σ" of the σ key).
QString capitalized(const QString& character) {
    // Never empty: without a language set, the user's is "en-US".
    const platform::Locale locale(platform::Locale::preferredLanguages().first());
    const icu::UnicodeString text = platform::icuView(character);
    icu::UnicodeString capital = text;
    capital.toTitle(nullptr, locale.icu());
    icu::UnicodeString back = capital;
    back.toLower(locale.icu());
    return back == text ? platform::fromIcu(capital) : character;
}

QAction* findAction(const QList<QAction*>& actions, const QKeySequence& sequence) {
    for (QAction* action : actions) {
        if (action->shortcuts().contains(sequence)) return action;
        if (const QMenu* submenu = action->menu())
            if (QAction* found = findAction(submenu->actions(), sequence)) return found;
    }
    return nullptr;
}

}  // namespace

std::optional<Shortcut> Shortcut::fromName(const Name& name) { return getShortcut(name); }

json Shortcut::toJson() const { return json{{kKeyCodeField, carbonKeyCode_}, {kModifiersField, carbonModifiers_}}; }

std::optional<Shortcut> Shortcut::fromJson(const json& json) {
    if (!json.is_object()) return std::nullopt;
    const std::optional<qint64> keyCode = integerMember(json, kKeyCodeField);
    const std::optional<qint64> modifiers = integerMember(json, kModifiersField);
    if (!keyCode || !modifiers) return std::nullopt;
    return Shortcut(*keyCode, *modifiers);
}

std::optional<Shortcut> Shortcut::fromKeyEvent(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) return std::nullopt;
    const std::optional<qint64> keyCode = carbonKeyCodeFromX11(event.nativeScanCode());
    if (!keyCode) return std::nullopt;
    return Shortcut(*keyCode, KeyBindings::carbonModifiers(event.modifiers()));
}

QString Shortcut::description() const { return description(platform::KeyboardLayout::current()); }

QString Shortcut::description(const platform::KeyboardLayout& layout) const {
    // The modifiers in Qt's order and words, as the desktop's own menus and
    // settings write them: a chord with the space bar, less its name.
    const QString space = QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText);
    QString text = QKeySequence(QKeyCombination(modifiers(), Qt::Key_Space)).toString(QKeySequence::NativeText);
    text.chop(space.size());
    // Qt has no function modifier to name.
    if (carbonModifiers_ & CarbonModifier::function) text += u"Fn+"_s;
    if (const std::optional<SpecialKey> special = specialKey(carbonKeyCode_)) {
        // The space bar in the user's language; keypad keys, which have no
        // key of their own in Qt, as the keypad's face shows them.
        const std::optional<Qt::Key> key = qtKey(*special);
        if (!key || *special == SpecialKey::space) return text + displayText(*special);
        return text + QKeySequence(*key).toString(QKeySequence::NativeText);
    }
    // A dead key as its accent: the cap of the German one reads "^".
    const std::optional<quint32> keyCode = x11KeyCode(carbonKeyCode_);
    const std::optional<QString> label = keyCode ? layout.label(*keyCode) : std::nullopt;
    return text + capitalized(label.value_or(u"\uFFFD"_s));
}

std::optional<QString> Shortcut::keyEquivalent() const {
    if (const std::optional<SpecialKey> special = specialKey(carbonKeyCode_))
        return KeyBindings::keyEquivalent(*special);
    return layoutCharacter(carbonKeyCode_);
}

std::optional<QKeySequence> Shortcut::keySequence() const {
    if (carbonModifiers_ & CarbonModifier::function) return std::nullopt;
    std::optional<int> key;
    if (const std::optional<SpecialKey> special = specialKey(carbonKeyCode_)) {
        key = qtKey(*special);
    } else if (const std::optional<QString> character = layoutCharacter(carbonKeyCode_)) {
        // Qt names a character key by its upper-case code point.
        key = int(QChar::toUpper(character->toUcs4().constFirst()));
    }
    if (!key) return std::nullopt;
    return QKeySequence(QKeyCombination(modifiers(), Qt::Key(*key)));
}

QAction* Shortcut::conflictingMenuItem(const QMenu& menu) const {
    const std::optional<QKeySequence> sequence = keySequence();
    return sequence ? findAction(menu.actions(), *sequence) : nullptr;
}

QAction* Shortcut::conflictingMenuItem(const QMenuBar& menuBar) const {
    const std::optional<QKeySequence> sequence = keySequence();
    return sequence ? findAction(menuBar.actions(), *sequence) : nullptr;
}

std::optional<QString> layoutCharacter(qint64 carbonKeyCode) {
    if (specialKey(carbonKeyCode)) return std::nullopt;
    const std::optional<quint32> keyCode = x11KeyCode(carbonKeyCode);
    if (!keyCode) return std::nullopt;
    return platform::KeyboardLayout::current().character(*keyCode);
}

}  // namespace tavlin::KeyBindings
