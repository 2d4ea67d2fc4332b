// What keeps a dimension attached to the geometry it measures: its point references filed in
// both forms, damaged records refused, the dimension brought up to date, undo, and the dim
// assocs found from an object.
#include "TyDbTestFixture.h"
#include "TyHvWholeRecordChecks.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDimAssoc.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPointRef.h"
#include "db/TyDbUndoController.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds a dim assoc with two point references on a curve inside an inserted block, then checks
// filing, refusal of damaged records, undo, updating and lookup. SetUp makes the objects in order
// of dependence and keeps only their ids, so each test opens what it needs. The describe functions
// write the dimension and every reference slot as text by handle, and the tests compare that text
// before and after an operation. Handles make the comparison hold across databases, where the ids
// differ.
std::string handleText(TyDbObjectId id)
{
    return id.isNull() ? std::string("null") : std::to_string(id.handle().value());
}

// Gives the handles from the outermost object inwards, then the sub-entity as type:index. A path
// without ids prints as "[ ]" before its sub-entity.
std::string describe(const TyDbFullSubentPath& path)
{
    std::ostringstream out;
    out << "[";
    for (const TyDbObjectId& id : path.objectIds())
        out << " " << handleText(id);
    out << " ] " << path.subentId().type() << ":" << path.subentId().index();
    return out.str();
}

// Every slot of the dim assoc, by handles, so that drawings reopened elsewhere compare.
std::string describe(const TyDbDimAssoc* pDimAssoc)
{
    std::ostringstream out;
    out << "dimension " << handleText(pDimAssoc->dimObjId());
    for (int i = 0; i < TyDbDimAssoc::kMaxPointRefs; ++i) {
        // An empty slot gives a null cast and is written as "none", so a reference that disappears
        // changes the text just as a changed one does.
        const TyDbOsnapPointRef* pRef = TyDbOsnapPointRef::cast(pDimAssoc->pointRef(i));
        out << " | " << i << ": ";
        if (!pRef) {
            out << "none";
            continue;
        }
        TyDbFullSubentPath idPath;
        TyDbFullSubentPath intIdPath;
        pRef->getIdPath(idPath);
        pRef->getIntIdPath(intIdPath);
        const TyGePoint3d point = pRef->point();
        // The snap mode prints as its number. An intersection in slot 2 therefore starts "| 2: 6",
        // which the filing test looks for.
        out << pRef->osnapType() << " " << describe(idPath) << " " << describe(intIdPath) << " (" << point.x << ","
            << point.y << "," << point.z << ") " << pRef->nearPointParam();
    }
    return out.str();
}

// Replaces the value of the first group with the code in a record in text form.
TyString withGroupValue(const TyString& record, int code, const std::string& value)
{
    // The text form alternates a line with the group code and a line with its value, so codes sit
    // at even positions and the loop goes in steps of two. A value that happens to equal the code
    // is never mistaken for one. If no group has the code, the record comes back unchanged.
    std::istringstream in(record.utf8());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (std::stoi(lines[i]) == code) {
            lines[i + 1] = value;
            break;
        }
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return TyString::fromUtf8(text);
}

class DimAssocTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base class goes first because everything below uses db().
        DbTest::SetUp();
        // Each object is made in a lambda called on the spot, so the pointers opened in it are
        // closed before the next step opens the same objects. The lambdas return an id, which
        // rules out ASSERT, as that needs a function returning void.
        mBlock = [&] {
            TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForWrite);
            TyDbBlockTableRecord* pBlock = new TyDbBlockTableRecord;
            pBlock->setName(u"*S");
            TyDbObjectId id;
            EXPECT_EQ(pBlocks->add(id, pBlock), Tyrn::eOk);
            pBlock->close();
            return id;
        }();
        mCurve = [&] {
            TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlock, TyDb::kForWrite);
            auto* pCurve = new TyDbTestCircle(TyGePoint3d::kOrigin, 2.0, TyString(u"curve"));
            TyDbObjectId id;
            EXPECT_EQ(pBlock->appendTyDbEntity(id, pCurve), Tyrn::eOk);
            pCurve->close();
            return id;
        }();
        // The curve sits in the block and not in model space, so it is reached through this
        // reference. That is what gives curvePath its two ids.
        mReference = addToModelSpace(db(), new TyDbBlockReference(TyGePoint3d::kOrigin, mBlock));
        mDimension = addToModelSpace(db(), new TyDbTestCircle(TyGePoint3d(5, 5, 0), 1.0, TyString(u"dimension")));
        mDimAssoc = [&] {
            TyDbObjectPointer<TyDbTestCircle> pDimension(mDimension, TyDb::kForWrite);
            // The extension dictionary has to exist before its id can be opened on the next line.
            EXPECT_EQ(pDimension->createExtensionDictionary(), Tyrn::eOk);
            TyDbObjectPointer<TyDbDictionary> pExtension(pDimension->extensionDictionary(), TyDb::kForWrite);
            auto* pDimAssoc = new TyDbDimAssoc;
            TyDbObjectId id;
            EXPECT_EQ(pExtension->setAt(kTyDbDimAssocKey, pDimAssoc, id), Tyrn::eOk);
            pDimAssoc->setDimObjId(mDimension);
            // A reference that is accepted belongs to the dim assoc from then on, so the pointer
            // is not deleted here.
            pDimAssoc->setPointRef(TyDbDimAssoc::kXline1Point, endPointRef());
            // This reference fills both paths, the curve's and the one it intersects, and a
            // near-point parameter, so filing has a value in every field that describe prints.
            auto* pIntersection = new TyDbOsnapPointRef(TyDbPointRef::kOsnapInt, curvePath(),
                                                        TyDbFullSubentPath(mReference, TyDbSubentId()),
                                                        TyGePoint3d(1, 0, 0));
            pIntersection->setNearPointParam(0.25);
            pDimAssoc->setPointRef(TyDbDimAssoc::kOriginPoint, pIntersection);
            pDimAssoc->close();
            return id;
        }();
    }

    // Goes from the block reference to the curve inside its block, ending at edge 7 of that curve.
    TyDbFullSubentPath curvePath() const
    {
        return TyDbFullSubentPath(TyDbObjectIdArray{mReference, mCurve}, TyDbSubentId(TyDb::kEdgeSubentType, 7));
    }

    // The caller owns the result until setPointRef accepts it.
    TyDbOsnapPointRef* endPointRef() const
    {
        return new TyDbOsnapPointRef(TyDbPointRef::kOsnapEnd, curvePath(), TyDbFullSubentPath(), TyGePoint3d(2, 0, 0));
    }

    // A failed opening comes back as text, so it shows up as a mismatch in the comparison rather
    // than as a null access.
    std::string describeDimAssoc(TyDbObjectId id) const
    {
        TyDbObjectPointer<TyDbDimAssoc> pDimAssoc(id, TyDb::kForRead);
        return pDimAssoc.openStatus() == Tyrn::eOk ? describe(pDimAssoc.object()) : "not opened";
    }

    TyDbObjectId mBlock;
    TyDbObjectId mCurve;
    TyDbObjectId mReference;
    TyDbObjectId mDimension;
    TyDbObjectId mDimAssoc;
};

TEST_F(DimAssocTest, ASavedDrawingOpensWithThePointReferencesInBothForms)
{
    const std::string before = describeDimAssoc(mDimAssoc);
    // These two checks make sure that the text being compared covers both an empty and a filled
    // slot. Otherwise two empty descriptions would also be equal.
    ASSERT_NE(before.find("| 1: none"), std::string::npos);
    ASSERT_NE(before.find("| 2: 6"), std::string::npos);

    ASSERT_EQ(db()->saveAs(pathOf("drawing.tyd")), Tyrn::eOk);
    ASSERT_EQ(db()->dxfOut(pathOf("drawing.tdx")), Tyrn::eOk);
    TyDbDatabase binary(false);
    ASSERT_EQ(binary.readDwgFile(pathOf("drawing.tyd")), Tyrn::eOk);
    TyDbDatabase text(false);
    ASSERT_EQ(text.dxfIn(pathOf("drawing.tdx")), Tyrn::eOk);
    for (TyDbDatabase* pReopened : {&binary, &text}) {
        TyDbObjectId id;
        // Ids belong to one database, while the handle is kept in the file, so the reopened dim
        // assoc is looked up by handle.
        ASSERT_EQ(pReopened->getTyDbObjectId(id, false, mDimAssoc.handle()), Tyrn::eOk);
        EXPECT_EQ(describeDimAssoc(id), before);
    }
}

