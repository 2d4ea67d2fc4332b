/*
 * Checks which exchange files the model-space view manager removes, using real files in a folder
 * made for each test. The tests create files, call the manager and then look at what is left on
 * disk. The temporary folder setting is reset around each test, so that one test's folder does not
 * carry over to the next.
 */
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "viewutil/TyDbViewRepUtilTempDir.h"

#include "TyHvCaseFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class ExchangeFileRemoval : public ::testing::Test {
protected:
    void SetUp() override { TyDbViewRepUtil::resetTempDirForTests(); }
    void TearDown() override { TyDbViewRepUtil::resetTempDirForTests(); }

    void makeFile(const std::filesystem::path& path) const { std::ofstream(path) << "x"; }

    // As a member it is constructed before SetUp and destroyed after TearDown, so both resets fall
    // within its lifetime.
    TyHvCaseFolder mCase;
};

TEST_F(ExchangeFileRemoval, DeletesOnlyTheOccurrenceFileAndTheBodyFilesOfTheTemporaryFolder)
{
    const std::filesystem::path temp = mCase.tempFolder();
    struct Entry {
        std::filesystem::path path;
        bool isFolder;
        bool deleted;
    };
    // The names to delete match without regard to case, as the lower-case entry shows. The others
    // each miss by one thing: being a folder, a longer name, another extension, another prefix, or
    // lying outside the temporary folder.
    const Entry entries[] = {
        {temp / "Halvorn_OccInfo.hvi", false, true},
        {temp / "Halvorn_Body_{00000000-0000-0000-0000-000000000001}.sab", false, true},
        {temp / "Halvorn_Body_7.sab", false, true},
        {temp / "halvorn_body_lower.SAB", false, true},
        {temp / "Halvorn_Body_folder.sab", true, false},
        {temp / "Halvorn_OccInfo_Fixup.hvi", false, false},
        {temp / "Halvorn_Body_7.sat", false, false},
        {temp / "Other.sab", false, false},
        {mCase.path() / "Halvorn_OccInfo.hvi", false, false},
        {mCase.path() / "Halvorn_Body_8.sab", false, false},
    };
    for (const Entry& entry : entries) {
        if (entry.isFolder)
            std::filesystem::create_directories(entry.path);
        else
            makeFile(entry.path);
    }

    EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::clear(), Tyrn::eOk);

    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.path.string());
        EXPECT_EQ(std::filesystem::exists(entry.path), !entry.deleted);
    }
}

TEST_F(ExchangeFileRemoval, AnswersZeroWhenThereIsNothingToDelete)
{
    EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::deleteDumpedFiles(), Tyrn::eOk);
}

TEST_F(ExchangeFileRemoval, WithoutATemporaryFolderNothingOfTheWorkingFolderIsDeleted)
{
    const std::filesystem::path previousWorkingFolder = std::filesystem::current_path();
    // The matching files lie in the working folder, so names joined to an empty folder path would
    // resolve to them and the checks below would fail.
    std::filesystem::current_path(mCase.path());
    makeFile(mCase.path() / "Halvorn_OccInfo.hvi");
    makeFile(mCase.path() / "Halvorn_Body_1.sab");
    std::filesystem::remove_all(mCase.tempFolder());

    EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::clear(), Tyrn::eOk);

    EXPECT_TRUE(std::filesystem::exists(mCase.path() / "Halvorn_OccInfo.hvi"));
    EXPECT_TRUE(std::filesystem::exists(mCase.path() / "Halvorn_Body_1.sab"));
    // The working folder belongs to the whole process, so it is put back for later tests; the
    // checks above are EXPECTs, which let a failing run reach this line.
    std::filesystem::current_path(previousWorkingFolder);
}

}
