// The objects a drawing view is made of besides itself: the selection set of a model-space view,
// the orientation objects, the cut definitions and the hatch manager the view's action keeps.
#include "ViewRepFilingSupport.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "assoc/TyDbAssocActionParam.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbXrecord.h"
#include "sources/TyDbViewRepModelSpaceSource.h"
#include "sources/TyDbViewRepModelSpaceViewSelSet.h"
#include "viewrep/TyDbViewRepDetailDefinition.h"
#include "viewrep/TyDbViewRepOrientation.h"
#include "viewrep/TyDbViewRepOrientationDef.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"

#include <string>

namespace {

using Peer = TyDbImpViewRepTestPeer;

// Adds to the filing fixture a view record tied to the test database, plus helpers that reach the
// view's implementation and give it an owning action. Creators and erasers are called through the
// peer, each on its own, so a test sees one step of building a view and not the whole sequence.
class ViewRepCompanions : public ViewRepFilingTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next line uses its database.
        ViewRepFilingTest::SetUp();
        mInfo.setDatabase(mpDatabase.get());
    }

    // Dereferences without a check, so mpView must be set before a test calls this.
    TyDbImpViewRep& view() { return *TyDbImpViewRep::of(mpView); }

    // The design-view text that names the object by its handle, as the user-interface side
    // writes it.
    static TyString handleText(const TyDbObjectId& id)
    {
        // The handle is written in decimal, not in the hexadecimal form common for handles: value
        // 0x2A becomes "42". Copying the characters one by one into a UTF-16 string works because
        // decimal digits have the same codes there.
        const std::string digits = std::to_string(id.handle().value());
        return TyString(std::u16string(digits.begin(), digits.end()));
    }

    // Puts the view under the body of a new view action in model space's network and answers
    // the body's id.
    TyDbObjectId ownByActionBody()
    {
        // The line exists to give the new action something in model space to be created for. The
        // inner scope closes the block table record before the action is created.
        TyDbObjectId entityId;
        {
            TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(mpDatabase->modelSpaceId(), TyDb::kForWrite);
            auto* pEntity = new TyDbLine;
            EXPECT_EQ(pModelSpace->appendTyDbEntity(entityId, pEntity), Tyrn::eOk);
            pEntity->close();
        }
        TyDbObjectId actionId;
        TyDbObjectId bodyId;
        EXPECT_EQ(TyDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(TyDbAssocViewRepActionBody::desc(),
                                                                                  entityId, actionId, bodyId),
                  Tyrn::eOk);
        // The owner id is the one link set here between view and body, and the hatch manager test
        // finds the action with nothing more than this.
        EXPECT_EQ(mpView->setOwnerId(bodyId), Tyrn::eOk);
        return bodyId;
    }

    // Tests fill in the fields they need and may change and reuse the record between calls, so
    // values from an earlier call stay in force.
    TyDbViewRepInfo mInfo;
};

TEST_F(ViewRepCompanions, CreatorsWithoutRecordAnswerInvalidInput)
{
    struct Case {
        const char* what;
        Tyrn::ErrorStatus (*create)(TyDbImpViewRep&, TyDbViewRepInfo*);
    };
    const Case cases[] = {
        {"source", Peer::createViewRepSource},
        {"selection set", Peer::createSelSet},
        {"orientation", Peer::createViewRepOrientation},
        {"orientation definition", Peer::createViewRepOrientationDef},
    };
    // The handle seed moves on when a new object gets a handle. An unchanged seed at the end
    // therefore shows that the refused calls posted no object, not even one that was erased again.
    const uint64_t seed = mpDatabase->handseed().value();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.create(view(), nullptr), Tyrn::eInvalidInput);
    }
    EXPECT_EQ(mpDatabase->handseed().value(), seed);
}