TEST_F(DimAssocTest, ADamagedTextRecordIsRefusedAndTheStoredOneKept)
{
    TyDbObjectPointer<TyDbDimAssoc> pDimAssoc(mDimAssoc, TyDb::kForWrite);
    // An intact record is taken once, and each case changes a single group of it, so the expected
    // status can be put down to that group.
    const TyString record = TyHvWholeRecord::textRecordOf(pDimAssoc.object());
    const std::string before = describe(pDimAssoc.object());
    struct Case {
        const char* what;
        int code;
        const char* value;
        Tyrn::ErrorStatus expected;
    };
    // The mask in group 90 has one bit per slot: 16 is bit 4, one beyond slots 0 to 3, and -1 sets
    // the sign bit as well. A length of 3 is one more than the two ids of curvePath, so the reader
    // meets another group where it wants an id and reports a sequence error instead of an invalid
    // value.
    const Case cases[] = {
        {"a slot past the fourth", 90, "16", Tyrn::eInvalidInput},
        {"a negative slot mask", 90, "-1", Tyrn::eInvalidInput},
        {"a snap mode past the last", 72, "14", Tyrn::eInvalidInput},
        {"a sub-entity of no known kind", 91, "4", Tyrn::eInvalidInput},
        {"a negative path length", 93, "-2", Tyrn::eInvalidInput},
        {"a path longer than the record", 93, "3", Tyrn::eBadDxfSequence},
        {"a near-point parameter that is not finite", 40, "nan", Tyrn::eInvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDxfFiler filer(db());
        ASSERT_EQ(filer.fromText(withGroupValue(record, c.code, c.value)), Tyrn::eOk);
        EXPECT_EQ(pDimAssoc->dxfInFields(&filer), c.expected);
        // Checked after every case, so a partial read cannot be hidden by the next case.
        EXPECT_EQ(describe(pDimAssoc.object()), before);
    }
}

TEST_F(DimAssocTest, APointReferenceItCannotHoldStaysTheCallers)
{
    class OtherPointRef : public TyDbPointRef {
    public:
        TyDbPointRef* copy() const override { return new OtherPointRef; }
    };
    TyDbObjectPointer<TyDbDimAssoc> pDimAssoc(mDimAssoc, TyDb::kForWrite);
    const std::string before = describe(pDimAssoc.object());
    // This object is on the stack. If the refused call had taken it over, it would later be
    // deleted as if it came from the heap.
    OtherPointRef other;
    EXPECT_EQ(pDimAssoc->setPointRef(TyDbDimAssoc::kDefPoint, &other), Tyrn::eWrongObjectType);
    // Ownership stays with the test because both calls refuse. Had one accepted the pointer, it
    // would be freed twice.
    std::unique_ptr<TyDbOsnapPointRef> pRef(endPointRef());
    // The slots run from 0 to kMaxPointRefs - 1, so the limit itself is the first index out of
    // range. Reading at that index answers null.
    EXPECT_EQ(pDimAssoc->setPointRef(TyDbDimAssoc::kMaxPointRefs, pRef.get()), Tyrn::eInvalidIndex);
    EXPECT_EQ(pDimAssoc->setPointRef(-1, pRef.get()), Tyrn::eInvalidIndex);
    EXPECT_EQ(pDimAssoc->pointRef(TyDbDimAssoc::kMaxPointRefs), nullptr);
    EXPECT_EQ(describe(pDimAssoc.object()), before);
}

TEST_F(DimAssocTest, UndoPutsBackTheReferencesAPathChangeReplaced)
{
    const std::string before = describeDimAssoc(mDimAssoc);
    {
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbDimAssoc> pDimAssoc(mDimAssoc, TyDb::kForWrite);
        // The change is made on a copy, which then replaces the stored reference, so the dim assoc
        // sees the replacement and can record it for undo.
        TyDbOsnapPointRef* pCopy =
            static_cast<TyDbOsnapPointRef*>(pDimAssoc->pointRef(TyDbDimAssoc::kXline1Point)->copy());
        TyDbFullSubentPath path;
        pCopy->getIdPath(path);
        // Inserting at 1 turns the path into reference, dimension, curve.
        path.objectIds().insertAt(1, mDimension);
        ASSERT_EQ(pCopy->setIdPath(path), Tyrn::eOk);
        ASSERT_EQ(pDimAssoc->setPointRef(TyDbDimAssoc::kXline1Point, pCopy), Tyrn::eOk);
        // Setting null empties the slot, so undo has to bring back a deleted reference as well as
        // a replaced one.
        ASSERT_EQ(pDimAssoc->setPointRef(TyDbDimAssoc::kOriginPoint, nullptr), Tyrn::eOk);
    }
    // Shows that the changes took effect. Without it, an undo that did nothing would pass the
    // final comparison.
    ASSERT_NE(describeDimAssoc(mDimAssoc), before);

    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    EXPECT_EQ(describeDimAssoc(mDimAssoc), before);
}

TEST_F(DimAssocTest, UpdatingTheDimensionTellsItsReactorsUnlessAskedNotTo)
{
    const TyDbObjectId listener = addToDictionary(db(), u"listener", new TyDbTestNote);
    {
        TyDbObjectPointer<TyDbTestCircle> pDimension(mDimension, TyDb::kForWrite);
        pDimension->addPersistentReactor(listener);
    }
    // Opens the listener for just the length of the call, so it is not held open while a
    // notification has to reach it.
    const auto heard = [&] {
        TyDbObjectPointer<TyDbTestNote> pListener(listener, TyDb::kForRead);
        return pListener->mModifiedHeard;
    };
    struct Case {
        bool update;
        bool skipReactors;
        int heardMore;
    };
    // A notification is expected only when updating is asked for and reactors are not skipped.
    // With updating off, the reactors hear nothing whatever the second flag says.
    const Case cases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "update " << c.update << " skip reactors " << c.skipReactors);
        // The counter runs on through all the cases, so each one is judged by its increase.
        const int heardBefore = heard();
        {
            // Opening for reading is enough, since the update touches the dimension. The block
            // closes the dim assoc before the count is read.
            TyDbObjectPointer<TyDbDimAssoc> pDimAssoc(mDimAssoc, TyDb::kForRead);
            EXPECT_EQ(pDimAssoc->updateDimension(c.update, c.skipReactors), Tyrn::eOk);
        }
        EXPECT_EQ(heard(), heardBefore + c.heardMore);
    }
}

