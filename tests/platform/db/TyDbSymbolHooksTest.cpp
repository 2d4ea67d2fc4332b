// What the view symbols need of the database: the 2D polyline with its vertices, filed in both
// forms and moved with its plane; a reactor that hears its object closed and changes itself from
// its notify opening; extended data moved with its object; and the editing entry points of an
// entity, which the base answers with nothing to offer.
#include "TyDbTestFixture.h"

#include "db/TyDb2dPolyline.h"
#include "db/TyDb2dVertex.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCommandLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyResbuf.h"
#include "ge/TyGeMatrix3d.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <memory>

// A persistent reactor of a watched object: when the watched object closes after a change, it
// counts that and, like a symbol following its style, writes itself from its notify opening.
class TyDbTestFollower : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbTestFollower);
    int followed() const { return mFollowed; }
    // Counts each call, including those that lead to no write, so the tests can tell a close that
    // was heard from a change that was followed.
    int closesHeard = 0;
    // Keeps this value as long as no upgrade has been tried.
    Tyrn::ErrorStatus upgradeStatus = Tyrn::eNotApplicable;

    void objectClosed(TyDbObjectId closedId) override
    {
        ++closesHeard;
        // The watched object is already closed when this is called, so it can be opened again to
        // ask whether its data changed.
        TyDbObjectPointer<TyDbObject> pClosed(closedId, TyDb::kForRead);
        if (pClosed.openStatus() != Tyrn::eOk || !pClosed->isModifiedForRecompute())
            return;
        bool wasWritable = true;
        // The upgrade reports whether the object was writable before, and the same flag goes back
        // to downgradeToNotify() below so that the earlier state is restored. After a failed
        // upgrade there is nothing to undo, hence the early return.
        upgradeStatus = upgradeFromNotify(wasWritable);
        if (upgradeStatus != Tyrn::eOk)
            return;
        // Called before the member changes, as for any write to a database object.
        assertWriteEnabled();
        ++mFollowed;
        downgradeToNotify(wasWritable);
    }

private:
    int mFollowed = 0;
};

TYRX_CONS_DEFINE_MEMBERS(TyDbTestFollower, TyDbObject)

class SymbolHooksTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The class has to be registered before the hierarchy is built, or the build would not
        // take it in.
        TyDbTestFollower::rxInit();
        tyrxBuildClassHierarchy();
    }

    // Takes the database as an argument because the tests also look into reopened ones. The index
    // counts from 0 and must lie within the block's entities.
    TyDbObjectId modelSpaceEntity(TyDbDatabase* pDatabase, int index)
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(pDatabase->blockTableId(), TyDb::kForRead);
        TyDbObjectId modelSpaceId;
        pBlocks->getAt(kTyDbModelSpace, modelSpaceId);
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(modelSpaceId, TyDb::kForRead);
        return pModelSpace->entityIds()[index];
    }

    // A closed polyline in the plane z = 2 whose second vertex starts an arc and whose third is
    // a spline control vertex.
    TyDbObjectId addPolyline()
    {
        auto* pPolyline = new TyDb2dPolyline(TyDb::k2dSimplePoly, {}, true);
        // Matches the z of the vertices below; the plane and the points are given separately and
        // have to agree.
        pPolyline->setElevation(2.0);
        pPolyline->appendVertex(new TyDb2dVertex({0, 0, 2}));
        // The second argument is the bulge, the tangent of a quarter of the arc's angle, so 1.0 is
        // a half circle.
        pPolyline->appendVertex(new TyDb2dVertex({4, 0, 2}, 1.0));
        auto* pControl = new TyDb2dVertex({4, 4, 2});
        pControl->setVertexType(TyDb::k2dSplineCtlVertex);
        pPolyline->appendVertex(pControl);
        return addToModelSpace(db(), pPolyline);
    }
};

