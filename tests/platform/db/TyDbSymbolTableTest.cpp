// The default drawing, the symbol tables and their records, blocks with their entities, and
// the common entity properties.
#include "TyDbTestFixture.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"
#include "db/TyDbUndoController.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Gathers record names in the order the iterator gives them; Table is the class the id is opened
// as. The skipDeleted flag goes to newIterator and to each step alike, so the first record is
// filtered by the same rule as those after it.
template <class Table>
std::vector<TyString> namesIn(TyDbObjectId tableId, bool skipDeleted = true)
{
    TyDbObjectPointer<Table> pTable(tableId, TyDb::kForRead);
    TyDbSymbolTableIterator* pRaw = nullptr;
    pTable->newIterator(pRaw, true, skipDeleted);
    // newIterator hands over a raw pointer that the caller must delete, so it is taken into a
    // unique_ptr before the walk begins.
    std::unique_ptr<TyDbSymbolTableIterator> pIterator(pRaw);
    std::vector<TyString> names;
    for (; !pIterator->done(); pIterator->step(true, skipDeleted)) {
        TyDbSymbolTableRecord* pRecord = nullptr;
        // The last argument lets an erased record be opened. A walk with skipDeleted false reaches
        // such records, and pRecord is used right after without a check.
        pIterator->getRecord(pRecord, TyDb::kForRead, true);
        names.push_back(pRecord->name());
        pRecord->close();
    }
    return names;
}

// Adds a layer and returns its id. A caller expecting a refusal passes the status it expects and
// gets a null id back.
TyDbObjectId addLayer(TyDbDatabase* pDatabase, const char16_t* name, Tyrn::ErrorStatus expected = Tyrn::eOk)
{
    TyDbObjectPointer<TyDbLayerTable> pLayers(pDatabase->layerTableId(), TyDb::kForWrite);
    TyDbLayerTableRecord* pLayer = new TyDbLayerTableRecord;
    pLayer->setName(name);
    TyDbObjectId id;
    EXPECT_EQ(pLayers->add(id, pLayer), expected);
    if (expected != Tyrn::eOk) {
        // A refused record did not pass to the database, so it is still owned here and must be
        // deleted. An accepted one belongs to the database and is only closed.
        delete pLayer;
        return TyDbObjectId();
    }
    pLayer->close();
    return id;
}

}

class SymbolTableTest : public DbTest {};

// The names are compared as whole vectors, so an extra record, a missing one or a different order
// fails the test.
TEST_F(SymbolTableTest, ADefaultDrawingHoldsTheStandardRecords)
{
    EXPECT_EQ(namesIn<TyDbBlockTable>(db()->blockTableId()), (std::vector<TyString>{u"*Model_Space", u"*Paper_Space"}));
    EXPECT_EQ(namesIn<TyDbLayerTable>(db()->layerTableId()), (std::vector<TyString>{u"0"}));
    EXPECT_EQ(namesIn<TyDbLinetypeTable>(db()->linetypeTableId()),
              (std::vector<TyString>{u"ByBlock", u"ByLayer", u"Continuous"}));
    EXPECT_EQ(namesIn<TyDbRegAppTable>(db()->regAppTableId()), (std::vector<TyString>{u"TYRN"}));
    EXPECT_TRUE(db()->namedObjectsDictionaryId().isValid());
    // Making the standard records must not count as a change to the drawing. This is asked before
    // anything below opens a record.
    EXPECT_FALSE(db()->isModified());

    TyDbObjectPointer<TyDbLayerTableRecord> pLayer0(db()->clayer(), TyDb::kForRead);
    EXPECT_EQ(pLayer0->name(), u"0");
    EXPECT_EQ(pLayer0->linetypeObjectId(), db()->continuousLinetype());
    EXPECT_EQ(pLayer0->colorIndex(), 7);
    TyDbObjectPointer<TyDbBlockTableRecord> pModel(db()->modelSpaceId(), TyDb::kForRead);
    EXPECT_TRUE(pModel->isLayout());
    EXPECT_FALSE(pModel->isAnonymous());
}

// Passing false to the constructor leaves out the standard records: the table ids are null and the
// handle seed still stands at 1. Tests that read a file back start from such a database.
TEST_F(SymbolTableTest, AnEmptyDatabaseHoldsNothing)
{
    TyDbDatabase empty(false);
    EXPECT_TRUE(empty.blockTableId().isNull());
    EXPECT_TRUE(empty.clayer().isNull());
    EXPECT_EQ(empty.handseed().value(), 1u);
}

