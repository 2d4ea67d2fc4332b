// The drawing view's blocks as generation builds them: the sketch block reference in model space,
// the view block reference inside the sketch block, the view's curves regenerated from a
// projection result into the view block, and the result's image file, deleted only from the
// temporary folder.
#include "TyHvCaseFolder.h"
#include "TyHvRecordingEventReactor.h"
#include "TyHvResultFixtures.h"
#include "TyHvResultStreamWriter.h"
#include "ViewRepFilingSupport.h"
#include "ViewTransformsSupport.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionFactory.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCurve.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "ge/TyGeLinearEnt3d.h"
#include "output/TyDbViewRepBlockReference.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbViewRepHiddenLineData.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyDbViewRepUtilTempDir.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "viewutil/TyHvPerfUtilForTests.h"
#include "TyScopedEnvironment.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

// Reaches the action body's dirty flags.
class TyDbAssocViewRepActionBodyTestPeer {
public:
    static uint32_t dirtyFlags(const TyDbAssocViewRepActionBody& body) { return body.mDirtyFlags; }
};

namespace {

// Written into the header of each result here as its source drawing view. The regeneration test
// tells this id and the view's own handle apart by value, so the two must differ.
constexpr uint64_t kSourceViewId = 0x1234;

// The order of calls matters: buildBlocks makes the view block, generate draws a result into it,
// and addAction needs a view that already has its border. The tests reach the view through imp()
// while it is open, so whoever closes the view must open it again before the next imp().
class ViewRepGenerationTest : public ViewTransformsTest {
protected:
    void SetUp() override
    {
        ViewTransformsTest::SetUp();
        // The test's source class is registered first and the class hierarchy rebuilt after it,
        // before a test creates such a source and adds it to the drawing.
        TyHvTestLumbraSource::rxInit();
        tyrxBuildClassHierarchy();
        TyDbViewRepUtil::resetTempDirForTests();
        ViewportSetting setting;
        // The same point that generate passes as its first argument.
        setting.center = TyGePoint3d(200, 150, 0);
        mViewportId = addViewport(setting);
    }

    void TearDown() override
    {
        // The reactor a test registers is a local of the test body and is gone by now, so the
        // manager has to let go of the pointer before the rest of the tear-down runs.
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        ViewTransformsTest::TearDown();
        TyDbViewRepUtil::resetTempDirForTests();
    }

    // Makes both block references of the view for the fixture's viewport. The centre has three
    // different coordinates, so a swapped or dropped one shows in the transform that the first
    // test compares.
    Tyrn::ErrorStatus buildBlocks()
    {
        TyDbViewRepInfo info;
        info.setCenter(TyGePoint3d(3, 4, 5));
        return imp().generateBlockReferenceForView(&info, mViewportId);
    }

    // A box result whose header names an image file.
    static std::vector<uint8_t> resultWithImage(bool present, const TyString& imagePath)
    {
        TyHvResultStreamWriter writer;
        TyHvResultStreamWriter::Header header;
        header.sourceDrawingViewId = kSourceViewId;
        header.label = u"Front";
        // Looks down the Z axis with Y up, unlike the camera the regeneration test sets
        // beforehand, so that test can see that the view took its camera from the result.
        header.eye = TyGePoint3d(0, 0, 10);
        header.upVector = TyGeVector3d::kYAxis;
        // The flag and the path are written independently of each other: a header may name a file
        // and still say it has no image, which the last of the image file cases relies on.
        header.imagePresent = present;
        header.imagePath = imagePath;
        writer.header(header);
        TyHvResultStreamWriter::Body body;
        body.bodyId = 1;
        writer.body(body);
        TyHvResultStreamWriter::Edge edge;
        const TyGeLineSeg3d line(TyGePoint3d(0, 0, 0), TyGePoint3d(4, 2, 0));
        // The segment holds a pointer to the line, so the line must live until the writer has
        // taken the edge. This single segment is also why the tests expect one curve in the view
        // block.
        edge.segments.push_back({&line, true});
        writer.edge(edge).endOfEdges().endOfBodies();
        return writer.bytes();
    }

