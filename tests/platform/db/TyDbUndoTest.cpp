// Undo and redo: groups, whole-state records of changed objects, partial-undo records written by
// the objects themselves, the creation and erasure of objects, and what the host and the objects
// report while a replay runs.
#include "TyDbTestFixture.h"
#include "TyDbUndoTestClasses.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"

#include <string>
#include <utility>
#include <vector>

// Adds the undo test classes and short helpers to the database fixture. The helpers open an
// object, act on it and close it before they return, so no object stays open when a test goes on
// to replay a group.
class UndoTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base must run first: it resets the registries, and classes registered before that
        // would be lost.
        DbTest::SetUp();
        registerUndoTestClasses();
    }

    TyDbUndoController* undo() { return db()->undoController(); }
    TyDbObjectId nod() { return db()->namedObjectsDictionaryId(); }

    void setValue(TyDbObjectId id, int32_t value)
    {
        TyDbObjectPointer<TyDbTestNote> pNote(id, TyDb::kForWrite);
        pNote->setValue(value);
    }
    Tyrn::ErrorStatus erase(TyDbObjectId id, bool erasing = true)
    {
        // Opening erased objects is allowed here so that the same helper can unerase one when
        // erasing is false.
        TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForWrite, true);
        return pObject->erase(erasing);
    }
    bool nodHas(const char16_t* key)
    {
        TyDbObjectPointer<TyDbDictionary> pNod(nod(), TyDb::kForRead);
        return pNod->has(key);
    }
};

TEST_F(UndoTest, UndoRestoresAChangedObjectAndRedoChangesItAgain)
{
    const TyDbObjectId target = addNote(u"target", 1);
    const TyDbObjectId noteId = addNote(u"note", 5);
    {
        // The group is declared before the pointer, so on leaving the block the object is closed
        // first and the group ends after it.
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
        pNote->setValue(7);
        pNote->setReference(target);
    }
    // The two notes were added outside any group and left no record, so the block above is the
    // sole group.
    ASSERT_EQ(undo()->numUndoGroups(), 1);

    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    {
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForRead);
        EXPECT_EQ(pNote->value(), 5);
        // Value and reference changed under one opening and go back together.
        EXPECT_TRUE(pNote->reference().isNull());
    }
    EXPECT_EQ(undo()->numUndoGroups(), 0);
    EXPECT_EQ(undo()->numRedoGroups(), 1);

    // A replay moves the group from one list to the other: the counts go from 0 undo and 1 redo to
    // 1 and 0.
    ASSERT_EQ(undo()->redo(), Tyrn::eOk);
    TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForRead);
    EXPECT_EQ(pNote->value(), 7);
    EXPECT_EQ(pNote->reference(), target);
    EXPECT_EQ(undo()->numUndoGroups(), 1);
    EXPECT_EQ(undo()->numRedoGroups(), 0);
}

TEST_F(UndoTest, UndoGoesBackToTheStateBeforeTheFirstChangeOfTheGroup)
{
    const TyDbObjectId noteId = addNote(u"note", 5);
    {
        TyDbUndoGroup group(db());
        // The first group takes the value from 5 to 6 to 7 and the second to 8. The undos then
        // show 7 and 5, and the 6 in between does not reappear.
        setValue(noteId, 6);
        setValue(noteId, 7);
    }
    {
        TyDbUndoGroup group(db());
        setValue(noteId, 8);
    }
    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    EXPECT_EQ(valueOf(noteId), 7);
    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    EXPECT_EQ(valueOf(noteId), 5);
    ASSERT_EQ(undo()->redo(), Tyrn::eOk);
    ASSERT_EQ(undo()->redo(), Tyrn::eOk);
    EXPECT_EQ(valueOf(noteId), 8);
}

