// The host's modeler bodies as the stand-in keeps them: the box of their geometry and their
// revision GUID, offered through the revision-GUID extension, filed whole; new GUIDs; and the
// version GUID of a drawing.
#include "TyDbTestFixture.h"
#include "TyHvWholeRecordChecks.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbExtents.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegion.h"
#include "db/TyDbRevisionGuid.h"
#include "db/TyDbSurface.h"
#include "ge/TyGeMatrix3d.h"
#include "pal/TyString.h"
#include "rx/TyRxClass.h"
#include "win/TyWinCom.h"

#include <functional>
#include <memory>
#include <set>

namespace {

// Lets each test run the same steps over several body classes. The box setter is stored as a
// function because it is called on the concrete class, while the tests hold a TyDbEntity.
struct BodyKind {
    const char* name;
    // Returns a new object that the caller must hand to a drawing or delete.
    std::function<TyDbEntity*()> make;
    std::function<Tyrn::ErrorStatus(TyDbEntity*, const TyGePoint3d&, const TyGePoint3d&)> setBox;
};

template <class Body> BodyKind kindOf(const char* name)
{
    return {name, [] { return new Body; },
            [](TyDbEntity* pEntity, const TyGePoint3d& minPoint, const TyGePoint3d& maxPoint) {
                // The cast result is used unchecked, so the entity must come from the make
                // function of the same kind.
                return Body::cast(pEntity)->setBodyBox(minPoint, maxPoint);
            }};
}

// The order matters: the file round trip matches handles to kinds by index, and the version GUID
// test takes the first entry.
const BodyKind kKinds[] = {kindOf<TyDb3dSolid>("solid"), kindOf<TyDbSurface>("surface"), kindOf<TyDbRegion>("region")};

// Gives null for an object whose class offers no revision extension, such as a block table record.
TyDbRevisionGuidPE* revisionOf(const TyDbObject* pObject)
{
    return TyDbRevisionGuidPE::cast(pObject->queryX(TyDbRevisionGuidPE::desc()));
}

bool sameGuid(const GUID& a, const GUID& b)
{
    return IsEqualGUID(a, b);
}

}

class ModelerBodyTest : public DbTest {
protected:
    // The box is set before the body joins model space, and callers reach the body again through
    // the returned id. EXPECT_EQ is used because the ASSERT macros work only in functions that
    // return void.
    TyDbObjectId addBody(const BodyKind& kind, const TyGePoint3d& minPoint, const TyGePoint3d& maxPoint)
    {
        TyDbEntity* pBody = kind.make();
        EXPECT_EQ(kind.setBox(pBody, minPoint, maxPoint), Tyrn::eOk);
        return addToModelSpace(db(), pBody);
    }
};

TEST_F(ModelerBodyTest, ABodysExtentsAreItsBoxAndFollowItsTransform)
{
    for (const BodyKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const TyDbObjectId id = addBody(kind, TyGePoint3d(-1, -2, -3), TyGePoint3d(1, 2, 3));
        TyDbObjectPointer<TyDbEntity> pBody(id, TyDb::kForWrite);
        TyDbExtents extents;
        ASSERT_EQ(pBody->getGeomExtents(extents), Tyrn::eOk);
        EXPECT_EQ(extents.minPoint(), TyGePoint3d(-1, -2, -3));
        EXPECT_EQ(extents.maxPoint(), TyGePoint3d(1, 2, 3));

        // Moving by 10 along x turns the x range -1..1 into 9..11 and leaves y and z alone.
        ASSERT_EQ(pBody->transformBy(TyGeMatrix3d::translation(TyGeVector3d(10, 0, 0))), Tyrn::eOk);
        ASSERT_EQ(pBody->getGeomExtents(extents), Tyrn::eOk);
        EXPECT_EQ(extents.minPoint(), TyGePoint3d(9, -2, -3));
        EXPECT_EQ(extents.maxPoint(), TyGePoint3d(11, 2, 3));

        // The minimum x of 1 exceeds the maximum x of 0, so the box is refused and the moved box
        // from the previous step must still be there.
        EXPECT_EQ(kind.setBox(pBody, TyGePoint3d(1, 0, 0), TyGePoint3d(0, 1, 1)), Tyrn::eInvalidExtents);
        ASSERT_EQ(pBody->getGeomExtents(extents), Tyrn::eOk);
        EXPECT_EQ(extents.minPoint(), TyGePoint3d(9, -2, -3));

        // A body that was never given a box has no extents to report. It is not added to the
        // drawing, so the unique_ptr deletes it.
        std::unique_ptr<TyDbEntity> pEmpty(kind.make());
        EXPECT_EQ(pEmpty->getGeomExtents(extents), Tyrn::eInvalidExtents);
    }
}