    Tyrn::ErrorStatus generate(const std::vector<uint8_t>& bytes)
    {
        const TyDbViewRepHiddenLineData result(bytes.data(), bytes.size());
        return imp().generateGraphicEntities(TyGePoint3d(200, 150, 0), &result, nullptr, nullptr);
    }

    // Counts entities of any class derived from the curve class, so the count does not depend on
    // which kind of curve the generation makes for a segment.
    int curvesInViewBlock()
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(imp().blockTableRecordId(), TyDb::kForRead);
        int curves = 0;
        // Erased ids are passed over; curves that a later regeneration has replaced must not add
        // to the count.
        for (const TyDbObjectId& id : pBlock->entityIds())
            curves += !id.isErased() && id.objectClass()->isDerivedFrom(TyDbCurve::desc()) ? 1 : 0;
        return curves;
    }

    // Gives the view, closed for the while, the action the factory makes for its border, and
    // opens the view for write again.
    TyDbObjectId addAction()
    {
        // Read while the view is still open, because the factory needs the border's id after the
        // view is closed.
        const TyDbObjectId borderId = imp().viewBorderId();
        closeView();
        TyDbObjectId bodyId;
        TyDbObjectId actionId;
        // An expectation rather than an assertion: the function returns a value, which an
        // assertion does not allow, and after a failure it still goes on to open the view again.
        EXPECT_EQ(TyDbAssocViewRepActionFactory::instance()->createViewRepActionBodyInstance(
                      borderId, TyDbObjectId(), mViewId, bodyId, actionId),
                  Tyrn::eOk);
        freshlyOpened(mViewId);
        return bodyId;
    }

    TyDbObjectId mViewportId;
};

}

TEST_F(ViewRepGenerationTest, TheViewBlockReferenceLiesInTheSketchBlockWhoseReferenceLiesInModelSpace)
{
    ASSERT_EQ(buildBlocks(), Tyrn::eOk);
    const TyDbObjectId viewReferenceId = imp().viewBlockReference();
    ASSERT_NE(imp().getSketchManager(), nullptr);
    const TyDbObjectId sketchReferenceId = imp().getSketchManager()->sketchBlockReference();
    // The view answers with the outer reference, the sketch block's, and not with the view block
    // reference nested in it.
    EXPECT_EQ(imp().blockReference(), sketchReferenceId);
    EXPECT_EQ(imp().getSketchManager()->owningViewRep(), mViewId);

    // Declared outside the inner scope so that the sketch reference is closed again before the
    // view reference is opened and compared with this block.
    TyDbObjectId sketchBlockId;
    {
        TyDbObjectPointer<TyDbViewRepBlockReference> pSketch(sketchReferenceId, TyDb::kForRead);
        ASSERT_EQ(pSketch.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pSketch->ownerId(), mpDatabase->modelSpaceId());
        EXPECT_EQ(pSketch->ownerViewportId(), mViewportId);
        // The outer reference adds no placement of its own; the offset of the view lies wholly in
        // the inner reference, checked below.
        EXPECT_TRUE(isSameMatrix(pSketch->blockTransform(), TyGeMatrix3d::kIdentity));
        sketchBlockId = pSketch->blockTableRecord();
    }
    TyDbObjectPointer<TyDbViewRepBlockReference> pView(viewReferenceId, TyDb::kForRead);
    ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pView->ownerId(), sketchBlockId);
    EXPECT_EQ(pView->ownerViewportId(), mViewportId);
    // With the centre (3, 4, 5) from buildBlocks, x is 3 - 10000 = -9997 and y is 4 - 10000 =
    // -9996, while z stays 5: the inner reference is shifted by -10000 in x and y only.
    EXPECT_TRUE(isSameMatrix(pView->blockTransform(), TyGeMatrix3d::translation(TyGeVector3d(-9997, -9996, 5))));
    EXPECT_EQ(imp().viewportId(), mViewportId);
}

