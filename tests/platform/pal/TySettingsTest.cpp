// Environment settings and the cloud-document flag of the platform layer.
#include "TyPalTestSupport.h"

namespace Settings = Korvella::Quillon::PAL::Settings;

// The empty class gives these tests a suite name of their own, along with the reset and the
// restored environment of PalTest.
class SettingsTest : public PalTest {};

TEST_F(SettingsTest, ReadsTheProcessEnvironment)
{
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the final e would become part of \x9f.
    mEnvironment.set("TYPAL_TEST_SETTING", "Gr\xc3\xb6\xc3\x9f" "e");
    mEnvironment.set("TYPAL_TEST_EMPTY", "");
    mEnvironment.remove("TYPAL_TEST_ABSENT");
    const Settings::Container& env = Settings::envVars();

    EXPECT_EQ(env.getString(u"TYPAL_TEST_SETTING"), u"Gr\u00f6\u00dfe");
    EXPECT_TRUE(env.has(u"TYPAL_TEST_SETTING"));
    // A variable that is set but empty counts as present, so the default is used only for one that
    // is absent.
    EXPECT_EQ(env.getString(u"TYPAL_TEST_EMPTY", u"default"), u"");
    EXPECT_TRUE(env.has(u"TYPAL_TEST_EMPTY"));
    EXPECT_EQ(env.getString(u"TYPAL_TEST_ABSENT", u"default"), u"default");
    EXPECT_EQ(env.getString(u"TYPAL_TEST_ABSENT"), u"");
    EXPECT_FALSE(env.has(u"TYPAL_TEST_ABSENT"));
}

TEST_F(SettingsTest, SeesChangesMadeAfterTheFirstRead)
{
    mEnvironment.remove("TYPAL_TEST_LATER");
    // The first read happens while the variable is absent, so an answer remembered from it would
    // make the next check fail.
    EXPECT_FALSE(Settings::envVars().has(u"TYPAL_TEST_LATER"));
    mEnvironment.set("TYPAL_TEST_LATER", "1");
    EXPECT_EQ(Settings::envVars().getString(u"TYPAL_TEST_LATER"), u"1");
}

TEST_F(SettingsTest, CloudDocumentFlagIsSetAndReset)
{
    EXPECT_FALSE(tyIsLumbraDoc());
    tySetIsLumbraDoc(true);
    EXPECT_TRUE(tyIsLumbraDoc());
    tyResetPal();
    EXPECT_FALSE(tyIsLumbraDoc());
}
