#include "app/AppDelegate.h"

#include "app/ActivationRefusal.h"
#include "app/ApplicationService.h"
#include "app/DailySummary.h"
#include "app/HotKeyController.h"
#include "app/MainMenu.h"
#include "app/OtherStarts.h"
#include "app/PendingCapture.h"
#include "app/ProgramEntry.h"
#include "app/StatusItemController.h"
#include "app/UpdateController.h"
#include "keybindings/KeyBindings.h"
#include "keybindings/Name.h"
#include "mcp/InstanceLock.h"
#include "mcp/MCPConfiguration.h"
#include "mcp/MCPServer.h"
#include "mcp/MCPService.h"
#include "mcp/ReminderTools.h"
#include "panel/PanelController.h"
#include "panel/PanelModel.h"
#include "panel/PanelNotifications.h"
#include "panel/widgets/KeyPanel.h"
#include "platform/alarms/AlarmScheduler.h"
#include "platform/alarms/TimeZoneChanges.h"
#include "platform/core/Log.h"
#include "platform/core/TerminationSignals.h"
#include "platform/core/Text.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/XdgPaths.h"
#include "platform/desktop/HotKeyBackend.h"
#include "platform/desktop/LocationGeoClue.h"
#include "platform/desktop/LoginItem.h"
#include "platform/desktop/NotificationCenter.h"
#include "platform/desktop/SessionPowerEvents.h"
#include "platform/desktop/TrayHost.h"
#include "platform/eventstore/VdirEventStore.h"
#include "platform/model/LocalLanguageModel.h"
#include "platform/places/Geocoder.h"
#include "platform/places/LocationManager.h"
#include "platform/places/MapSearch.h"
#include "platform/places/NominatimGeocoder.h"
#include "platform/places/PhotonMapSearch.h"
#include "platform/places/PlaceServiceRequest.h"
#include "platform/places/PlaceServiceSettings.h"
#include "platform/places/TileMapSnapshotter.h"
#include "platform/places/VCardContacts.h"
#include "preferences/PreferencesWindow.h"
#include "preferences/PreferencesWindowController.h"
#include "preferences/SettingsTabSelection.h"
#include "rows/Announcer.h"
#include "store/ContinuousObservation.h"
#include "store/LocationProvider.h"
#include "store/PlaceResolver.h"
#include "store/ReminderStore.h"
#include "store/Settings.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <csignal>

using namespace Qt::StringLiterals;

namespace tavlin::app {

using mcp::MCPConfiguration;

namespace {

QString applicationVersion() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? u"0"_s : version;
}

// The desktop's primary selection, where it has one.
std::optional<QString> primarySelection() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) return std::nullopt;
    return clipboard->text(QClipboard::Selection);
}

// The daily summary's question, for the settings.
platform::Task<bool> askForNotifications(QPointer<DailySummary> summary) {
    if (!summary) co_return false;
    const bool allowed = co_await summary->ensureNotificationAuthorization();
    co_return allowed;
}

}  // namespace

std::optional<ApplicationService::Refusal> AppDelegate::ServiceProvider::addToTavlin(const QString& text) const {
    if (platform::trimmedWhitespaceAndNewlines(text).isEmpty())
        return ApplicationService::Refusal{.errorName = ApplicationService::noTextErrorName, .message = noTextMessage};
    return onCapture ? onCapture(text) : std::nullopt;
}

AppDelegate::AppDelegate(Environment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)) {
    if (!environment_.readSelection) environment_.readSelection = &primarySelection;
    makeClosures();
}

AppDelegate::~AppDelegate() {
    // The reverse of launch: each component goes before those it was given.
    hotKeyController_.reset();
    statusItemController_.reset();
    panelController_.reset();
    preferencesController_.reset();
    mcpServer_.reset();
    mcpService_.reset();
    reminderTools_.reset();
    updateController_.reset();
    locationProvider_.reset();
    alarms_.reset();
    dailySummary_.reset();
    store_.reset();
    settings_.reset();
}