// Names are compared without regard to case, so "WALLS" is refused while "Walls" exists. The
// listing follows the order of adding: an alphabetical one, ignoring case, would put "doors"
// before "Walls".
TEST_F(SymbolTableTest, AddRefusesANameInUseAndKeepsTableOrder)
{
    addLayer(db(), u"Walls");
    addLayer(db(), u"doors");
    addLayer(db(), u"WALLS", Tyrn::eDuplicateRecordName);
    EXPECT_EQ(namesIn<TyDbLayerTable>(db()->layerTableId()), (std::vector<TyString>{u"0", u"Walls", u"doors"}));
    TyDbObjectPointer<TyDbLayerTable> pLayers(db()->layerTableId(), TyDb::kForRead);
    EXPECT_TRUE(pLayers->has(u"DOORS"));
    TyDbObjectId id;
    // Lookup ignores case just as adding does, so "walls" finds the layer added as "Walls".
    EXPECT_EQ(pLayers->getAt(u"walls", id), Tyrn::eOk);
    EXPECT_EQ(pLayers->getAt(u"windows", id), Tyrn::eKeyNotFound);
}

// The records can live on the stack because every add here is refused and the database never
// becomes their owner.
TEST_F(SymbolTableTest, AddRefusesRecordsItCannotHold)
{
    TyDbObjectPointer<TyDbLayerTable> pLayers(db()->layerTableId(), TyDb::kForWrite);
    TyDbLayerTableRecord unnamed;
    EXPECT_EQ(pLayers->add(&unnamed), Tyrn::eInvalidSymbolTableName);
    TyDbLinetypeTableRecord linetype;
    // The linetype is given a valid name, so that its class is what the layer table refuses and
    // not a missing name.
    linetype.setName(u"Dashed");
    EXPECT_EQ(pLayers->add(&linetype), Tyrn::eWrongObjectType);
    // A refused record must come away without an id, or it would look as if it were in the
    // database.
    EXPECT_TRUE(linetype.objectId().isNull());
    EXPECT_EQ(pLayers->add(nullptr), Tyrn::eNullObjectPointer);
}

// A record outside a database has only the characters of its name checked. Once it is in a table,
// setName also compares the name with those of the other records.
TEST_F(SymbolTableTest, RecordNamesAreChecked)
{
    TyDbLayerTableRecord layer;
    for (const char16_t* bad : {u"", u"a<b", u"a/b", u"a\\b", u"a:b", u"a|b", u"tab\there"})
        EXPECT_EQ(layer.setName(bad), Tyrn::eInvalidSymbolTableName) << TyString(bad).utf8();
    const TyDbObjectId walls = addLayer(db(), u"Walls");
    addLayer(db(), u"Doors");
    TyDbObjectPointer<TyDbLayerTableRecord> pWalls(walls, TyDb::kForWrite);
    EXPECT_EQ(pWalls->setName(u"DOORS"), Tyrn::eDuplicateRecordName);
    // "DOORS" clashes with the other layer when case is ignored, but "WALLS" matches only the
    // record being renamed. A change of case alone is therefore accepted, and the new spelling is
    // stored.
    EXPECT_EQ(pWalls->setName(u"WALLS"), Tyrn::eOk);
    EXPECT_EQ(pWalls->name(), u"WALLS");
}

// An erased record stays in its table. Name lookups and listings pass over it by default and give
// it back only when their flag asks for erased records.
TEST_F(SymbolTableTest, ErasedRecordsAreLeftOutUnlessAskedFor)
{
    const TyDbObjectId walls = addLayer(db(), u"Walls");
    {
        // The block closes the record, and with it ends the write access, before the table is
        // asked about it.
        TyDbObjectPointer<TyDbLayerTableRecord> pWalls(walls, TyDb::kForWrite);
        ASSERT_EQ(pWalls->erase(), Tyrn::eOk);
    }
    TyDbObjectId found;
    {
        TyDbObjectPointer<TyDbLayerTable> pLayers(db()->layerTableId(), TyDb::kForRead);
        EXPECT_FALSE(pLayers->has(u"Walls"));
        EXPECT_EQ(pLayers->getAt(u"Walls", found), Tyrn::eKeyNotFound);
        ASSERT_EQ(pLayers->getAt(u"Walls", found, true), Tyrn::eOk);
        // The erased record is found under the id it had before, so an id kept from earlier still
        // matches.
        EXPECT_EQ(found, walls);
    }
    EXPECT_EQ(namesIn<TyDbLayerTable>(db()->layerTableId()), (std::vector<TyString>{u"0"}));
    // The erased layer is still listed in its old place after "0".
    EXPECT_EQ(namesIn<TyDbLayerTable>(db()->layerTableId(), false), (std::vector<TyString>{u"0", u"Walls"}));
    // An erased record does not hold on to its name: the same name can be added again, and the new
    // record gets an id of its own instead of reviving the old one.
    const TyDbObjectId again = addLayer(db(), u"Walls");
    EXPECT_NE(again, walls);
}

