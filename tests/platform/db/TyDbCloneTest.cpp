// Deep and wblock cloning: what is cloned along with an object, where the clones go, the id
// translation that points the clones at each other, and cloning into another drawing.
#include "TyDbTestFixture.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbObjectReactor.h"
#include "db/TyDbUndoController.h"

#include <memory>
#include <vector>

namespace {

// Hears the copies made of the objects it is attached to.
class CopyListener : public TyDbObjectReactor {
public:
    // The objects are open only for the callback, so their ids are kept instead of the pointers.
    // Both vectors grow in the same call, so entry i of one belongs with entry i of the other.
    void copied(const TyDbObject* pObject, const TyDbObject* pCopy) override
    {
        mOriginals.push_back(pObject->objectId());
        mCopies.push_back(pCopy->objectId());
    }
    std::vector<TyDbObjectId> mOriginals;
    std::vector<TyDbObjectId> mCopies;
};

}

// Small drawings are built and read back through ids alone: each helper opens what it needs in a
// smart pointer that closes it on return, so a test can nest the calls and start a clone with
// nothing left open by them. The usual course of a test is to build originals, clone them with a
// fresh id map, then find the clones through the map or by dictionary key and compare.
class CloneTest : public DbTest {
protected:
    // Without an argument this is the fixture's drawing; the cross-drawing tests pass the address
    // of a second one.
    TyDbObjectId nod(TyDbDatabase* pDatabase = nullptr)
    {
        return (pDatabase ? pDatabase : db())->namedObjectsDictionaryId();
    }

    // A note entered under the key of a dictionary of the default drawing.
    TyDbObjectId addNote(TyDbObjectId dictionaryId, const char16_t* key, int32_t value)
    {
        TyDbObjectPointer<TyDbDictionary> pDictionary(dictionaryId, TyDb::kForWrite);
        TyDbTestNote* pNote = new TyDbTestNote;
        pNote->setValue(value);
        TyDbObjectId id;
        // EXPECT and not ASSERT, because a fatal gtest assertion can only stand in a function that
        // returns void. On failure the id returned is whatever setAt left in it.
        EXPECT_EQ(pDictionary->setAt(key, pNote, id), Tyrn::eOk);
        // The dictionary's smart pointer closes itself, but the note came from a plain new and
        // stays open until closed by hand. Left open, it would get in the way of refer(), which
        // opens it for write.
        pNote->close();
        return id;
    }
    TyDbObjectId addDictionary(TyDbObjectId ownerId, const char16_t* key)
    {
        TyDbObjectPointer<TyDbDictionary> pOwner(ownerId, TyDb::kForWrite);
        TyDbDictionary* pDictionary = new TyDbDictionary;
        TyDbObjectId id;
        EXPECT_EQ(pOwner->setAt(key, pDictionary, id), Tyrn::eOk);
        pDictionary->close();
        return id;
    }
    // References are set in a step of their own so that notes can point at each other whatever the
    // order they were made in.
    void refer(TyDbObjectId from, TyDbObjectId to)
    {
        TyDbObjectPointer<TyDbTestNote> pNote(from, TyDb::kForWrite);
        pNote->setReference(to);
    }
    TyDbObjectId referenceOf(TyDbObjectId id)
    {
        TyDbObjectPointer<TyDbTestNote> pNote(id, TyDb::kForRead);
        return pNote->reference();
    }
    int32_t valueOf(TyDbObjectId id)
    {
        TyDbObjectPointer<TyDbTestNote> pNote(id, TyDb::kForRead);
        return pNote->value();
    }
    TyDbObjectId entry(TyDbObjectId dictionaryId, const char16_t* key)
    {
        TyDbObjectPointer<TyDbDictionary> pDictionary(dictionaryId, TyDb::kForRead);
        TyDbObjectId id;
        // The status is dropped on purpose of a simple return: tests look for a null id when they
        // want to know that a key has no entry.
        pDictionary->getAt(key, id);
        return id;
    }
    static TyDbObjectId ownerOf(TyDbObjectId id)
    {
        // Opened as the base class, so the same helper serves notes, dictionaries and entities.
        TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead);
        return pObject->ownerId();
    }
    // The pair goes in with its key alone and compute() fills in the rest. A key that is not in
    // the map fails the test here, so tests that expect no pair call compute() themselves.
    static TyDbIdPair pairOf(const TyDbIdMapping& idMap, TyDbObjectId key)
    {
        TyDbIdPair pair(key);
        EXPECT_TRUE(idMap.compute(pair));
        return pair;
    }
};