void AppDelegate::makeClosures() {
    const QPointer self(this);
    closures_ = Closures{
        .openPreferences =
            [self] {
                if (self && self->preferencesController_) self->preferencesController_->show();
            },
        .togglePanel =
            [self] {
                if (self) self->togglePanel(false);
            },
        .hotKeyPressed =
            [self] {
                if (self) self->togglePanel(true);
            },
        .checkForUpdates = {},  // made once the update controller knows whether updates are configured
        .pendingUpdateVersion = [self] { return self ? self->pendingUpdateVersion() : std::nullopt; },
        .statusButtonProvider = [self] { return self ? self->statusButtonRect() : std::nullopt; },
        .captureFromService =
            [self](const QString& text) {
                if (self) self->captureFromService(text);
            },
        .syncMCPServer =
            [self] {
                if (self) self->syncMCPServer();
            },
    };
}

void AppDelegate::applicationDidFinishLaunching() {
    if (environment_.isRunningTests) return;

    if (!terminateOtherInstances()) {
        givesWay_ = true;
        return platform::quitApplication(startFailure_ ? u"it cannot keep its files"_s
                                         : platform::TerminationSignals::received()
                                             ? u"ended while it waited for the running Tavlin"_s
                                             : u"another Tavlin serves"_s);
    }
    // An autostart entry that a Tavlin run from elsewhere wrote (a build
    // folder, before `make install`) starts this one from now on.
    if (holdsInstanceLock())
        if (const std::optional<platform::LoginItemError> failure = platform::LoginItem::mainApp().followExecutable())
            qCWarning(lcApp).noquote() << failure->message;
    took(LaunchStep::oneInstance);

    // Tavlin lives in the tray: no window at launch, and closing the last
    // one leaves it running. The panel is a tool window, so the taskbar
    // shows no entry for it.
    QApplication::setQuitOnLastWindowClosed(false);
    took(LaunchStep::accessoryPolicy);

    buildMainMenu();
    took(LaunchStep::mainMenu);

    // Text sent over the bus (AddToTavlin, the desktop entry's action).
    // Later: the text comes in a bus call, which replies first (the panel's
    // opening may wait on the user), and a burst of them opens the panel once.
    pendingCapture_ = std::make_unique<PendingCapture>(closures_.captureFromService, [self = QPointer(this)] {
        return self ? self->captureOnScreen() : std::nullopt;
    });
    serviceProvider_.onCapture = [capture = pendingCapture_.get()](const QString& text) {
        return capture->offer(text);
    };
    took(LaunchStep::services);

    defaults_ = std::make_unique<platform::UserDefaults>();
    // The hot keys and the place services are kept with the other settings,
    // under keys of their own.
    settings_ = std::make_unique<store::Settings>(
        *defaults_, QStringList{QString::fromStdString(KeyBindings::Name::togglePanel.userDefaultsKey())} +
                        platform::PlaceServiceSettings::keys());
    installLanguageModel();
    keyBindings_ = std::make_unique<KeyBindings::Module>(*defaults_, environment_.makeHotKeyBackend
                                                                         ? environment_.makeHotKeyBackend()
                                                                         : platform::makeSystemHotKeyBackend());
    // Nor its hot key: a developer run grabs no key.
    if (ProgramEntry::liftsOneInstanceRule(environment_.arguments)) KeyBindings::setEnabled(false);
    took(LaunchStep::settings);

    // Beside the store's first read, so that neither waits for the other.
    firstCreatePrepared_ = mcp::ReminderTools::prepareFirstCreate();
    buildStore();
    took(LaunchStep::store);

    notifications_ = std::make_unique<platform::NotificationCenter>(environment_.sessionBus);
    dailySummary_ = std::make_unique<DailySummary>(*store_, *settings_, *notifications_, *powerEvents_);
    took(LaunchStep::dailySummary);

    alarms_ = std::make_unique<platform::AlarmScheduler>(*eventStore_, *notifications_, *powerEvents_);
    alarms_->setRecordPath(platform::dataHome() + u"/Tavlin/alarms-on-screen.json"_s);
    alarmLocation_ = platform::makeSystemLocationManager();
    alarms_->setLocationManager(alarmLocation_.get());
    connect(alarms_.get(), &platform::AlarmScheduler::completionRequested, this, &AppDelegate::completeFromAlarm);
    connect(alarms_.get(), &platform::AlarmScheduler::showRequested, this, &AppDelegate::showFromAlarm);
    // Our own writes: the event store need not say so.
    connect(store_.get(), &store::ReminderStore::remindersChanged, alarms_.get(), &platform::AlarmScheduler::check);
    connect(store_.get(), &store::ReminderStore::completedHere, alarms_.get(),
            &platform::AlarmScheduler::completedHere);
    followTimeZoneChanges();
    took(LaunchStep::alarms);

    locationProvider_ = std::make_unique<store::LocationProvider>(platform::makeSystemLocationManager());
    took(LaunchStep::locationProvider);

    updateController_ = std::make_unique<UpdateController>(*notifications_);
    closures_.checkForUpdates = updateController_->checkForUpdatesAction();
    took(LaunchStep::updateController);

    buildMCPServer();
    took(LaunchStep::mcpServer);

    // No window yet: it is made when first shown, at the general tab.
    settingsTab_ = std::make_unique<preferences::SettingsTabSelection>();
    settingsTab_->setTab(preferences::SettingsTab::general);
    preferencesController_ = std::make_unique<preferences::PreferencesWindowController>(
        *store_, *settings_, [summary = QPointer(dailySummary_.get())] { return askForNotifications(summary); },
        *locationProvider_, *mcpServer_, closures_.checkForUpdates, *settingsTab_, *contacts_,
        &StatusItemController::renderSegments, preferences::PreferencesWindow::factory());
    took(LaunchStep::preferences);

    panelController_ = std::make_unique<panel::PanelController>(
        *store_, *settings_, *locationProvider_,
        panel::PanelController::Environment{.makeWindow = environment_.makePanelWindow
                                                              ? environment_.makePanelWindow
                                                              : panel::widgets::KeyPanel::factory(),
                                            .quit = [] { platform::quitApplication(u"Quit in the panel's menu"_s); }});
    panel::PanelController::ShellHooks& panelHooks = panelController_->shellHooks();
    panelHooks.openPreferences = closures_.openPreferences;
    panelHooks.checkForUpdates = closures_.checkForUpdates;
    panelHooks.pendingUpdateVersion = closures_.pendingUpdateVersion;
    // A notice that no tray shows the item, kept for the next opening.
    panelHooks.showOverflowAlert = &StatusItemController::showOverflowAlert;
    // Until the tray item exists, the panel has nothing to open under.
    panelHooks.statusButtonProvider = []() -> std::optional<QRectF> { return std::nullopt; };
    took(LaunchStep::panel);

    // The tray item, drawn at once, before the store has started, and again
    // after each change of what it shows.
    trayHost_ = std::make_unique<platform::DesktopTrayHost>(environment_.sessionBus);
    statusItemController_ = std::make_unique<StatusItemController>(
        *store_, *settings_, closures_.togglePanel, closures_.openPreferences, closures_.checkForUpdates,
        closures_.pendingUpdateVersion,
        StatusItemController::Placement{
            .trayHost = trayHost_.get(), .notifications = notifications_.get(), .powerEvents = powerEvents_.get()});
    took(LaunchStep::statusItem);
    store::ContinuousObservation::observe([item = QPointer(statusItemController_.get())] {
        if (item) item->refresh();
    });
    took(LaunchStep::statusItemObserved);

    // From here on the item keeps itself shown, and tells once when no tray
    // takes it.
    statusItemController_->install();
    took(LaunchStep::statusItemInstalled);

    panelController_->shellHooks().statusButtonProvider = closures_.statusButtonProvider;
    took(LaunchStep::statusButtonProvider);

    // The panel opens on the hot key's release, not on its press.
    hotKeyController_ = std::make_unique<HotKeyController>(closures_.hotKeyPressed);
    took(LaunchStep::hotKey);

    connect(notifications_.get(), &platform::NotificationCenter::actionInvoked, this,
            [this](const QString& identifier) { didReceiveNotificationResponse(identifier); });
    took(LaunchStep::notificationResponses);

    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &AppDelegate::stopServices);
    store_->start();
    took(LaunchStep::storeStarted);

    dailySummary_->start();
    took(LaunchStep::dailySummaryStarted);

    whenStaying([this] {
        // A switch run stands beside the user's Tavlin, which does the reminding.
        if (!ProgramEntry::liftsOneInstanceRule(environment_.arguments)) alarms_->start();
        took(LaunchStep::alarmsStarted);

        store::ContinuousObservation::observe(closures_.syncMCPServer);
        took(LaunchStep::mcpServerObserved);
    });

    if (environment_.developerSwitches) environment_.developerSwitches(*this);
    took(LaunchStep::developerSwitches);
}