// Erasing the outer reference has to take everything nested in it along: the sketch block, the
// view block reference in that block, and the view block itself.
TEST_F(ViewRepGenerationTest, ErasingTheSketchBlockReferenceErasesBothBlocksAndTheViewBlockReference)
{
    ASSERT_EQ(buildBlocks(), Tyrn::eOk);
    // The ids are collected before the erase, since the objects can no longer be opened in the
    // ordinary way to ask for them afterwards.
    const TyDbObjectId viewReferenceId = imp().viewBlockReference();
    const TyDbObjectId viewBlockId = imp().blockTableRecordId();
    const TyDbObjectId sketchReferenceId = imp().blockReference();
    TyDbObjectId sketchBlockId;
    {
        TyDbObjectPointer<TyDbBlockReference> pSketch(sketchReferenceId, TyDb::kForRead);
        sketchBlockId = pSketch->blockTableRecord();
    }
    EXPECT_EQ(imp().eraseBlockReferenceAndBlockTableRecord(sketchReferenceId), Tyrn::eOk);
    for (const TyDbObjectId& id : {sketchReferenceId, sketchBlockId, viewReferenceId, viewBlockId})
        EXPECT_TRUE(id.isErased());
}

// Generates twice from the same bytes. The first run has no reactor and takes the result's id; the
// second has one that answers for replacing and ends with the view's own handle as the id.
TEST_F(ViewRepGenerationTest, ARegenerationFillsTheViewBlockTakesTheCameraAndKeepsTheSourceViewIdUnlessReplacing)
{
    ASSERT_EQ(buildBlocks(), Tyrn::eOk);
    // Differs from the result's camera in both eye and up vector, so the checks below cannot pass
    // on values that were there before.
    setCamera(TyGePoint3d(0, -10, 0), TyGePoint3d::kOrigin, TyGeVector3d::kZAxis);
    const std::vector<uint8_t> bytes = resultWithImage(false, TyString());
    EXPECT_EQ(generate(bytes), Tyrn::eOk);
    EXPECT_EQ(curvesInViewBlock(), 1);
    EXPECT_EQ(imp().brontuleDrawingViewId(), kSourceViewId);
    TyGePoint3d eye;
    TyGePoint3d target;
    TyGeVector3d upVector;
    ASSERT_EQ(imp().camera(eye, target, upVector), Tyrn::eOk);
    EXPECT_TRUE(eye.isEqualTo(TyGePoint3d(0, 0, 10)));
    EXPECT_TRUE(upVector.isEqualTo(TyGeVector3d::kYAxis));
    {
        // Generation also leaves the main viewport invisible and locked, which code that edits
        // this viewport later has to reckon with.
        TyDbObjectPointer<TyDbViewport> pViewport(mViewportId, TyDb::kForRead);
        EXPECT_EQ(pViewport->visibility(), TyDb::kInvisible);
        EXPECT_TRUE(pViewport->isLocked());
    }

    TyHvRecordingEventReactor reactor;
    reactor.answers.replaceBrontule = true;
    TyHalvornEventReactorMgr::setHalvornEventReactor(&reactor);
    EXPECT_EQ(generate(bytes), Tyrn::eOk);
    // Still one: the second run replaces the curve of the first instead of adding another beside
    // it.
    EXPECT_EQ(curvesInViewBlock(), 1);
    EXPECT_EQ(imp().brontuleDrawingViewId(), mViewId.handle().value());
}

TEST_F(ViewRepGenerationTest, WithoutAViewBlockTheRegenerationFailsAndMakesNothing)
{
    // buildBlocks is left out on purpose, so the view has no block to draw into. A valid result
    // fails then too, and a null result is answered with its own status, eNoGeometry.
    const std::vector<uint8_t> bytes = resultWithImage(false, TyString());
    EXPECT_NE(generate(bytes), Tyrn::eOk);
    EXPECT_EQ(imp().generateGraphicEntities(TyGePoint3d::kOrigin, nullptr, nullptr, nullptr), Tyrn::eNoGeometry);
}

