#include "platform/desktop/GnomeCustomShortcut.h"

#include "support/GnomeKeyfileSettings.h"

#include <gtest/gtest.h>

using namespace tavlin::platform;
using namespace Qt::StringLiterals;
using tavlin::testing::GnomeKeyfileSettings;

namespace {

// Ctrl+Alt+T and Super+Space: T is the X keycode 28 on every PC keyboard.
constexpr KeyChord kControlAltT{28, X11Modifier::control | X11Modifier::alt};
constexpr KeyChord kSuperSpace{65, X11Modifier::super};
const QString kOther = u"/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/"_s;
const QString kEntry = QString(GnomeCustomShortcut::entrySchema) + u':' + QString(GnomeCustomShortcut::entryPath);

class GnomeCustomShortcutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = GnomeKeyfileSettings::missing(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(settings.isReady()) << "no folder for the settings";
        // The user's own entry, which Tavlin never touches.
        const QString other = QString(GnomeCustomShortcut::entrySchema) + u':' + kOther;
        settings.gsettings({u"set"_s, other, u"name"_s, u"'Terminal'"_s});
        settings.gsettings({u"set"_s, other, u"binding"_s, u"'<Super>Return'"_s});
        settings.gsettings(
            {u"set"_s, QString(GnomeCustomShortcut::listSchema), u"custom-keybindings"_s, u"['%1']"_s.arg(kOther)});
    }

    QString list() const {
        return settings.gsettings({u"get"_s, QString(GnomeCustomShortcut::listSchema), u"custom-keybindings"_s});
    }

    GnomeKeyfileSettings settings;
    GnomeCustomShortcut gnome{settings.environment()};
};

TEST(GnomeAcceleratorTest, AChordIsWrittenInGnomesNotationAndReadBackInWords) {
    EXPECT_EQ(GnomeCustomShortcut::accelerator(kControlAltT), u"<Control><Alt>t"_s);
    EXPECT_EQ(GnomeCustomShortcut::accelerator({67, X11Modifier::shift | X11Modifier::super}), u"<Shift><Super>F1"_s);
    EXPECT_EQ(GnomeCustomShortcut::accelerator({8, X11Modifier::alt}), std::nullopt);
    EXPECT_EQ(GnomeCustomShortcut::words(u"<Control><Alt>t"_s), u"Ctrl+Alt+T"_s);
    EXPECT_EQ(GnomeCustomShortcut::words(u"<Primary><Shift>space"_s), u"Ctrl+Shift+space"_s);
}

TEST_F(GnomeCustomShortcutTest, TavlinsEntryIsAddedUpdatedAndRemovedBesideTheUsersOwn) {
    EXPECT_TRUE(gnome.isAvailable());
    EXPECT_EQ(gnome.binding(), std::nullopt);

    ASSERT_TRUE(gnome.set(kControlAltT));
    EXPECT_EQ(gnome.binding(), u"<Control><Alt>t"_s);
    EXPECT_EQ(list(), u"['%1', '%2']"_s.arg(kOther, GnomeCustomShortcut::entryPath));
    EXPECT_EQ(settings.gsettings({u"get"_s, kEntry, u"command"_s}), u"'gapplication launch com.quorvandell.tavlin'"_s);
    EXPECT_EQ(settings.gsettings({u"get"_s, kEntry, u"name"_s}), u"'Tavlin'"_s);

    ASSERT_TRUE(gnome.set(kSuperSpace));
    EXPECT_EQ(gnome.binding(), u"<Super>space"_s);
    EXPECT_EQ(list(), u"['%1', '%2']"_s.arg(kOther, GnomeCustomShortcut::entryPath)) << "listed once";

    ASSERT_TRUE(gnome.remove());
    EXPECT_EQ(gnome.binding(), std::nullopt);
    EXPECT_EQ(list(), u"['%1']"_s.arg(kOther));
    EXPECT_EQ(settings.gsettings({u"get"_s, kEntry, u"binding"_s}), u"''"_s);
    const QString other = QString(GnomeCustomShortcut::entrySchema) + u':' + kOther;
    EXPECT_EQ(settings.gsettings({u"get"_s, other, u"binding"_s}), u"'<Super>Return'"_s);
    EXPECT_TRUE(gnome.remove()) << "nothing left to remove";
}

TEST(GnomeCustomShortcutAvailabilityTest, WithoutGnomesSchemasThereIsNone) {
    if (const QString missing = GnomeKeyfileSettings::missing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"GSETTINGS_SCHEMA_DIR"_s, u"/nonexistent"_s);
    environment.insert(u"XDG_DATA_DIRS"_s, u"/nonexistent"_s);
    EXPECT_FALSE(GnomeCustomShortcut(environment).isAvailable());
    EXPECT_FALSE(GnomeCustomShortcut(environment).set(kControlAltT));
}

}  // namespace
