#include "preferences/GnomeShortcutOffer.h"

#include "keybindings/Key.h"
#include "keybindings/KeyBindings.h"
#include "keybindings/Modifiers.h"
#include "support/FakeHotKeyBackend.h"
#include "support/GnomeKeyfileSettings.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
namespace KeyBindings = tavlin::KeyBindings;
using KeyBindings::Key;
using KeyBindings::Name;
using KeyBindings::Shortcut;
using tavlin::platform::GnomeCustomShortcut;
using tavlin::preferences::GnomeShortcutOffer;
using tavlin::testing::GnomeKeyfileSettings;
namespace Carbon = KeyBindings::CarbonModifier;

namespace {

// A GNOME without global shortcuts, its custom shortcuts in a keyfile.
class GnomeShortcutOfferTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = GnomeKeyfileSettings::missing(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(settings.isReady()) << "no folder for the settings";
        backend.globalShortcuts = false;
    }

    GnomeShortcutOffer makeOffer() { return GnomeShortcutOffer(GnomeCustomShortcut(settings.environment()), name); }
    std::optional<QString> gnomeBinding() const { return GnomeCustomShortcut(settings.environment()).binding(); }

    GnomeKeyfileSettings settings;
    QTemporaryDir folder;
    tavlin::platform::UserDefaults defaults{folder.filePath(u"settings.json"_s)};
    std::unique_ptr<FakeHotKeyBackend> ownedBackend = std::make_unique<FakeHotKeyBackend>();
    FakeHotKeyBackend& backend = *ownedBackend;
    KeyBindings::Module module{defaults, std::move(ownedBackend)};
    const Name& name = Name::togglePanel;
};

TEST_F(GnomeShortcutOfferTest, TheRecordedShortcutIsOfferedAndGoesToGnomeOnlyWhenTheUserTakesIt) {
    GnomeShortcutOffer offer = makeOffer();
    ASSERT_TRUE(offer.isAvailable());
    EXPECT_FALSE(offer.offers()) << "nothing recorded";

    KeyBindings::setShortcut(Shortcut(Key::t.rawValue, Carbon::control | Carbon::option), name);
    offer.shortcutChanged();
    EXPECT_TRUE(offer.offers());
    EXPECT_FALSE(offer.updates());
    EXPECT_EQ(gnomeBinding(), std::nullopt) << "not before the user's choice";

    offer.accept();
    EXPECT_FALSE(offer.failed());
    EXPECT_EQ(gnomeBinding(), u"<Control><Alt>t"_s);
    EXPECT_EQ(offer.heldKeys(), u"Ctrl+Alt+T"_s);
    EXPECT_FALSE(offer.offers());

    // Another shortcut recorded: offered as an update of the same entry.
    KeyBindings::setShortcut(Shortcut(Key::space.rawValue, Carbon::command), name);
    offer.shortcutChanged();
    EXPECT_TRUE(offer.offers());
    EXPECT_TRUE(offer.updates());
    EXPECT_EQ(offer.heldKeys(), u"Ctrl+Alt+T"_s) << "GNOME keeps its key until then";
    offer.accept();
    EXPECT_EQ(gnomeBinding(), u"<Super>space"_s);

    // Cleared in the field: GNOME no longer runs Tavlin.
    KeyBindings::setShortcut(std::nullopt, name);
    offer.shortcutChanged();
    EXPECT_EQ(gnomeBinding(), std::nullopt);
    EXPECT_EQ(offer.heldKeys(), std::nullopt);
    EXPECT_FALSE(offer.offers());
}

TEST_F(GnomeShortcutOfferTest, AKeyTheUserGaveTavlinInGnomesSettingsIsShownAndKept) {
    GnomeCustomShortcut(settings.environment()).set({28, tavlin::platform::X11Modifier::super});
    GnomeShortcutOffer offer = makeOffer();
    EXPECT_EQ(offer.heldKeys(), u"Super+T"_s);
    offer.refresh();
    EXPECT_EQ(gnomeBinding(), u"<Super>t"_s) << "no shortcut in the field was cleared";
}

// Changed in GNOME's settings while Tavlin runs: shown at once, as GNOME's
// change signal comes.
TEST_F(GnomeShortcutOfferTest, AKeyChangedInGnomesSettingsWhileTavlinRunsIsFollowed) {
    GnomeCustomShortcut(settings.environment()).set({28, tavlin::platform::X11Modifier::super});
    GnomeShortcutOffer offer = makeOffer();
    int changes = 0;
    QObject::connect(&offer, &GnomeShortcutOffer::changed, [&] { ++changes; });
    const QString entry = QString(GnomeCustomShortcut::entrySchema) + u':' + QString(GnomeCustomShortcut::entryPath);
    // A change made before the watch listens is never told: changed again,
    // to another key each time, until one is.
    const std::pair<QString, QString> keys[] = {{u"<Control><Alt>z"_s, u"Ctrl+Alt+Z"_s}, {u"<Super>y"_s, u"Super+Y"_s}};
    bool followed = false;
    for (int attempt = 0; attempt < 20 && !followed; ++attempt) {
        const QString& binding = keys[attempt % 2].first;
        const QString& words = keys[attempt % 2].second;
        settings.gsettings({u"set"_s, entry, u"binding"_s, u"'"_s + binding + u"'"_s});
        followed = runMainLoopUntil([&] { return offer.heldKeys() == words; }, std::chrono::seconds(1));
    }
    EXPECT_TRUE(followed) << offer.heldKeys().value_or(u"none"_s).toStdString();
    EXPECT_GT(changes, 0);

    // Taken out of GNOME's list: no key of GNOME's runs Tavlin.
    settings.gsettings(
        {u"set"_s, QString(GnomeCustomShortcut::listSchema), QString(GnomeCustomShortcut::listKey), u"@as []"_s});
    EXPECT_TRUE(runMainLoopUntil([&] { return !offer.heldKeys(); }));
}

}  // namespace
