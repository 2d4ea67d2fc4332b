// Writing the exchange files into the manager's working folder: the occurrence information of
// what changed since the views were generated, and never a list left from an earlier dump.
#include "ModelSpaceTestSupport.h"
#include "TyHvCaseFolder.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbDatabase.h"
#include "pal/TyPal.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyDbViewRepUtil.h"
#include "viewutil/TyDbViewRepUtilTempDir.h"
#include "win/TyWinFiles.h"
#include "win/TyWinPaths.h"
#include "win/TyWinStdio.h"

#include <cstdio>
#include <filesystem>

namespace {

// Gives each test a drawing with a model-space source, its manager and no manifest at the start,
// so a manifest found later comes from the test itself.
class DumpTest : public ModelSpaceTest {
protected:
    // The case's own temporary folder, so that cases run side by side never share a file.
    void SetUp() override
    {
        // Reset before anything asks for the temporary folder, and again at the end, so that no
        // folder remembered from one case is used in the next.
        TyDbViewRepUtil::resetTempDirForTests();
        ModelSpaceTest::SetUp();
        TyDbViewRepInfo info;
        info.setDatabase(db());
        info.setSourceType(TyDbViewRep::kModelSpaceSource);
        TyDbObjectId sourceId;
        ASSERT_EQ(TyDbViewRepSourceMgrUtil::createViewRepSource(&info, sourceId), Tyrn::eOk);
        mpManager = TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(db(), true, TyString());
        ASSERT_NE(mpManager, nullptr);
        DeleteFileW(mpManager->manifestFilePath());
    }

    void TearDown() override
    {
        // The manager is still null when SetUp stopped early, because TearDown runs even then.
        if (mpManager)
            DeleteFileW(mpManager->manifestFilePath());
        ModelSpaceTest::TearDown();
        TyDbViewRepUtil::resetTempDirForTests();
    }

    // The size of the manifest; -1 when there is none.
    long manifestSize()
    {
        // The size alone tells the tests what happened: -1 for no list, 12 for a list without
        // entries, more when a body is listed.
        FILE* pFile = _wfopen(mpManager->manifestFilePath(), u"rb");
        if (!pFile)
            return -1;
        std::fseek(pFile, 0, SEEK_END);
        const long size = std::ftell(pFile);
        std::fclose(pFile);
        return size;
    }

    void leaveOldManifest()
    {
        FILE* pFile = _wfopen(mpManager->manifestFilePath(), u"wb");
        ASSERT_NE(pFile, nullptr);
        // These 15 characters differ from the 12 bytes of an empty list, so a list that was left
        // in place shows in its size.
        std::fputs("an earlier dump", pFile);
        std::fclose(pFile);
    }

    // A member, so the folder exists before SetUp runs and lasts until after TearDown.
    TyHvCaseFolder mCase;
    TyDbViewRepModelSpaceViewMgr* mpManager = nullptr;
};

TEST_F(DumpTest, NothingChangedReplacesTheListWithTwelveBytes)
{
    appendToModelSpace(new TyDb3dSolid);
    // The stored snapshot already contains the solid, so the dump finds no difference and has
    // nothing to list.
    ASSERT_EQ(TyDbViewRepSourceMgrUtil::setModelSpaceViewSnapshot(db(), *mpManager->getOccurrenceSnapshot()),
              Tyrn::eOk);
    leaveOldManifest();
    EXPECT_EQ(mpManager->dumpToSAB(false, {}, 0), Tyrn::eOk);
    EXPECT_EQ(manifestSize(), 12);
}

// The body file of the only solid, named by its revision GUID.
TyString bodyFileOf(TyDbViewRepModelSpaceViewMgr* pManager)
{
    // The name follows the usual GUID text in capitals: the first two bytes of Data4 form the
    // fourth group and the other six the last. at(0) throws if the model space gives no body.
    const GUID guid = pManager->getOccurrenceSnapshot()->getBodyRecords().at(0).bodyVerGuid();
    return pManager->getDirectoryEndsWithBackSlash() +
           TyString::format(u"Halvorn_Body_{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}.sab", guid.Data1,
                            guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                            guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
}

TEST_F(DumpTest, BodyFilesAreWrittenOnceUnlessTheirBodyIsNamed)
{
    const TyDbObjectId solidId = appendToModelSpace(new TyDb3dSolid);
    // No snapshot is stored yet, so the solid counts as changed: its file is written and the list
    // grows beyond 12 bytes.
    EXPECT_EQ(mpManager->dumpToSAB(false, {}, 0), Tyrn::eOk);
    EXPECT_GT(manifestSize(), 12);
    const TyString bodyFile = bodyFileOf(mpManager);
    EXPECT_TRUE(PathFileExistsW(bodyFile));

    ASSERT_EQ(TyDbViewRepSourceMgrUtil::setModelSpaceViewSnapshot(db(), *mpManager->getOccurrenceSnapshot()),
              Tyrn::eOk);
    // `listed` and `rewritten` are separate because forcing a dump lists the body again but keeps
    // a file that already has its name. Only naming the body writes that file anew.
    const struct {
        const char* what;
        bool force;
        TyDbObjectIdArray bodyIds;
        bool listed;
        bool rewritten;
    } cases[] = {
        {"nothing changed", false, {}, false, false},
        {"forced: listed, its existing file kept", true, {}, true, false},
        {"the body named", false, {solidId}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A file of the body's name that is no body file shows whether the dump wrote it again.
        FILE* pFile = _wfopen(bodyFile, u"wb");
        ASSERT_NE(pFile, nullptr);
        std::fclose(pFile);
        EXPECT_EQ(mpManager->dumpToSAB(c.force, c.bodyIds, 0), Tyrn::eOk);
        FILE* pBody = _wfopen(bodyFile, u"rb");
        ASSERT_NE(pBody, nullptr);
        std::fseek(pBody, 0, SEEK_END);
        // The file was emptied just before the dump, so a size above 0 means that the dump wrote
        // it.
        EXPECT_EQ(std::ftell(pBody) > 0, c.rewritten);
        std::fclose(pBody);
        EXPECT_EQ(manifestSize() > 12, c.listed);
    }
}

TEST_F(DumpTest, ADumpThatCannotWriteABodyFileLeavesNoList)
{
    const TyDbObjectId solidId = appendToModelSpace(new TyDb3dSolid);
    const TyString bodyFile = bodyFileOf(mpManager);
    // A directory of the body file's name makes opening it for writing fail.
    ASSERT_TRUE(std::filesystem::create_directory(tyToPosixPath(bodyFile)));
    leaveOldManifest();
    // The solid is named so that the dump must write its file; otherwise the existing name could
    // be taken as a file already written. The old list has to be gone after the failure too.
    EXPECT_EQ(mpManager->dumpToSAB(false, {solidId}, 0), Tyrn::eFileAccessErr);
    EXPECT_EQ(manifestSize(), -1);
    std::filesystem::remove(tyToPosixPath(bodyFile));
}

TEST_F(DumpTest, AnEmptyWorkingFolderWritesNothing)
{
    mpManager->setDirectory(TyString());
    EXPECT_EQ(mpManager->dumpToSAB(true, {}, 0), Tyrn::eInvalidInput);
}

TEST_F(DumpTest, AListThatCannotBeWrittenIsAFailure)
{
    // The model space is empty and no body file is due, so the failure can come only from writing
    // the list into a folder that does not exist.
    mpManager->setDirectory(TyDbViewRepUtil::getTempDirEndsWithBackSlash() + u"no such folder");
    EXPECT_EQ(mpManager->dumpToSAB(false, {}, 0), Tyrn::eFileAccessErr);
}

}