// A block named with only "*S" gets a number when it is added, so two blocks given the same bare
// name do not clash: the first becomes "*S1" and the second "*S2".
TEST_F(SymbolTableTest, BareAnonymousBlockNamesAreNumbered)
{
    TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForWrite);
    std::vector<TyString> names;
    for (int i = 0; i < 2; ++i) {
        TyDbBlockTableRecord* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"*S");
        ASSERT_EQ(pBlocks->add(pBlock), Tyrn::eOk);
        // The name is read back after add, since it then differs from the one given to setName.
        names.push_back(pBlock->name());
        EXPECT_TRUE(pBlock->isAnonymous());
        EXPECT_FALSE(pBlock->isLayout());
        pBlock->close();
    }
    EXPECT_EQ(names, (std::vector<TyString>{u"*S1", u"*S2"}));
}

// Iterating the block gives the entities in the order they were appended. Both circles are added
// before the block is opened for reading.
TEST_F(SymbolTableTest, ABlockKeepsItsEntitiesInOrderAndGivesThemDefaults)
{
    const TyDbObjectId first = addToModelSpace(db(), new TyDbTestCircle(TyGePoint3d(1, 0, 0), 1, u"first"));
    const TyDbObjectId second = addToModelSpace(db(), new TyDbTestCircle(TyGePoint3d(2, 0, 0), 2, u"second"));
    TyDbObjectPointer<TyDbBlockTableRecord> pModel(db()->modelSpaceId(), TyDb::kForRead);
    TyDbBlockTableRecordIterator* pRaw = nullptr;
    ASSERT_EQ(pModel->newIterator(pRaw), Tyrn::eOk);
    // As with the tables, the iterator belongs to the caller and is deleted with this pointer.
    std::unique_ptr<TyDbBlockTableRecordIterator> pIterator(pRaw);
    std::vector<TyDbObjectId> ids;
    for (; !pIterator->done(); pIterator->step()) {
        TyDbObjectId id;
        pIterator->getEntityId(id);
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<TyDbObjectId>{first, second}));

    TyDbObjectPointer<TyDbTestCircle> pCircle(second, TyDb::kForRead);
    EXPECT_EQ(pCircle->blockId(), db()->modelSpaceId());
    // Nothing in this test sets these properties. The layer is the drawing's current one, while
    // linetype, colour and line weight defer to that layer.
    EXPECT_EQ(pCircle->layerId(), db()->clayer());
    EXPECT_EQ(pCircle->layer(), u"0");
    EXPECT_EQ(pCircle->linetypeId(), db()->byLayerLinetype());
    EXPECT_EQ(pCircle->colorIndex(), TyDb::kColorByLayer);
    EXPECT_EQ(pCircle->lineWeight(), TyDb::kLnWtByLayer);
    EXPECT_EQ(pCircle->visibility(), TyDb::kVisible);
}

// An entity has one owning block. Paper space refuses the circle that model space already holds,
// and its own entity list stays empty.
TEST_F(SymbolTableTest, AnEntityOfAnotherBlockIsNotAppendedTwice)
{
    const TyDbObjectId id = addToModelSpace(db(), new TyDbTestCircle);
    TyDbObjectPointer<TyDbTestCircle> pCircle(id, TyDb::kForWrite);
    TyDbObjectPointer<TyDbBlockTableRecord> pPaper(db()->paperSpaceId(), TyDb::kForWrite);
    EXPECT_EQ(pPaper->appendTyDbEntity(pCircle.object()), Tyrn::eAlreadyInDb);
    // A null entity has its own status here, eNullEntityPointer, whereas a symbol table's add
    // answers eNullObjectPointer for a null record.
    EXPECT_EQ(pPaper->appendTyDbEntity(nullptr), Tyrn::eNullEntityPointer);
    EXPECT_TRUE(pPaper->entityIds().isEmpty());
}