bool AppDelegate::terminateOtherInstances() {
    const QString lockPath = MCPConfiguration::instanceLockPath();
    const QString folder = QFileInfo(lockPath).absolutePath();
    // A developer run stands beside the user's Tavlin and takes nothing from
    // it: neither the name nor the lock.
    if (ProgramEntry::liftsOneInstanceRule(environment_.arguments)) {
        if (const std::optional<QString> failure = MCPConfiguration::createPrivateFolder(folder))
            qCWarning(lcApp).noquote() << *failure;
        return true;
    }
    // Where no Tavlin could keep its files (its folder read-only, not the
    // user's, a file in its place), this start says why and fails, and
    // leaves a Tavlin that runs alone.
    if ((startFailure_ = MCPConfiguration::folderProblem(folder))) {
        qCCritical(lcApp).noquote() << *startFailure_;
        ActivationRefusal::answerWaitingCalls(environment_.sessionBus, *startFailure_);
        return false;
    }
    // Held until this start knows whether it stays, so that a Tavlin that
    // stays waits for it before it delivers anything.
    startLock_ = environment_.startLock ? std::move(environment_.startLock)
                                        : mcp::StartLock::join(MCPConfiguration::startLockPath());
    const bool hasBus = environment_.sessionBus.isConnected();
    if (!hasBus) {
        qCWarning(lcApp) << "No session bus: another Tavlin that runs is not asked to quit";
    } else {
        applicationService_ = std::make_unique<ApplicationService>(environment_.sessionBus);
        // Each waits for the part of launch it needs; calls come only once
        // launch is done and the loop runs.
        applicationService_->setAddToTavlin([this](const QString& text) { return serviceProvider_.addToTavlin(text); });
        connect(applicationService_.get(), &ApplicationService::activateRequested, this,
                &AppDelegate::applicationShouldHandleReopen);
        connect(applicationService_.get(), &ApplicationService::newRemindersFromSelectionRequested, this,
                &AppDelegate::newRemindersFromSelection);
        connect(applicationService_.get(), &ApplicationService::quitRequested, this,
                [this] { quitAsked(applicationService_->quitCaller()); });
        // The newest Tavlin wins, also against one that ignores the request.
        connect(applicationService_.get(), &ApplicationService::nameLost, this, [] {
            platform::quitApplication(u"Another Tavlin took the name %1"_s.arg(ApplicationService::serviceName));
        });
        // The desktop session is over.
        connect(applicationService_.get(), &ApplicationService::busEnded, this,
                [] { platform::quitApplication(u"The session bus has ended"_s); });
    }

    // The lock decides which Tavlin serves the store (its alarms, its AI
    // tools server, mcp.json); the bus name follows it. A start that cannot
    // take it hands over or leaves: never two on one store.
    // Read before the Tavlin that runs is replaced: quitting, it takes its
    // port out of mcp.json.
    if (const std::optional<MCPConfiguration> former = MCPConfiguration::read(MCPConfiguration::filePath()))
        formerPort_ = former->port;
    instanceLock_ = mcp::InstanceLock::acquire(lockPath);
    if (!instanceLock_) instanceLock_ = handOver(lockPath, hasBus);
    if (!instanceLock_) {
        qCWarning(lcApp).noquote()
            << u"Couldn't take %1: another Tavlin runs or is starting; this one leaves it to serve"_s.arg(lockPath);
        return false;
    }
    instanceLock_->describe({.processId = QCoreApplication::applicationPid(), .headless = !hasBus});
    if (applicationService_) applicationService_->claimName();
    return true;
}