TEST_F(ModelerBodyTest, ARevisionGuidIsMadeWhenEnabledAndRenewedByEveryGeometryChange)
{
    for (const BodyKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const TyDbObjectId id = addBody(kind, TyGePoint3d(0, 0, 0), TyGePoint3d(1, 1, 1));
        TyDbObjectPointer<TyDbEntity> pBody(id, TyDb::kForWrite);
        // The extension is an object apart from the body, which is why each call takes the body as
        // an argument.
        TyDbRevisionGuidPE* pRevision = revisionOf(pBody);
        ASSERT_NE(pRevision, nullptr);
        EXPECT_FALSE(pRevision->isEnabled(pBody));
        EXPECT_TRUE(tydbIsNullGuid(pRevision->getGuid(pBody)));

        // Changes of a body that does not track its revisions leave it without GUID.
        ASSERT_EQ(pBody->transformBy(TyGeMatrix3d::translation(TyGeVector3d(1, 0, 0))), Tyrn::eOk);
        EXPECT_TRUE(tydbIsNullGuid(pRevision->getGuid(pBody)));

        ASSERT_EQ(pRevision->enable(pBody, true), Tyrn::eOk);
        const GUID first = pRevision->getGuid(pBody);
        EXPECT_TRUE(pRevision->isEnabled(pBody));
        EXPECT_FALSE(tydbIsNullGuid(first));
        // Enabling a body that is already enabled must keep its GUID, or a repeated call would
        // look like a geometry change.
        ASSERT_EQ(pRevision->enable(pBody, true), Tyrn::eOk);
        EXPECT_TRUE(sameGuid(pRevision->getGuid(pBody), first));

        ASSERT_EQ(pBody->transformBy(TyGeMatrix3d::translation(TyGeVector3d(1, 0, 0))), Tyrn::eOk);
        const GUID moved = pRevision->getGuid(pBody);
        EXPECT_FALSE(sameGuid(moved, first));
        ASSERT_EQ(kind.setBox(pBody, TyGePoint3d(0, 0, 0), TyGePoint3d(2, 2, 2)), Tyrn::eOk);
        EXPECT_FALSE(sameGuid(pRevision->getGuid(pBody), moved));
        // Read after the box change, so that the next comparison shows the effect of
        // generateDifferent alone.
        const GUID boxed = pRevision->getGuid(pBody);
        ASSERT_EQ(pRevision->generateDifferent(pBody), Tyrn::eOk);
        EXPECT_FALSE(sameGuid(pRevision->getGuid(pBody), boxed));

        ASSERT_EQ(pRevision->enable(pBody, false), Tyrn::eOk);
        EXPECT_FALSE(pRevision->isEnabled(pBody));
    }
    // The extension belongs to the body classes and is not offered by every object.
    EXPECT_EQ(revisionOf(TyDbObjectPointer<TyDbBlockTableRecord>(db()->modelSpaceId(), TyDb::kForRead)), nullptr);
}

TEST_F(ModelerBodyTest, BoxAndRevisionGuidComeBackFromBothFileForms)
{
    std::vector<TyDbHandle> handles;
    std::vector<GUID> guids;
    for (const BodyKind& kind : kKinds) {
        const TyDbObjectId id = addBody(kind, TyGePoint3d(-1, 0, 0), TyGePoint3d(4, 5, 6));
        TyDbObjectPointer<TyDbEntity> pBody(id, TyDb::kForWrite);
        // Enabled before saving, so that there is a GUID in the files to compare.
        revisionOf(pBody)->enable(pBody, true);
        // Handles are filed with the objects and identify them in the reopened drawing, whereas an
        // object id belongs to the database it came from.
        handles.push_back(id.handle());
        guids.push_back(revisionOf(pBody)->getGuid(pBody));
    }
    ASSERT_EQ(db()->saveAs(pathOf("bodies.dwg")), Tyrn::eOk);
    ASSERT_EQ(db()->dxfOut(pathOf("bodies.dxf")), Tyrn::eOk);
    for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "text" : "binary");
        TyDbDatabase reopened(false);
        ASSERT_EQ(text ? reopened.dxfIn(pathOf("bodies.dxf")) : reopened.readDwgFile(pathOf("bodies.dwg")), Tyrn::eOk);
        for (size_t i = 0; i < handles.size(); ++i) {
            TyDbObjectId id;
            ASSERT_EQ(reopened.getTyDbObjectId(id, false, handles[i]), Tyrn::eOk);
            TyDbObjectPointer<TyDbEntity> pBody(id, TyDb::kForRead);
            ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
            // Compares the runtime class with that of a fresh body of the same index, so a solid
            // that came back as another kind of body would fail.
            EXPECT_EQ(pBody->isA(), std::unique_ptr<TyDbEntity>(kKinds[i].make())->isA());
            TyDbExtents extents;
            ASSERT_EQ(pBody->getGeomExtents(extents), Tyrn::eOk);
            EXPECT_EQ(extents.minPoint(), TyGePoint3d(-1, 0, 0));
            EXPECT_EQ(extents.maxPoint(), TyGePoint3d(4, 5, 6));
            EXPECT_TRUE(revisionOf(pBody)->isEnabled(pBody));
            EXPECT_TRUE(sameGuid(revisionOf(pBody)->getGuid(pBody), guids[i]));
        }
    }
}