TEST_F(SymbolHooksTest, ATwoDimensionalPolylineIsSavedAndReopenedInBothForms)
{
    addPolyline();
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = pathOf(asText ? "polyline2d.tdx" : "polyline2d.tyd");
        ASSERT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eOk);
        TyDbDatabase reopened(false, true);
        ASSERT_EQ(asText ? reopened.dxfIn(path) : reopened.readDwgFile(path), Tyrn::eOk);
        TyDbObjectPointer<TyDb2dPolyline> pPolyline(modelSpaceEntity(&reopened, 0), TyDb::kForRead);
        ASSERT_EQ(pPolyline.openStatus(), Tyrn::eOk);
        EXPECT_TRUE(pPolyline->isClosed());
        EXPECT_EQ(pPolyline->normal(), TyGeVector3d::kZAxis);
        EXPECT_DOUBLE_EQ(pPolyline->elevation(), 2.0);
        // The control vertex is filed but is no point of the line.
        EXPECT_EQ(pPolyline->vertexPositions(), (TyGePoint3dArray{{0, 0, 2}, {4, 0, 2}}));
        // The iterator is the caller's to delete. Unlike vertexPositions(), it also visits the
        // control vertex, so three vertices are expected here against two positions above.
        std::unique_ptr<TyDb2dVertexIterator> pIterator(pPolyline->vertexIterator());
        std::vector<std::pair<double, TyDb::Vertex2dType>> vertices;
        for (; !pIterator->done(); pIterator->step()) {
            TyDb2dVertex* pVertex = nullptr;
            ASSERT_EQ(pIterator->getVertex(pVertex, TyDb::kForRead), Tyrn::eOk);
            vertices.push_back({pVertex->bulge(), pVertex->vertexType()});
            // Each vertex is opened by getVertex() and has to be closed before the step to the
            // next.
            pVertex->close();
        }
        EXPECT_EQ(vertices, (std::vector<std::pair<double, TyDb::Vertex2dType>>{
                                {0.0, TyDb::k2dVertex}, {1.0, TyDb::k2dVertex}, {0.0, TyDb::k2dSplineCtlVertex}}));
    }
}

TEST_F(SymbolHooksTest, MovingATwoDimensionalPolylineMovesItsPlaneWithItsVertices)
{
    const TyDbObjectId polylineId = addPolyline();
    TyDbObjectPointer<TyDb2dPolyline> pPolyline(polylineId, TyDb::kForWrite);
    // A quarter turn about the x axis stands the plane z = 2 up as the plane y = -2.
    ASSERT_EQ(pPolyline->transformBy(TyGeMatrix3d::rotation(M_PI / 2, TyGeVector3d::kXAxis)), Tyrn::eOk);
    // The turn takes (x, y, z) to (x, -z, y), so the normal (0, 0, 1) becomes (0, -1, 0). The
    // elevation is measured along the normal, and the plane y = -2 lies 2 along it, so the value
    // stays.
    EXPECT_TRUE(pPolyline->normal().isEqualTo({0, -1, 0}));
    EXPECT_NEAR(pPolyline->elevation(), 2.0, 1e-12);
    const TyGePoint3dArray positions = pPolyline->vertexPositions();
    ASSERT_EQ(positions.length(), 2);
    // The second vertex goes from (4, 0, 2) to (4, -2, 0). The vertices must turn along with the
    // plane or the two would no longer agree.
    EXPECT_TRUE(positions[1].isEqualTo({4, -2, 0}));
    // A vector of no length has no direction to serve as a normal.
    EXPECT_EQ(pPolyline->setNormal(TyGeVector3d(0, 0, 0)), Tyrn::eInvalidInput);
}

TEST_F(SymbolHooksTest, AReactorHearsItsObjectClosedAndWritesItselfFromItsNotifyOpening)
{
    const TyDbObjectId followerId = addToDictionary(db(), u"FOLLOWER", new TyDbTestFollower);
    const TyDbObjectId watchedId = addToDictionary(db(), u"WATCHED", new TyDbTestNote);
    {
        TyDbObjectPointer<TyDbTestNote> pWatched(watchedId, TyDb::kForWrite);
        pWatched->addPersistentReactor(followerId);
    }
    // Opens the follower anew each time and copies both counts, so no opening of it is left
    // standing when the watched object closes.
    auto follower = [&] {
        TyDbObjectPointer<TyDbTestFollower> pFollower(followerId, TyDb::kForRead);
        return std::make_pair(pFollower->closesHeard, pFollower->followed());
    };
    // Taken after the reactor is attached, and later checks compare against it, so whatever the
    // setup itself caused does not matter.
    const auto before = follower();
    {
        // A write opening that changes nothing is no change to follow.
        TyDbObjectPointer<TyDbTestNote> pWatched(watchedId, TyDb::kForWrite);
    }
    // Neither count moves: the close of an unchanged object is not even reported.
    EXPECT_EQ(follower(), before);
    {
        TyDbObjectPointer<TyDbTestNote> pWatched(watchedId, TyDb::kForWrite);
        pWatched->setValue(7);
    }
    // The notification runs as the scope above closes the object, so both counts are already up by
    // one here.
    EXPECT_EQ(follower(), std::make_pair(before.first + 1, before.second + 1));
    TyDbObjectPointer<TyDbTestNote> pWatched(watchedId, TyDb::kForRead);
    // The mark outlasts the close that ended the change. objectClosed() depends on this, since it
    // asks for it from a later opening.
    EXPECT_TRUE(pWatched->isModifiedForRecompute());
}

