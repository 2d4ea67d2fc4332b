/*
 * Loads and unloads the real module under varied conditions and checks both the answer and the
 * side effects. The usual pattern is to take a snapshot of the registries, start the trace, act,
 * and then require an empty trace and an equal snapshot, which shows that a refused or ignored
 * request left nothing behind. The remaining tests check what exists only while the module is
 * loaded and what its unload cleans up.
 */
#include "ModuleLoadingFixture.h"

#include "TyHvLoadedModule.h"
#include "TyHvRecordingEventReactor.h"
#include "db/TyDbHostApplicationServices.h"
#include "md/TyDbDezirOzoUtilsServices.h"
#include "rx/TyRxEntryPoint.h"
#include "rx/TyRxModuleLoader.h"

#include <filesystem>
#include <fstream>

namespace {

struct ResourceLayout {
    // Also becomes the test name suffix, so it must be unique and made of characters GoogleTest
    // accepts in a name.
    const char* what;
    const char* resourceSubfolder;     // null: no resource library anywhere
    const char16_t* hostResourceFolder;
    bool loads;
};

void PrintTo(const ResourceLayout& value, std::ostream* pOut)
{
    *pOut << value.what;
}

class ResourceLibrarySearch : public ModuleLoadingTest, public ::testing::WithParamInterface<ResourceLayout> {};

TEST_P(ResourceLibrarySearch, LoadAnswersWhetherEitherSearchFindsTheResourceLibrary)
{
    const ResourceLayout& layout = GetParam();
    // An empty string is not null here: it puts the resource library beside the module, while null
    // copies the two modules alone.
    if (layout.resourceSubfolder) {
        layOutModule(layout.resourceSubfolder);
    } else {
        mFolder.copyBuilt("TyDezirOzoObj.omod");
        mFolder.copyBuilt("TyGeomentObj.omod");
    }
    tydbHostApplicationServices()->setResourceFolder(layout.hostResourceFolder);
    // Taken after the resource folder is set, so a later difference can come only from the load.
    const std::vector<TyString> before = registries();

    TyRxTrace::start();
    EXPECT_EQ(loadModule(), layout.loads);
    std::vector<TyRxTrace::Entry> trace = TyRxTrace::stop();

    EXPECT_EQ(tyrxAppIsLoaded(TyHvLoadedModule::kFileName), layout.loads);
    // The checks below describe a refused load; after a successful one the registries have changed
    // and the library is mapped.
    if (layout.loads)
        return;
    EXPECT_TRUE(trace.empty()) << "a refused load registered something";
    EXPECT_EQ(registries(), before);
    EXPECT_FALSE(isModuleLibraryPresent());
}

// The fourth row is the telling one: the library lies in en-US while the host names de-DE, and the
// load is refused, so en-US is no general fallback.
const ResourceLayout kResourceLayouts[] = {
    {"BesideTheModule", "", u"en-US\\", true},
    {"InTheDefaultLanguageFolder", "en-US", u"en-US\\", true},
    {"InTheLanguageFolderTheHostNames", "de-DE", u"de-DE\\", true},
    {"InAnotherLanguageFolderThanTheHostNames", "en-US", u"de-DE\\", false},
    {"Nowhere", nullptr, u"en-US\\", false},
};

INSTANTIATE_TEST_SUITE_P(Layouts, ResourceLibrarySearch, ::testing::ValuesIn(kResourceLayouts),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ModuleLoadingTest, MessagesOtherThanLoadAndUnloadAnswerZeroAndChangeNothing)
{
    layOutModule();
    ASSERT_TRUE(loadModule());
    const std::vector<TyString> before = TyRxTrace::snapshot();

    TyRxTrace::start();
    const int32_t messages[] = {0, TyRx::kLoadDwgMsg, TyRx::kUnloadDwgMsg, TyRx::kSaveMsg, TyRx::kQuitMsg, 7, 1000, -1};
    for (int32_t message : messages) {
        SCOPED_TRACE(message);
        // The answer is an optional, so an empty one fails here just as a wrong code does.
        EXPECT_EQ(TyHvLoadedModule::sendMessage(message), std::optional<int32_t>(TyRx::kRetOK));
    }
    EXPECT_TRUE(TyRxTrace::stop().empty());
    EXPECT_EQ(TyRxTrace::snapshot(), before);
    EXPECT_TRUE(unloadModule());
}

TEST_F(ModuleLoadingTest, UnloadIsRefusedWhileUnloadingIsNotAllowedAndEverythingStays)
{
    layOutModule();
    ASSERT_TRUE(loadModule());
    TyHvRecordingEventReactor reactor;
    ASSERT_TRUE(TyHvLoadedModule::setHalvornEventReactor(&reactor));
    ASSERT_TRUE(TyHvLoadedModule::setAllowUnload(false));
    const std::vector<TyString> loaded = TyRxTrace::snapshot();

    TyRxTrace::start();
    // Asked twice, because a first refusal must not wear down the module's state and let a second
    // request through.
    EXPECT_FALSE(unloadModule());
    EXPECT_FALSE(unloadModule());
    EXPECT_EQ(TyHvLoadedModule::sendMessage(TyRx::kUnloadAppMsg), std::optional<int32_t>(TyRx::kRetError));
    EXPECT_TRUE(TyRxTrace::stop().empty());
    EXPECT_EQ(TyRxTrace::snapshot(), loaded);
    EXPECT_TRUE(tyrxAppIsLoaded(TyHvLoadedModule::kFileName));
    EXPECT_TRUE(reactor.calls().empty()) << "the switch alone decides; the events interface is not asked";

    // Both settings are undone before the unload, so the last step shows that the earlier refusals
    // came from the switch and not from lasting damage.
    TyHvLoadedModule::setAllowUnload(true);
    TyHvLoadedModule::setHalvornEventReactor(nullptr);
    EXPECT_TRUE(unloadModule());
}

TEST_F(ModuleLoadingTest, UnloadIsRefusedWhileTheEventsInterfaceReportsWorkInProgress)
{
    layOutModule();
    ASSERT_TRUE(loadModule());
    TyHvRecordingEventReactor reactor;
    reactor.answers.dezirOzoActive = true;
    ASSERT_TRUE(TyHvLoadedModule::setHalvornEventReactor(&reactor));
    const std::vector<TyString> loaded = TyRxTrace::snapshot();

    EXPECT_FALSE(unloadModule());
    EXPECT_EQ(TyRxTrace::snapshot(), loaded);
    // ASSERT rather than EXPECT, because the next lines index the first call.
    ASSERT_EQ(reactor.calls().size(), 1u);
    EXPECT_EQ(reactor.calls()[0].operation, "isDezirOzoActive");
    EXPECT_EQ(reactor.calls()[0].pointers, std::vector<const void*>{nullptr}) << "asked for any database";

    // The reactor stays installed; changing its answer alone is enough for the same request to
    // succeed.
    reactor.answers.dezirOzoActive = false;
    EXPECT_TRUE(unloadModule());
    EXPECT_FALSE(tyrxAppIsLoaded(TyHvLoadedModule::kFileName));
}

TEST_F(ModuleLoadingTest, HostServicesObjectIsInstalledExactlyWhileTheLibraryIsLoaded)
{
    layOutModule();
    EXPECT_EQ(TyDbDezirOzoUtilsServices::host(), nullptr);
    ASSERT_TRUE(loadModule());
    const ITyDbDezirOzoUtilsServices* pHost = TyDbDezirOzoUtilsServices::host();
    ASSERT_NE(pHost, nullptr);
    TyDbCurve* pCurve = nullptr;
    EXPECT_EQ(pHost->getOrthoProjectedCurve(nullptr, pCurve), Tyrn::eInvalidInput);
    EXPECT_EQ(pCurve, nullptr);
    ASSERT_TRUE(unloadModule());
    EXPECT_EQ(TyDbDezirOzoUtilsServices::host(), nullptr);
}

TEST_F(ModuleLoadingTest, UnloadDeletesTheExchangeFilesOfTheTemporaryFolderOnly)
{
    layOutModule();
    const std::filesystem::path temp = mFolder.tempFolder();
    const std::filesystem::path written[] = {temp / "Halvorn_OccInfo.hvi", temp / "Halvorn_Body_1.sab"};
    // Two near misses: a similar name in the temporary folder, and a matching name outside it.
    const std::filesystem::path kept[] = {temp / "Halvorn_OccInfo_Fixup.hvi", mFolder.path() / "Halvorn_Body_1.sab"};
    ASSERT_TRUE(loadModule());
    // Written after the load, so it is the unload that removes them. Each stream is a temporary
    // that closes at the end of its statement, so the files are complete by then.
    for (const auto& path : written)
        std::ofstream(path) << "x";
    for (const auto& path : kept)
        std::ofstream(path) << "x";

    ASSERT_TRUE(unloadModule());
    for (const auto& path : written)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto& path : kept)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

TEST_F(ModuleLoadingTest, ApiVersionIsRelease26Point0)
{
    layOutModule();
    ASSERT_TRUE(loadModule());
    // The high word carries the major number and the low word the minor one: 0x001A is 26 and
    // 0x0000 is 0.
    EXPECT_EQ(TyHvLoadedModule::getApiVersion(7), std::optional<uint32_t>(0x001A0000u));
}

}