TEST_F(CloneTest, DeepCloneOfADictionaryTreePointsTheClonesAtEachOther)
{
    // The loner sits beside the tree, not in it, so it is not cloned and shows what becomes of a
    // reference that leaves the cloned set.
    const TyDbObjectId loner = addNote(nod(), u"loner", 0);
    const TyDbObjectId tree = addDictionary(nod(), u"tree");
    const TyDbObjectId a = addNote(tree, u"a", 1);
    const TyDbObjectId b = addNote(tree, u"b", 2);
    const TyDbObjectId sub = addDictionary(tree, u"sub");
    const TyDbObjectId c = addNote(sub, u"c", 3);
    // Three kinds of reference: a to its sibling b, b to the loner outside the tree, and c in the
    // nested dictionary back up to a. The first and last have to be translated, the middle one has
    // not.
    refer(a, b);
    refer(b, loner);
    refer(c, a);

    TyDbIdMapping idMap;
    ASSERT_EQ(db()->deepCloneObjects({tree}, nod(), idMap), Tyrn::eOk);

    // The clone goes into the dictionary that already holds "tree", so it is entered as "tree1".
    // The entries inside keep their keys, since the cloned dictionary has no others to clash with.
    const TyDbObjectId treeClone = entry(nod(), u"tree1");
    ASSERT_FALSE(treeClone.isNull());
    EXPECT_EQ(pairOf(idMap, tree).value(), treeClone);
    EXPECT_TRUE(pairOf(idMap, tree).isPrimary());
    const TyDbObjectId aClone = entry(treeClone, u"a");
    const TyDbObjectId bClone = entry(treeClone, u"b");
    const TyDbObjectId subClone = entry(treeClone, u"sub");
    const TyDbObjectId cClone = entry(subClone, u"c");
    // Only the object named in the call is primary. Those reached through ownership, at either
    // depth, are marked as cloned but not primary.
    for (const TyDbObjectId original : {a, b, sub, c}) {
        const TyDbIdPair pair = pairOf(idMap, original);
        EXPECT_TRUE(pair.isCloned());
        EXPECT_FALSE(pair.isPrimary());
    }
    EXPECT_EQ(pairOf(idMap, a).value(), aClone);
    EXPECT_EQ(pairOf(idMap, c).value(), cClone);
    EXPECT_EQ(valueOf(cClone), 3);

    EXPECT_EQ(referenceOf(aClone), bClone);
    // The loner has no clone to be translated to, so the cloned b still refers to the original
    // loner.
    EXPECT_EQ(referenceOf(bClone), loner);
    EXPECT_EQ(referenceOf(cClone), aClone);
    EXPECT_EQ(ownerOf(treeClone), nod());
    EXPECT_EQ(ownerOf(aClone), treeClone);
    EXPECT_EQ(ownerOf(cClone), subClone);

    // The originals must come out as they went in: translation rewrites references in the clones
    // only.
    EXPECT_EQ(referenceOf(a), b);
    EXPECT_EQ(referenceOf(c), a);
    EXPECT_EQ(entry(sub, u"c"), c);
}