// The design-view text is read like a number: leading blanks are skipped, digits are taken, and
// the first other character ends it. With handle value 42, the text "  42x" still leads to the
// set. Text that leads to no selection set clears the view's id.
TEST_F(ViewRepCompanions, OnlyAModelSpaceViewTakesTheSelectionSetItsDesignViewNames)
{
    const TyDbObjectId selSetId = addObject(*mpDatabase, new TyDbViewRepModelSpaceViewSelSet);
    const TyDbObjectId xrecordId = addObject(*mpDatabase, new TyDbXrecord);
    const TyDbObjectId modelSpaceSourceId = addObject(*mpDatabase, new TyDbViewRepModelSpaceSource);
    const TyDbObjectId cloudSourceId = addObject(*mpDatabase, new TyHvTestLumbraSource);
    // Each case starts with this set already in the view. A null result thus means that the
    // creator cleared the id, and previousId means that it left the id alone.
    const TyDbObjectId previousId = addObject(*mpDatabase, new TyDbViewRepModelSpaceViewSelSet);
    struct Case {
        const char* what;
        TyDbObjectId sourceId;
        TyString designView;
        TyDbObjectId expected;
    };
    const Case cases[] = {
        {"the handle of a selection set", modelSpaceSourceId, handleText(selSetId), selSetId},
        {"leading blanks and digits", modelSpaceSourceId, TyString(u"  ") + handleText(selSetId) + u"x", selSetId},
        {"empty text", modelSpaceSourceId, TyString(), TyDbObjectId()},
        {"zero", modelSpaceSourceId, TyString(u"0"), TyDbObjectId()},
        {"no leading digit", modelSpaceSourceId, TyString(u"x12"), TyDbObjectId()},
        {"no object of that handle", modelSpaceSourceId, TyString(u"999999"), TyDbObjectId()},
        {"an object of another class", modelSpaceSourceId, handleText(xrecordId), TyDbObjectId()},
        {"a cloud-design view keeps what it has", cloudSourceId, handleText(selSetId), previousId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The source has to be in place before the creator runs, because its class decides whether
        // the design-view text is looked at.
        view().setSourceId(c.sourceId);
        Peer::setSelSetObjId(view(), previousId);
        mInfo.setDesignView(c.designView);
        // The status is eOk in each case, also when the text names nothing usable. A caller has to
        // look at the id to learn whether a set was found.
        EXPECT_EQ(Peer::createSelSet(view(), &mInfo), Tyrn::eOk);
        EXPECT_EQ(view().selSetObjId(), c.expected);
    }
}

TEST_F(ViewRepCompanions, AProjectedModelSpaceViewSharesItsParentsSelectionSet)
{
    const TyDbObjectId selSetId = addObject(*mpDatabase, new TyDbViewRepModelSpaceViewSelSet);
    const TyDbObjectId sourceId = addObject(*mpDatabase, new TyDbViewRepModelSpaceSource);
    TyDbViewRep* pParent = addView(*mpDatabase, u"PARENT");
    TyDbImpViewRep::of(pParent)->setSourceId(sourceId);
    Peer::setSelSetObjId(*TyDbImpViewRep::of(pParent), selSetId);
    // The id is kept before the parent is closed, since the record refers to the parent by id and
    // the pointer shouldn't be used after close().
    const TyDbObjectId parentId = pParent->objectId();
    pParent->close();

    view().setSourceId(sourceId);
    mInfo.setViewType(TyDbViewRep::kProjectedView);
    mInfo.setParentViewRepId(parentId);
    // The projected view's own text names nothing: the parent's set is taken all the same.
    mInfo.setDesignView(u"0");
    EXPECT_EQ(Peer::createSelSet(view(), &mInfo), Tyrn::eOk);
    // The id itself is compared, so the projected view must refer to the very same object and not
    // to a copy with equal content.
    EXPECT_EQ(view().selSetObjId(), selSetId);
}

TEST_F(ViewRepCompanions, ErasingTheSelectionSetForgetsItAndKeepsTheSource)
{
    const TyDbObjectId selSetId = addObject(*mpDatabase, new TyDbViewRepModelSpaceViewSelSet);
    const TyDbObjectId sourceId = addObject(*mpDatabase, new TyDbViewRepModelSpaceSource);
    view().setSourceId(sourceId);
    Peer::setSelSetObjId(view(), selSetId);

    // The two erasers differ although both clear the view's id. The selection set object is erased
    // with it, while the source object stays in the drawing and just loses this view's reference.
    EXPECT_EQ(Peer::eraseSelSet(view()), Tyrn::eOk);
    EXPECT_EQ(Peer::eraseViewRepSource(view()), Tyrn::eOk);
    EXPECT_TRUE(view().selSetObjId().isNull());
    EXPECT_TRUE(selSetId.isErased());
    EXPECT_TRUE(view().getSourceId().isNull());
    EXPECT_FALSE(sourceId.isErased());
}

TEST_F(ViewRepCompanions, OrientationObjectsAreMadeFromTheRecordOwnedByTheViewAndErased)
{
    // Six different coordinates, so that swapped axes or an exchange of eye and target would show.
    mInfo.setEye(TyGePoint3d(1.0, 2.0, 3.0));
    mInfo.setTarget(TyGePoint3d(4.0, 5.0, 6.0));
    mInfo.setUpVector(TyGeVector3d(0.0, 0.0, 1.0));
    ASSERT_EQ(Peer::createViewRepOrientation(view(), &mInfo), Tyrn::eOk);
    ASSERT_EQ(Peer::createViewRepOrientationDef(view(), &mInfo), Tyrn::eOk);
    // The ids are copied now because the erasers below clear them in the view, and the test still
    // has to ask the objects whether they are erased.
    const TyDbObjectId orientationId = view().getOrientationId();
    const TyDbObjectId definitionId = view().getOrientationDefId();
    {
        // The scope ends the read access to both objects before the erasers need to open them for
        // change.
        TyDbObjectPointer<TyDbViewRepOrientation> pOrientation(orientationId, TyDb::kForRead);
        ASSERT_EQ(pOrientation.openStatus(), Tyrn::eOk);
        EXPECT_TRUE(isSamePoint(pOrientation->eye(), TyGePoint3d(1.0, 2.0, 3.0)));
        EXPECT_TRUE(isSamePoint(pOrientation->target(), TyGePoint3d(4.0, 5.0, 6.0)));
        EXPECT_TRUE(isSameVector(pOrientation->upVector(), TyGeVector3d(0.0, 0.0, 1.0)));
        EXPECT_EQ(pOrientation->ownerId(), mViewId);
        TyDbObjectPointer<TyDbViewRepOrientationDef> pDefinition(definitionId, TyDb::kForRead);
        ASSERT_EQ(pDefinition.openStatus(), Tyrn::eOk);
        // The class is compared exactly: a record whose view type wasn't set here gives the plain
        // definition, not one of the derived classes.
        EXPECT_EQ(pDefinition->isA(), TyDbViewRepOrientationDef::desc());
        EXPECT_EQ(pDefinition->ownerId(), mViewId);
    }

    EXPECT_EQ(Peer::eraseViewRepOrientation(view()), Tyrn::eOk);
    EXPECT_EQ(Peer::eraseViewRepOrientationDef(view()), Tyrn::eOk);
    EXPECT_TRUE(orientationId.isErased());
    EXPECT_TRUE(definitionId.isErased());
    EXPECT_TRUE(view().getOrientationId().isNull());
    EXPECT_TRUE(view().getOrientationDefId().isNull());
}

TEST_F(ViewRepCompanions, ErasersOfObjectsThatCannotBeOpened)
{
    // An orientation of another class is skipped quietly; the orientation definition answers
    // its open status.
    const TyDbObjectId xrecordId = addObject(*mpDatabase, new TyDbXrecord);
    // Both ids point to the same xrecord, so the two erasers meet the same obstacle and the
    // difference lies in their answers.
    view().setOrientationId(xrecordId);
    view().setOrientationDefId(xrecordId);
    EXPECT_EQ(Peer::eraseViewRepOrientation(view()), Tyrn::eOk);
    EXPECT_EQ(Peer::eraseViewRepOrientationDef(view()), Tyrn::eNotThatKindOfClass);
    // The failed open leaves the reference in the view, even though the eraser answered eOk. A
    // null id, not the status, is what tells that an orientation was really removed.
    EXPECT_EQ(view().getOrientationId(), xrecordId);
    EXPECT_FALSE(xrecordId.isErased());
}

TEST_F(ViewRepCompanions, ASectionRecordAppliedTwiceKeepsOneDefinitionInLine)
{
    mInfo.setViewType(TyDbViewRep::kSectionView);
    // These values are meant to be overwritten. The first call creates the section definition, the
    // second must find it again and update it instead of appending another.
    mInfo.setSectionMethodAligned(true);
    mInfo.setSectionFullDepth(false);
    mInfo.setSectionDepth(12.5);
    ASSERT_EQ(Peer::updateCutDefinition(view(), &mInfo), Tyrn::eOk);
    mInfo.setSectionMethodAligned(false);
    mInfo.setSectionDepth(20.0);
    ASSERT_EQ(Peer::updateCutDefinition(view(), &mInfo), Tyrn::eOk);

    const TyArray<TyDbObjectId> ids = Peer::cutDefinitionIds(view());
    // An assertion, because ids[0] is read right after it.
    ASSERT_EQ(ids.length(), 1);
    TyDbObjectPointer<TyDbViewRepSectionDefinition> pSection(ids[0], TyDb::kForRead);
    ASSERT_EQ(pSection.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pSection->ownerId(), mViewId);
    // The aligned switch goes from true to false and the depth from 12.5 to 20.0, which shows that
    // the second record also switches a setting off. Full depth was false in both records and has
    // to stay so.
    EXPECT_FALSE(pSection->methodAligned());
    EXPECT_FALSE(pSection->fullDepth());
    EXPECT_EQ(pSection->depth(), 20.0);
    EXPECT_EQ(pSection->participation(), mInfo.sectionParticipation());
    EXPECT_EQ(pSection->constrainTo(), mInfo.sectionConstrainTo());
}

TEST_F(ViewRepCompanions, EachKindOfCutDefinitionIsFoundByClassInArrayOrder)
{
    const TyDbObjectId detailId = addObject(*mpDatabase, new TyDbViewRepDetailDefinition, mViewId);
    const TyDbObjectId sectionId = addObject(*mpDatabase, new TyDbViewRepSectionDefinition, mViewId);
    // The detail definition stands first on purpose. The section update has to pass over it and
    // pick index 1 by class, so code that simply takes the first entry fails here.
    Peer::setCutDefinitionIds(view(), {detailId, sectionId});

    mInfo.setViewType(TyDbViewRep::kDetailView);
    mInfo.setJagged(true);
    mInfo.setDisplayConnectLine(false);
    ASSERT_EQ(Peer::updateCutDefinition(view(), &mInfo), Tyrn::eOk);
    mInfo.setViewType(TyDbViewRep::kSectionView);
    mInfo.setSectionMethodAligned(true);
    ASSERT_EQ(Peer::updateCutDefinition(view(), &mInfo), Tyrn::eOk);
    // A base view's record changes no definition.
    mInfo.setViewType(TyDbViewRep::kBaseView);
    ASSERT_EQ(Peer::updateCutDefinition(view(), &mInfo), Tyrn::eOk);

    // After three updates the array has the same two ids in the same order: existing definitions
    // were changed in place, none was added or moved.
    EXPECT_EQ(Peer::cutDefinitionIds(view()), (TyArray<TyDbObjectId>{detailId, sectionId}));
    TyDbObjectPointer<TyDbViewRepDetailDefinition> pDetail(detailId, TyDb::kForRead);
    ASSERT_EQ(pDetail.openStatus(), Tyrn::eOk);
    EXPECT_TRUE(pDetail->jagged());
    EXPECT_FALSE(pDetail->displayConnectLine());
    TyDbObjectPointer<TyDbViewRepSectionDefinition> pSection(sectionId, TyDb::kForRead);
    ASSERT_EQ(pSection.openStatus(), Tyrn::eOk);
    EXPECT_TRUE(pSection->methodAligned());

    // Both are still open for reading, and the eraser needs to open them itself, so they are
    // closed by hand instead of at the end of the test.
    pDetail.close();
    pSection.close();
    EXPECT_EQ(Peer::eraseViewRepCutDefinitions(view()), Tyrn::eOk);
    EXPECT_TRUE(detailId.isErased());
    EXPECT_TRUE(sectionId.isErased());
    EXPECT_EQ(Peer::cutDefinitionIds(view()).length(), 0);
}

TEST_F(ViewRepCompanions, AViewWithoutActionGetsNoHatchManagerLeftInTheDrawing)
{
    const uint64_t seed = mpDatabase->handseed().value();
    // Called twice so that a failed first call can't leave something behind that makes the second
    // one succeed or answer differently. The seed checked below covers both calls together.
    EXPECT_EQ(Peer::generateHatchManager(view()), Tyrn::eNotApplicable);
    EXPECT_EQ(Peer::generateHatchManager(view()), Tyrn::eNotApplicable);
    EXPECT_EQ(mpDatabase->handseed().value(), seed);
    EXPECT_TRUE(view().hatchManagerId().isNull());
}

TEST_F(ViewRepCompanions, AnActionThatKeepsAHatchManagerGetsNoSecond)
{
    const TyDbObjectId bodyId = ownByActionBody();
    TyDbObjectId keptId;
    {
        TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(bodyId, TyDb::kForWrite);
        ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
        TyDbAssocActionParam* pParam = nullptr;
        int index = -1;
        // The parameter is of the plain action parameter class. It is recognised by the name it is
        // filed under in the body, so the test needs no real hatch manager.
        ASSERT_EQ(pBody->addParam(TyDbAssocViewRepActionBody::kHatchManagerParamName, TyDbAssocActionParam::desc(),
                                  pParam, index),
                  Tyrn::eOk);
        keptId = pParam->objectId();
        // addParam hands back the new parameter open, so it is closed here after its id was taken.
        // Left open, it could block later access through the id.
        pParam->close();
    }
    // Taken after the body and its parameter exist, because creating those uses up handles of its
    // own.
    const uint64_t seed = mpDatabase->handseed().value();
    EXPECT_EQ(Peer::generateHatchManager(view()), Tyrn::eOk);
    EXPECT_EQ(mpDatabase->handseed().value(), seed);
    // The view has no hatch manager id set by this test; the answer comes from the body that owns
    // it.
    EXPECT_EQ(view().hatchManagerId(), keptId);
}

}