TEST_F(UndoTest, ReplayedChangesReachTheObjectsReactors)
{
    const TyDbObjectId listener = addToDictionary(db(), u"listener", new TyDbTestNote);
    const TyDbObjectId noteId = addNote(u"note", 5);
    {
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
        // The reactor is attached outside a group, so the undo below does not detach it and the
        // listener can still hear the replay.
        pNote->addPersistentReactor(listener);
    }
    {
        TyDbUndoGroup group(db());
        setValue(noteId, 6);
    }
    // The baseline is read after the recorded change, which the listener may have heard already.
    // The lambda also closes the listener before the undo, so that the replay can notify it.
    const int heardBefore = [&] {
        TyDbObjectPointer<TyDbTestNote> pListener(listener, TyDb::kForRead);
        return pListener->mModifiedHeard;
    }();
    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    TyDbObjectPointer<TyDbTestNote> pListener(listener, TyDb::kForRead);
    // Exactly one more: undoing the single change must notify once, not once for each step inside
    // the replay.
    EXPECT_EQ(pListener->mModifiedHeard, heardBefore + 1);
}

TEST_F(UndoTest, UndoOfACreationErasesTheObjectAndRedoBringsItBack)
{
    TyDbObjectId noteId;
    {
        TyDbUndoGroup group(db());
        noteId = addNote(u"new", 3);
    }
    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    // Undoing a creation erases the object but does not free it, so its id stays usable for the
    // redo. The dictionary entry was made in the same group and goes as well.
    EXPECT_TRUE(noteId.isErased());
    EXPECT_FALSE(nodHas(u"new"));

    ASSERT_EQ(undo()->redo(), Tyrn::eOk);
    EXPECT_FALSE(noteId.isErased());
    EXPECT_TRUE(nodHas(u"new"));
    EXPECT_EQ(valueOf(noteId), 3);

    // A second undo shows that the redo recorded what is needed to reverse it.
    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    EXPECT_TRUE(noteId.isErased());
}

TEST_F(UndoTest, UndoOfAnEraseUnerasesAndRedoErasesAgain)
{
    const TyDbObjectId noteId = addNote(u"note", 5);
    {
        TyDbUndoGroup group(db());
        ASSERT_EQ(erase(noteId), Tyrn::eOk);
    }
    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    EXPECT_FALSE(noteId.isErased());
    EXPECT_EQ(valueOf(noteId), 5);
    ASSERT_EQ(undo()->redo(), Tyrn::eOk);
    EXPECT_TRUE(noteId.isErased());
}

TEST_F(UndoTest, UndoingADictionaryEraseDoesNotUneraseAnEntryErasedBefore)
{
    TyDbDictionary* pFolder = new TyDbDictionary;
    const TyDbObjectId folderId = addToDictionary(db(), u"folder", pFolder);
    TyDbObjectId earlyId;
    TyDbObjectId lateId;
    {
        TyDbObjectPointer<TyDbDictionary> pOpen(folderId, TyDb::kForWrite);
        // Writing std::pair here turns both literals into pointers, so keys of different lengths
        // have one type and can share the list.
        for (auto [key, pId] : {std::pair{u"early", &earlyId}, std::pair{u"late", &lateId}}) {
            TyDbTestNote* pEntry = new TyDbTestNote;
            ASSERT_EQ(pOpen->setAt(key, pEntry, *pId), Tyrn::eOk);
            pEntry->close();
        }
    }
    {
        // The two erasures are in separate groups, so the single undo below reverses the folder's
        // erasure alone.
        TyDbUndoGroup group(db());
        ASSERT_EQ(erase(earlyId), Tyrn::eOk);
    }
    {
        TyDbUndoGroup group(db());
        ASSERT_EQ(erase(folderId), Tyrn::eOk);
    }
    // Erasing the folder has erased its remaining entry too. Without this the later check on that
    // entry would prove nothing.
    ASSERT_TRUE(lateId.isErased());

    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    EXPECT_FALSE(folderId.isErased());
    // The entry erased along with the folder returns with it, while the one erased on its own
    // beforehand stays erased.
    EXPECT_FALSE(lateId.isErased());
    EXPECT_TRUE(earlyId.isErased());
}