TEST_F(SymbolHooksTest, AttachingOrDetachingAReactorIsNoChangeForTheOthersToFollow)
{
    const TyDbObjectId followerId = addToDictionary(db(), u"FOLLOWER", new TyDbTestFollower);
    const TyDbObjectId otherId = addToDictionary(db(), u"OTHER", new TyDbTestFollower);
    const TyDbObjectId watchedId = addToDictionary(db(), u"WATCHED", new TyDbTestNote);
    {
        TyDbObjectPointer<TyDbTestNote> pWatched(watchedId, TyDb::kForWrite);
        pWatched->addPersistentReactor(followerId);
    }
    auto heard = [&] {
        TyDbObjectPointer<TyDbTestFollower> pFollower(followerId, TyDb::kForRead);
        return pFollower->closesHeard;
    };
    const int before = heard();
    // Attaching has to come first, as the second pass detaches what the first one attached.
    for (const bool attach : {true, false}) {
        SCOPED_TRACE(attach ? "attach" : "detach");
        {
            TyDbObjectPointer<TyDbTestNote> pWatched(watchedId, TyDb::kForWrite);
            if (attach)
                pWatched->addPersistentReactor(otherId);
            else
                pWatched->removePersistentReactor(otherId);
            // The change is a change of the object all the same: filed and undone.
            EXPECT_TRUE(pWatched->isModified());
        }
        // The count of closes itself stands still, so the follower is not called at all. It would
        // not be enough for it to be called and then decline to follow.
        EXPECT_EQ(heard(), before);
        TyDbObjectPointer<TyDbTestNote> pWatched(watchedId, TyDb::kForRead);
        // The two marks part here: isModified() was true within the opening, yet nothing is left
        // for a dependent to recompute.
        EXPECT_FALSE(pWatched->isModifiedForRecompute());
        EXPECT_EQ(pWatched->hasPersistentReactor(otherId), attach);
    }
    // A change of the data in the same opening is followed.
    {
        TyDbObjectPointer<TyDbTestNote> pWatched(watchedId, TyDb::kForWrite);
        pWatched->setValue(3);
        pWatched->addPersistentReactor(otherId);
    }
    // Two changes in one opening end in one close, so the count goes up by one.
    EXPECT_EQ(heard(), before + 1);
}

TEST_F(SymbolHooksTest, OnlyANotifyOpeningIsUpgradedFromNotify)
{
    const TyDbObjectId followerId = addToDictionary(db(), u"FOLLOWER", new TyDbTestFollower);
    bool wasWritable = false;
    {
        TyDbObjectPointer<TyDbTestFollower> pFollower(followerId, TyDb::kForRead);
        // A read opening cannot be turned into a write opening this way; the state is refused and
        // not silently upgraded.
        EXPECT_EQ(pFollower->upgradeFromNotify(wasWritable), Tyrn::eInvalidOpenState);
    }
    {
        TyDbObjectPointer<TyDbTestFollower> pFollower(followerId, TyDb::kForWrite);
        // In a write opening the upgrade has nothing to do and says so through the flag. Handing
        // that true back keeps the downgrade from taking away the write access that was there
        // before.
        ASSERT_EQ(pFollower->upgradeFromNotify(wasWritable), Tyrn::eOk);
        EXPECT_TRUE(wasWritable);
        EXPECT_EQ(pFollower->downgradeToNotify(wasWritable), Tyrn::eOk);
        EXPECT_TRUE(pFollower->isWriteEnabled());
    }
    TyDbObject* pFollower = nullptr;
    // The object is opened through a raw pointer in the notify state, so it has to be closed by
    // hand at the end. The flag is still true from the block above, so the false expected next
    // must come from the upgrade.
    ASSERT_EQ(tydbOpenTyDbObject(pFollower, followerId, TyDb::kForNotify, false, nullptr), Tyrn::eOk);
    ASSERT_EQ(pFollower->upgradeFromNotify(wasWritable), Tyrn::eOk);
    EXPECT_FALSE(wasWritable);
    EXPECT_TRUE(pFollower->isWriteEnabled());
    // With false handed back, the write access gained by the upgrade is dropped and the object is
    // in its notify state again.
    ASSERT_EQ(pFollower->downgradeToNotify(wasWritable), Tyrn::eOk);
    EXPECT_FALSE(pFollower->isWriteEnabled());
    EXPECT_TRUE(pFollower->isNotifyEnabled());
    pFollower->close();
}