struct ImageFileCase {
    const char* name;
    bool present;
    // The file the header names, from the case folder, and the path written for it.
    std::string file;
    // A function and not a ready string, because the case folder is made anew inside the loop and
    // its path is unknown when the table is written.
    std::function<TyString(const std::filesystem::path& caseFolder)> headerPath;
    bool deleted;
};

TEST_F(ViewRepGenerationTest, OnlyAnImageFileInTheTemporaryFolderIsDeleted)
{
    // The header carries its path in Windows form, so the path of the file on disk is converted
    // before it is written.
    const auto windowsPath = [](const std::filesystem::path& path) { return tyFromPosixPath(path.string()); };
    // The second case is the subtle one: tmp\..\kept.png begins with the temporary folder's path
    // yet names a file beside that folder, so comparing the beginnings of the paths would delete
    // it. The fourth names a file that does lie in the folder, but the header says there is no
    // image, and the file stays.
    const ImageFileCase cases[] = {
        {"in the temporary folder", true, "tmp/image.png",
         [&](const std::filesystem::path& folder) { return windowsPath(folder / "tmp/image.png"); }, true},
        {"out of it through a parent step", true, "kept.png",
         [&](const std::filesystem::path& folder) { return windowsPath(folder / "tmp") + u"\\..\\kept.png"; }, false},
        {"elsewhere", true, "kept.png",
         [&](const std::filesystem::path& folder) { return windowsPath(folder / "kept.png"); }, false},
        {"named by a header without image", false, "tmp/image.png",
         [&](const std::filesystem::path& folder) { return windowsPath(folder / "tmp/image.png"); }, false},
    };
    for (const ImageFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TyHvCaseFolder caseFolder;
        // Reset after the case folder is made and before generation, so that a temporary folder
        // found for an earlier case is not used for this one.
        TyDbViewRepUtil::resetTempDirForTests();
        std::filesystem::create_directories(caseFolder.tempFolder());
        const std::filesystem::path file = caseFolder.path() / c.file;
        // The stream is a temporary, destroyed at the end of the statement, so the file is written
        // and closed before generation may delete it.
        std::ofstream(file) << "pixels";
        ASSERT_EQ(buildBlocks(), Tyrn::eOk);
        // Generation succeeds in every case: leaving a file where it is does not count as a
        // failure.
        EXPECT_EQ(generate(resultWithImage(c.present, c.headerPath(caseFolder.path()))), Tyrn::eOk);
        EXPECT_EQ(!std::filesystem::exists(file), c.deleted);
    }
}