TEST_F(CloneTest, AnErasedEntryIsNotCloned)
{
    const TyDbObjectId tree = addDictionary(nod(), u"tree");
    addNote(tree, u"kept", 1);
    const TyDbObjectId gone = addNote(tree, u"gone", 2);
    {
        // The inner block closes the erased note before the clone starts.
        TyDbObjectPointer<TyDbTestNote> pGone(gone, TyDb::kForWrite);
        ASSERT_EQ(pGone->erase(), Tyrn::eOk);
    }
    TyDbIdMapping idMap;
    ASSERT_EQ(db()->deepCloneObjects({tree}, nod(), idMap), Tyrn::eOk);
    TyDbObjectPointer<TyDbDictionary> pClone(pairOf(idMap, tree).value(), TyDb::kForRead);
    // Two notes went in and one was erased, so one entry is left. The map is asked as well,
    // because a clone made but not entered would not show in the count.
    EXPECT_EQ(pClone->numEntries(), 1);
    EXPECT_TRUE(pClone->has(u"kept"));
    TyDbIdPair gonePair(gone);
    EXPECT_FALSE(idMap.compute(gonePair));
}

TEST_F(CloneTest, AnEntityClonesIntoABlockAndItsReactorsHearOfIt)
{
    TyDbTestCircle* pCircle = new TyDbTestCircle(TyGePoint3d(1, 2, 3), 4.5, u"ring");
    CopyListener listener;
    // Attached before the circle joins the drawing, as a transient reactor: it is a plain pointer
    // to a local of this test.
    pCircle->addReactor(&listener);
    const TyDbObjectId circle = addToModelSpace(db(), pCircle);

    TyDbIdMapping idMap;
    ASSERT_EQ(db()->deepCloneObjects({circle}, db()->modelSpaceId(), idMap), Tyrn::eOk);

    const TyDbObjectId copy = pairOf(idMap, circle).value();
    TyDbObjectPointer<TyDbBlockTableRecord> pSpace(db()->modelSpaceId(), TyDb::kForRead);
    // The copy is appended after the original, so the block's order is circle, then copy.
    EXPECT_EQ(pSpace->entityIds(), (TyDbObjectIdArray{circle, copy}));
    TyDbObjectPointer<TyDbTestCircle> pCopy(copy, TyDb::kForRead);
    EXPECT_EQ(pCopy->radius(), 4.5);
    EXPECT_EQ(pCopy->label(), TyString(u"ring"));
    EXPECT_EQ(pCopy->ownerId(), db()->modelSpaceId());
    EXPECT_EQ(pCopy->layerId(), db()->clayer());
    // Comparing whole vectors also proves that the listener was told exactly once, with original
    // and copy the right way round.
    EXPECT_EQ(listener.mOriginals, std::vector<TyDbObjectId>{circle});
    EXPECT_EQ(listener.mCopies, std::vector<TyDbObjectId>{copy});
    TyDbObjectPointer<TyDbTestCircle> pOriginal(circle, TyDb::kForRead);
    // The circle belongs to the fixture's drawing and outlives this function, while the listener
    // does not. Without this the circle would keep a pointer to a dead object.
    pOriginal->removeReactor(&listener);
}

