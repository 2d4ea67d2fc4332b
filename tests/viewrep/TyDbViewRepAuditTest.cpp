/*
 * Views are equipped with companions that are either valid or invalid in a known way, then
 * audited, and the returned status, the error and fix counts and the state the view is left in are
 * compared with what is expected. The fixture puts shared companions into the database, and
 * equip() writes their ids straight into an open view through the test peer. From there a table
 * covers combinations of companions, pass and fix mode, while the remaining tests cover a repeated
 * audit, a view that cannot be made writable, an audit of the whole drawing and the overload with
 * a second argument.
 */
#include "ViewRepFilingSupport.h"

#include "TyHvHost.h"

#include "border/TyDbViewBorder.h"
#include "db/TyDbAuditInfo.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "db/TyDbXrecord.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepImage.h"

#include <string>

namespace {

// The companions a view is audited against, valid or each invalid in a way of its own: a null
// id, an object of another class, an erased object.
struct Companions {
    // The defaults make {} a sound view. The tables fill the fields by position, so their order
    // matters: {true, false, true, true} is a view whose border alone is invalid.
    bool blockReference = true;
    bool border = true;
    bool image = true;
    bool imageViewport = true;
};

class ViewRepAudit : public ViewRepFilingTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, since the lines after it add their objects to mpDatabase.
        ViewRepFilingTest::SetUp();
        auto* pBlockReference = new TyDbViewRepBlockReference;
        // The block reference is sound too: it is drawn in a viewport that exists.
        pBlockReference->setOwnerViewportId(addObject(*mpDatabase, new TyDbXrecord));
        mBlockReferenceId = addObject(*mpDatabase, pBlockReference);
        // And so is the border: it knows a viewport that shows the view.
        auto* pBorder = new TyDbViewBorder;
        EXPECT_EQ(pBorder->setViewportId(addObject(*mpDatabase, new TyDbViewport)), Tyrn::eOk);
        mBorderId = addObject(*mpDatabase, pBorder);
        mOtherClassId = addObject(*mpDatabase, new TyDbXrecord);
        mErasedId = addObject(*mpDatabase, new TyDbXrecord);
        // Erasing leaves mErasedId non-null, which sets this kind of invalid id apart from a null
        // one.
        TyDbObjectPointer<TyDbObject> pErased(mErasedId, TyDb::kForWrite);
        ASSERT_EQ(pErased->erase(), Tyrn::eOk);
    }

    // Gives the view (open for write) its companions and shading; its image and image viewport
    // are its own, as a view's are, since erasing the view erases them.
    void equip(TyDbViewRep* pView, const Companions& valid, bool shaded)
    {
        TyDbImpViewRep& view = *TyDbImpViewRep::of(pView);
        // The image is sound too: it is drawn in a viewport that exists.
        mImageViewportId = addObject(*mpDatabase, new TyDbXrecord);
        auto* pImage = new TyDbViewRepImage;
        // The image keeps the live viewport as its owner even when the view itself is given the
        // erased id below, so an invalid image viewport is expected to count as one error, not
        // two.
        pImage->setOwnerViewportId(mImageViewportId);
        mImageId = addObject(*mpDatabase, pImage);
        // Each flag stands for one kind of invalid id: the block reference becomes null, the
        // border and the image become an existing TyDbXrecord, and the image viewport becomes an
        // erased object.
        const TyDbObjectId blockReferenceId = valid.blockReference ? mBlockReferenceId : TyDbObjectId();
        TyDbImpViewRepTestPeer::setViewBlockReferenceId(view, blockReferenceId);
        TyDbImpViewRepTestPeer::setViewBorderId(view, valid.border ? mBorderId : mOtherClassId);
        TyDbImpViewRepTestPeer::setImageEntityId(view, valid.image ? mImageId : mOtherClassId);
        TyDbImpViewRepTestPeer::setImageViewportId(view, valid.imageViewport ? mImageViewportId : mErasedId);
        view.setIsShaded(shaded);
    }

    // The block reference and the border are shared by the views of a test and must outlive them:
    // the table erases views that hold one or the other, and later cases still expect both to be
    // valid.
    TyDbObjectId mBlockReferenceId;
    TyDbObjectId mBorderId;
    // equip() overwrites this id and the image viewport's, so they belong to the view equipped
    // last.
    TyDbObjectId mImageId;
    TyDbObjectId mImageViewportId;
    TyDbObjectId mOtherClassId;
    TyDbObjectId mErasedId;
};

}