std::unique_ptr<mcp::InstanceLock> AppDelegate::handOver(const QString& lockPath, bool hasBus) {
    // A Tavlin that owns the name has launched: the newest plain start
    // replaces it. One that holds the lock without it is still starting,
    // and this start leaves it to finish.
    // Either wait stops once another start has taken over from the one
    // asked: that start stays, and this one leaves. Nor does it end while
    // the request it made may still be carried out: one Tavlin slow to
    // answer is waited for as long as it takes (a start that is ended
    // meanwhile takes its request with it: the old one stays); only one
    // that refuses is left to serve, after a moment.
    QElapsedTimer waiting;
    waiting.start();
    bool toldOfTheWait = false;
    const auto sayWhy = [&](qint64 processId) {
        if (toldOfTheWait || !waiting.hasExpired(environment_.handoverLimit.count())) return;
        toldOfTheWait = true;
        qCInfo(lcApp).noquote() << u"The running Tavlin (%1) has not quit yet; this start waits for it"_s.arg(
            processId);
    };
    constexpr std::chrono::hours kAsLongAsItTakes{24 * 365};
    if (const std::optional<QString> asked = applicationService_ ? applicationService_->askOwnerToQuit() : std::nullopt)
        return mcp::InstanceLock::acquire(lockPath, kAsLongAsItTakes, mcp::InstanceLock::pollEvery, [&] {
            // Ended meanwhile (Ctrl+C): it leaves, and its request with it.
            if (platform::TerminationSignals::received()) return false;
            const QString owner = applicationService_->owner();
            if (!owner.isEmpty() && owner != *asked) return false;
            if (applicationService_->quitRefused()) return !waiting.hasExpired(environment_.handoverLimit.count());
            const std::optional<mcp::InstanceLock::Holder> holder = mcp::InstanceLock::holder(lockPath);
            sayWhy(holder ? holder->processId : 0);
            return true;
        });
    // One that runs without a session gives way to a start that has one.
    const std::optional<mcp::InstanceLock::Holder> holder = mcp::InstanceLock::holder(lockPath);
    if (!hasBus || !holder || !holder->headless) return nullptr;
    qCInfo(lcApp).noquote() << u"Asked the Tavlin that runs without a session (%1) to quit"_s.arg(holder->processId);
    if (::kill(static_cast<pid_t>(holder->processId), SIGTERM) != 0) return nullptr;
    // A signal cannot be taken back: it is waited for until it has worked.
    return mcp::InstanceLock::acquire(lockPath, kAsLongAsItTakes, mcp::InstanceLock::pollEvery, [&] {
        if (platform::TerminationSignals::received()) return false;
        const std::optional<mcp::InstanceLock::Holder> now = mcp::InstanceLock::holder(lockPath);
        sayWhy(holder->processId);
        return !now || now->processId == holder->processId;
    });
}