// Cloning a block record to the block table gives it an owner but does not enter it there. The
// caller has to name it and add it, and the test walks through those steps in that order.
TEST_F(CloneTest, ABlockClonedForItsTableIsEnteredUnderANumberedName)
{
    TyDbObjectId part;
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForWrite);
        TyDbBlockTableRecord* pPart = new TyDbBlockTableRecord;
        pPart->setName(u"Part");
        ASSERT_EQ(pBlocks->add(part, pPart), Tyrn::eOk);
        for (const double radius : {1.0, 2.0}) {
            TyDbTestCircle* pCircle = new TyDbTestCircle(TyGePoint3d(), radius, u"part");
            ASSERT_EQ(pPart->appendTyDbEntity(pCircle), Tyrn::eOk);
            pCircle->close();
        }
        pPart->close();
    }
    TyDbIdMapping idMap;
    ASSERT_EQ(db()->deepCloneObjects({part}, db()->blockTableId(), idMap), Tyrn::eOk);
    const TyDbObjectId copy = pairOf(idMap, part).value();

    TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForWrite);
    TyDbObjectPointer<TyDbBlockTableRecord> pCopy(copy, TyDb::kForWrite);
    EXPECT_EQ(pCopy->ownerId(), db()->blockTableId());
    // Owned by the table, yet not among its records: ownerId() alone does not tell whether a
    // cloned record has been entered.
    EXPECT_FALSE(pBlocks->has(copy));
    // The name "*S" is only a stem. Entering the record completes it with a number, so the first
    // one becomes "*S1".
    ASSERT_EQ(pCopy->setName(u"*S"), Tyrn::eOk);
    ASSERT_EQ(pBlocks->add(pCopy), Tyrn::eOk);
    EXPECT_EQ(pCopy->name(), TyString(u"*S1"));
    // Once entered, the same record cannot be added a second time.
    EXPECT_EQ(pBlocks->add(pCopy), Tyrn::eAlreadyInDb);

    const TyDbObjectIdArray copies = pCopy->entityIds();
    // Fatal, because the loop below indexes both positions.
    ASSERT_EQ(copies.length(), 2);
    TyDbObjectPointer<TyDbBlockTableRecord> pPart(part, TyDb::kForRead);
    // The clones stand in the same order as the originals, circle i matching copy i, and belong to
    // the new record, not to the original block.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pairOf(idMap, pPart->entityIds()[i]).value(), copies[i]);
        EXPECT_EQ(ownerOf(copies[i]), copy);
    }
}

TEST_F(CloneTest, ClonesMadeInAnUndoGroupAreErasedByItsUndo)
{
    const TyDbObjectId note = addNote(nod(), u"note", 7);
    TyDbIdMapping idMap;
    {
        // The group closes at the end of this block, before undo() is called, so the whole clone
        // is taken back as one step. The note was added before the group opened.
        TyDbUndoGroup group(db());
        ASSERT_EQ(db()->deepCloneObjects({note}, nod(), idMap), Tyrn::eOk);
    }
    const TyDbObjectId copy = pairOf(idMap, note).value();
    // Checked before the undo, since otherwise the null entry at the end would also be found if
    // the clone had never been entered.
    ASSERT_EQ(entry(nod(), u"note1"), copy);
    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    // The id outlives the undo and reports its object as erased; the key is gone from the
    // dictionary as well.
    EXPECT_TRUE(copy.isErased());
    EXPECT_TRUE(entry(nod(), u"note1").isNull());
}