TEST_F(ViewRepAudit, ChecksInPassTwoAndFixesWhatItIsAskedTo)
{
    struct Case {
        const char* what;
        int pass;
        bool fix;
        Companions valid;
        bool shaded;
        Tyrn::ErrorStatus expected;
        int errors;
        int fixes;
        bool erased;
        bool shadedAfter;
    };
    // Each invalid companion that is checked counts as one error. Fixing a border or block
    // reference erases the view, while fixing an image or image viewport merely unshades it; with
    // everything invalid both happen, giving 4 errors and 4 fixes.
    const Case cases[] = {
        {"pass 1 checks nothing", 1, true, {false, false, false, false}, true, Tyrn::eOk, 0, 0, false, true},
        {"a sound view", 2, true, {}, true, Tyrn::eOk, 0, 0, false, true},
        {"an unshaded view's image is not checked", 2, true, {true, true, false, false}, false, Tyrn::eOk, 0, 0,
         false, false},
        {"invalid border, reported", 2, false, {true, false, true, true}, false, Tyrn::eAuditErrorsFound, 1, 0,
         false, false},
        {"invalid border, fixed", 2, true, {true, false, true, true}, false, Tyrn::eAuditFixedAll, 1, 1, true,
         false},
        {"invalid block reference, fixed", 2, true, {false, true, true, true}, false, Tyrn::eAuditFixedAll, 1, 1,
         true, false},
        {"invalid block reference and border, reported", 2, false, {false, false, true, true}, false,
         Tyrn::eAuditErrorsFound, 2, 0, false, false},
        {"invalid block reference and border, fixed", 2, true, {false, false, true, true}, false,
         Tyrn::eAuditFixedAll, 2, 2, true, false},
        {"invalid image, fixed", 2, true, {true, true, false, true}, true, Tyrn::eAuditFixedAll, 1, 1, false, false},
        {"invalid image viewport, fixed", 2, true, {true, true, true, false}, true, Tyrn::eAuditFixedAll, 1, 1, false,
         false},
        {"invalid image and image viewport, reported", 2, false, {true, true, false, false}, true,
         Tyrn::eAuditErrorsFound, 2, 0, false, true},
        {"invalid image and image viewport, fixed", 2, true, {true, true, false, false}, true, Tyrn::eAuditFixedAll, 2,
         2, false, false},
        {"everything invalid, fixed", 2, true, {false, false, false, false}, true, Tyrn::eAuditFixedAll, 4, 4, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's index picks the letter, so the 13 views get distinct keys from "AUDITED A" to
        // "AUDITED M". The loop has to bind c by reference, or the pointer difference would not be
        // an index into the table.
        const std::u16string key = std::u16string(u"AUDITED ") + char16_t(u'A' + (&c - cases));
        TyDbViewRep* pView = addView(*mpDatabase, key.c_str());
        equip(pView, c.valid, c.shaded);
        const TyDbObjectId viewId = pView->objectId();
        // Both ids are read before the audit because a fix may clear them.
        const TyDbObjectId imageBefore = TyDbImpViewRep::of(pView)->getImageEntityId();
        const TyDbObjectId imageViewportBefore = TyDbImpViewRep::of(pView)->getImageViewportId();
        pView->close();

        // Cases that merely report open the view for read, so they also show that reporting needs
        // no write access.
        TyDbObjectPointer<TyDbViewRep> pAudited(viewId, c.fix ? TyDb::kForWrite : TyDb::kForRead);
        ASSERT_EQ(pAudited.openStatus(), Tyrn::eOk);
        TyDbAuditInfo info(c.fix);
        info.setAuditPass(c.pass);
        EXPECT_EQ(pAudited->audit(&info), c.expected);
        EXPECT_EQ(info.numErrors(), c.errors);
        EXPECT_EQ(info.numFixes(), c.fixes);
        EXPECT_EQ(pAudited->isErased(), c.erased);
        const TyDbImpViewRep& view = *TyDbImpViewRep::of(pAudited);
        EXPECT_EQ(view.isShaded(), c.shadedAfter);
        // Unshading drops the image, and an invalid image viewport with it; an erased view takes
        // both with it.
        const bool unshaded = c.shaded && !c.shadedAfter;
        EXPECT_EQ(view.getImageEntityId(), unshaded || c.erased ? TyDbObjectId() : imageBefore);
        // The two ids can part ways: "invalid image, fixed" clears the image id but keeps the
        // viewport id, because that viewport is valid and the view is not erased.
        const bool viewportDropped = (unshaded && !c.valid.imageViewport) || c.erased;
        EXPECT_EQ(view.getImageViewportId(), viewportDropped ? TyDbObjectId() : imageViewportBefore);
    }
}

TEST_F(ViewRepAudit, InvalidImageViewportIsNotLeftBehindByTheFix)
{
    equip(mpView, {true, true, true, false}, true);
    TyDbAuditInfo info(true);
    info.setAuditPass(2);
    EXPECT_EQ(mpView->audit(&info), Tyrn::eAuditFixedAll);
    EXPECT_EQ(info.numFixes(), 1);
    EXPECT_FALSE(mpView->isShaded());
    // The ids are looked at directly because the second audit would not reveal a leftover: the
    // view is unshaded by then, and an unshaded view's image is not checked.
    EXPECT_TRUE(TyDbImpViewRep::of(mpView)->getImageEntityId().isNull());
    EXPECT_TRUE(TyDbImpViewRep::of(mpView)->getImageViewportId().isNull());
    // Audited again, the view is sound.
    TyDbAuditInfo again(true);
    again.setAuditPass(2);
    EXPECT_EQ(mpView->audit(&again), Tyrn::eOk);
    EXPECT_EQ(again.numErrors(), 0);
}

TEST_F(ViewRepAudit, FixesThatCannotBeMadeAreNotCounted)
{
    // Two readers hold the view: it cannot be made writable, so what the audit finds stays.
    equip(mpView, {true, false, true, true}, false);
    // equip() needs the view open for write, and that access has to be given up before the two
    // readers can open it.
    closeView();
    TyDbObjectPointer<TyDbViewRep> pReader(mViewId, TyDb::kForRead);
    TyDbObjectPointer<TyDbViewRep> pOtherReader(mViewId, TyDb::kForRead);
    ASSERT_EQ(pOtherReader.openStatus(), Tyrn::eOk);
    TyDbAuditInfo info(true);
    info.setAuditPass(2);
    // The status is eAuditFixedSome although nothing was fixed, so a caller has to compare the two
    // counts to learn what was done.
    EXPECT_EQ(pReader->audit(&info), Tyrn::eAuditFixedSome);
    EXPECT_EQ(info.numErrors(), 1);
    EXPECT_EQ(info.numFixes(), 0);
    EXPECT_FALSE(pReader->isErased());
}

TEST_F(ViewRepAudit, AuditOfTheDrawingErasesAViewWithoutItsBorder)
{
    equip(mpView, {true, false, true, true}, false);
    closeView();
    TyDbAuditInfo info(true);
    // No pass is set here, unlike in the direct calls. The single error shows that the missing
    // border is not counted again by another pass or through another object.
    EXPECT_EQ(mpDatabase->audit(&info), Tyrn::eAuditFixedAll);
    EXPECT_EQ(info.numErrors(), 1);
    EXPECT_EQ(info.numFixes(), 1);
    EXPECT_TRUE(mViewId.isErased());
}

TEST_F(ViewRepAudit, AuditWithAnUnusedArgumentRunsTheHostsAuditAlone)
{
    equip(mpView, {false, false, false, false}, true);
    TyDbAuditInfo info(true);
    info.setAuditPass(2);
    // With the one-argument audit these same settings give 4 errors and 4 fixes, as the last case
    // of the table shows; here the view must come through untouched.
    EXPECT_EQ(mpView->audit(&info, nullptr), Tyrn::eOk);
    EXPECT_EQ(info.numErrors(), 0);
    EXPECT_TRUE(mpView->isShaded());
    EXPECT_FALSE(mpView->isErased());
}