// Each setter is tried with a value it takes and one it refuses. The value read afterwards shows
// that a refusal leaves the accepted one in place.
TEST_F(SymbolTableTest, EntityPropertiesAreCheckedAndKept)
{
    const TyDbObjectId walls = addLayer(db(), u"Walls");
    const TyDbObjectId id = addToModelSpace(db(), new TyDbTestCircle);
    TyDbObjectPointer<TyDbTestCircle> pCircle(id, TyDb::kForWrite);
    EXPECT_EQ(pCircle->setLayer(u"walls"), Tyrn::eOk);
    EXPECT_EQ(pCircle->layerId(), walls);
    // The name was given as "walls" but reads back as "Walls": the entity refers to the layer
    // record, and the name comes from there.
    EXPECT_EQ(pCircle->layer(), u"Walls");
    EXPECT_EQ(pCircle->setLayer(u"missing"), Tyrn::eKeyNotFound);
    // This id is valid but names a linetype, so it is refused as eInvalidInput; a null id and an
    // unknown name each have a status of their own.
    EXPECT_EQ(pCircle->setLayer(db()->continuousLinetype()), Tyrn::eInvalidInput);
    EXPECT_EQ(pCircle->setLayer(TyDbObjectId::kNull), Tyrn::eNullObjectId);
    EXPECT_EQ(pCircle->layerId(), walls);

    EXPECT_EQ(pCircle->setColorIndex(1), Tyrn::eOk);
    EXPECT_EQ(pCircle->setColorIndex(257), Tyrn::eInvalidInput);
    EXPECT_EQ(pCircle->colorIndex(), 1);
    EXPECT_EQ(pCircle->setLinetype(db()->continuousLinetype()), Tyrn::eOk);
    // The same check the other way round: a layer's id is no linetype.
    EXPECT_EQ(pCircle->setLinetype(walls), Tyrn::eInvalidInput);
    EXPECT_EQ(pCircle->linetypeId(), db()->continuousLinetype());
    EXPECT_EQ(pCircle->setLinetypeScale(0.0), Tyrn::eInvalidInput);
    EXPECT_EQ(pCircle->setLinetypeScale(2.5), Tyrn::eOk);
    EXPECT_EQ(pCircle->linetypeScale(), 2.5);
    EXPECT_EQ(pCircle->setLineWeight(TyDb::kLnWt035), Tyrn::eOk);
    // The cast is needed to pass a number that setLineWeight does not accept as a line weight; the
    // weight set before it must remain.
    EXPECT_EQ(pCircle->setLineWeight(TyDb::LineWeight(500)), Tyrn::eInvalidInput);
    EXPECT_EQ(pCircle->lineWeight(), TyDb::kLnWt035);
    EXPECT_EQ(pCircle->setVisibility(TyDb::kInvisible), Tyrn::eOk);
    EXPECT_EQ(pCircle->visibility(), TyDb::kInvisible);
}

// Finding a layer by name needs a layer table. An entity in no database looks in the working
// database, and with none set the call fails with eNoDatabase.
TEST_F(SymbolTableTest, AnEntityOutsideADatabaseFindsLayersInTheWorkingDatabase)
{
    addLayer(db(), u"Walls");
    TyDbTestCircle circle;
    EXPECT_EQ(circle.setLayer(u"Walls"), Tyrn::eNoDatabase);
    tydbHostApplicationServices()->setWorkingDatabase(db());
    // The same call on the same circle succeeds now that a working database is set, though the
    // circle itself is still in no database.
    EXPECT_EQ(circle.setLayer(u"Walls"), Tyrn::eOk);
    EXPECT_EQ(circle.layer(), u"Walls");
}

// The layer is changed under one open and read back under another, so the states seen are those
// the record kept after closing.
TEST_F(SymbolTableTest, LayerStatesAndTheCurrentLayer)
{
    const TyDbObjectId walls = addLayer(db(), u"Walls");
    {
        TyDbObjectPointer<TyDbLayerTableRecord> pWalls(walls, TyDb::kForWrite);
        pWalls->setIsLocked(true);
        pWalls->setIsOff(true);
        pWalls->setIsFrozen(true);
        // A layer does not take colour 0, and the other settings made in this block are unaffected
        // by the refusal.
        EXPECT_EQ(pWalls->setColorIndex(0), Tyrn::eInvalidInput);
        EXPECT_EQ(pWalls->setLineWeight(TyDb::kLnWt050), Tyrn::eOk);
    }
    TyDbObjectPointer<TyDbLayerTableRecord> pWalls(walls, TyDb::kForRead);
    EXPECT_TRUE(pWalls->isLocked());
    EXPECT_TRUE(pWalls->isOff());
    EXPECT_TRUE(pWalls->isFrozen());
    // isHidden was not set, which shows that locking, switching off and freezing do not turn it
    // on.
    EXPECT_FALSE(pWalls->isHidden());
    EXPECT_EQ(pWalls->lineWeight(), TyDb::kLnWt050);
    EXPECT_EQ(db()->setClayer(walls), Tyrn::eOk);
    EXPECT_EQ(db()->clayer(), walls);
    // Only a layer's id can become the current layer. A linetype's id is refused, and the layer
    // made current before stays so.
    EXPECT_EQ(db()->setClayer(db()->continuousLinetype()), Tyrn::eInvalidInput);
    EXPECT_EQ(db()->clayer(), walls);
}