// The start that asked may have gone since (ended while it waited for this
// Tavlin to answer): then nothing replaces this one, and it stays.
void AppDelegate::quitAsked(const QString& caller) {
    if (!caller.isEmpty() && !environment_.sessionBus.interface()->isServiceRegistered(caller).value()) {
        qCInfo(lcApp).noquote() << u"The start that asked this Tavlin to quit (%1) has gone: it stays"_s.arg(caller);
        return;
    }
    platform::quitApplication(caller.isEmpty()
                                  ? u"Asked to quit over the session bus"_s
                                  : u"Asked to quit over the session bus by a newer start (%1)"_s.arg(caller));
}

// Alarms and the AI tools server wait until no other start may still
// replace this Tavlin, so that a double click or an autostart beside a click
// delivers each alarm once and leaves one server. Another start may hold
// the start lock, or be on its way to it: its process runs already. A
// process that never gets there (stopped in a debugger) is waited for a
// while only.
void AppDelegate::whenStaying(std::function<void()> deliver) {
    if (!startLock_) return deliver();
    startLock_->leave();
    const QString folder = QFileInfo(MCPConfiguration::instanceLockPath()).absolutePath();
    QElapsedTimer waiting;
    waiting.start();
    const auto isAlone = [this, folder, waiting] {
        return startLock_->isAlone() && (otherPlainStarts(folder).empty() || waiting.hasExpired(otherStartsLimitMs()));
    };
    if (isAlone()) {
        startLock_.reset();
        return deliver();
    }
    auto* poll = new QTimer(this);
    poll->setInterval(mcp::InstanceLock::pollEvery);
    connect(poll, &QTimer::timeout, this, [this, poll, isAlone, deliver = std::move(deliver)] {
        if (!isAlone()) return;
        poll->stop();
        poll->deleteLater();
        startLock_.reset();
        deliver();
    });
    poll->start();
}

