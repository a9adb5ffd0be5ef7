#include "preferences/GeneralTab.h"

#include "keybindings/KeyBindings.h"
#include "keybindings/Name.h"
#include "platform/desktop/LoginItem.h"
#include "preferences/GnomeShortcutOffer.h"
#include "preferences/MenuBarColorStylePicker.h"
#include "preferences/PreferencesViewModel.h"
#include "preferences/ShortcutFallback.h"
#include "preferences/ShortcutRecorderField.h"
#include "rows/Announcer.h"
#include "rows/FieldAccessible.h"
#include "store/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>

using namespace Qt::StringLiterals;

namespace tavlin::preferences {

namespace {

using store::CountScope;

// The autostart folder as the user knows it: under ~ when it is.
QString loginItemFolder() {
    const QString folder = QFileInfo(platform::LoginItem::standardEntryPath()).absolutePath();
    const QString home = QDir::homePath();
    return folder.startsWith(home + u'/') ? u"~"_s + folder.sliced(home.size()) : folder;
}

// Fills a picker with `options` and selects `current`, without a word to
// whoever listens: refilling is no choice of the user's.
void fill(QComboBox& picker, const std::vector<CountScope>& options, CountScope current) {
    const QSignalBlocker quiet(picker);
    picker.clear();
    for (const CountScope scope : options) {
        picker.addItem(PreferencesViewModel::scopeTitle(scope), static_cast<int>(scope));
        if (scope == current) picker.setCurrentIndex(picker.count() - 1);
    }
}

CountScope scopeAt(const QComboBox& picker, int index) {
    return static_cast<CountScope>(picker.itemData(index).toInt());
}

SegmentRenderer orBlank(SegmentRenderer renderer) {
    if (renderer) return renderer;
    return [](const std::vector<CountSegment>&, bool) { return QImage(); };
}

}  // namespace

GeneralTab::GeneralTab(PreferencesViewModel& model, QWidget* parent)
    : SettingsForm(parent),
      model_(model),
      firstCount_(new QComboBox),
      secondCount_(new QComboBox),
      colorStyle_(new MenuBarColorStylePicker(orBlank(model.services().renderSegments))),
      shortcut_(new ShortcutRecorderField(KeyBindings::Name::togglePanel)),
      time_(new QTimeEdit) {
    store::Settings& settings = model_.services().settings;

    FormSection* menuBar = addSection(u"Tray"_s);
    menuBar->addRow(u"First count"_s, firstCount_);
    menuBar->addRow(u"Second count"_s, secondCount_);
    showCompleted_ = menuBar->addSwitch(u"Show completed today"_s);
    // Where a tray has room for one count only.
    menuBar->addCaption(
        u"Trays under 22 px, Xfce’s panel and, at twice the scale, most trays show one count: the "
        u"most urgent. The tooltip lists every count."_s);
    menuBar->addWidget(colorStyle_);
    for (QComboBox* picker : {firstCount_, secondCount_}) picker->setMinimumWidth(160);
    connect(firstCount_, &QComboBox::currentIndexChanged, this,
            [this, &settings](int index) { settings.setPrimaryScope(scopeAt(*firstCount_, index)); });
    connect(secondCount_, &QComboBox::currentIndexChanged, this,
            [this, &settings](int index) { settings.setSecondaryScope(scopeAt(*secondCount_, index)); });
    connect(showCompleted_, &QCheckBox::clicked, &settings, &store::Settings::setShowCompletedInMenuBar);
    connect(colorStyle_, &MenuBarColorStylePicker::quieterWritten, &settings, &store::Settings::setMenuBarQuietColors);

    FormSection* shortcut = addSection(u"Shortcut"_s);
    shortcut->addRow(u"Open Tavlin"_s, shortcut_);
    noGlobalShortcutCaption_ = shortcut->addCaption(QString());
    // The line to copy into the desktop's configuration.
    noGlobalShortcutCaption_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    gnomeOffer_ = new QPushButton;
    shortcut->addRow(QString(), gnomeOffer_);
    gnomeCaption_ = shortcut->addCaption(QString());
    if (platform::LaunchCommandBinding::currentDesktop() == platform::LaunchCommandBinding::Desktop::gnome) {
        gnome_ = new GnomeShortcutOffer(platform::GnomeCustomShortcut(), KeyBindings::Name::togglePanel, this);
        connect(gnomeOffer_, &QPushButton::clicked, gnome_, &GnomeShortcutOffer::accept);
        connect(gnome_, &GnomeShortcutOffer::changed, this, &GeneralTab::render);
    }
    connect(&KeyBindings::Module::instance(), &KeyBindings::Module::globalShortcutsDidChange, this,
            &GeneralTab::render);
    connect(&KeyBindings::Module::instance(), &KeyBindings::Module::shortcutByNameDidChange, this,
            [this](const KeyBindings::Name& name) {
                if (gnome_ && name == KeyBindings::Name::togglePanel) gnome_->shortcutChanged();
                render();
            });

    FormSection* summary = addSection(u"Daily summary"_s);
    dailySummary_ = summary->addSwitch(u"Send a daily summary"_s);
    time_->setDisplayFormat(u"HH:mm"_s);
    time_->setAccessibleName(u"Daily summary time"_s);
    rows::FieldAccessible::readWhole(*time_);
    summary->addRow(u"Time"_s, time_);
    // Here notifications are refused only where no notification server
    // answers: the desktop runs none.
    notificationsCaption_ =
        summary->addCaption(u"Tavlin can’t show notifications: no notification server is running on this desktop."_s);
    announcer_ = new rows::Announcer(this);
    // The switch stays off: a screen reader hears why, as the caption shows it.
    connect(&model_, &PreferencesViewModel::dailySummaryRefused, this,
            [this] { announcer_->announce(notificationsCaption_->text()); });
    connect(dailySummary_, &QCheckBox::clicked, this, [this](bool on) {
        model_.setDailySummaryEnabled(on);
        render();  // on only once allowed: the switch shows the setting meanwhile
    });
    connect(time_, &QTimeEdit::timeChanged, &model_, &PreferencesViewModel::setDailySummaryTime);

    FormSection* login = addSection();
    launchAtLogin_ = login->addSwitch(u"Launch at login"_s);
    loginItemCaption_ = login->addError(
        u"Couldn’t change the login item. Check that Tavlin may write to %1, then try again."_s.arg(loginItemFolder()));
    connect(launchAtLogin_, &QCheckBox::clicked, &model_, &PreferencesViewModel::setLaunchAtLogin);

    for (auto changed : {&store::Settings::primaryScopeChanged, &store::Settings::secondaryScopeChanged,
                         &store::Settings::showCompletedInMenuBarChanged, &store::Settings::menuBarQuietColorsChanged,
                         &store::Settings::dailySummaryEnabledChanged, &store::Settings::dailySummaryMinutesChanged})
        connect(&settings, changed, this, &GeneralTab::render);
    connect(&model_, &PreferencesViewModel::changed, this, &GeneralTab::render);
    render();
}

void GeneralTab::render() {
    const store::Settings& settings = model_.services().settings;
    fill(*firstCount_, model_.primaryScopeOptions(), settings.primaryScope());
    fill(*secondCount_, model_.secondaryScopeOptions(), settings.secondaryScope());
    showCompleted_->setChecked(settings.showCompletedInMenuBar());
    colorStyle_->setQuieter(settings.menuBarQuietColors());

    const bool summaryOn = settings.dailySummaryEnabled();
    dailySummary_->setChecked(summaryOn);
    FormSection::rowOf(time_)->setVisible(summaryOn);
    {
        const QSignalBlocker quiet(time_);
        time_->setTime(model_.dailySummaryTime());
    }
    FormSection::rowOf(notificationsCaption_)->setVisible(model_.notificationsDenied());
    dailySummary_->setAccessibleDescription(model_.notificationsDenied() ? notificationsCaption_->text() : QString());

    const bool noGlobalShortcut = !KeyBindings::hasGlobalShortcuts();
    FormSection::rowOf(noGlobalShortcutCaption_)->setVisible(noGlobalShortcut);
    if (noGlobalShortcut)
        noGlobalShortcutCaption_->setText(
            shortcutFallbackCaption(platform::LaunchCommandBinding::currentDesktop(),
                                    KeyBindings::getShortcut(KeyBindings::Name::togglePanel)));
    const bool onGnome = noGlobalShortcut && gnome_ && gnome_->isAvailable();
    FormSection::rowOf(gnomeOffer_)->setVisible(onGnome && gnome_->offers());
    gnomeOffer_->setText(onGnome && gnome_->updates() ? u"Update GNOME’s Shortcut for Tavlin"_s
                                                      : u"Add to GNOME’s Keyboard Shortcuts"_s);
    const std::optional<QString> held = onGnome ? gnome_->heldKeys() : std::nullopt;
    gnomeCaption_->setText(
        onGnome && gnome_->failed()
            ? u"Couldn’t change GNOME’s keyboard shortcuts."_s
            : u"GNOME opens Tavlin with %1 (Settings → Keyboard → Custom Shortcuts)."_s.arg(held.value_or(QString())));
    FormSection::rowOf(gnomeCaption_)->setVisible(onGnome && (held || gnome_->failed()));

    launchAtLogin_->setChecked(model_.launchAtLogin());
    FormSection::rowOf(loginItemCaption_)->setVisible(model_.launchAtLoginError());
}

}  // namespace tavlin::preferences