// Follows the modified flag along with the settings: the accepted change of measurement sets it,
// and setModified(false) clears it.
TEST_F(SymbolTableTest, DrawingSettings)
{
    EXPECT_EQ(db()->measurement(), TyDb::kEnglish);
    EXPECT_EQ(db()->setMeasurement(TyDb::kMetric), Tyrn::eOk);
    EXPECT_EQ(db()->measurement(), TyDb::kMetric);
    // The cast makes a value beyond the two used above, which setMeasurement refuses.
    EXPECT_EQ(db()->setMeasurement(TyDb::MeasurementValue(2)), Tyrn::eInvalidInput);
    EXPECT_TRUE(db()->isModified());
    db()->setModified(false);
    EXPECT_FALSE(db()->isModified());
    const char16_t* pName = nullptr;
    ASSERT_EQ(db()->getFilename(pName), Tyrn::eOk);
    EXPECT_EQ(TyString(pName), u"");
}

namespace {

// A dashed pattern of two dashes as a view border draws it: the pattern length is stored as
// given, not as the dashes add up.
TyDbLinetypeTableRecord* newDashed(const char16_t* name)
{
    // The record is returned unowned by any database: the caller either deletes it or hands it to
    // a table, as addLinetype does.
    TyDbLinetypeTableRecord* pRecord = new TyDbLinetypeTableRecord;
    pRecord->setName(name);
    pRecord->setComments(u"Dashed line in view border");
    pRecord->setIsScaledToFit(true);
    // The count comes before the lengths because setDashLengthAt refuses an index at or past the
    // count with eInvalidIndex.
    pRecord->setNumDashes(2);
    // The two lengths cover 1.59 + 6.35 = 7.94, not 10.0, so a record that worked out its pattern
    // length from the dashes would be noticed.
    pRecord->setPatternLength(10.0);
    pRecord->setDashLengthAt(0, 1.59);
    pRecord->setDashLengthAt(1, -6.35);
    return pRecord;
}

// Passes the record to the linetype table and closes it. From then on the database owns it, and
// callers should go by the returned id.
TyDbObjectId addLinetype(TyDbDatabase* pDatabase, TyDbLinetypeTableRecord* pRecord)
{
    TyDbObjectPointer<TyDbLinetypeTable> pTable(pDatabase->linetypeTableId(), TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pTable->add(id, pRecord), Tyrn::eOk);
    pRecord->close();
    return id;
}

}

// Covers a fresh record, a filled one, and what changing the dash count does to lengths already
// set.
TEST_F(SymbolTableTest, ALinetypeKeepsItsDashPattern)
{
    std::unique_ptr<TyDbLinetypeTableRecord> pRecord(new TyDbLinetypeTableRecord);
    EXPECT_FALSE(pRecord->isScaledToFit());
    EXPECT_EQ(pRecord->numDashes(), 0);
    EXPECT_EQ(pRecord->patternLength(), 0.0);
    pRecord.reset(newDashed(u"Dashed"));
    EXPECT_TRUE(pRecord->isScaledToFit());
    EXPECT_EQ(pRecord->patternLength(), 10.0);
    EXPECT_EQ(pRecord->numDashes(), 2);
    EXPECT_EQ(pRecord->dashLengthAt(0), 1.59);
    EXPECT_EQ(pRecord->dashLengthAt(1), -6.35);
    // Reading outside the pattern gives 0.0 and no error, unlike writing there, which is refused.
    EXPECT_EQ(pRecord->dashLengthAt(2), 0.0);
    EXPECT_EQ(pRecord->dashLengthAt(-1), 0.0);
    TyString comments;
    pRecord->comments(comments);
    EXPECT_EQ(comments, u"Dashed line in view border");

    // Growing from two dashes to three keeps the lengths already set and gives the new one 0.0.
    ASSERT_EQ(pRecord->setNumDashes(3), Tyrn::eOk);
    EXPECT_EQ(pRecord->dashLengthAt(1), -6.35);
    EXPECT_EQ(pRecord->dashLengthAt(2), 0.0);
    // Cutting back to one dash keeps the first. Index 1 now lies outside the pattern, so it reads
    // 0.0 instead of -6.35.
    ASSERT_EQ(pRecord->setNumDashes(1), Tyrn::eOk);
    EXPECT_EQ(pRecord->dashLengthAt(0), 1.59);
    EXPECT_EQ(pRecord->dashLengthAt(1), 0.0);
}

