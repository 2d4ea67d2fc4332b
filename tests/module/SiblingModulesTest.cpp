#include "ModuleLoadingFixture.h"

#include "TyHvEditingModuleStandIn.h"
#include "TyHvLoadedModule.h"
#include "db/TyDbHostApplicationServices.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxService.h"

namespace {

constexpr const char16_t* kUserInterfaceModule = u"TyDezirOzo.pmod";
constexpr const char16_t* kOtherSibling = u"TyDezirOzoOE.emod";

// What the host program offers of itself; only its presence matters to the module.
class HostProgramInterface : public TyDbInternalApplicationInterface {};

// The first three flags are arranged before the load and the last two are what the host must
// report after it. siblingsPresent covers both files together, so no row has just one of them.
struct SiblingCase {
    const char* what;
    bool siblingsPresent;
    bool userInterfaceServiceRegistered;
    bool internalInterface;
    bool userInterfaceModuleLoaded;
    bool otherSiblingLoaded;
};

// GoogleTest finds this overload by the argument's type and names the case with it in failure
// messages, where it would otherwise print the raw bytes of the struct.
void PrintTo(const SiblingCase& value, std::ostream* pOut)
{
    *pOut << value.what;
}

class SiblingModules : public ModuleLoadingTest, public ::testing::WithParamInterface<SiblingCase> {
protected:
    // The host services are given this object's address, so it is held by the fixture and lasts
    // through the whole test body.
    HostProgramInterface mHostProgram;
};

TEST_P(SiblingModules, AreLoadedOnlyWhenTheirConditionsHold)
{
    const SiblingCase& c = GetParam();
    layOutModule();
    if (c.siblingsPresent) {
        mFolder.copySibling("TyDezirOzo.pmod");
        mFolder.copySibling("TyDezirOzoOE.emod");
    }
    // A service already registered under this name keeps the user interface module out even though
    // its file is there, as the second row expects.
    if (c.userInterfaceServiceRegistered) {
        ASSERT_NE(tyrxRegisterService(u"TYHALVORNUI"), nullptr);
    }
    if (c.internalInterface)
        tydbHostApplicationServices()->setInternalApplicationInterface(&mHostProgram);

    ASSERT_TRUE(loadModule()) << "a missing or skipped sibling never fails the load";
    EXPECT_EQ(tyrxAppIsLoaded(kUserInterfaceModule), c.userInterfaceModuleLoaded);
    EXPECT_EQ(tyrxAppIsLoaded(kOtherSibling), c.otherSiblingLoaded);
}

// Rows two and three each change one condition of the first row, and exactly one sibling drops
// out, so each condition governs its own sibling. The last row keeps both conditions favourable
// and removes the files.
const SiblingCase kSiblingCases[] = {
    {"BothLoadedWhenPresentAndWanted", true, false, true, true, true},
    {"UserInterfaceModuleNotLoadedWhileItsServiceIsRegistered", true, true, true, false, true},
    {"OtherSiblingNotLoadedWithoutInternalInterface", true, false, false, true, false},
    {"MissingSiblingsLeaveTheModuleLoaded", false, false, true, false, false},
};

// The text becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Conditions, SiblingModules, ::testing::ValuesIn(kSiblingCases),
                         [](const auto& info) { return std::string(info.param.what); });

// The module asks the host whether the other sibling is loaded; when it is, the module adds no
// reference of its own, so one unload by its first loader takes it out.
TEST_F(ModuleLoadingTest, AnAlreadyLoadedOtherSiblingIsNotLoadedAgain)
{
    layOutModule();
    mFolder.copySibling("TyDezirOzoOE.emod");
    class : public TyDbInternalApplicationInterface {} hostProgram;
    // Without an interface the module would leave the other sibling alone anyway, and the test
    // would show nothing about a second reference.
    tydbHostApplicationServices()->setInternalApplicationInterface(&hostProgram);
    ASSERT_TRUE(tyrxLoadModule(kOtherSibling, false));

    ASSERT_TRUE(loadModule());
    ASSERT_TRUE(tyrxUnloadModule(kOtherSibling));
    EXPECT_FALSE(tyrxAppIsLoaded(kOtherSibling));
}

// The editing module's stand-in answers whether a border has a part selected as the test set it,
// and only it exports the question.
TEST_F(ModuleLoadingTest, TheEditingModuleAnswersWhetherABorderIsSubSelectedAsTheTestSetIt)
{
    mFolder.copySibling("TyDezirOzoOE.emod");
    mFolder.copySibling("TyDezirOzo.pmod");
    EXPECT_FALSE(TyHvEditingModuleStandIn::setBorderSubSelected(true)) << "nothing to set before it is loaded";
    ASSERT_TRUE(tyrxLoadModule(kOtherSibling, false));
    ASSERT_TRUE(tyrxLoadModule(kUserInterfaceModule, false));
    using IsBorderSubSelected = bool (*)(const TyDbViewBorder* pBorder);
    // The lookup gives an address without a type, so the alias has to match the exported signature
    // by hand; the compiler cannot notice a difference.
    const auto isSelected =
        reinterpret_cast<IsBorderSubSelected>(tyrxGetModuleFunction(kOtherSibling, "tyhvIsBorderSubSelected"));
    ASSERT_NE(isSelected, nullptr);
    EXPECT_EQ(tyrxGetModuleFunction(kUserInterfaceModule, "tyhvIsBorderSubSelected"), nullptr);

    // Any recognizable address serves as the border, since the test only compares the pointer and
    // does not read through it.
    const auto* pBorder = reinterpret_cast<const TyDbViewBorder*>(&mFolder);
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(TyHvEditingModuleStandIn::setBorderSubSelected(answer));
        // Setting an answer also starts the count again: the second pass expects 0 although the
        // first one asked once.
        EXPECT_EQ(TyHvEditingModuleStandIn::timesBorderAsked(), 0);
        EXPECT_EQ(isSelected(pBorder), answer);
        EXPECT_EQ(TyHvEditingModuleStandIn::borderAsked(), pBorder);
        EXPECT_EQ(TyHvEditingModuleStandIn::timesBorderAsked(), 1);
    }
}

// The editing module's stand-in answers the current document's command as the test set it.
TEST_F(ModuleLoadingTest, TheEditingModuleAnswersTheCurrentDocumentsCommandAsTheTestSetIt)
{
    mFolder.copySibling("TyDezirOzoOE.emod");
    EXPECT_FALSE(TyHvEditingModuleStandIn::setCurrentDocumentCommand(u"ROTATE")) << "nothing to set before it is loaded";
    ASSERT_TRUE(tyrxLoadModule(kOtherSibling, false));
    using GetCommand = int (*)(TyString& command);
    const auto getCommand =
        reinterpret_cast<GetCommand>(tyrxGetModuleFunction(kOtherSibling, "tymdiGetCurrentDocumentCommand"));
    ASSERT_NE(getCommand, nullptr);
    // The text starts out non-empty, so the empty result below shows that the call overwrites it
    // even when no command was set.
    TyString command(u"before");
    EXPECT_EQ(getCommand(command), 0);
    EXPECT_EQ(command, u"");
    // The lower-case name shows that the case is kept, and the empty one, coming last, that a
    // command can be cleared again.
    for (const char16_t* name : {u"ROTATE", u"regen", u""}) {
        ASSERT_TRUE(TyHvEditingModuleStandIn::setCurrentDocumentCommand(name));
        EXPECT_EQ(getCommand(command), 0);
        EXPECT_EQ(command, name);
    }
}

}