// Floating due times and alarms are read in the user's zone; when the system
// changes it, the process's zone follows and the store and the alarms look
// at their days and times again.
void AppDelegate::followTimeZoneChanges() {
    timeZoneChanges_ = std::make_unique<platform::TimeZoneChanges>();
    connect(timeZoneChanges_.get(), &platform::TimeZoneChanges::changed, this, [this](const platform::TimeZone& zone) {
        qCInfo(lcApp).noquote() << "the time zone is now" << zone.identifier();
        platform::TimeZone::setCurrent(zone);
        store_->setTimeZone(zone);
        alarms_->setTimeZone(zone);
        dailySummary_->setTimeZone(zone);
        if (panelController_) panelController_->setTimeZone(zone);
    });
}

void AppDelegate::buildMainMenu() {
    mainMenu_ = std::make_unique<MainMenu>(MainMenu::Actions{
        .hide = [this] { hideApplication(); },
        .quit = [] { platform::quitApplication(u"Ctrl+Q"_s); },
        .deleteReminder = [this] { deleteSelectedReminder(); },
    });
}

// Quick-add lines are read by a model only where the settings name one: a
// model server's answers go nowhere else, and without one the rules read
// alone. The availability is found out in the background.
void AppDelegate::installLanguageModel() {
    const std::optional<platform::LocalLanguageModel::Configuration> configuration =
        platform::LocalLanguageModel::configuration(settings_->languageModelURL(), settings_->languageModelName());
    if (!configuration) {
        qCDebug(lcApp) << "no language model named: quick-add lines are read by the rules alone";
        return;
    }
    languageModel_ = std::make_unique<platform::LocalLanguageModel>(*configuration);
    languageModelInPlace_ = std::make_unique<platform::ScopedLanguageModel>(*languageModel_);
}

void AppDelegate::buildStore() {
    eventStore_ = std::make_unique<platform::VdirEventStore>();
    powerEvents_ =
        std::make_unique<platform::SessionPowerEvents>(QDBusConnection::systemBus(), environment_.sessionBus);
    contacts_ = std::make_unique<platform::VCardContacts>();
    buildPlaceServices();
    places_ = std::make_unique<store::PlaceResolver>(*contacts_, *mapSearch_, *geocoder_);
    // Not started yet: the tray item shows its first state before.
    store_ = std::make_unique<store::ReminderStore>(*eventStore_, *settings_, *powerEvents_, *places_);
}

