// The sketch objects of a drawing view: the class tree, the sketch's entities in the view's
// sketch block and their marks, removing a sketch, showing it for sketch mode, and its filing
// with the last-evaluated copy of its definition.
#include "TyHvSketchFixture.h"

#include "TyHvAllocationSweep.h"
#include "TyHvCaseFolder.h"

#include "assoc/TyDbAssoc2dConstraintGroup.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLine.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "db/TyDbUndoController.h"
#include "db/TyResbuf.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePlane.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "symbols/TyRxImpSketchManager.h"
#include "symbols/TyRxImpSketchObject.h"
#include "symbols/TyRxSketchClasses.h"
#include "viewrep/TyDbViewRep.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<TyDbObjectId>;

// Turns the library's array into a vector, which GoogleTest can compare and print.
Ids idsOf(const TyArray<TyDbObjectId>& array)
{
    return Ids(array.begin(), array.end());
}

// Adds one section sketch and one free sketch to the base view, so that tests can check how a
// symbol sketch and a free sketch differ and that work on one leaves the other's entities alone.
class SketchObjects : public TyHvSketchTest {
protected:
    void SetUp() override
    {
        TyHvSketchTest::SetUp();
        // A failed ASSERT in the base class returns only from the base SetUp. Without this check
        // the lines below would go on to a view that may not exist.
        if (HasFatalFailure())
            return;
        // The order fixes the tags: the section sketch gets 1 and the free sketch 2, and a later
        // test expects 1 by number.
        mSection = manager().create<TyRxSectionSketch>();
        mFree = manager().create<TyRxFreeSketch>();
        ASSERT_NE(mSection, nullptr);
        ASSERT_NE(mFree, nullptr);
    }

    // A line in the sketch block marked for the sketch (unmarked for null).
    TyDbObjectId addLine(TyRxSketchObject* pMarkedFor, double y = 0.0)
    {
        // The line goes into the block first, as marking works through ids and needs an entity
        // that is in the database.
        const TyDbObjectId id = addToSketchBlock(new TyDbLine(TyGePoint3d(0, y, 0), TyGePoint3d(10, y, 0)));
        if (pMarkedFor)
            pMarkedFor->addEntities(TyArray<TyDbObjectId>{id});
        return id;
    }

    // The entity of the view's own block that sits in the sketch block.
    TyDbObjectId viewBlockReference() const
    {
        // The view's reference is put there when the sketch block is made, before any test entity,
        // so it comes first.
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(sketchBlockId(), TyDb::kForRead);
        return pBlock->entityIds().first();
    }

    bool isErased(const TyDbObjectId& id) const { return id.isErased(); }

    // Both sketches belong to the manager. A pointer is dangling once its sketch is deleted, so
    // tests that delete one look it up again by tag.
    TyRxSectionSketch* mSection = nullptr;
    TyRxFreeSketch* mFree = nullptr;
};

}

// ----- Classes

TEST_F(SketchObjects, CastFollowsTheClassTreeAndADefaultSketchHoldsNothing)
{
    // These two are made without a manager, which shows what a sketch holds before it gets an
    // owner and a tag.
    TyRxDetailSketch detail;
    TyRxSectionSketch section;
    struct Case {
        const char* what;
        const TyRxObject* pCast;
        const TyRxObject* pExpected;
    };
    // A cast gives the same object for its own class and the classes above it, and null for a
    // sibling or a null pointer.
    const Case cases[] = {
        {"null", TyRxSketchObject::cast(nullptr), nullptr},
        {"a detail sketch as a section sketch", TyRxSectionSketch::cast(&detail), nullptr},
        {"a detail sketch as a symbol sketch", TyRxSymbolSketch::cast(&detail), &detail},
        {"a detail sketch as a sketch", TyRxSketchObject::cast(&detail), &detail},
        {"a free sketch as a symbol sketch", TyRxSymbolSketch::cast(mFree), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.pCast, c.pExpected);
    }
    EXPECT_EQ(section.sketchTag(), 0);
    EXPECT_EQ(section.owningSketchManager(), nullptr);
    EXPECT_TRUE(section.sketchBlkRefId().isNull());
    EXPECT_TRUE(section.symbolObjId().isNull());
    EXPECT_TRUE(section.childViewId().isNull());
    EXPECT_TRUE(section.definitionEntityId().isNull());
    EXPECT_EQ(std::u16string(TyRxSymbolSketch::className()), u"TyRxSymbolSketch");
    // The symbol sketch is a base class only: it is registered, but its class creates no object.
    EXPECT_EQ(TyRxSymbolSketch::desc()->create(), nullptr);
    // The sketch asks its manager for the reference, which is why the section sketch without an
    // owner above gives a null id.
    EXPECT_EQ(mSection->sketchBlkRefId(), manager().sketchBlockReference());
}

