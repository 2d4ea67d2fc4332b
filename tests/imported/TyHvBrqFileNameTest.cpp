// The free file name an unpacked document is written to.
#include "TyHvBrqTestSupport.h"

#include "db/TyDbDocumentFileNames.h"
#include "imported/TyHvBrqStorageUtil.h"

#include <filesystem>

namespace {

// Works in another folder for a while and goes back on every path.
class ScopedCurrentFolder {
public:
    // The old folder is stored in the initialiser, before the body changes it. The current folder
    // belongs to the whole process, so without the way back later tests would run in the wrong
    // place.
    explicit ScopedCurrentFolder(const std::string& folder) : mBefore(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() { std::filesystem::current_path(mBefore); }

private:
    std::filesystem::path mBefore;
};

class BrqFileName : public BrqDrawingTest {
protected:
    void SetUp() override
    {
        BrqDrawingTest::SetUp();
        mFolder.makeFolder("d");
        // Saving gives the drawing its file name, from which the expected names in the tests are
        // formed.
        ASSERT_EQ(db()->saveAs(mFolder.windowsPath("d/plan.dwg")), Tyrn::eOk);
    }

    TyString answer(bool useTempFolder, bool addExtension, Tyrn::ErrorStatus expected = Tyrn::eOk)
    {
        // The status starts with a code no test expects, so a call that does not set it fails the
        // check.
        Tyrn::ErrorStatus status = Tyrn::eNotImplementedYet;
        const TyString name = TyHvBrqStorageUtil::brqFileName(db(), useTempFolder, addExtension, &status);
        EXPECT_EQ(status, expected);
        return name;
    }
    // A file of the case folder as the drawing's path names it, with a drive.
    TyString inFolder(const std::string& name) const { return mFolder.windowsPath(name); }
    // A file of the temporary folder as GetTempPathW names it, without a drive.
    TyString inTemp(const std::string& name) const { return tyFromPosixPath(mFolder.path() + "/temp/" + name); }
    void occupy(const TyString& windowsPath) const
    {
        // writeFile takes a path relative to the case folder, so the folder and the slash after it
        // are cut off. The file must therefore lie inside the case folder.
        mFolder.writeFile(tyToPosixPath(windowsPath).substr(mFolder.path().size() + 1), "the user's file");
    }
};

}

TEST_F(BrqFileName, TakesTheFirstFreeNameBesideTheDrawing)
{
    EXPECT_EQ(answer(false, true), inFolder("d/plan.dwg.~tmp.brq"));
    EXPECT_EQ(answer(false, false), inFolder("d/plan.dwg.~tmp"));
    occupy(inFolder("d/plan.dwg.~tmp.brq"));
    // The first choice has no number; after it the counter starts at 0 and stands between the
    // drawing's name and the suffix.
    EXPECT_EQ(answer(false, true), inFolder("d/plan.dwg0.~tmp.brq"));
    occupy(inFolder("d/plan.dwg0.~tmp.brq"));
    mFolder.makeFolder("d/plan.dwg1.~tmp.brq");
    EXPECT_EQ(answer(false, true), inFolder("d/plan.dwg2.~tmp.brq")) << "a folder takes the name too";
    // The files taken above all end in .brq, so the name without the extension is still free.
    EXPECT_EQ(answer(false, false), inFolder("d/plan.dwg.~tmp"));

    TyDbDatabase opened(false);
    ASSERT_EQ(opened.readDwgFile(inFolder("d/plan.dwg")), Tyrn::eOk);
    EXPECT_EQ(TyHvBrqStorageUtil::brqFileName(&opened, false, true), inFolder("d/plan.dwg2.~tmp.brq"))
        << "an opened drawing is named after the file it was read from";
}

TEST_F(BrqFileName, TheTemporaryFolderServesOnRequestAndForUnsavedDrawings)
{
    EXPECT_EQ(answer(true, true), inTemp("plan.dwg.~tmp.brq"));
    TyDbDatabase unsaved;
    Tyrn::ErrorStatus status = Tyrn::eNotImplementedYet;
    // A drawing never saved has no file name to add to, so the suffix is the whole name, and the
    // temporary folder is used although it was not asked for.
    EXPECT_EQ(TyHvBrqStorageUtil::brqFileName(&unsaved, false, true, &status), inTemp(".~tmp.brq"));
    EXPECT_EQ(status, Tyrn::eOk);
    EXPECT_EQ(TyHvBrqStorageUtil::brqFileName(&unsaved, true, false), inTemp(".~tmp"));
}

TEST_F(BrqFileName, TheHostDocumentsFileComesBeforeTheDrawingsOwn)
{
    mFolder.makeFolder("doc");
    tydbSetDocumentFileName(db(), inFolder("doc/sheet.dwg"));
    EXPECT_EQ(answer(false, true), inFolder("doc/sheet.dwg.~tmp.brq"));
    // An empty document name takes the entry back, and the drawing's own file counts again.
    tydbSetDocumentFileName(db(), TyString());
    EXPECT_EQ(answer(false, true), inFolder("d/plan.dwg.~tmp.brq"));
}

TEST_F(BrqFileName, ARelativeDrawingPathIsMadeAbsolute)
{
    // The relative path below is resolved against the current folder, so that has to be the case
    // folder until the test ends.
    const ScopedCurrentFolder inCaseFolder(mFolder.path());
    TyDbDatabase drawing;
    ASSERT_EQ(drawing.saveAs(u"d\\relative.dwg"), Tyrn::eOk);
    EXPECT_EQ(tyToPosixPath(TyHvBrqStorageUtil::brqFileName(&drawing, false, true)),
              mFolder.path() + "/d/relative.dwg.~tmp.brq");
}

// With every numbered name taken, the last one is a file of the user's as well: it is neither
// answered nor replaced by an unpack.
TEST_F(BrqFileName, WhenEveryNameIsTakenNoNameIsAnsweredAndNoFileReplaced)
{
    occupy(inFolder("d/plan.dwg.~tmp.brq"));
    // Together with the unnumbered name this takes 0 to 998 and leaves 999 as the last one to try.
    for (int counter = 0; counter <= 998; ++counter)
        occupy(inFolder("d/plan.dwg" + std::to_string(counter) + ".~tmp.brq"));
    EXPECT_EQ(answer(false, true), inFolder("d/plan.dwg999.~tmp.brq"));
    occupy(inFolder("d/plan.dwg999.~tmp.brq"));

    const TyString name = answer(false, true, Tyrn::eFileAccessErr);
    EXPECT_TRUE(name.isEmpty());
    // The empty name from the failed search goes straight to unpack, which must refuse it rather
    // than fall back on a file that exists.
    EXPECT_EQ(TyHvBrqStorageUtil::unpack(db(), name), Tyrn::eStorageError);
    const std::vector<uint8_t> kept = fileBytes(mFolder.path() + "/d/plan.dwg999.~tmp.brq");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the user's file");
    EXPECT_EQ(answer(false, false), inFolder("d/plan.dwg.~tmp")) << "the other suffix has its own names";
}

TEST_F(BrqFileName, ANameLongerThanThePlatformsPathLimitIsNotAnswered)
{
    // The folder's path comes to 241 characters and the drawing's to 250, which can still be
    // saved. The suffix .~tmp.brq adds 9 and the drive 2, giving 261, beyond the Windows limit of
    // 260. The case folder's own path must be shorter than 240, or the unsigned subtraction wraps
    // around.
    const std::string longName(240 - mFolder.path().size(), 'n');
    mFolder.makeFolder(longName);
    TyDbDatabase drawing;
    ASSERT_EQ(drawing.saveAs(inFolder(longName + "/plan.dwg")), Tyrn::eOk);
    // Here the status starts as eOk, so the error has to be written by the call.
    Tyrn::ErrorStatus status = Tyrn::eOk;
    EXPECT_TRUE(TyHvBrqStorageUtil::brqFileName(&drawing, false, true, &status).isEmpty());
    EXPECT_EQ(status, Tyrn::eFileAccessErr);
    EXPECT_TRUE(TyHvBrqStorageUtil::brqFileName(nullptr, false, true, &status).isEmpty());
    EXPECT_EQ(status, Tyrn::eNoDatabase);
}