TEST_F(SymbolHooksTest, ExtendedDataMovesWithItsObjectByKindOfItem)
{
    // Extended data is kept under a registered application name, so this comes before setXData().
    registerApp(db(), u"MOVED");
    TyDbObjectPointer<TyDbTestNote> pNote(addToDictionary(db(), u"NOTE", new TyDbTestNote), TyDb::kForWrite);
    TyDbTestNote& note = *pNote;
    const double position[3] = {1, 0, 0};
    const double displacement[3] = {1, 0, 0};
    const double direction[3] = {2, 0, 0};
    // The 0 ends the argument list. The chain is released through tyutRelRb, which frees all of
    // its items, not just the first.
    const std::unique_ptr<resbuf, int (*)(resbuf*)> pChain(
        tyutBuildList(1001, u"MOVED", 1010, position, 1011, position, 1012, displacement, 1013, direction, 1040, 3.0,
                      1041, 3.0, 1042, 3.0, 0),
        tyutRelRb);
    ASSERT_EQ(note.setXData(pChain.get()), Tyrn::eOk);
    // Twice the size, a quarter turn about z, then a move along x by 10.
    const TyGeMatrix3d transform = TyGeMatrix3d::translation({10, 0, 0}) *
                                   TyGeMatrix3d::rotation(M_PI / 2, TyGeVector3d::kZAxis) * TyGeMatrix3d::scaling(2.0);
    ASSERT_EQ(note.xDataTransformBy(transform), Tyrn::eOk);
    const std::unique_ptr<resbuf, int (*)(resbuf*)> pMoved(note.xData(u"MOVED"), tyutRelRb);
    struct Expected {
        int code;
        TyGeVector3d point;
        double real;
    };
    // The point (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 2, 0) and moved to (10, 2, 0).
    // Code 1011 takes all of it, 1012 leaves out the move and 1010 stays as it was. Code 1013 is
    // turned and brought to length 1, so (2, 0, 0) ends as (0, 1, 0) and not (0, 2, 0). The real
    // 1040 stays at 3, while 1041 and 1042 are multiplied by the scale of 2.
    const Expected expected[] = {
        {1001, {}, 0},         {1010, {1, 0, 0}, 0}, {1011, {10, 2, 0}, 0}, {1012, {0, 2, 0}, 0},
        {1013, {0, 1, 0}, 0},  {1040, {}, 3.0},      {1041, {}, 6.0},       {1042, {}, 6.0},
    };
    const resbuf* pItem = pMoved.get();
    for (const Expected& item : expected) {
        SCOPED_TRACE(item.code);
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(pItem->restype, item.code);
        // The value is a union, so the code decides which member may be read. Item 1001 holds a
        // string and is checked by its code alone.
        if (item.code >= 1010 && item.code <= 1013) {
            EXPECT_TRUE(TyGeVector3d(pItem->resval.rpoint[0], pItem->resval.rpoint[1], pItem->resval.rpoint[2])
                            .isEqualTo(item.point));
        } else if (item.code != 1001) {
            EXPECT_DOUBLE_EQ(pItem->resval.rreal, item.real);
        }
        pItem = pItem->rbnext;
    }
    // The chain must end with the last expected item, with nothing added by the transform.
    EXPECT_EQ(pItem, nullptr);
}

TEST_F(SymbolHooksTest, TheBaseEntityOffersNoSnapsGripsOrClassIdAndListsItsClassAndLayer)
{
    // The circle is never added to a database and its layer name is empty, which is why the
    // listing below ends in a pair of quotes with nothing between them.
    TyDbTestCircle circle({0, 0, 0}, 1.0, u"");
    TyGePoint3dArray snaps;
    TyArray<int> geomIds;
    EXPECT_EQ(circle.getOsnapPoints(1, 0, {}, {}, TyGeMatrix3d(), snaps, geomIds), Tyrn::eNotApplicable);
    TyDbGripDataPtrArray grips;
    EXPECT_EQ(circle.getGripPoints(grips, 1.0, 4, TyGeVector3d::kZAxis, 0), Tyrn::eNotApplicable);
    EXPECT_EQ(circle.moveGripPointsAt(TyDbVoidPtrArray{nullptr}, {1, 0, 0}, 0), Tyrn::eNotApplicable);
    GUID classId{};
    EXPECT_EQ(circle.getClassID(classId), Tyrn::eNotApplicable);
    EXPECT_TRUE(snaps.isEmpty());
    EXPECT_TRUE(grips.isEmpty());
    // The text gathers what is printed, so it is emptied first to leave just the output of list().
    tydbClearCommandLineText();
    circle.list();
    EXPECT_EQ(tydbCommandLineText(), TyString(u"\nTyDbTestCircle  Layer: \"\""));
}
