// Writing the exchange files into the manager's working folder: the occurrence information of
// what changed since the views were generated, and never a list left from an earlier dump.
#include "ModelSpaceTestSupport.h"
#include "TyHvCaseFolder.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbDatabase.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyDbViewRepUtil.h"
#include "viewutil/TyDbViewRepUtilTempDir.h"
#include "win/TyWinFiles.h"
#include "win/TyWinStdio.h"

#include <cstdio>

namespace {

class DumpTest : public ModelSpaceTest {
protected:
    // The case's own temporary folder, so that cases run side by side never share a file.
    void SetUp() override
    {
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
        if (mpManager)
            DeleteFileW(mpManager->manifestFilePath());
        ModelSpaceTest::TearDown();
        TyDbViewRepUtil::resetTempDirForTests();
    }

    // The size of the manifest; -1 when there is none.
    long manifestSize()
    {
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
        std::fputs("an earlier dump", pFile);
        std::fclose(pFile);
    }

    TyHvCaseFolder mCase;
    TyDbViewRepModelSpaceViewMgr* mpManager = nullptr;
};

TEST_F(DumpTest, NothingChangedReplacesTheListWithTwelveBytes)
{
    appendToModelSpace(new TyDb3dSolid);
    ASSERT_EQ(TyDbViewRepSourceMgrUtil::setModelSpaceViewSnapshot(db(), *mpManager->getOccurrenceSnapshot()),
              Tyrn::eOk);
    leaveOldManifest();
    EXPECT_EQ(mpManager->dumpToSAB(false, {}, 0), Tyrn::eOk);
    EXPECT_EQ(manifestSize(), 12);
}

TEST_F(DumpTest, ADumpThatCannotWriteABodyFileLeavesNoList)
{
    appendToModelSpace(new TyDb3dSolid);
    leaveOldManifest();
    EXPECT_NE(mpManager->dumpToSAB(false, {}, 0), Tyrn::eOk);
    EXPECT_EQ(manifestSize(), -1);
}

TEST_F(DumpTest, AnEmptyWorkingFolderWritesNothing)
{
    mpManager->setDirectory(TyString());
    EXPECT_EQ(mpManager->dumpToSAB(true, {}, 0), Tyrn::eInvalidInput);
}

TEST_F(DumpTest, AListThatCannotBeWrittenIsAFailure)
{
    mpManager->setDirectory(TyDbViewRepUtil::getTempDirEndsWithBackSlash() + u"no such folder");
    EXPECT_EQ(mpManager->dumpToSAB(false, {}, 0), Tyrn::eFileAccessErr);
}

}