// Tries values just outside the limits: counts of -1 and one above kMaxDashes, and indexes -1 and
// 2 where two dashes allow 0 and 1.
TEST_F(SymbolTableTest, ALinetypeRefusesAPatternItCannotHoldAndKeepsItsOwn)
{
    std::unique_ptr<TyDbLinetypeTableRecord> pRecord(newDashed(u"Dashed"));
    const double infinite = std::numeric_limits<double>::infinity();
    EXPECT_EQ(pRecord->setNumDashes(-1), Tyrn::eInvalidInput);
    EXPECT_EQ(pRecord->setNumDashes(TyDbLinetypeTableRecord::kMaxDashes + 1), Tyrn::eInvalidInput);
    EXPECT_EQ(pRecord->setDashLengthAt(2, 1.0), Tyrn::eInvalidIndex);
    EXPECT_EQ(pRecord->setDashLengthAt(-1, 1.0), Tyrn::eInvalidIndex);
    // The index is valid here, so it is the value that is refused. Lengths must be finite numbers,
    // and the infinite pattern length fails for the same reason.
    EXPECT_EQ(pRecord->setDashLengthAt(0, std::nan("")), Tyrn::eInvalidInput);
    EXPECT_EQ(pRecord->setPatternLength(infinite), Tyrn::eInvalidInput);
    // The two dashes and the length set by newDashed are still there, so a refused setter has
    // stored nothing.
    EXPECT_EQ(pRecord->numDashes(), 2);
    EXPECT_EQ(pRecord->dashLengthAt(0), 1.59);
    EXPECT_EQ(pRecord->patternLength(), 10.0);
    // The limit itself is allowed. This comes last because it succeeds and would change the count
    // checked above.
    EXPECT_EQ(pRecord->setNumDashes(TyDbLinetypeTableRecord::kMaxDashes), Tyrn::eOk);
}

// Shows the steps for code that wants a linetype that may have been erased: look it up with erased
// records included, open it, and unerase it, which keeps its id.
TEST_F(SymbolTableTest, AnErasedLinetypeIsFoundByNameAndUnerasedInsteadOfAddedAgain)
{
    const TyDbObjectId dashed = addLinetype(db(), newDashed(u"TYRN_VIEWBORDER_LINETYPE"));
    {
        TyDbObjectPointer<TyDbLinetypeTableRecord> pRecord(dashed, TyDb::kForWrite);
        ASSERT_EQ(pRecord->erase(), Tyrn::eOk);
    }
    // The table stays open for reading while the record is unerased below, so the last lookups
    // show that the same open table sees the change.
    TyDbObjectPointer<TyDbLinetypeTable> pTable(db()->linetypeTableId(), TyDb::kForRead);
    TyDbObjectId found;
    EXPECT_EQ(pTable->getAt(u"TYRN_VIEWBORDER_LINETYPE", found), Tyrn::eKeyNotFound);
    ASSERT_EQ(pTable->getAt(u"TYRN_VIEWBORDER_LINETYPE", found, true), Tyrn::eOk);
    ASSERT_EQ(found, dashed);

    TyDbLinetypeTableRecord* pRecord = nullptr;
    // The final true allows an erased record to be opened. It is opened for reading first, so that
    // its erased state can be checked before anything is changed.
    ASSERT_EQ(tydbOpenObject(pRecord, found, TyDb::kForRead, true), Tyrn::eOk);
    ASSERT_TRUE(pRecord->isErased());
    // Unerasing is a change, so the record is raised from read to write access first.
    ASSERT_EQ(pRecord->upgradeOpen(), Tyrn::eOk);
    EXPECT_EQ(pRecord->erase(false), Tyrn::eOk);
    // Unerasing a record that is not erased is reported as eWasNotErased and not passed over as a
    // success.
    EXPECT_EQ(pRecord->erase(false), Tyrn::eWasNotErased);
    pRecord->close();
    EXPECT_TRUE(pTable->has(u"TYRN_VIEWBORDER_LINETYPE"));
    EXPECT_EQ(pTable->getAt(u"TYRN_VIEWBORDER_LINETYPE", found), Tyrn::eOk);
    EXPECT_EQ(found, dashed);
}