// ----- Entities

TEST_F(SketchObjects, ListingFollowsTheTagRulesAndAForeignUnmarkedEntityStopsIt)
{
    // Listing walks the block in the order in which entities were added, so this order decides
    // what is found before the unmarked line: the reference, section, free, unmarked, section.
    const TyDbObjectId reference = viewBlockReference();
    const TyDbObjectId sectionFirst = addLine(mSection, 1);
    const TyDbObjectId freeLine = addLine(mFree, 2);
    const TyDbObjectId foreign = addLine(nullptr, 3);
    const TyDbObjectId sectionLast = addLine(mSection, 4);
    // A sketch of tag 0 is one read back before it was given a tag: it lists everything.
    std::unique_ptr<TyRxSketchObject> pUntagged;
    {
        // The file form of a free sketch is its class name and its tag, so two writes are enough
        // to get a sketch with tag 0 and no manager.
        TyDbMemoryDwgFiler record(mpDatabase.get());
        record.writeString(u"TyRxFreeSketch");
        record.writeInt16(0);
        record.rewind();
        TyRxSketchObject* pRead = nullptr;
        ASSERT_EQ(TyRxSketchObject::dwgInFields(&record, 1, pRead), Tyrn::eOk);
        pUntagged.reset(pRead);
    }
    struct Case {
        const char* what;
        const TyRxSketchObject* pSketch;
        bool foreignPresent;
        Ids expected;
        Tyrn::ErrorStatus status;
    };
    // With the unmarked line erased, the section sketch finds both its lines. With it present, the
    // walk ends there and the second section line is never reached. The free sketch has found its
    // one line by then, but still reports the error.
    const Case cases[] = {
        {"tag 0 without owner: no sketch block", pUntagged.get(), true, {}, Tyrn::eNullObjectId},
        {"a tagged sketch passes over the view block reference", mSection, false, {sectionFirst, sectionLast},
         Tyrn::eOk},
        {"a foreign unmarked entity stops the listing", mSection, true, {sectionFirst}, Tyrn::eNotApplicable},
        {"another sketch's marks are not listed", mFree, true, {freeLine}, Tyrn::eNotApplicable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The line may be erased from the case before, so it is opened even if erased;
            // erase(false) brings it back.
            TyDbObjectPointer<TyDbEntity> pForeign(foreign, TyDb::kForWrite, true);
            pForeign->erase(!c.foreignPresent);
        }
        TyArray<TyDbObjectId> listed;
        EXPECT_EQ(c.pSketch->getEntities(listed), c.status);
        // The ids gathered before an error stay in the array, so a caller has to look at the
        // status to know whether the list is complete.
        EXPECT_EQ(idsOf(listed), c.expected);
        // Only the section sketch may claim its first line, and it does so even when the listing
        // stops later, since the line comes before the unmarked one.
        EXPECT_EQ(c.pSketch->hasEntity(sectionFirst), !c.expected.empty() && c.expected.front() == sectionFirst);
    }
    EXPECT_NE(reference, sectionFirst);
}