void AppDelegate::buildPlaceServices() {
    const platform::PlaceServiceSettings services = platform::PlaceServiceSettings::read(*defaults_);
    placesHTTP_ = std::make_unique<platform::HTTPClient>(platform::PlaceServiceRequest::userAgent());
    // Found places come first near where the user was last seen.
    const auto nearby = [this]() -> std::optional<platform::GeoLocation> {
        const std::optional<platform::Location> fix = locationProvider_ ? locationProvider_->current() : std::nullopt;
        if (!fix) return std::nullopt;
        return platform::GeoLocation{fix->latitude, fix->longitude};
    };
    mapSearch_ = std::make_unique<platform::PhotonMapSearch>(
        *placesHTTP_,
        platform::PhotonMapSearch::Options{
            .endpoint = services.placeSearch, .enabled = services.networkPlacesEnabled, .nearby = nearby});
    geocoder_ = std::make_unique<platform::NominatimGeocoder>(
        *placesHTTP_,
        platform::NominatimGeocoder::Options{.endpoint = services.geocoder,
                                             .enabled = services.networkPlacesEnabled,
                                             .nearby = nearby,
                                             .cacheFile = platform::NominatimGeocoder::standardCacheFile()});
    maps_ = std::make_unique<platform::TileMapSnapshotter>(
        *placesHTTP_,
        platform::TileMapSnapshotter::Options{.mapTiles = services.mapTiles, .enabled = services.networkPlacesEnabled});
    mapsInstalled_ = std::make_unique<platform::ScopedMapSnapshotter>(*maps_);
}

void AppDelegate::buildMCPServer() {
    reminderTools_ = std::make_unique<mcp::ReminderTools>(*store_, *settings_);
    mcpService_ = std::make_unique<mcp::MCPService>(applicationVersion(), mcp::ReminderTools::serverInstructions(),
                                                    reminderTools_->makeTools());
    const QString configurationPath = MCPConfiguration::filePath();
    mcpServer_ = std::make_unique<mcp::MCPServer>(*mcpService_, configurationPath,
                                                  MCPConfiguration::launchToken(configurationPath));
    mcpServer_->setWritesConfiguration(holdsInstanceLock());
}

void AppDelegate::togglePanel(bool fromHotKey) {
    if (panelController_) panelController_->toggle(fromHotKey);
}

std::optional<qsizetype> AppDelegate::captureOnScreen() const {
    const panel::PanelModel* model = panelController_ ? panelController_->model() : nullptr;
    if (!model || !model->showsCapture()) return std::nullopt;
    return model->capture().heldTasks();
}

void AppDelegate::captureFromService(const QString& text) {
    if (!panelController_) return;
    // A capture on screen takes the text in beside what the user has of it.
    if (captureOnScreen()) return panelController_->model()->capture().join(text);
    // Else a fresh panel, so that it offers what the new text holds.
    if (panelController_->panel()) panelController_->close();
    panelController_->open(text, panel::Anchor::screenCenter);
}

bool AppDelegate::applicationShouldHandleReopen() {
    if (!environment_.isRunningTests) togglePanel(true);
    return false;
}

void AppDelegate::newRemindersFromSelection() {
    if (environment_.isRunningTests) return;
    // Nobody waits for the action's answer: the user is told by a
    // notification, which the desktop shows, and a screen reader hears it
    // said (it reads few desktops' notifications).
    const auto refuse = [this](const QString& why, const QString& whatToDo) {
        qCWarning(lcApp).noquote() << u"No reminders from the selection: %1"_s.arg(why);
        const QString title(ServiceProvider::noTextMessage);
        if (notifications_)
            platform::detach(notifications_->add(
                {.identifier = QString(selectionRefusedIdentifier), .title = title, .body = whatToDo, .actions = {}}));
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        if (!announcer_) announcer_ = std::make_unique<rows::Announcer>(nullptr);
        announcer_->announce(title + u". "_s + whatToDo);
    };
    const std::optional<QString> selection = environment_.readSelection();
    if (!selection)
        return refuse(
            u"this desktop has no primary selection"_s,
            u"This desktop gives programs no selection to read: copy the text into Tavlin’s field instead."_s);
    if (const std::optional<ApplicationService::Refusal> refusal = serviceProvider_.addToTavlin(*selection))
        refuse(refusal->message, u"Select the text of your reminders in any program, then try again."_s);
}