TEST_F(UndoTest, PartialRecordsReachTheirClassInOrderThoughEachLeavesItsTailUnread)
{
    const TyDbObjectId tallyId = addToDictionary(db(), u"tally", new TyDbTestDerivedTally);
    {
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbTestDerivedTally> pTally(tallyId, TyDb::kForWrite);
        // The totals become 1 + 2 = 3 and the bonus 10 + 20 = 30, through four records written
        // alternately by the base and the derived class.
        ASSERT_EQ(pTally->add(1), Tyrn::eOk);
        ASSERT_EQ(pTally->addBonus(10), Tyrn::eOk);
        ASSERT_EQ(pTally->add(2, true), Tyrn::eOk);
        ASSERT_EQ(pTally->addBonus(20), Tyrn::eOk);
    }
    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    {
        TyDbObjectPointer<TyDbTestDerivedTally> pTally(tallyId, TyDb::kForWrite);
        EXPECT_EQ(pTally->total(), 0);
        EXPECT_EQ(pTally->bonus(), 0);
        // Records are replayed last to first, and each must reach the class that wrote it with its
        // first value intact, even if the record before was not read to its end.
        const std::vector<std::string> undone = {
            "TyDbTestDerivedTally:20 undoing",
            "TyDbTestTally:2 undoing",
            "TyDbTestDerivedTally:10 undoing",
            "TyDbTestTally:1 undoing",
        };
        EXPECT_EQ(pTally->mApplied, undone);
        // Cleared so that the next comparison sees the entries of the redo alone.
        pTally->mApplied.clear();
    }
    ASSERT_EQ(undo()->redo(), Tyrn::eOk);
    TyDbObjectPointer<TyDbTestDerivedTally> pTally(tallyId, TyDb::kForRead);
    EXPECT_EQ(pTally->total(), 3);
    EXPECT_EQ(pTally->bonus(), 30);
    // The undo recorded opposite amounts in the order -20, -2, -10, -1. The redo reads those
    // backwards, which restores the original order with the signs reversed. A redo is reported to
    // the object as undoing too.
    const std::vector<std::string> redone = {
        "TyDbTestTally:-1 undoing",
        "TyDbTestDerivedTally:-10 undoing",
        "TyDbTestTally:-2 undoing",
        "TyDbTestDerivedTally:-20 undoing",
    };
    EXPECT_EQ(pTally->mApplied, redone);
}

TEST_F(UndoTest, ARecordOfAnotherClassIsRefusedByTheBase)
{
    const TyDbObjectId noteId = addNote(u"note", 5);
    {
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
        // Turns automatic recording off for this change, so that the record written by hand below
        // is the only one in the group.
        pNote->assertWriteEnabled(false, true);
        TyDbDwgFiler* pFiler = pNote->undoFiler();
        ASSERT_NE(pFiler, nullptr);
        // A partial record starts with the descriptor of the class it is meant for. A note does
        // not derive from the tally class, so no level of it accepts the record and the base
        // answers with an error.
        pFiler->writeAddress(TyDbTestTally::desc());
        pFiler->writeInt32(4);
    }
    EXPECT_EQ(undo()->undo(), Tyrn::eWrongObjectType);
    // A replay that failed must not offer itself for redo.
    EXPECT_EQ(undo()->numRedoGroups(), 0);
}

TEST_F(UndoTest, UndoFilerAnswersOnlyWhileRecording)
{
    const TyDbObjectId noteId = addNote(u"note", 5);
    TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
    // The note is open for writing, but with no open group there is nothing to record into.
    EXPECT_EQ(pNote->undoFiler(), nullptr);
    EXPECT_FALSE(TyDbUndoController::isUndoRecordingForObjectAllowed(pNote));

    undo()->startUndoGroup();
    EXPECT_TRUE(TyDbUndoController::isUndoRecordingForObjectAllowed(pNote));
    TyDbDwgFiler* pFiler = pNote->undoFiler();
    ASSERT_NE(pFiler, nullptr);
    EXPECT_EQ(pFiler->filerType(), TyDb::kUndoFiler);

    // Switching recording off takes the filer away even though the group is still open.
    undo()->disableUndoRecording(true);
    EXPECT_EQ(pNote->undoFiler(), nullptr);
    EXPECT_FALSE(TyDbUndoController::isUndoRecordingForObjectAllowed(pNote));
    undo()->disableUndoRecording(false);
    undo()->endUndoGroup();

    // This note was never added to a database, so an open group elsewhere does not give it a
    // filer.
    TyDbTestNote outside;
    undo()->startUndoGroup();
    EXPECT_EQ(outside.undoFiler(), nullptr);
    EXPECT_FALSE(TyDbUndoController::isUndoRecordingForObjectAllowed(&outside));
    EXPECT_FALSE(TyDbUndoController::isUndoRecordingForObjectAllowed(nullptr));
    undo()->endUndoGroup();
}