TEST_F(SketchObjects, MarkingTakesAnEntityOverFromAnotherSketch)
{
    // An entity has one mark, so marking it for a second sketch replaces the first tag instead of
    // adding one.
    const TyDbObjectId line = addLine(mFree);
    const TyDbObjectId erased = addLine(nullptr, 1);
    {
        TyDbObjectPointer<TyDbEntity> pErased(erased, TyDb::kForWrite);
        pErased->erase(true);
    }
    ASSERT_EQ(markOf(line), mFree->sketchTag());
    // The null id is in the list to show that it is passed over and does not keep the others from
    // being marked.
    mSection->addEntities(TyArray<TyDbObjectId>{line, erased, TyDbObjectId()});
    EXPECT_EQ(markOf(line), mSection->sketchTag());
    EXPECT_EQ(markOf(erased), mSection->sketchTag()) << "erased entities are marked too";

    // Construction geometry is what carries the mark, the definition entity excepted.
    const TyDbObjectId definition = addPolyline({{0, 0}, {10, 0}}, false);
    // Setting the definition marks the entity with the sketch's tag too, so the mark alone does
    // not tell construction geometry from the definition.
    mSection->setDefinitionEntityId(definition);
    const TyDbObjectId unmarked = addLine(nullptr, 2);
    struct Case {
        const char* what;
        TyDbObjectId entity;
        bool expected;
    };
    const Case cases[] = {
        {"marked with the tag", line, true},
        {"the definition entity, marked too", definition, false},
        {"unmarked", unmarked, false},
        {"marked for the free sketch", addLine(mFree, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbObjectPointer<TyDbEntity> pEntity(c.entity, TyDb::kForRead);
        EXPECT_EQ(mSection->isConstructionGeometry(*pEntity), c.expected);
    }
    EXPECT_EQ(markOf(definition), mSection->sketchTag());
    TyArray<TyDbObjectId> construction;
    EXPECT_EQ(mSection->getConstructionGeometry(construction), Tyrn::eNotApplicable) << "the unmarked line stops it";
    // The walk passes over the erased line although it is marked, and ends at the unmarked one.
    // The definition is still in this partial list, even though isConstructionGeometry refuses it,
    // so the list must not be used after an error.
    EXPECT_EQ(idsOf(construction), (Ids{line, definition})) << "a failed listing is answered as it stands";
}

// ----- Removing a sketch

TEST_F(SketchObjects, DeletingASectionSketchErasesItsEntitiesGroupAndSymbolButAnUndoReplayTouchesNothing)
{
    // Builds the same full sketch twice and removes it in two ways. While undo replays, the
    // entities are restored or erased by records of their own, so the manager may drop only the
    // sketch object.
    struct Case {
        const char* what;
        bool undoing;
    };
    for (const Case& c : {Case{"deleted by the user", false}, Case{"removed while undo replays", true}}) {
        SCOPED_TRACE(c.what);
        TyRxSectionSketch* pSketch = manager().create<TyRxSectionSketch>();
        // Kept aside because pSketch no longer points to a sketch once it is removed.
        const uint16_t tag = pSketch->sketchTag();
        const TyDbObjectId definition = addPolyline({{0, 0}, {10, 0}, {10, 10}}, false);
        const TyDbObjectId construction = addLine(pSketch, 5);
        const TyDbObjectId symbol = addSymbol();
        // Belongs to the free sketch in the same block and must survive both ways of removal.
        const TyDbObjectId other = addLine(mFree, 6);
        pSketch->setSymbolObjId(symbol);
        pSketch->setDefinitionEntityId(definition);
        TyDbObjectId groupId;
        // With true the group is made if the sketch has none yet.
        pSketch->imp()->getConstraintGroup(groupId, true);
        ASSERT_FALSE(groupId.isNull());
        {
            TyDbObjectPointer<TyDbAssoc2dConstraintGroup> pGroup(groupId, TyDb::kForWrite);
            const TyDbFullSubentPath edge(definition, TyDbSubentId(TyDb::kEdgeSubentType, 1));
            ASSERT_EQ(pGroup->addConstrainedGeometry(edge), Tyrn::eOk);
            // The value 10.0 is the length of either edge of the definition, so the constraint
            // agrees with the geometry as drawn.
            ASSERT_EQ(pGroup->addExplicitConstraint(TyArray<TyDbFullSubentPath>{edge}, 10.0), Tyrn::eOk);
        }
        ASSERT_EQ(pSketch->getConstraintGroup(), groupId);

        if (c.undoing) {
            TyDbMemoryDwgFiler record(mpDatabase.get(), TyDb::kUndoFiler);
            record.writeUInt16(tag);
            record.rewind();
            // Replaying a creation takes the sketch away again, and its record needs only the tag.
            // No undo group is open, so the inverse cannot be written and the status says so, but
            // the sketch is removed nonetheless, as the next check shows.
            ASSERT_EQ(manager().applyPartialUndo(&record, kSketchCreated), Tyrn::eNotApplicable);
        } else {
            manager().deleteSketch(pSketch);
        }
        EXPECT_EQ(manager().getSketchFromTag(tag), nullptr);
        // Deleting must erase all four objects that belong to the sketch, and the replay must
        // erase none of them.
        for (const TyDbObjectId& id : {definition, construction, symbol, groupId}) {
            EXPECT_EQ(isErased(id), !c.undoing) << id.handle().value();
        }
        EXPECT_FALSE(isErased(other));
    }
}

// ----- Sketch mode

TEST_F(SketchObjects, AFreeSketchStaysVisibleAndASymbolSketchHandsItsDefinitionLayerToItsSymbol)
{
    // A layer of its own, so that the symbol's final layer can only have come from the definition.
    TyDbObjectId redLayer;
    {
        TyDbObjectPointer<TyDbLayerTable> pLayers(mpDatabase->layerTableId(), TyDb::kForWrite);
        auto* pLayer = new TyDbLayerTableRecord;
        pLayer->setName(u"Sketch red");
        ASSERT_EQ(pLayers->add(redLayer, pLayer), Tyrn::eOk);
        pLayer->close();
    }
    const TyDbObjectId definition = addPolyline({{0, 0}, {10, 0}}, false);
    const TyDbObjectId symbol = addSymbol();
    mSection->setSymbolObjId(symbol);
    mSection->setDefinitionEntityId(definition);
    const TyDbObjectId sectionLine = addLine(mSection, 1);
    const TyDbObjectId freeLine = addLine(mFree, 2);
    // The temporary smart pointer closes the entity at the end of the statement, so nothing stays
    // open when the sketches are switched.
    const auto visible = [](const TyDbObjectId& id) {
        return TyDbObjectPointer<TyDbEntity>(id, TyDb::kForRead)->visibility() == TyDb::kVisible;
    };
    const auto layer = [](const TyDbObjectId& id) { return TyDbObjectPointer<TyDbEntity>(id, TyDb::kForRead)->layerId(); };

    // The casts give both list elements one type, which the braced list in the loop needs.
    for (TyRxSketchObject* pSketch : {static_cast<TyRxSketchObject*>(mSection), static_cast<TyRxSketchObject*>(mFree)})
        pSketch->imp()->activate();
    EXPECT_TRUE(visible(sectionLine));
    EXPECT_EQ(layer(definition), layer(symbol)) << "the symbol's layer shows on the definition while edited";
    {
        TyDbObjectPointer<TyDbEntity> pDefinition(definition, TyDb::kForWrite);
        // Stands for the user's change of layer during editing; leaving sketch mode has to carry
        // it over to the symbol.
        pDefinition->setLayer(redLayer);
    }
    for (TyRxSketchObject* pSketch : {static_cast<TyRxSketchObject*>(mSection), static_cast<TyRxSketchObject*>(mFree)})
        pSketch->imp()->deActivate();
    // The section sketch hides its line and its definition when it is left, because the symbol
    // shows in their place. The free sketch has no symbol, so its line stays.
    EXPECT_FALSE(visible(sectionLine));
    EXPECT_FALSE(visible(definition));
    EXPECT_TRUE(visible(freeLine));
    EXPECT_EQ(layer(symbol), redLayer);
}

// ----- Filing

namespace {

// Moves the polyline's second vertex, so that it differs from a copy taken before.
void moveSecondVertex(const TyDbObjectId& polylineId)
{
    TyDbObjectPointer<TyDbPolyline> pPolyline(polylineId, TyDb::kForWrite);
    // The definitions passed here have (10, 0) as their second vertex, so this is a real change of
    // geometry.
    pPolyline->setPointAt(1, TyGePoint2d(20, 5));
}

}

TEST_F(SketchObjects, AFileTakesTheCopyAfreshAndAnUndoRecordBringsTheFiledOneBack)
{
    const TyDbObjectId definition = addPolyline({{0, 0}, {10, 0}, {10, 10}}, false);
    const TyDbObjectId symbol = addSymbol();
    mSection->setSymbolObjId(symbol);
    mSection->setChildViewId(mViewId);
    mSection->setDefinitionEntityId(definition);
    // Setting the definition also takes the copy it is compared with, so right afterwards there is
    // no difference.
    ASSERT_FALSE(mSection->isDefinitionDifferentWithLastEvaluated());
    // The copy the sketch files is the one taken before the definition moved.
    moveSecondVertex(definition);
    ASSERT_TRUE(mSection->isDefinitionDifferentWithLastEvaluated());

    struct Case {
        const char* what;
        bool asText;
        TyDb::FilerType type;
        bool differsAfterReading;
    };
    // The entity in the drawing has moved and the filed copy has not. A reader that takes a new
    // copy therefore sees no difference, and one that keeps the filed copy does. The text form
    // takes a new one even with an undo filer.
    const Case cases[] = {
        {"binary, file: the copy is taken afresh", false, TyDb::kFileFiler, false},
        {"binary, undo: the filed copy comes back", false, TyDb::kUndoFiler, true},
        {"binary, copy filer: the filed copy comes back", false, TyDb::kCopyFiler, true},
        {"text: the copy is taken afresh", true, TyDb::kUndoFiler, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has no manager; the ids it reads are enough to find the definition and compare it.
        TyRxSectionSketch target;
        if (c.asText) {
            TyDbMemoryDxfFiler filer(mpDatabase.get(), c.type);
            ASSERT_EQ(mSection->dxfOutFields(&filer), Tyrn::eOk);
            filer.rewind();
            ASSERT_EQ(target.dxfInFields(&filer, 1), Tyrn::eOk);
            EXPECT_TRUE(filer.atEOF());
        } else {
            TyDbMemoryDwgFiler filer(mpDatabase.get(), c.type);
            ASSERT_EQ(mSection->dwgOutFields(&filer), Tyrn::eOk);
            filer.rewind();
            ASSERT_EQ(target.dwgInFields(&filer, 1), Tyrn::eOk);
            EXPECT_EQ(filer.bytesLeft(), 0u);
        }
        EXPECT_EQ(target.sketchTag(), mSection->sketchTag());
        EXPECT_EQ(target.symbolObjId(), symbol);
        EXPECT_EQ(target.childViewId(), mViewId);
        EXPECT_EQ(target.definitionEntityId(), definition);
        EXPECT_EQ(target.isDefinitionDifferentWithLastEvaluated(), c.differsAfterReading);
    }
}

// A sketch read by its class name is made before its fields are read: an allocation that fails
// while they are read leaves nothing made behind (the leak check of the sanitizer build sees it),
// and a read that ends well hands out the whole sketch.
TEST_F(SketchObjects, ASketchReadByItsClassNameLeaksNothingWhenAnAllocationFails)
{
    mSection->setDefinitionEntityId(addPolyline({{0, 0}, {10, 0}, {10, 10}}, false));
    TyDbMemoryDwgFiler written(mpDatabase.get(), TyDb::kUndoFiler);
    // The static form writes the class name before the fields, which lets the reader make the
    // right class.
    ASSERT_EQ(TyRxSketchObject::dwgOutFields(&written, mSection), Tyrn::eOk);
    std::unique_ptr<TyDbMemoryDwgFiler> pFiler;
    const uint64_t runs = TyHvAllocationSweep::sweep(
        TyHvAllocationSweep::Source::OperatorNew,
        [&] {
            // Every run reads the same bytes from the start through a new filer, so a run that
            // broke off midway does not affect the next one.
            pFiler = std::make_unique<TyDbMemoryDwgFiler>(mpDatabase.get(), TyDb::kUndoFiler);
            pFiler->setData(written.data(), written.size());
        },
        [&] {
            TyRxSketchObject* pRead = nullptr;
            const Tyrn::ErrorStatus es = TyRxSketchObject::dwgInFields(pFiler.get(), 1, pRead);
            // Takes over whatever was handed out, so a sketch left behind by a failed run can only
            // be one that the reader itself did not release.
            const std::unique_ptr<TyRxSketchObject> pSketch(pRead);
            // eInvalidInput serves as a mark for a read that claims success without a whole
            // sketch; the check after each run refuses it.
            if (es == Tyrn::eOk && (!pSketch || pSketch->sketchTag() != mSection->sketchTag()))
                return Tyrn::eInvalidInput;
            return es;
        },
        [&](uint64_t n, const TyHvAllocationSweep::Outcome& outcome) {
            SCOPED_TRACE(n);
            EXPECT_NE(outcome.status, Tyrn::eInvalidInput);
        });
    // Guards against a sweep that never ran the read and so had nothing to find.
    EXPECT_GT(runs, 0u);
}

// A filed copy names its class: a class that is missing, is no entity or makes no object ends
// the read before anything is made, the sketch keeps what it had, and the manager reading the
// sketch (in its record or in an undo record) refuses it instead of reading the copy's fields
// as the next sketch.
TEST_F(SketchObjects, AFiledCopyOfAClassThatCannotBeMadeFailsTheReadAndChangesNothing)
{
    const TyDbObjectId definition = addPolyline({{0, 0}, {10, 0}}, false);
    mSection->setDefinitionEntityId(definition);
    struct Case {
        const char* what;
        const char16_t* className;
        Tyrn::ErrorStatus expected;
    };
    // The same kinds of refusal as for a sketch's own class name: an unknown name is a wrong type,
    // while a known class that is no entity or creates nothing gives eNoGeometry.
    const Case cases[] = {
        {"no class of the name", u"TyHvNoSuchEntity", Tyrn::eWrongObjectType},
        {"a class that is no entity", u"TyRxSketchManager", Tyrn::eNoGeometry},
        {"an entity class that makes no object", u"TyDbCurve", Tyrn::eNoGeometry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes a section sketch's fields: the tag, three ids, the flag that a copy follows, and
        // the copy's class name. The tag is 7 and the ids are null, so anything stored from it
        // would differ from mSection.
        const auto writeSketch = [&](TyDbDwgFiler& filer) {
            filer.writeInt16(7);
            filer.writeSoftPointerId(TyDbSoftPointerId());
            filer.writeSoftPointerId(TyDbSoftPointerId());
            filer.writeSoftPointerId(TyDbSoftPointerId());
            filer.writeBool(true);
            filer.writeString(c.className);
            // What a polyline copy's fields would start with.
            filer.writeHandle(TyDbHandle(0));
        };
        TyDbMemoryDwgFiler filer(mpDatabase.get(), TyDb::kUndoFiler);
        writeSketch(filer);
        filer.rewind();
        EXPECT_EQ(mSection->dwgInFields(&filer, 1), c.expected);
        EXPECT_EQ(filer.filerStatus(), c.expected);
        // Still the tag given in SetUp and not the 7 of the record.
        EXPECT_EQ(mSection->sketchTag(), 1);
        EXPECT_EQ(mSection->definitionEntityId(), definition);
        EXPECT_FALSE(mSection->isDefinitionDifferentWithLastEvaluated());

        // The same sketch inside a manager's record, before a second sketch.
        TyRxSketchManager target;
        TyDbMemoryDwgFiler record(mpDatabase.get(), TyDb::kUndoFiler);
        record.writeInt16(9);
        record.writeSoftPointerId(TyDbSoftPointerId());
        record.writeSoftPointerId(TyDbSoftPointerId());
        // Two sketches are announced. If the first failure were passed over, the reader would take
        // the handle behind the copy's name for the start of the second sketch.
        record.writeInt32(2);
        record.writeString(u"TyRxSectionSketch");
        writeSketch(record);
        record.writeString(u"TyRxFreeSketch");
        record.writeInt16(8);
        record.writeUInt16(0);
        record.writeHardPointerId(TyDbHardPointerId());
        record.writeHardPointerId(TyDbHardPointerId());
        record.rewind();
        EXPECT_EQ(target.dwgInFields(&record, 1, nullptr), c.expected);
        EXPECT_FALSE(target.hasSketchObjects());
        // The 9 read at the start of the record must not be stored either: the manager takes over
        // all of a record or nothing.
        EXPECT_EQ(target.imp()->nextTag(), 0);

        // And as the undo record of a deleted sketch: nothing comes back.
        TyDbMemoryDwgFiler undoRecord(mpDatabase.get(), TyDb::kUndoFiler);
        // The record of a deletion is the class name and the sketch's fields, from which the
        // replay makes the sketch again.
        undoRecord.writeString(u"TyRxSectionSketch");
        writeSketch(undoRecord);
        undoRecord.rewind();
        EXPECT_EQ(manager().applyPartialUndo(&undoRecord, kSketchDeleted), c.expected);
        EXPECT_EQ(manager().getSketchFromTag(7), nullptr);
    }
}

TEST_F(SketchObjects, ADeletionUndoneBringsTheSketchBackWithItsFiledCopy)
{
    const TyDbObjectId definition = addPolyline({{0, 0}, {10, 0}, {10, 10}}, false);
    const TyDbObjectId symbol = addSymbol();
    mSection->setSymbolObjId(symbol);
    mSection->setDefinitionEntityId(definition);
    // Moved after the copy was taken, so that the filed copy differs from the drawing and can be
    // recognised after the undo.
    moveSecondVertex(definition);
    const uint16_t tag = mSection->sketchTag();
    {
        // One group holds both the manager's record and the erasing of the entities, so a single
        // undo() brings them all back.
        TyDbUndoGroup group(mpDatabase.get());
        manager().deleteSketch(mSection);
    }
    ASSERT_EQ(manager().getSketchFromTag(tag), nullptr);
    ASSERT_TRUE(definition.isErased());
    ASSERT_EQ(mpDatabase->undoController()->undo(), Tyrn::eOk);
    // The undo makes a new sketch object; mSection still points to the deleted one, so the sketch
    // is looked up by its tag.
    const TyRxSectionSketch* pBack = TyRxSectionSketch::cast(manager().getSketchFromTag(tag));
    ASSERT_NE(pBack, nullptr);
    // The owner is not among the filed fields, so the manager has to set it again when it takes
    // the sketch back.
    EXPECT_EQ(pBack->owningSketchManager(), &manager());
    EXPECT_EQ(pBack->symbolObjId(), symbol);
    EXPECT_EQ(pBack->definitionEntityId(), definition);
    EXPECT_FALSE(definition.isErased());
    EXPECT_FALSE(symbol.isErased());
    EXPECT_TRUE(pBack->isDefinitionDifferentWithLastEvaluated()) << "the copy from before the move came back";
}

// ----- Moving

TEST_F(SketchObjects, MovingASketchMovesItsEntitiesAndItsGroupsWorkPlane)
{
    const TyDbObjectId definition = addPolyline({{0, 0}, {10, 0}}, false);
    mSection->setDefinitionEntityId(definition);
    const TyDbObjectId line = addLine(mSection);
    TyDbObjectId groupId;
    // The group's work plane is what the rest of the test follows, so the group is made here
    // before anything moves.
    mSection->imp()->getConstraintGroup(groupId, true);
    {
        TyDbObjectPointer<TyDbAssoc2dConstraintGroup> pGroup(groupId, TyDb::kForWrite);
        ASSERT_EQ(pGroup->addConstrainedGeometry(TyDbFullSubentPath(definition, TyDbSubentId(TyDb::kEdgeSubentType, 1))),
                  Tyrn::eOk);
    }
    const auto workPlane = [&] { return TyDbObjectPointer<TyDbAssoc2dConstraintGroup>(groupId, TyDb::kForRead)->getWorkPlane(); };
    const auto lineStart = [&] { return TyDbObjectPointer<TyDbLine>(line, TyDb::kForRead)->startPoint(); };
    const TyGePlane viewportPlane = workPlane();

    // Entities and work plane must move together: the line's start goes from z 0 to z 5 and the
    // plane's point by the same 5. Otherwise the constraints would be solved in a plane the
    // geometry is not in.
    manager().transformSketches(TyGeMatrix3d::translation({0, 0, 5}));
    EXPECT_TRUE(lineStart().isEqualTo(TyGePoint3d(0, 0, 5)));
    EXPECT_TRUE(workPlane().pointOnPlane().isEqualTo(viewportPlane.pointOnPlane() + TyGeVector3d(0, 0, 5)));

    // A parallel plane carries the entities along its normal; another plane changes nothing.
    TyGePoint3d origin;
    TyGeVector3d u, v;
    workPlane().getCoordSystem(origin, u, v);
    // Taken from the plane's own axes, so the expected positions hold whichever way the plane
    // faces.
    const TyGeVector3d normal = u.crossProduct(v);
    const TyGePlane parallel(origin + normal * 3.0, u, v);
    manager().updateConstraintGroupWorkPlanes(parallel);
    // The entities follow by the distance between the planes, here 3. With a normal of (0, 0, 1)
    // the start goes from z 5 to z 8.
    EXPECT_TRUE(lineStart().isEqualTo(TyGePoint3d(0, 0, 5) + normal * 3.0));
    EXPECT_TRUE(workPlane().pointOnPlane().isEqualTo(parallel.pointOnPlane()));
    // A plane through u and the normal stands upright on the work plane, so no shift along the
    // normal leads to it and the call has to leave everything in place.
    manager().updateConstraintGroupWorkPlanes(TyGePlane(origin, u, normal));
    EXPECT_TRUE(lineStart().isEqualTo(TyGePoint3d(0, 0, 5) + normal * 3.0));
    EXPECT_TRUE(workPlane().pointOnPlane().isEqualTo(parallel.pointOnPlane()));
    EXPECT_TRUE(workPlane().isParallelTo(parallel));
}

// A section sketch files its tag and then three ids. Each case breaks that order at another point:
// at the tag, at the first id and at the third.
TEST_F(SketchObjects, TextFilingDemandsItsGroupsInOrder)
{
    struct Case {
        const char* what;
        TyRxSketchObject* pSketch;
        std::vector<int> groups;   // 70: a 16-bit integer, 330: an id
        Tyrn::ErrorStatus expected;
        int leftFor;               // the group the reader pushed back
    };
    const Case cases[] = {
        {"free sketch: an id where the tag is due", mFree, {330}, Tyrn::eBadDxfSequence, 330},
        {"section sketch: a tag where the symbol is due", mSection, {70, 70}, Tyrn::eBadDxfSequence, 70},
        {"section sketch: only two of its ids", mSection, {70, 330, 330, 70}, Tyrn::eBadDxfSequence, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t tagBefore = c.pSketch->sketchTag();
        TyDbMemoryDxfFiler filer(mpDatabase.get());
        for (const int group : c.groups) {
            if (group == 70)
                filer.writeInt16(70, 42);
            else
                filer.writeObjectId(330, mViewId);
        }
        filer.rewind();
        EXPECT_EQ(c.pSketch->dxfInFields(&filer, 1), c.expected);
        EXPECT_EQ(c.pSketch->sketchTag(), tagBefore) << "nothing is stored from a record read in part";
        resbuf next{};
        // The group that did not fit is returned to the filer, so reading on gives that group and
        // not the one behind it.
        ASSERT_EQ(filer.readItem(&next), Tyrn::eOk);
        EXPECT_EQ(next.restype, c.leftFor);
    }
}

// A drawing saved and opened again holds the view's sketches, each of its class and tag with its
// ids, and a symbol sketch compares its definition with a copy taken from the file's entity.
TEST_F(SketchObjects, AReopenedDrawingHoldsTheSketchesWithCopiesTakenFromItsEntities)
{
    const TyDbObjectId definition = addPolyline({{0, 0}, {10, 0}, {10, 10}}, false);
    const TyDbObjectId symbol = addSymbol();
    mSection->setSymbolObjId(symbol);
    mSection->setDefinitionEntityId(definition);
    const TyDbObjectId freeLine = addLine(mFree);
    // The saved drawing then holds the moved vertex while the sketch still has the older copy, so
    // no difference after reopening proves that the copy was taken from the file.
    moveSecondVertex(definition);
    ASSERT_TRUE(mSection->isDefinitionDifferentWithLastEvaluated());
    TyHvCaseFolder folder;
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = tyFromPosixPath((folder.path() / (asText ? "sketches.dxt" : "sketches.tyd")).string());
        // false leaves out the default contents, as a database that a drawing is read into needs.
        TyDbDatabase reopened(false);
        if (asText) {
            ASSERT_EQ(mpDatabase->dxfOut(path.kwszPtr()), Tyrn::eOk);
            ASSERT_EQ(reopened.dxfIn(path.kwszPtr()), Tyrn::eOk);
        } else {
            ASSERT_EQ(mpDatabase->saveAs(path.kwszPtr()), Tyrn::eOk);
            ASSERT_EQ(reopened.readDwgFile(path.kwszPtr()), Tyrn::eOk);
        }
        // Ids are valid in one database only, but handles are saved with the drawing, so each
        // original is found again by its handle.
        const auto idIn = [&](const TyDbObjectId& original) {
            TyDbObjectId id;
            EXPECT_EQ(reopened.getTyDbObjectId(id, false, original.handle()), Tyrn::eOk);
            return id;
        };
        TyDbObjectPointer<TyDbViewRep> pView(idIn(mViewId), TyDb::kForRead);
        ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
        TyRxSketchManager& reopenedManager = *pView->getSketchManager();
        // Closed before the manager is used, because the manager opens the view itself. The
        // manager lives on in the database's view.
        pView.close();
        const TyRxSectionSketch* pSection =
            TyRxSectionSketch::cast(reopenedManager.getSketchFromTag(mSection->sketchTag()));
        const TyRxFreeSketch* pFree = TyRxFreeSketch::cast(reopenedManager.getSketchFromTag(mFree->sketchTag()));
        ASSERT_NE(pSection, nullptr);
        ASSERT_NE(pFree, nullptr);
        EXPECT_EQ(pSection->symbolObjId(), idIn(symbol));
        EXPECT_EQ(pSection->definitionEntityId(), idIn(definition));
        EXPECT_FALSE(pSection->isDefinitionDifferentWithLastEvaluated()) << "the copy is the file's definition";
        {
            TyDbObjectPointer<TyDbPolyline> pDefinition(idIn(definition), TyDb::kForWrite);
            // Moves the third vertex from (10, 10) to (30, 30) in the reopened drawing only, so
            // the second round starts from the same original. Without a copy to compare with, the
            // check above could have passed for the wrong reason.
            pDefinition->setPointAt(2, TyGePoint2d(30, 30));
        }
        EXPECT_TRUE(pSection->isDefinitionDifferentWithLastEvaluated()) << "there is a copy to differ from";
        EXPECT_TRUE(pFree->hasEntity(idIn(freeLine)));
    }
}