void AppDelegate::hideApplication() {
    if (panelController_) panelController_->close();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A window outside the window manager's care (the tray icon's own,
        // in the old X11 tray) is part of the desktop, not one to hide.
        if (window->isVisible() && !window->windowFlags().testFlag(Qt::BypassWindowManagerHint)) window->hide();
    }
}

void AppDelegate::deleteSelectedReminder() { emit panel::PanelNotifications::instance().tavlinDeleteSelection(); }

void AppDelegate::didReceiveNotificationResponse(const QString& identifier) {
    // The notification server is answered before anything is done.
    QMetaObject::invokeMethod(
        this, [this, identifier] { respondToNotification(identifier); }, Qt::QueuedConnection);
}

void AppDelegate::respondToNotification(const QString& identifier) {
    // Nothing is built in a test host, nor before launch.
    if (!panelController_) return;
    if (identifier == StatusItemController::overflowNotificationIdentifier) return togglePanel(true);
    if (updateController_ && identifier == UpdateController::notificationIdentifier)
        platform::detach(updateController_->checkForUpdates());
}

void AppDelegate::completeFromAlarm(const QString& identifier) {
    if (!store_) return;
    if (const std::optional<platform::Reminder> reminder = eventStore_->reminder(identifier))
        store_->setCompleted(*reminder, true);
}

void AppDelegate::showFromAlarm(const QStringList& identifiers) {
    if (!panelController_) return;
    // Also those of a list the panel does not show: the alarm is about them.
    panelController_->reveal(identifiers);
    if (!panelController_->model()) togglePanel(true);
    panel::PanelModel* model = panelController_->model();
    if (!model) return;
    const auto select = [&] {
        const std::vector<panel::RowItem> rows = model->list().flatRows();
        panel::ListSelection selection;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].reminder() || !identifiers.contains(rows[i].reminder()->identifier)) continue;
            const int row = static_cast<int>(i);
            selection.indexes.insert(row);
            // The cursor on the first of them, which the list scrolls to.
            if (!selection.cursor) selection.cursor = selection.anchor = row;
        }
        if (selection.cursor) model->rowSelection().setSelection(selection);
        return selection.cursor.has_value();
    };
    // The last search would hide them, or, for a reminder that is gone,
    // show what the alarm was not about.
    if (identifiers.isEmpty() || (!select() && !model->typedLine().query().isEmpty())) {
        model->fieldActions().clearField();
        if (!identifiers.isEmpty()) select();
    }
}

void AppDelegate::stopServices() {
    // The user's last deletion is carried out whatever happens to the server.
    if (store_) store_->flushPendingDeletions();
    // Their buttons would act on nothing once we are gone; the next start
    // shows them again.
    if (alarms_) alarms_->closeOnQuit();
    if (mcpServer_) mcpServer_->stop();
}

std::optional<QString> AppDelegate::pendingUpdateVersion() const {
    return updateController_ ? updateController_->pendingUpdateVersion() : std::nullopt;
}

std::optional<QRectF> AppDelegate::statusButtonRect() const {
    return statusItemController_ ? statusItemController_->statusButtonRect() : std::nullopt;
}

void AppDelegate::syncMCPServer() {
    if (!settings_->mcpEnabled()) return mcpServer_->stop();
    if (mcpServer_->hasListener()) return;
    // The first create_reminder finds the parser made.
    if (firstCreatePrepared_.valid()) firstCreatePrepared_.get();
    mcpServer_->clearLastError();
    mcpServer_->start(mcp::MCPServer::defaultPort, true, formerPort_);
    if (const std::optional<quint16> port = mcpServer_->port()) formerPort_ = port;
}

}  // namespace tavlin::app