TEST_F(UndoTest, ChangesWithoutAutomaticUndoRecordNothing)
{
    const TyDbObjectId noteId = addNote(u"note", 5);
    {
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
        pNote->assertWriteEnabled(false, true);
        // The object still counts as modified although no undo data was written for it.
        EXPECT_TRUE(pNote->isModified());
    }
    // With nothing recorded the group is empty and is dropped when it closes.
    EXPECT_EQ(undo()->numUndoGroups(), 0);
}

TEST_F(UndoTest, GroupsNestAndEmptyGroupsAreDropped)
{
    const TyDbObjectId noteId = addNote(u"note", 5);
    undo()->startUndoGroup();
    undo()->startUndoGroup();
    setValue(noteId, 6);
    // Ending the inner group only goes back one level; the outer one keeps collecting, so the 7
    // joins the same group as the 6.
    EXPECT_EQ(undo()->endUndoGroup(), Tyrn::eOk);
    EXPECT_TRUE(undo()->isGroupOpen());
    // Undo is refused while a group is open, since its records are not complete yet.
    EXPECT_EQ(undo()->undo(), Tyrn::eInvalidOpenState);
    setValue(noteId, 7);
    EXPECT_EQ(undo()->endUndoGroup(), Tyrn::eOk);
    // One end more than there were starts is answered with a status and changes nothing.
    EXPECT_EQ(undo()->endUndoGroup(), Tyrn::eNotApplicable);
    EXPECT_EQ(undo()->numUndoGroups(), 1);

    { TyDbUndoGroup empty(db()); }
    EXPECT_EQ(undo()->numUndoGroups(), 1);

    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    // Both changes go back in one step, from 7 straight to 5.
    EXPECT_EQ(valueOf(noteId), 5);
    EXPECT_EQ(undo()->undo(), Tyrn::eNotApplicable);
}

TEST_F(UndoTest, NewWorkAfterAnUndoLeavesNothingToRedo)
{
    const TyDbObjectId noteId = addNote(u"note", 5);
    {
        TyDbUndoGroup group(db());
        setValue(noteId, 6);
    }
    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    ASSERT_EQ(undo()->numRedoGroups(), 1);
    {
        // The new change starts from 5, so the undone step to 6 no longer fits and the redo list
        // is emptied.
        TyDbUndoGroup group(db());
        setValue(noteId, 9);
    }
    EXPECT_EQ(undo()->numRedoGroups(), 0);
    EXPECT_EQ(undo()->redo(), Tyrn::eNotApplicable);
    EXPECT_EQ(valueOf(noteId), 9);
}

TEST_F(UndoTest, TheHostReportsUndoingOnlyDuringAReplay)
{
    const TyDbObjectId tallyId = addToDictionary(db(), u"tally", new TyDbTestTally);
    {
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbTestTally> pTally(tallyId, TyDb::kForWrite);
        pTally->add(4);
        // Recording a change is not a replay, so both the object and the database answer false
        // here.
        EXPECT_FALSE(pTally->isUndoing());
        EXPECT_FALSE(db()->isCurrentlyUndoing());
    }
    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    EXPECT_FALSE(db()->isCurrentlyUndoing());
    TyDbObjectPointer<TyDbTestTally> pTally(tallyId, TyDb::kForRead);
    EXPECT_FALSE(pTally->isUndoing());
    // The tally notes its state while the record is applied, so this entry shows that undoing was
    // reported during the replay, which the checks before and after it cannot see.
    EXPECT_EQ(pTally->mApplied, std::vector<std::string>{"TyDbTestTally:4 undoing"});
}
