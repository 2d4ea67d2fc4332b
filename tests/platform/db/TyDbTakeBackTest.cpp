// Take-back scopes: what an operation changed in a database, put back when the operation does not
// keep it. A drawing saved after the take-back is byte for byte the drawing saved before; the
// objects added are gone entirely, their ids name nothing and their handles are given again.
#include "TyDbTestFixture.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"

#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

using Saved = std::pair<std::vector<uint8_t>, std::vector<uint8_t>>;

// Builds the starting drawing and the helpers that change, save and query it. A test saves the
// drawing, makes a change under a take-back scope, saves again and compares the bytes, so a trace
// left in either file form shows up.
class TakeBackTest : public DbTest {
protected:
    // Two lines of model space and, in the named-objects dictionary, a dictionary holding an
    // xrecord.
    std::unique_ptr<TyDbDatabase> startingDrawing()
    {
        auto pDatabase = std::make_unique<TyDbDatabase>();
        mFirstLine = addToModelSpace(pDatabase.get(), new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0)));
        mSecondLine = addToModelSpace(pDatabase.get(), new TyDbLine(TyGePoint3d(0, 1, 0), TyGePoint3d(1, 1, 0)));
        // The dictionary is entered in the database first, which gives it the id it is reopened
        // by; only then can the xrecord be entered into it.
        TyDbDictionary* pOld = new TyDbDictionary;
        addToDictionary(pDatabase.get(), u"TY_OLD", pOld);
        TyDbObjectPointer<TyDbDictionary> pOpen(pOld->objectId(), TyDb::kForWrite);
        enter(pOpen.object(), u"Entry", xrecord(u"old"));
        return pDatabase;
    }

    // Enters a new object under the key and closes it.
    static void enter(TyDbDictionary* pDictionary, const char16_t* key, TyDbObject* pObject)
    {
        TyDbObjectId id;
        EXPECT_EQ(pDictionary->setAt(key, pObject, id), Tyrn::eOk);
        pObject->close();
    }

    // Makes an xrecord holding one string. It belongs to no database yet, and the caller passes it
    // on to enter.
    static TyDbXrecord* xrecord(const char16_t* text)
    {
        TyDbXrecord* pRecord = new TyDbXrecord;
        // The 1 is the group code of the text and the closing 0 ends the list. The chain is
        // released here once the record has been set from it.
        resbuf* pChain = tyutBuildList(1, text, 0);
        EXPECT_EQ(pRecord->setFromRbChain(*pChain), Tyrn::eOk);
        tyutRelRb(pChain);
        return pRecord;
    }

    // The drawing saved in both forms, binary then text.
    Saved saved(TyDbDatabase* pDatabase)
    {
        // Each call writes to the same two files, so their bytes are read into the result before a
        // later call overwrites them.
        EXPECT_EQ(pDatabase->saveAs(pathOf("drawing.dwg")), Tyrn::eOk);
        EXPECT_EQ(pDatabase->dxfOut(pathOf("drawing.dxf")), Tyrn::eOk);
        return {bytesOf("drawing.dwg"), bytesOf("drawing.dxf")};
    }

    // Adds a layer that must be accepted: a name still in use would fail the expectation here.
    TyDbObjectId addLayer(TyDbDatabase* pDatabase, const char16_t* name)
    {
        TyDbObjectPointer<TyDbLayerTable> pLayers(pDatabase->layerTableId(), TyDb::kForWrite);
        TyDbLayerTableRecord* pLayer = new TyDbLayerTableRecord;
        pLayer->setName(name);
        TyDbObjectId id;
        EXPECT_EQ(pLayers->add(id, pLayer), Tyrn::eOk);
        pLayer->close();
        return id;
    }

    // The block is open only while its ids are fetched, so the caller can change model space
    // afterwards.
    TyDbObjectIdArray entitiesOfModelSpace(TyDbDatabase* pDatabase)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pSpace(pDatabase->modelSpaceId(), TyDb::kForRead);
        return pSpace->entityIds();
    }

    bool hasLayer(TyDbDatabase* pDatabase, const char16_t* name)
    {
        TyDbObjectPointer<TyDbLayerTable> pLayers(pDatabase->layerTableId(), TyDb::kForRead);
        return pLayers->has(name);
    }

    // The lines of the drawing that startingDrawing built last. Building another one overwrites
    // both ids, so work on an earlier drawing must be finished by then.
    TyDbObjectId mFirstLine;
    TyDbObjectId mSecondLine;
};

struct Change {
    const char* what;
    // Run on several drawings in turn, so it must find its objects through the argument or the
    // fixture's current line ids and keep nothing from one run to the next.
    std::function<void(TyDbDatabase*)> change;
};

}