TEST_F(ModelerBodyTest, ABodysRecordIsReadWholeOrNotAtAll)
{
    for (const BodyKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const TyDbObjectId id = addBody(kind, TyGePoint3d(0, 0, 0), TyGePoint3d(1, 2, 3));
        TyDbObjectPointer<TyDbEntity> pBody(id, TyDb::kForWrite);
        // Enabled before the records are taken, so that they carry a GUID as well as the box.
        revisionOf(pBody)->enable(pBody, true);
        const std::vector<uint8_t> binary = TyHvWholeRecord::binaryRecordOf(pBody);
        const TyString text = TyHvWholeRecord::textRecordOf(pBody);
        // The target starts with a box from 5 to 6, unlike the source box from 0 to (1, 2, 3), so
        // values taken from the record can be told from its own. The text form gets a second
        // target, untouched by the binary reads.
        TyDbObjectPointer<TyDbEntity> pBinaryTarget(addBody(kind, TyGePoint3d(5, 5, 5), TyGePoint3d(6, 6, 6)),
                                                    TyDb::kForWrite);
        TyHvWholeRecord::expectEveryCutRefused(pBinaryTarget, binary);
        TyDbObjectPointer<TyDbEntity> pTextTarget(addBody(kind, TyGePoint3d(5, 5, 5), TyGePoint3d(6, 6, 6)),
                                                  TyDb::kForWrite);
        TyHvWholeRecord::expectEveryFailingReadAnswered(pTextTarget, text);
    }
}

TEST_F(ModelerBodyTest, NewGuidsAreRandomAndNeverNull)
{
    // A GUID has no ordering of its own, so each one is packed into two 64-bit numbers that a set
    // can sort.
    std::set<std::pair<uint64_t, uint64_t>> seen;
    for (int i = 0; i < 100; ++i) {
        GUID guid;
        ASSERT_EQ(tydbNewGuid(guid), Tyrn::eOk);
        EXPECT_FALSE(tydbIsNullGuid(guid));
        // The top four bits of Data3 hold the GUID version, and 4 marks a random one. For example,
        // 0x4ABC >> 12 is 4.
        EXPECT_EQ(guid.Data3 >> 12, 4);
        uint64_t tail = 0;
        for (uint8_t byte : guid.Data4)
            tail = (tail << 8) | byte;
        // Data1 fills the upper 32 bits, Data2 the next 16 and Data3 the lowest 16, so no bits
        // overlap and different GUIDs give different pairs.
        seen.insert({(uint64_t(guid.Data1) << 32) | (uint64_t(guid.Data2) << 16) | guid.Data3, tail});
    }
    // The set drops duplicates, so a size of 100 means that no GUID was repeated.
    EXPECT_EQ(seen.size(), 100u);
}

TEST_F(ModelerBodyTest, AVersionGuidNamesTheContentOfTheDrawingsFile)
{
    // Parsing with CLSIDFromString checks that the text is a well-formed GUID in braces, while the
    // comparisons below work on the text itself.
    const auto versionOf = [](const TyDbDatabase& database) {
        TyString text;
        EXPECT_EQ(database.getVersionGuid(text), Tyrn::eOk);
        GUID parsed;
        EXPECT_EQ(CLSIDFromString(text.constPtr(), &parsed), S_OK) << text.utf8();
        return text;
    };
    TyDbDatabase other;
    EXPECT_NE(versionOf(*db()), versionOf(other));
    for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "text" : "binary");
        const TyString path = pathOf(text ? "v.dxf" : "v.dwg");
        const auto save = [&](TyDbDatabase& database) {
            return text ? database.dxfOut(path) : database.saveAs(path);
        };
        const auto open = [&](TyDbDatabase& database) {
            return text ? database.dxfIn(path) : database.readDwgFile(path);
        };
        ASSERT_EQ(save(*db()), Tyrn::eOk);
        // Read after the save, so that it is the GUID belonging to the content just written.
        const TyString saved = versionOf(*db());
        TyDbDatabase first(false);
        ASSERT_EQ(open(first), Tyrn::eOk);
        // A second, independent read of the same file shows that the GUID comes from the file and
        // is not made anew on each open.
        TyDbDatabase second(false);
        ASSERT_EQ(open(second), Tyrn::eOk);
        EXPECT_EQ(versionOf(first), saved);
        EXPECT_EQ(versionOf(second), saved);

        // The added solid changes the content, so the next save must give another GUID. It stays
        // in the drawing for the text pass, which takes its own saved value first.
        addBody(kKinds[0], TyGePoint3d(0, 0, 0), TyGePoint3d(1, 1, 1));
        ASSERT_EQ(save(*db()), Tyrn::eOk);
        EXPECT_NE(versionOf(*db()), saved);
    }
}