TEST_F(DimAssocTest, ADimensionItCannotUpdateAnswersWhy)
{
    // The same erased circle serves as the dimension in one case and as a step in the path in
    // another.
    const TyDbObjectId erasedDimension = addToModelSpace(db(), new TyDbTestCircle);
    {
        TyDbObjectPointer<TyDbTestCircle> pErased(erasedDimension, TyDb::kForWrite);
        ASSERT_EQ(pErased->erase(), Tyrn::eOk);
    }
    struct Case {
        const char* what;
        TyDbObjectId dimension;
        TyDbObjectIdArray path;
        Tyrn::ErrorStatus expected;
    };
    // Each case has just one fault: the first two pair a bad dimension with a good path, the last
    // two a good dimension with a bad path.
    const Case cases[] = {
        {"no dimension", TyDbObjectId(), {mReference, mCurve}, Tyrn::eNullObjectId},
        {"an erased dimension", erasedDimension, {mReference, mCurve}, Tyrn::eWasErased},
        {"a path through an erased object", mDimension, {mReference, erasedDimension}, Tyrn::eInvalidInput},
        {"a path with a null id", mDimension, {TyDbObjectId(), mCurve}, Tyrn::eInvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbObjectPointer<TyDbDimAssoc> pDimAssoc(mDimAssoc, TyDb::kForWrite);
        // The dimension and the slot are both overwritten on every pass, so nothing bad is carried
        // over from the case before.
        pDimAssoc->setDimObjId(c.dimension);
        pDimAssoc->setPointRef(TyDbDimAssoc::kDefPoint,
                               new TyDbOsnapPointRef(TyDbPointRef::kOsnapNear,
                                                     TyDbFullSubentPath(c.path, TyDbSubentId())));
        EXPECT_EQ(pDimAssoc->updateDimension(), c.expected);
    }
}

TEST_F(DimAssocTest, TheDimAssocsOfAnObjectAreItsReactorsAndTheOneItsExtensionHoldsEachOnce)
{
    const TyDbObjectId viewport = addToModelSpace(db(), new TyDbTestCircle);
    const TyDbObjectId second = addToDictionary(db(), u"second", new TyDbDimAssoc);
    const TyDbObjectId erased = addToDictionary(db(), u"erased", new TyDbDimAssoc);
    const TyDbObjectId note = addToDictionary(db(), u"note", new TyDbTestNote);
    {
        TyDbObjectPointer<TyDbDimAssoc> pErased(erased, TyDb::kForWrite);
        ASSERT_EQ(pErased->erase(), Tyrn::eOk);
    }
    // Both entities get the same four reactors. The note is no dim assoc and one of the others is
    // erased, so two remain, in the order they were added.
    for (const TyDbObjectId& reacting : {viewport, mDimension}) {
        TyDbObjectPointer<TyDbEntity> pEntity(reacting, TyDb::kForWrite);
        for (const TyDbObjectId& reactor : {note, second, erased, mDimAssoc})
            pEntity->addPersistentReactor(reactor);
    }

    struct Case {
        const char* what;
        TyDbObjectId object;
        TyDbObjectIdArray expected;
    };
    // The dimension also holds mDimAssoc in its extension dictionary, so it is found in two ways
    // but must be listed once. A curve with nothing attached answers eOk and an empty list.
    const Case cases[] = {
        {"viewport the dimension measures through", viewport, {second, mDimAssoc}},
        {"dimension that also holds one", mDimension, {second, mDimAssoc}},
        {"curve nothing is attached to", mCurve, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list starts with an id that is not expected in the result, so the call has to clear
        // it rather than add to it.
        TyDbObjectIdArray found{note};
        ASSERT_EQ(tydbGetDimAssocIds(c.object, found), Tyrn::eOk);
        EXPECT_EQ(found, c.expected);
    }
    TyDbObjectIdArray found{note};
    EXPECT_EQ(tydbGetDimAssocIds(TyDbObjectId(), found), Tyrn::eNullObjectId);
    // The list is emptied even when the call fails, so a caller never sees ids from earlier use.
    EXPECT_EQ(found, TyDbObjectIdArray());
}

}