// Each change, taken back, leaves the drawing saving as before in both forms with the seed where
// it was; made again and kept, it gives the drawing that making it once gives.
TEST_F(TakeBackTest, AChangeTakenBackLeavesTheDrawingAsItWas)
{
    const Change changes[] = {
        {"entities appended to model space",
         [this](TyDbDatabase* pDatabase) {
             addToModelSpace(pDatabase, new TyDbLine(TyGePoint3d(5, 5, 0), TyGePoint3d(6, 6, 0)));
             addToModelSpace(pDatabase, new TyDbLine(TyGePoint3d(7, 7, 0), TyGePoint3d(8, 8, 0)));
         }},
        {"a block with an entity",
         [](TyDbDatabase* pDatabase) {
             TyDbObjectPointer<TyDbBlockTable> pBlocks(pDatabase->blockTableId(), TyDb::kForWrite);
             TyDbBlockTableRecord* pBlock = new TyDbBlockTableRecord;
             pBlock->setName(u"Bolt");
             TyDbObjectId blockId;
             EXPECT_EQ(pBlocks->add(blockId, pBlock), Tyrn::eOk);
             // The block is still open for writing after add, so the line can be appended straight
             // away. Both new objects are closed here.
             TyDbLine* pLine = new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(0, 2, 0));
             TyDbObjectId lineId;
             EXPECT_EQ(pBlock->appendTyDbEntity(lineId, pLine), Tyrn::eOk);
             pLine->close();
             pBlock->close();
         }},
        {"an entry of the named-objects dictionary replaced, the dictionary it named erased with its entry",
         [](TyDbDatabase* pDatabase) {
             TyDbObjectPointer<TyDbDictionary> pNamed(pDatabase->namedObjectsDictionaryId(), TyDb::kForWrite);
             // The key is already taken by the dictionary that startingDrawing entered, so this
             // replaces an entry and does not add one.
             enter(pNamed.object(), u"TY_OLD", xrecord(u"new"));
         }},
        {"a line moved and another erased",
         [this](TyDbDatabase*) {
             // The lines are reached through the fixture's ids and not through the argument, so
             // they must belong to the drawing being changed.
             TyDbObjectPointer<TyDbLine> pFirst(mFirstLine, TyDb::kForWrite);
             EXPECT_EQ(pFirst->setEndPoint(TyGePoint3d(9, 9, 0)), Tyrn::eOk);
             TyDbObjectPointer<TyDbLine> pSecond(mSecondLine, TyDb::kForWrite);
             EXPECT_EQ(pSecond->erase(), Tyrn::eOk);
         }},
        {"a layer added and made current",
         [this](TyDbDatabase* pDatabase) { EXPECT_EQ(pDatabase->setClayer(addLayer(pDatabase, u"Temp")), Tyrn::eOk); }},
        {"an extension dictionary made for a line, holding an xrecord",
         [this](TyDbDatabase*) {
             // The line is open for writing because making the extension dictionary changes it.
             // The dictionary is then opened by the id the line gives.
             TyDbObjectPointer<TyDbLine> pLine(mFirstLine, TyDb::kForWrite);
             EXPECT_EQ(pLine->createExtensionDictionary(), Tyrn::eOk);
             TyDbObjectPointer<TyDbDictionary> pExtension(pLine->extensionDictionary(), TyDb::kForWrite);
             enter(pExtension.object(), u"Note", xrecord(u"note"));
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // The drawing to compare with: the change is made once, outside any scope. It is saved
        // beforehand because the other drawing is too, so both go through the same steps.
        std::unique_ptr<TyDbDatabase> pOnce = startingDrawing();
        saved(pOnce.get());
        c.change(pOnce.get());
        const Saved changedOnce = saved(pOnce.get());

        // This resets the fixture's line ids to the new drawing, so pOnce must not be changed from
        // here on.
        std::unique_ptr<TyDbDatabase> pDatabase = startingDrawing();
        const Saved before = saved(pDatabase.get());
        const TyDbHandle seed = pDatabase->handseed();
        {
            // keep is not called, so the end of the block takes the change back.
            TyDbTakeBackScope takeBack(pDatabase.get());
            c.change(pDatabase.get());
        }
        // The seed is compared directly as well: had it moved on, objects added later would get
        // other handles.
        EXPECT_EQ(pDatabase->handseed(), seed);
        EXPECT_FALSE(pDatabase->isModified());
        EXPECT_EQ(saved(pDatabase.get()), before);
        {
            // The change is made again on the restored drawing and kept. The bytes can equal those
            // of changedOnce only if the new objects get the same handles, so this also shows that
            // the take-back left nothing behind.
            TyDbTakeBackScope takeBack(pDatabase.get());
            c.change(pDatabase.get());
            takeBack.keep();
        }
        EXPECT_EQ(saved(pDatabase.get()), changedOnce);
    }
}

// Unwinding destroys the scope before keep could be called, so leaving through an exception takes
// the change back just as a normal exit does.
TEST_F(TakeBackTest, AnExceptionPassingThroughTheScopeTakesTheChangeBack)
{
    std::unique_ptr<TyDbDatabase> pDatabase = startingDrawing();
    const Saved before = saved(pDatabase.get());
    try {
        TyDbTakeBackScope takeBack(pDatabase.get());
        addToModelSpace(pDatabase.get(), new TyDbLine(TyGePoint3d(5, 5, 0), TyGePoint3d(6, 6, 0)));
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
    EXPECT_EQ(saved(pDatabase.get()), before);
}

// The id of an object taken back stays usable memory that names nothing; its handle goes to the
// next object added.
TEST_F(TakeBackTest, AnObjectTakenBackIsGoneAndItsHandleIsGivenAgain)
{
    std::unique_ptr<TyDbDatabase> pDatabase = startingDrawing();
    TyDbObjectId takenBack;
    TyDbHandle handle;
    {
        TyDbTakeBackScope takeBack(pDatabase.get());
        takenBack = addToModelSpace(pDatabase.get(), new TyDbLine(TyGePoint3d(5, 5, 0), TyGePoint3d(6, 6, 0)));
        // The handle is copied while the object exists, because the id gives a null handle after
        // the take-back.
        handle = takenBack.handle();
    }
    // The id is neither null nor valid, and not erased either: an erased object could still be
    // opened, but this one is gone.
    EXPECT_FALSE(takenBack.isNull());
    EXPECT_FALSE(takenBack.isValid());
    EXPECT_FALSE(takenBack.isErased());
    EXPECT_EQ(takenBack.database(), nullptr);
    EXPECT_TRUE(takenBack.handle().isNull());
    EXPECT_EQ(takenBack.objectClass(), nullptr);
    // Erased objects are allowed here, and opening still fails, with eBrokenHandle.
    TyDbObjectPointer<TyDbObject> pGone(takenBack, TyDb::kForRead, true);
    EXPECT_EQ(pGone.openStatus(), Tyrn::eBrokenHandle);
    TyDbObjectId byHandle;
    EXPECT_EQ(pDatabase->getTyDbObjectId(byHandle, false, handle), Tyrn::eUnknownHandle);
    EXPECT_FALSE(entitiesOfModelSpace(pDatabase.get()).contains(takenBack));

    const TyDbObjectId next =
        addToModelSpace(pDatabase.get(), new TyDbLine(TyGePoint3d(1, 1, 0), TyGePoint3d(2, 2, 0)));
    // The handle is given again, but under a new id. An old id held somewhere therefore does not
    // begin to name the new object.
    EXPECT_EQ(next.handle(), handle);
    EXPECT_NE(next, takenBack);
    EXPECT_EQ(pDatabase->getTyDbObjectId(byHandle, false, handle), Tyrn::eOk);
    EXPECT_EQ(byHandle, next);
}

// An inner scope that keeps leaves its change to the outer one; an inner one that takes back
// leaves the outer one's change standing.
TEST_F(TakeBackTest, NestedScopesTakeBackWhatEachOfThemAndTheKeptInnerOnesChanged)
{
    struct Case {
        const char* what;
        bool innerKeeps;
        bool outerKeeps;
        // Lines in model space at the end. The drawing starts with two and each scope adds one, so
        // with the inner taken back and the outer kept, 2 + 1 = 3 remain.
        int linesLeft;
    };
    const Case cases[] = {
        {"inner kept, outer taken back", true, false, 2},
        {"inner taken back, outer kept", false, true, 3},
        {"both kept", true, true, 4},
        {"both taken back", false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TyDbDatabase> pDatabase = startingDrawing();
        const Saved before = saved(pDatabase.get());
        {
            TyDbTakeBackScope outer(pDatabase.get());
            addToModelSpace(pDatabase.get(), new TyDbLine(TyGePoint3d(5, 5, 0), TyGePoint3d(6, 6, 0)));
            {
                TyDbTakeBackScope inner(pDatabase.get());
                addToModelSpace(pDatabase.get(), new TyDbLine(TyGePoint3d(7, 7, 0), TyGePoint3d(8, 8, 0)));
                // Declared after the inner scope, so the line is closed before that scope ends and
                // takes the move back or keeps it.
                TyDbObjectPointer<TyDbLine> pFirst(mFirstLine, TyDb::kForWrite);
                EXPECT_EQ(pFirst->setEndPoint(TyGePoint3d(9, 9, 0)), Tyrn::eOk);
                if (c.innerKeeps)
                    inner.keep();
            }
            if (c.outerKeeps)
                outer.keep();
        }
        EXPECT_EQ(entitiesOfModelSpace(pDatabase.get()).length(), c.linesLeft);
        TyDbObjectPointer<TyDbLine> pFirst(mFirstLine, TyDb::kForRead);
        // The move was made in the inner scope, so it lasts only if both scopes keep. In the other
        // cases the end point is the original (1, 0, 0).
        EXPECT_EQ(pFirst->endPoint(), c.innerKeeps && c.outerKeeps ? TyGePoint3d(9, 9, 0) : TyGePoint3d(1, 0, 0));
        // Closed by hand so that the line is not still open when the drawing is saved below.
        pFirst.close();
        if (!c.outerKeeps) {
            EXPECT_EQ(saved(pDatabase.get()), before);
        }
    }
}

// What undo recorded inside the scope goes with the change: the group holds only what was done
// before the scope, and undoing it gives the starting drawing back.
TEST_F(TakeBackTest, UndoRecordsOfAChangeTakenBackAreDropped)
{
    std::unique_ptr<TyDbDatabase> pDatabase = startingDrawing();
    const Saved start = saved(pDatabase.get());
    TyDbUndoController* pUndo = pDatabase->undoController();
    {
        TyDbUndoGroup group(pDatabase.get());
        {
            // This move is made and closed before the scope begins, so it belongs to the group and
            // is not taken back.
            TyDbObjectPointer<TyDbLine> pFirst(mFirstLine, TyDb::kForWrite);
            EXPECT_EQ(pFirst->setEndPoint(TyGePoint3d(3, 3, 0)), Tyrn::eOk);
        }
        // Declared after the group, so the scope ends first: its change is taken back while the
        // group is still open.
        TyDbTakeBackScope takeBack(pDatabase.get());
        addToModelSpace(pDatabase.get(), new TyDbLine(TyGePoint3d(5, 5, 0), TyGePoint3d(6, 6, 0)));
        TyDbObjectPointer<TyDbLine> pSecond(mSecondLine, TyDb::kForWrite);
        EXPECT_EQ(pSecond->erase(), Tyrn::eOk);
    }
    const Saved moved = saved(pDatabase.get());
    // The group survives because it still holds the move. Undo must restore the starting bytes,
    // and redo must bring back the move alone, without the added line or the erasure.
    ASSERT_EQ(pUndo->numUndoGroups(), 1);
    EXPECT_EQ(pUndo->undo(), Tyrn::eOk);
    EXPECT_EQ(saved(pDatabase.get()), start);
    EXPECT_EQ(pUndo->redo(), Tyrn::eOk);
    EXPECT_EQ(saved(pDatabase.get()), moved);

    {
        // Here everything the group recorded is taken back before it closes, so the count stays at
        // the one group from above.
        TyDbUndoGroup group(pDatabase.get());
        TyDbTakeBackScope takeBack(pDatabase.get());
        addToModelSpace(pDatabase.get(), new TyDbLine(TyGePoint3d(5, 5, 0), TyGePoint3d(6, 6, 0)));
    }
    EXPECT_EQ(pUndo->numUndoGroups(), 1) << "a group that recorded only what was taken back is dropped";
}

// The layer table's lookups remember where they found a name last: a record taken back is not
// found there afterwards, and the name can be given again.
TEST_F(TakeBackTest, ARecordTakenBackIsNotFoundByNameAndItsNameIsFreeAgain)
{
    std::unique_ptr<TyDbDatabase> pDatabase = startingDrawing();
    {
        TyDbTakeBackScope takeBack(pDatabase.get());
        addLayer(pDatabase.get(), u"Temp");
        // This lookup matters to the test: it makes the table find the name while the record
        // exists, so that a remembered answer would show in the next check.
        EXPECT_TRUE(hasLayer(pDatabase.get(), u"Temp"));
    }
    EXPECT_FALSE(hasLayer(pDatabase.get(), u"Temp"));
    // A layer that was there before the scope is still found by name.
    EXPECT_TRUE(hasLayer(pDatabase.get(), u"0"));
    const TyDbObjectId again = addLayer(pDatabase.get(), u"Temp");
    EXPECT_TRUE(again.isValid());
    EXPECT_TRUE(hasLayer(pDatabase.get(), u"Temp"));
}