TEST_F(ViewRepGenerationTest, ARegenerationIsTimedUnderItsSourceAndTheResultsLabel)
{
    ScopedEnvironment environment;
    environment.set("_BRN_QVD_PERFORMANCE", "1");
    // Called once the variable is set and again at the end, so that this test's timing state does
    // not reach into the next test.
    TyHvPerfUtil::resetPerfTimingLogForTests();
    const struct {
        const char* name;
        bool cloudSource;
        // The name is made of the source's name and the result's label, here Front from
        // resultWithImage. Without a source the middle part is empty, which leaves two underscores
        // in a row: QVD__Front.csv.
        const char* logFile;
    } cases[] = {
        {"cloud design", true, "QVD_Lumbra_Front.csv"},
        {"no source", false, "QVD__Front.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TyHvCaseFolder caseFolder;
        TyDbViewRepUtil::resetTempDirForTests();
        std::filesystem::create_directories(caseFolder.tempFolder());
        ASSERT_EQ(buildBlocks(), Tyrn::eOk);
        if (c.cloudSource) {
            auto* pSource = new TyHvTestLumbraSource;
            TyDbObjectId sourceId;
            ASSERT_EQ(mpDatabase->addTyDbObject(sourceId, pSource), Tyrn::eOk);
            // Closed once it is in the drawing; the view refers to it by id and not by pointer.
            pSource->close();
            imp().setSourceId(sourceId);
        }
        EXPECT_EQ(generate(resultWithImage(false, TyString())), Tyrn::eOk);
        std::ifstream log(caseFolder.tempFolder() / c.logFile);
        // If the log was not written, the stream reads nothing, the text is empty and the searches
        // below fail.
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        const size_t begin = text.find("TYRN_Begin_Results");
        EXPECT_NE(begin, std::string::npos);
        // Searched from the begin mark on, so an end mark standing before it would not do. If the
        // begin mark is missing, this search starts at npos and fails as well.
        EXPECT_NE(text.find("TYRN_End_Results", begin), std::string::npos);
        // The view is shared by the cases, so the source is taken off again; the next case expects
        // to have none.
        imp().setSourceId(TyDbObjectId());
    }
    TyHvPerfUtil::resetPerfTimingLogForTests();
}

TEST_F(ViewRepGenerationTest, AScaleChangeMarksTheViewsActionScaleChanged)
{
    ASSERT_EQ(buildBlocks(), Tyrn::eOk);
    ASSERT_EQ(generate(resultWithImage(false, TyString())), Tyrn::eOk);
    const TyDbObjectId bodyId = addAction();
    imp().setScale(2.0);
    EXPECT_EQ(imp().updateViewportScale(1.0), Tyrn::eOk);
    // The view is closed before the action body is looked at, so what is read is the state left
    // after the whole change.
    closeView();
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(bodyId, TyDb::kForRead);
    ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
    // Tests the one bit alone, as other dirty flags may be set at the same time.
    EXPECT_NE(TyDbAssocViewRepActionBodyTestPeer::dirtyFlags(*pBody) & TyDbAssocViewRepActionBody::kViewScaleDirty,
              0u);
}

TEST_F(ViewRepGenerationTest, AnOlderViewMovesIntoANewSketchBlock)
{
    // An older drawing's view: its view block reference lies in model space.
    TyDbObjectId viewBlockId;
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(mpDatabase->blockTableId(), TyDb::kForWrite);
        auto* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"*U");
        ASSERT_EQ(pBlocks->add(viewBlockId, pBlock), Tyrn::eOk);
        pBlock->close();
    }
    auto* pReference = new TyDbViewRepBlockReference(TyGePoint3d::kOrigin, viewBlockId);
    // Set on the old reference before the migration. The new sketch reference must end up with the
    // same viewport, as must the view itself.
    pReference->setOwnerViewportId(mViewportId);
    TyDbObjectId viewReferenceId;
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pSpace(mpDatabase->modelSpaceId(), TyDb::kForWrite);
        ASSERT_EQ(pSpace->appendTyDbEntity(viewReferenceId, pReference), Tyrn::eOk);
        pReference->close();
    }
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), viewReferenceId);
    // Comes before addAction, which hands the view's border id to the factory.
    ASSERT_EQ(imp().updateViewBorder(), Tyrn::eOk);
    // The action's top parameter needs a block reference to start from: the view block
    // reference stands in until the migration.
    TyDbImpViewRepTestPeer::setSketchManager(imp(), new TyRxSketchManager(mViewId, viewReferenceId));
    addAction();

    EXPECT_EQ(imp().migrateToSketchBlock(), Tyrn::eOk);
    // Until the migration the sketch manager held the view block reference here; now it must give
    // a reference of its own, lying in model space.
    const TyDbObjectId sketchReferenceId = imp().blockReference();
    ASSERT_FALSE(sketchReferenceId.isNull());
    TyDbObjectPointer<TyDbViewRepBlockReference> pSketch(sketchReferenceId, TyDb::kForRead);
    ASSERT_EQ(pSketch.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pSketch->ownerId(), mpDatabase->modelSpaceId());
    EXPECT_EQ(pSketch->ownerViewportId(), mViewportId);
    TyDbObjectPointer<TyDbViewRepBlockReference> pView(viewReferenceId, TyDb::kForRead);
    // The view block reference keeps its id and moves: its owner was model space and is now the
    // block of the new sketch reference.
    EXPECT_EQ(pView->ownerId(), pSketch->blockTableRecord());
    EXPECT_EQ(imp().viewportId(), mViewportId);
}