TEST_F(CloneTest, CloningIsRefusedForOwnersAndObjectsOfTheWrongDrawing)
{
    TyDbDatabase other;
    const TyDbObjectId note = addNote(nod(), u"note", 1);
    // The helper works on whatever dictionary it is given, so this note lands in the other
    // drawing.
    const TyDbObjectId foreign = addNote(nod(&other), u"foreign", 2);
    struct Case {
        const char* what;
        TyDbObjectIdArray ids;
        TyDbObjectId owner;
        Tyrn::ErrorStatus expected;
    };
    // The last case puts a valid note before the foreign one: one wrong id refuses the whole call,
    // even when earlier ids could have been cloned.
    const Case cases[] = {
        {"null owner", {note}, TyDbObjectId::kNull, Tyrn::eNullObjectId},
        {"owner in another drawing", {note}, nod(&other), Tyrn::eWrongDatabase},
        {"object of another drawing", {note, foreign}, nod(), Tyrn::eWrongDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbIdMapping idMap;
        EXPECT_EQ(db()->deepCloneObjects(c.ids, c.owner, idMap), c.expected);
        // An empty map shows that the refusal left no pairs behind, not even one for the valid
        // note in the list.
        EXPECT_EQ(idMap.numPairs(), 0);
    }
    TyDbObjectPointer<TyDbDictionary> pNod(nod(), TyDb::kForRead);
    // "note1" is the key a clone of the note would have been given, so its absence shows that
    // nothing was entered in the drawing either.
    EXPECT_FALSE(pNod->has(u"note1"));
}

// Two circles go to a new drawing: one on a layer that exists only in the source, one on a layer
// the destination has already. The first layer is cloned, the second is mapped to the
// destination's own.
TEST_F(CloneTest, WblockCloneBringsLayersAlongAndUsesTheDestinationsOwn)
{
    TyDbObjectId walls;
    {
        TyDbObjectPointer<TyDbLayerTable> pLayers(db()->layerTableId(), TyDb::kForWrite);
        TyDbLayerTableRecord* pWalls = new TyDbLayerTableRecord;
        pWalls->setName(u"Walls");
        // The layer's linetype is itself an id in the source drawing, which gives the test a
        // second level of reference to see translated.
        pWalls->setLinetypeObjectId(db()->continuousLinetype());
        ASSERT_EQ(pLayers->add(walls, pWalls), Tyrn::eOk);
        pWalls->close();
    }
    const TyDbObjectId listener = addNote(nod(), u"listener", 0);
    TyDbTestCircle* pOnWalls = new TyDbTestCircle(TyGePoint3d(), 1, u"walls");
    const TyDbObjectId onWalls = addToModelSpace(db(), pOnWalls);
    {
        TyDbObjectPointer<TyDbTestCircle> pCircle(onWalls, TyDb::kForWrite);
        ASSERT_EQ(pCircle->setLayer(walls), Tyrn::eOk);
        // The note is a persistent reactor of the circle but is not in the list to clone, so the
        // link should not reach the copy.
        pCircle->addPersistentReactor(listener);
    }
    const TyDbObjectId onZero = addToModelSpace(db(), new TyDbTestCircle(TyGePoint3d(), 2, u"zero"));

    TyDbDatabase destination;
    TyDbIdMapping idMap;
    // The call is made on the source drawing; the destination is known only by the owner id, which
    // belongs to it.
    ASSERT_EQ(db()->wblockCloneObjects({onWalls, onZero}, destination.modelSpaceId(), idMap), Tyrn::eOk);
    EXPECT_EQ(idMap.destDb(), &destination);

    TyDbObjectPointer<TyDbBlockTableRecord> pSpace(destination.modelSpaceId(), TyDb::kForRead);
    const TyDbObjectIdArray copies = pSpace->entityIds();
    ASSERT_EQ(copies.length(), 2);
    TyDbObjectPointer<TyDbTestCircle> pWallsCopy(copies[0], TyDb::kForRead);
    TyDbObjectPointer<TyDbTestCircle> pZeroCopy(copies[1], TyDb::kForRead);
    EXPECT_EQ(pWallsCopy->database(), &destination);
    EXPECT_EQ(pWallsCopy->label(), TyString(u"walls"));
    // Names alone would not do: an id left untranslated would still give "Walls", but from the
    // source drawing.
    EXPECT_EQ(pWallsCopy->layerId().database(), &destination);
    EXPECT_EQ(pWallsCopy->layer(), TyString(u"Walls"));
    EXPECT_TRUE(pairOf(idMap, walls).isCloned());
    EXPECT_TRUE(pWallsCopy->getPersistentReactors().isEmpty());
    EXPECT_EQ(pZeroCopy->layerId(), destination.clayer());
    // The source's current layer does have a pair, or pairOf() would fail, but it is not marked
    // cloned: its value is a layer that was in the destination beforehand.
    EXPECT_FALSE(pairOf(idMap, db()->clayer()).isCloned());
    EXPECT_EQ(pZeroCopy->linetypeId(), destination.byLayerLinetype());

    TyDbObjectPointer<TyDbLayerTableRecord> pWallsLayer(pWallsCopy->layerId(), TyDb::kForRead);
    // The cloned layer points at the destination's own continuous linetype and not back into the
    // source.
    EXPECT_EQ(pWallsLayer->linetypeObjectId(), destination.continuousLinetype());
    EXPECT_EQ(pWallsLayer->ownerId(), destination.layerTableId());
    TyDbObjectPointer<TyDbLayerTable> pLayers(destination.layerTableId(), TyDb::kForRead);
    // Unlike a block deep cloned to its table, a layer brought along this way is entered in the
    // destination's table without further steps.
    EXPECT_TRUE(pLayers->has(pWallsCopy->layerId()));
}

// Only "first" is named in the call. Its reference brings the target, and the target brings the
// dictionary that owns it, so that the copy has a place in the new drawing.
TEST_F(CloneTest, WblockCloneBringsAReferencedObjectWithItsOwner)
{
    const TyDbObjectId refs = addDictionary(nod(), u"refs");
    const TyDbObjectId target = addNote(refs, u"target", 2);
    const TyDbObjectId first = addNote(nod(), u"first", 1);
    refer(first, target);

    TyDbDatabase destination;
    TyDbIdMapping idMap;
    ASSERT_EQ(db()->wblockCloneObjects({first}, nod(&destination), idMap), Tyrn::eOk);

    // The keys are free in the new drawing, so the copies keep them without a number.
    const TyDbObjectId firstCopy = entry(nod(&destination), u"first");
    const TyDbObjectId refsCopy = entry(nod(&destination), u"refs");
    ASSERT_FALSE(firstCopy.isNull());
    ASSERT_FALSE(refsCopy.isNull());
    const TyDbObjectId targetCopy = entry(refsCopy, u"target");
    EXPECT_EQ(targetCopy.database(), &destination);
    EXPECT_EQ(referenceOf(firstCopy), targetCopy);
    EXPECT_EQ(valueOf(targetCopy), 2);
    EXPECT_EQ(ownerOf(targetCopy), refsCopy);
    EXPECT_EQ(ownerOf(refsCopy), nod(&destination));
    EXPECT_TRUE(pairOf(idMap, first).isPrimary());
    // The target came along because of a reference, so it is in the map without being primary.
    EXPECT_FALSE(pairOf(idMap, target).isPrimary());
}

TEST_F(CloneTest, IdMapKeepsOnePairPerKeyInEntryOrder)
{
    const TyDbObjectId a = addNote(nod(), u"a", 1);
    const TyDbObjectId b = addNote(nod(), u"b", 2);
    TyDbIdMapping idMap;
    EXPECT_EQ(idMap.deepCloneContext(), TyDb::kDcCopy);
    EXPECT_EQ(idMap.assign(TyDbIdPair(TyDbObjectId::kNull, a)), Tyrn::eNullObjectId);
    ASSERT_EQ(idMap.assign(TyDbIdPair(b, a, true)), Tyrn::eOk);
    ASSERT_EQ(idMap.assign(TyDbIdPair(a, b, false)), Tyrn::eOk);
    // A second assign for b overwrites its pair but keeps its place. The entries are b, then a,
    // and the count stays at 2.
    ASSERT_EQ(idMap.assign(TyDbIdPair(b, b, false)), Tyrn::eOk);
    EXPECT_EQ(idMap.numPairs(), 2);

    std::vector<TyDbObjectId> keys;
    // The iterator belongs to the caller, hence the unique_ptr.
    const std::unique_ptr<TyDbIdMappingIter> pPairs(idMap.newIterator());
    for (; !pPairs->done(); pPairs->next()) {
        TyDbIdPair pair;
        ASSERT_EQ(pPairs->getMap(pair), Tyrn::eOk);
        keys.push_back(pair.key());
    }
    EXPECT_EQ(keys, (std::vector<TyDbObjectId>{b, a}));
    // The first pair for b said cloned and the later one did not, so this shows that the later one
    // holds.
    EXPECT_FALSE(pairOf(idMap, b).isCloned());

    ASSERT_EQ(idMap.del(b), Tyrn::eOk);
    EXPECT_EQ(idMap.del(b), Tyrn::eKeyNotFound);
    TyDbIdPair gone(b);
    EXPECT_FALSE(idMap.compute(gone));
    // Deleting b's pair leaves a's alone, even though b is the value of that pair.
    EXPECT_EQ(pairOf(idMap, a).value(), b);
}