// The table answers by name whatever happened to its records since the last answer: asking
// again and again for the same names, as extended data is checked, must not keep an answer a
// rename, an erasure or an undo has made wrong.
TEST_F(SymbolTableTest, TheRegisteredApplicationsFoundByNameFollowAddsRenamesErasuresAndUndo)
{
    registerApp(db(), u"ALPHA");
    registerApp(db(), u"BETA");
    TyDbObjectId alpha;
    {
        // Closed at the end of the block, before the steps below open the same table and its
        // records.
        TyDbObjectPointer<TyDbRegAppTable> pApps(db()->regAppTableId(), TyDb::kForRead);
        ASSERT_EQ(pApps->getAt(u"ALPHA", alpha), Tyrn::eOk);
    }
    // Opens and closes the table for each question, so that no open table is left in the way of
    // the next step.
    const auto has = [&](const char16_t* name) {
        TyDbObjectPointer<TyDbRegAppTable> pApps(db()->regAppTableId(), TyDb::kForRead);
        return pApps->has(name);
    };
    // Makes one change to the ALPHA record in an undo group of its own, so that a single undo
    // takes back just that change. The record, declared after the group, is closed before the
    // group ends. The id is used because the name changes.
    const auto change = [&](auto&& step) {
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbRegAppTableRecord> pRecord(alpha, TyDb::kForWrite, true);
        step(*pRecord);
    };
    struct Case {
        const char* what;
        std::function<void()> step;
        // Names to ask for after the step, each with whether the table should find it.
        std::vector<std::pair<const char16_t*, bool>> answers;
    };
    TyDbUndoController* pUndo = db()->undoController();
    // The cases form one sequence, each starting from what the one before left: the rename makes
    // GAMMA found, and the undo after it brings ALPHA back. Moving or dropping a case changes what
    // the next undo or redo acts on.
    const std::vector<Case> cases = {
        {"as added, in any case", [] {}, {{u"ALPHA", true}, {u"beta", true}, {u"Alpha", true}, {u"GAMMA", false}}},
        {"renamed", [&] { change([](TyDbRegAppTableRecord& r) { r.setName(u"GAMMA"); }); },
         {{u"ALPHA", false}, {u"GAMMA", true}, {u"BETA", true}}},
        {"the rename undone", [&] { ASSERT_EQ(pUndo->undo(), Tyrn::eOk); }, {{u"GAMMA", false}, {u"ALPHA", true}}},
        {"erased", [&] { change([](TyDbRegAppTableRecord& r) { ASSERT_EQ(r.erase(), Tyrn::eOk); }); },
         {{u"ALPHA", false}, {u"BETA", true}}},
        {"the erasure undone", [&] { ASSERT_EQ(pUndo->undo(), Tyrn::eOk); }, {{u"ALPHA", true}}},
        {"another added", [&] { TyDbUndoGroup group(db()); registerApp(db(), u"DELTA"); }, {{u"DELTA", true}}},
        {"the addition undone", [&] { ASSERT_EQ(pUndo->undo(), Tyrn::eOk); }, {{u"DELTA", false}, {u"ALPHA", true}}},
        {"the addition redone", [&] { ASSERT_EQ(pUndo->redo(), Tyrn::eOk); }, {{u"DELTA", true}, {u"BETA", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed ASSERT inside a step returns only from that lambda, so the questions below are
        // still asked.
        c.step();
        for (const auto& [name, expected] : c.answers) {
            // Each name is asked for twice in a row, because the second answer may come from what
            // the table remembered of the first.
            EXPECT_EQ(has(name), expected) << TyString(name).utf8();
            EXPECT_EQ(has(name), expected) << TyString(name).utf8() << " asked again";
        }
    }
}

// The flag can be set on a record in no database. The value 1 sets it and 0 clears it, and a null
// record is reported by status.
TEST_F(SymbolTableTest, TheExemptCheckFlagIsSetAndClearedOnARecord)
{
    EXPECT_EQ(tydbSetExemptCheckFlag(nullptr, 1), Tyrn::eNullObjectPointer);
    std::unique_ptr<TyDbLinetypeTableRecord> pRecord(newDashed(u"Dashed"));
    EXPECT_FALSE(pRecord->isExemptFromChecks());
    EXPECT_EQ(tydbSetExemptCheckFlag(pRecord.get(), 1), Tyrn::eOk);
    EXPECT_TRUE(pRecord->isExemptFromChecks());
    EXPECT_EQ(tydbSetExemptCheckFlag(pRecord.get(), 0), Tyrn::eOk);
    EXPECT_FALSE(pRecord->isExemptFromChecks());
}

TEST_F(SymbolTableTest, ALinetypeComesBackWholeFromBothFileForms)
{
    TyDbLinetypeTableRecord* pDashed = newDashed(u"TYRN_VIEWBORDER_LINETYPE");
    // Set before the record is added and saved, so that the flag has to travel through both files
    // along with the pattern.
    tydbSetExemptCheckFlag(pDashed, 1);
    const TyDbObjectId dashed = addLinetype(db(), pDashed);
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = pathOf(asText ? "linetype.tdx" : "linetype.tyd");
        ASSERT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eOk);
        // Starts without standard records, so that everything read back below comes from the file.
        TyDbDatabase reopened(false);
        ASSERT_EQ(asText ? reopened.dxfIn(path) : reopened.readDwgFile(path), Tyrn::eOk);
        TyDbObjectId id;
        // Ids belong to one database, but a handle is saved with its object, so the handle is what
        // finds the linetype again. The false asks for no new id to be made if the handle is
        // unknown.
        ASSERT_EQ(reopened.getTyDbObjectId(id, false, dashed.handle()), Tyrn::eOk);
        TyDbObjectPointer<TyDbLinetypeTableRecord> pRecord(id, TyDb::kForRead);
        ASSERT_EQ(pRecord.openStatus(), Tyrn::eOk);
        TyString comments;
        pRecord->comments(comments);
        EXPECT_EQ(pRecord->name(), u"TYRN_VIEWBORDER_LINETYPE");
        EXPECT_EQ(comments, u"Dashed line in view border");
        EXPECT_TRUE(pRecord->isScaledToFit());
        EXPECT_EQ(pRecord->patternLength(), 10.0);
        EXPECT_EQ(pRecord->numDashes(), 2);
        EXPECT_EQ(pRecord->dashLengthAt(0), 1.59);
        EXPECT_EQ(pRecord->dashLengthAt(1), -6.35);
        EXPECT_TRUE(pRecord->isExemptFromChecks());
        // The continuous linetype was not marked, so it shows that the flag is filed per record.
        // It also shows that a pattern without dashes comes back with a count of 0.
        TyDbObjectPointer<TyDbLinetypeTableRecord> pContinuous(reopened.continuousLinetype(), TyDb::kForRead);
        EXPECT_FALSE(pContinuous->isExemptFromChecks());
        EXPECT_EQ(pContinuous->numDashes(), 0);
    }
}

// Writes a linetype's fields by hand, with a count or length that the setters would refuse, and
// expects reading to fail in both forms.
TEST_F(SymbolTableTest, AFiledDashCountOutsideThePatternIsRefusedWithoutSizingAnything)
{
    std::unique_ptr<TyDbLinetypeTableRecord> pSource(newDashed(u"Dashed"));
    struct Case {
        const char* what;
        int32_t count;
        double patternLength;
    };
    // Each case spoils one value: the first three have a good length and a bad count, the last a
    // good count and a bad length.
    const Case cases[] = {
        {"negative count", -1, 10.0},
        {"one dash too many", TyDbLinetypeTableRecord::kMaxDashes + 1, 10.0},
        {"a count far beyond the file", 0x7FFFFFFF, 10.0},
        {"a pattern length that is no number", 2, std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDwgFiler binary(db());
        // The qualified call writes only the base class fields. The linetype's own fields follow
        // by hand, in the order dwgInFields reads them.
        pSource->TyDbSymbolTableRecord::dwgOutFields(&binary);
        binary.writeString(TyString(u"comments"));
        binary.writeBool(true);
        binary.writeDouble(c.patternLength);
        binary.writeInt32(c.count);
        // Two lengths are written whatever the count claims, so a count of 0x7FFFFFFF promises far
        // more than the filer holds.
        binary.writeDouble(1.0);
        binary.writeDouble(-1.0);
        // Writing left the position at the end; reading has to start from the first field.
        binary.seek(0, SEEK_SET);
        TyDbLinetypeTableRecord fromBinary;
        EXPECT_EQ(fromBinary.dwgInFields(&binary), Tyrn::eInvalidInput);
        // The record still has the values of a fresh one, so nothing was stored from the refused
        // fields.
        EXPECT_EQ(fromBinary.numDashes(), 0);
        EXPECT_EQ(fromBinary.patternLength(), 0.0);

        TyDbMemoryDxfFiler text(db());
        pSource->TyDbSymbolTableRecord::dxfOutFields(&text);
        text.writeSubclassData(u"TyDbLinetypeTableRecord");
        text.writeString(3, u"comments");
        text.writeBool(290, true);
        // The text form holds the count in 16 bits. 0x7FFFFFFF is cut to its low half, 0xFFFF,
        // which is -1, so in this form that case is refused as a negative count.
        text.writeInt16(73, int16_t(c.count));
        text.writeDouble(40, c.patternLength);
        text.writeDouble(49, 1.0);
        text.rewind();
        TyDbLinetypeTableRecord fromText;
        EXPECT_EQ(fromText.dxfInFields(&text), Tyrn::eInvalidInput);
        EXPECT_EQ(fromText.numDashes(), 0);
        EXPECT_EQ(fromText.patternLength(), 0.0);
    }
}
