// The sketch manager a drawing view keeps: what a new one holds, what it files with each kind of
// filer, how it refuses a damaged record, and how its undo records replay through the view.
#include "TyHvHost.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbXrecord.h"
#include "rx/TyRxClass.h"
#include "symbols/TyRxImpSketchManager.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

#include <gtest/gtest.h>
#include <climits>
#include <memory>
#include <vector>

// Gives a view the manager that making its sketch block gives it.
class TyDbImpViewRepTestPeer {
public:
    // The view owns its manager: the one it holds is deleted before the new pointer takes its
    // place, and the caller must not delete pManager afterwards.
    static void setSketchManager(TyDbImpViewRep& imp, TyRxSketchManager* pManager)
    {
        delete imp.mpSketchManager;
        imp.mpSketchManager = pManager;
    }
};

namespace {

// The manager's fields as they stand, sketch-mode state included.
struct State {
    // The fields are filled by position, in stateOf and in the expected values of the tests, so
    // their order here cannot change without changing those too.
    uint16_t nextTag;
    TyDbObjectId view;
    TyDbObjectId sketchBlockReference;
    // 0 while no sketch is active.
    uint16_t activeTag;
    TyDbObjectId sketchModeBlock;
    TyDbObjectId constructionLineType;
    // Compares all six fields, so one EXPECT_EQ on two states also catches a change in a field the
    // test was not about.
    bool operator==(const State&) const = default;
};

// Reads the implementation object, which also gives the raw active tag and the sketch-mode block,
// so sketch mode can be checked field by field.
State stateOf(const TyRxSketchManager& manager)
{
    const TyRxImpSketchManager& imp = *manager.imp();
    return {imp.nextTag(), imp.owningViewRep(), imp.sketchBlockReference(), imp.activeTag(), imp.sketchModeBlock(),
            imp.constructionLineType()};
}

// GoogleTest finds this function by argument-dependent lookup and calls it when a comparison of
// states fails. Ids are printed as handle values, which can be told apart in the message.
void PrintTo(const State& state, std::ostream* pOut)
{
    *pOut << "tag " << state.nextTag << ", active " << state.activeTag << ", view "
          << state.view.handle().value() << ", reference " << state.sketchBlockReference.handle().value()
          << ", mode block " << state.sketchModeBlock.handle().value() << ", linetype "
          << state.constructionLineType.handle().value();
}

// Each test starts from a new drawing with one view, whose manager knows the view and a reference
// but has no sketch. The mode block and the linetype are in the drawing from the start, yet the
// manager names them only once a record carrying them has been read or replayed.
class SketchManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
        // The view and the reference must be in the database before the manager is made, because
        // its constructor takes their ids. Xrecords are enough for the other three objects: the
        // tests compare ids, and the copy test needs a reference that can be cloned.
        mViewId = addObject(new TyDbViewRep, u"VIEW");
        mReferenceId = addObject(new TyDbXrecord, u"REFERENCE");
        mModeBlockId = addObject(new TyDbXrecord, u"MODE BLOCK");
        mLineTypeId = addObject(new TyDbXrecord, u"LINETYPE");
        TyDbObjectPointer<TyDbViewRep> pView(mViewId, TyDb::kForWrite);
        // The view stays open for write until SetUp returns, when the smart pointer closes it; the
        // test body can then open it again.
        TyDbImpViewRepTestPeer::setSketchManager(*TyDbImpViewRep::of(pView),
                                                 new TyRxSketchManager(mViewId, mReferenceId));
    }

    void TearDown() override
    {
        // The database is destroyed while the host is still running, the reverse of the order in
        // SetUp.
        mpDatabase.reset();
        TyHvHost::stop();
    }

    // Files the object under the key in the named objects dictionary and returns the id it gets
    // there. The dictionary takes the object over, so callers pass a new one and keep only the id.
    TyDbObjectId addObject(TyDbObject* pObject, const char16_t* key)
    {
        TyDbObjectPointer<TyDbDictionary> pDictionary(mpDatabase->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pDictionary->setAt(key, pObject, id), Tyrn::eOk);
        // setAt leaves the object open; without this a later open of the same id for write would
        // be refused.
        pObject->close();
        return id;
    }

    // The view's manager; the view is closed again, so that the manager can open it itself.
    TyRxSketchManager& manager()
    {
        TyDbObjectPointer<TyDbViewRep> pView(mViewId, TyDb::kForRead);
        return *pView->getSketchManager();
    }

    // A record as an undo filer carries it: next tag 5, view, reference, no sketch, then active
    // tag 7 and the sketch-mode block and linetype.
    void writeSketchModeRecord(TyDbDwgFiler& filer) const
    {
        // The binary form has no group codes, so the reader goes by position and type alone: this
        // order and these widths must match what dwgInFields reads.
        filer.writeInt16(5);
        filer.writeSoftPointerId(mViewId);
        filer.writeSoftPointerId(mReferenceId);
        // The number of sketches. With 0 the sketch-mode fields follow at once; otherwise each
        // sketch's class name and fields would come first.
        filer.writeInt32(0);
        filer.writeUInt16(7);
        filer.writeHardPointerId(mModeBlockId);
        filer.writeHardPointerId(mLineTypeId);
    }

    // The state that reading writeSketchModeRecord leaves, field for field; the two have to change
    // together.
    State sketchModeState() const { return {5, mViewId, mReferenceId, 7, mModeBlockId, mLineTypeId}; }

    // Replays one record of the manager's, written by hand, inside an undo group of its own.
    Tyrn::ErrorStatus replay(uint16_t opcode, const std::function<void(TyDbDwgFiler&)>& writePayload)
    {
        // The opcode is passed beside the record, so the record holds only the payload.
        TyDbMemoryDwgFiler record(mpDatabase.get(), TyDb::kUndoFiler);
        writePayload(record);
        record.rewind();
        // Replaying writes an inverse record, and the drawing takes undo records only inside a
        // group. The group closes on return, so a following undo() reverses just this replay.
        TyDbUndoGroup group(mpDatabase.get());
        return manager().applyPartialUndo(&record, opcode);
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbObjectId mViewId;
    TyDbObjectId mReferenceId;
    TyDbObjectId mModeBlockId;
    TyDbObjectId mLineTypeId;
};

}

// ----- A new manager

TEST_F(SketchManager, NewManagerHoldsNothingAndHandsOutTagsInOrder)
{
    // Runs the same checks on a manager made in each of three ways; only the expected starting
    // state differs, since just the second one is given a view and a reference.
    struct Case {
        const char* what;
        TyRxSketchManager* pManager;
        State expected;
    };
    std::unique_ptr<TyRxSketchManager> pDefault(new TyRxSketchManager);
    std::unique_ptr<TyRxSketchManager> pOfView(new TyRxSketchManager(mViewId, mReferenceId));
    // The class hands back a plain object pointer, which keeps the ownership here; the case below
    // holds the same object cast to a manager.
    std::unique_ptr<TyRxObject> pByClass(TyRxSketchManager::desc()->create());
    const Case cases[] = {
        {"default", pDefault.get(), {}},
        {"of a view's new sketch block", pOfView.get(), {0, mViewId, mReferenceId, 0, {}, {}}},
        {"made by its registered class", TyRxSketchManager::cast(pByClass.get()), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.pManager, nullptr);
        // Checked before any sketch is created, because create raises the tag counter.
        EXPECT_EQ(stateOf(*c.pManager), c.expected);
        EXPECT_FALSE(c.pManager->isInSketchMode());
        EXPECT_FALSE(c.pManager->isDirty());
        EXPECT_FALSE(c.pManager->hasSketchObjects());
        EXPECT_EQ(c.pManager->getActiveSketch(), nullptr);
        EXPECT_TRUE(c.pManager->getSketchObjects<TyRxSymbolSketch>().isEmpty());
        // Each new sketch takes the next tag and the manager as its owner.
        const TyRxSketchObject* made[] = {c.pManager->create<TyRxFreeSketch>(),
                                          c.pManager->create<TyRxSectionSketch>(),
                                          c.pManager->create<TyRxDetailSketch>()};
        // Tags start at 1, which leaves 0 free to mean no sketch: the free, section and detail
        // sketches get 1, 2 and 3.
        for (uint16_t i = 0; i < 3; ++i) {
            ASSERT_NE(made[i], nullptr);
            EXPECT_EQ(made[i]->sketchTag(), i + 1);
            EXPECT_EQ(made[i]->owningSketchManager(), c.pManager);
            EXPECT_EQ(c.pManager->getSketchFromTag(i + 1), made[i]);
        }
        // The counter holds the last tag handed out: it starts at 0 and stands at 3 after three
        // sketches, so a fourth would get 4.
        EXPECT_EQ(c.pManager->imp()->nextTag(), 3);
        // Section and detail sketches are symbol sketches and the free sketch is not, so asking
        // for the base class finds two of the three.
        EXPECT_EQ(c.pManager->getSketchObjects<TyRxSymbolSketch>().length(), 2);
        // None of the new symbol sketches has been given a child view, so even a valid view id
        // finds nothing.
        EXPECT_EQ(c.pManager->getSymbolSketchFromChildViewId(mViewId), nullptr);
        EXPECT_EQ(c.pManager->enterSketchMode(nullptr), Tyrn::eNotImplementedYet);
        // Leaving sketch mode without being in it is answered as a success.
        EXPECT_EQ(c.pManager->exitSketchMode(), Tyrn::eOk);
    }
    EXPECT_EQ(TyRxSketchManager::desc()->myParent(), TyRxObject::desc());
}

// ----- Filing

TEST_F(SketchManager, OnlyFilersOtherThanTheFileFilerCarrySketchMode)
{
    // The source gets its sketch mode by reading a hand-written undo record, so that no sketch has
    // to be activated for it.
    TyRxSketchManager source;
    TyDbMemoryDwgFiler record(mpDatabase.get(), TyDb::kUndoFiler);
    writeSketchModeRecord(record);
    record.rewind();
    ASSERT_EQ(source.dwgInFields(&record, 1, nullptr), Tyrn::eOk);
    // A reader that took too few fields could still give a plausible state; no bytes left shows
    // that the whole record was consumed.
    EXPECT_EQ(record.bytesLeft(), 0u);
    ASSERT_EQ(stateOf(source), sketchModeState());
    ASSERT_TRUE(source.isInSketchMode());

    // The tag counter, the view and the reference survive every kind of filing here; what may be
    // lost is the active tag, the mode block and the linetype.
    const State withoutSketchMode = {5, mViewId, mReferenceId, 0, {}, {}};
    struct Case {
        const char* what;
        bool asText;
        TyDb::FilerType type;
        State expected;
    };
    // In binary form the file filer alone drops sketch mode, while the text form drops it for the
    // undo filer too. A dropped field comes back as 0 or null rather than keeping the target's old
    // value.
    const Case cases[] = {
        {"binary, file", false, TyDb::kFileFiler, withoutSketchMode},
        {"binary, copy", false, TyDb::kCopyFiler, sketchModeState()},
        {"binary, undo", false, TyDb::kUndoFiler, sketchModeState()},
        {"text, file", true, TyDb::kFileFiler, withoutSketchMode},
        {"text, undo", true, TyDb::kUndoFiler, withoutSketchMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The target is in another sketch mode first: reading replaces it all.
        TyRxSketchManager target;
        TyDbMemoryDwgFiler other(mpDatabase.get(), TyDb::kUndoFiler);
        writeSketchModeRecord(other);
        other.rewind();
        ASSERT_EQ(target.dwgInFields(&other, 1, nullptr), Tyrn::eOk);
        // No undo group is open, so the change cannot be recorded and the call says so, but the
        // flag is set all the same. The check after reading relies on that.
        ASSERT_EQ(target.setIsDirty(true), Tyrn::eNotApplicable);
        if (c.asText) {
            TyDbMemoryDxfFiler filer(mpDatabase.get(), c.type);
            ASSERT_EQ(source.dxfOutFields(&filer), Tyrn::eOk);
            filer.rewind();
            EXPECT_EQ(target.dxfInFields(&filer, 1), Tyrn::eOk);
            EXPECT_TRUE(filer.atEOF());
        } else {
            TyDbMemoryDwgFiler filer(mpDatabase.get(), c.type);
            ASSERT_EQ(source.dwgOutFields(&filer), Tyrn::eOk);
            filer.rewind();
            EXPECT_EQ(target.dwgInFields(&filer, 1, nullptr), Tyrn::eOk);
            EXPECT_EQ(filer.bytesLeft(), 0u);
        }
        EXPECT_EQ(stateOf(target), c.expected);
        // The dirty flag is not filed.
        EXPECT_TRUE(target.isDirty());
    }
}

// A stored count is checked against what the record holds, and the first sketch that cannot be
// read ends the record: nothing after it is read and the manager keeps what it had.
TEST_F(SketchManager, DamagedBinaryRecordIsRefusedAtItsFirstFailedRead)
{
    // The target first gets a known state from a good record. The damaged record then carries
    // other values, a tag of 9 and null ids, so a field stored too early would show up in the
    // comparison.
    struct Case {
        const char* what;
        int32_t count;
        std::vector<const char16_t*> classNames;
        Tyrn::ErrorStatus expected;
    };
    // Two equal class names are used so that reading on past the first failure would consume the
    // second name, which the byte count at the end detects. The count cases need no names, as the
    // count itself is refused.
    const Case cases[] = {
        {"more sketches than the record holds", INT32_MAX, {}, Tyrn::eEndOfFile},
        {"a negative count", -1, {}, Tyrn::eNegativeCount},
        {"a class that is not registered", 2, {u"TyHvNoSuchSketch", u"TyHvNoSuchSketch"}, Tyrn::eWrongObjectType},
        {"a class that is no sketch", 2, {u"TyRxSketchManager", u"TyRxSketchManager"}, Tyrn::eNoGeometry},
        {"a sketch class that makes no object", 2, {u"TyRxSymbolSketch", u"TyRxSymbolSketch"}, Tyrn::eNoGeometry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyRxSketchManager target;
        TyDbMemoryDwgFiler before(mpDatabase.get(), TyDb::kUndoFiler);
        writeSketchModeRecord(before);
        before.rewind();
        ASSERT_EQ(target.dwgInFields(&before, 1, nullptr), Tyrn::eOk);

        TyDbMemoryDwgFiler filer(mpDatabase.get(), TyDb::kUndoFiler);
        filer.writeInt16(9);
        filer.writeSoftPointerId(TyDbSoftPointerId());
        filer.writeSoftPointerId(TyDbSoftPointerId());
        filer.writeInt32(c.count);
        for (const char16_t* pName : c.classNames)
            filer.writeString(pName);
        // The size up to the end of both names. Subtracting it from recordSize later gives the
        // bytes of the active tag and the two ids behind them.
        const size_t unreadAfterFirstName = c.classNames.size() > 1 ? filer.size() : 0;
        filer.writeUInt16(0);
        filer.writeHardPointerId(TyDbHardPointerId());
        filer.writeHardPointerId(TyDbHardPointerId());
        const size_t recordSize = filer.size();
        filer.rewind();

        EXPECT_EQ(target.dwgInFields(&filer, 1, nullptr), c.expected);
        // The error is also left on the filer, so that whoever goes on reading from it sees the
        // failure.
        EXPECT_EQ(filer.filerStatus(), c.expected);
        EXPECT_EQ(stateOf(target), sketchModeState());
        if (unreadAfterFirstName != 0) {
            // Only the first sketch's class name was read: the second one is left.
            TyDbMemoryDwgFiler firstOnly(mpDatabase.get());
            firstOnly.writeString(c.classNames[1]);
            // The trailing fields plus one class name must be unread. The helper filer measures
            // how many bytes that name takes when written, its length prefix included.
            EXPECT_EQ(filer.bytesLeft(), recordSize - unreadAfterFirstName + firstOnly.size());
        }
    }
}

// The text form differs from the binary one in its count: a negative count is no error but ends
// the manager's part as 0 does.
TEST_F(SketchManager, TextRecordDemandsItsGroupsInOrder)
{
    // Writes the groups that precede the sketches. Without the tag, the view's id comes first,
    // where the reader demands a 16-bit integer.
    const auto header = [this](TyDbDxfFiler& filer, bool withTag, int32_t count) {
        if (withTag)
            filer.writeInt16(TyDb::kDxfInt16, 9);
        filer.writeObjectId(TyDb::kDxfSoftPointerId, mViewId);
        filer.writeObjectId(TyDb::kDxfSoftPointerId, mReferenceId);
        filer.writeInt32(TyDb::kDxfInt32, count);
    };
    struct Case {
        const char* what;
        bool withTag;
        int32_t count;
        std::vector<const char16_t*> classNames;
        Tyrn::ErrorStatus expected;
    };
    // With INT32_MAX one group still follows the count, but it cannot be that many sketches, so
    // the record counts as ended too early.
    const Case cases[] = {
        {"a count below 1 ends the manager's part", true, -3, {}, Tyrn::eOk},
        {"a count of 0", true, 0, {}, Tyrn::eOk},
        {"the view's group where the tag is due", false, 0, {}, Tyrn::eBadDxfSequence},
        {"more sketches than the record holds", true, INT32_MAX, {}, Tyrn::eEndOfFile},
        {"a class that is not registered", true, 1, {u"TyHvNoSuchSketch"}, Tyrn::eWrongObjectType},
        {"a class that is no sketch", true, 1, {u"TyRxSketchManager"}, Tyrn::eNoGeometry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyRxSketchManager target;
        TyDbMemoryDxfFiler filer(mpDatabase.get());
        header(filer, c.withTag, c.count);
        for (const char16_t* pName : c.classNames)
            filer.writeString(TyDb::kDxfText, pName);
        // What the view files next.
        filer.writeInt32(TyDb::kDxfInt32, 2);
        filer.rewind();
        EXPECT_EQ(target.dxfInFields(&filer, 1), c.expected);
        // A failed read must leave the target as it was made, so tag 9 and the two ids appear only
        // when the whole part was accepted.
        const State expected = c.expected == Tyrn::eOk ? State{9, mViewId, mReferenceId, 0, {}, {}} : State{};
        EXPECT_EQ(stateOf(target), expected);
        EXPECT_FALSE(target.hasSketchObjects());
        if (c.expected == Tyrn::eOk) {
            resbuf next{};
            // The reader must stop right after its last group. Had it taken one too many, this
            // read would not return the 2 written behind the manager's groups.
            ASSERT_EQ(filer.readItem(&next), Tyrn::eOk);
            EXPECT_EQ(next.resval.rlong, 2) << "the view's next group is left to the view";
        }
    }
}

// A copy of the view takes the manager with the view's record: the copy's manager names the copy
// as its view, and sketch mode travels with it as with every filer but the file filer.
TEST_F(SketchManager, CopiedViewTakesAManagerOfItsOwn)
{
    {
        // Puts the view's own manager into sketch mode before the copy. The block ends the
        // record's life once it is read.
        TyDbMemoryDwgFiler record(mpDatabase.get(), TyDb::kUndoFiler);
        writeSketchModeRecord(record);
        record.rewind();
        ASSERT_EQ(manager().dwgInFields(&record, 1, nullptr), Tyrn::eOk);
    }
    TyDbIdMapping idMap;
    ASSERT_EQ(mpDatabase->deepCloneObjects({mViewId}, mpDatabase->namedObjectsDictionaryId(), idMap), Tyrn::eOk);
    // compute looks up the key's clone and puts its id into the pair's value.
    TyDbIdPair pair(mViewId);
    ASSERT_TRUE(idMap.compute(pair));
    const TyDbObjectId copyId = pair.value();
    ASSERT_FALSE(copyId.isNull());

    TyDbObjectPointer<TyDbViewRep> pCopy(copyId, TyDb::kForRead);
    ASSERT_EQ(pCopy.openStatus(), Tyrn::eOk);
    const TyRxSketchManager* pCopied = pCopy->getSketchManager();
    ASSERT_NE(pCopied, nullptr);
    // The copy must not share the manager, since each view deletes its own.
    EXPECT_NE(pCopied, &manager());
    // The view's sketch block reference is cloned with it: the copy's manager keeps the clone.
    TyDbIdPair reference(mReferenceId);
    ASSERT_TRUE(idMap.compute(reference));
    // The view and the reference are translated to their clones, while the mode block and the
    // linetype keep the ids of the originals, which are not cloned along.
    EXPECT_EQ(stateOf(*pCopied), (State{5, copyId, reference.value(), 7, mModeBlockId, mLineTypeId}));
    EXPECT_EQ(stateOf(manager()), sketchModeState());
}

// ----- Undo records

TEST_F(SketchManager, DirtyFlagChangeIsUndoneAndRedoneThroughTheView)
{
    {
        // The group has to close before undo() is called, hence the inner block.
        TyDbUndoGroup group(mpDatabase.get());
        EXPECT_EQ(manager().setIsDirty(true), Tyrn::eOk);
    }
    EXPECT_TRUE(manager().isDirty());
    ASSERT_EQ(mpDatabase->undoController()->undo(), Tyrn::eOk);
    EXPECT_FALSE(manager().isDirty());
    ASSERT_EQ(mpDatabase->undoController()->redo(), Tyrn::eOk);
    EXPECT_TRUE(manager().isDirty());
}

// Each case goes through replay, undo and redo. The replay is itself recorded, so undo must return
// the field to its value before the replay and redo must bring the replayed value again.
TEST_F(SketchManager, ReplayingARecordWritesItsInverseSoThatUndoPutsTheStateBack)
{
    struct Case {
        const char* what;
        uint16_t opcode;
        std::function<void(TyDbDwgFiler&)> payload;
        // Null for the two cases that change the active tag only; the id checks are then left out.
        std::function<TyDbObjectId(const TyRxSketchManager&)> idField;
        TyDbObjectId replayedId;
        uint16_t activeBefore;
        uint16_t activeReplayed;
    };
    const auto hardId = [](const TyDbObjectId& id) {
        return [id](TyDbDwgFiler& filer) { filer.writeHardPointerId(id); };
    };
    const auto tag = [](uint16_t value) { return [value](TyDbDwgFiler& filer) { filer.writeUInt16(value); }; };
    const auto modeBlock = [](const TyRxSketchManager& m) { return m.imp()->sketchModeBlock(); };
    const auto lineType = [](const TyRxSketchManager& m) { return m.constructionLineType(); };
    // A replay does the reverse of what its opcode names: undoing a deactivation of sketch 7 takes
    // the active tag from 0 to 7, and undoing an activation takes it from 7 to 0. The id records
    // carry the value to put back.
    const Case cases[] = {
        {"sketch-mode block changed", kSketchModeBlockChanged, hardId(mModeBlockId), modeBlock, mModeBlockId, 0, 0},
        {"construction linetype changed", kSketchConstructionLineTypeChanged, hardId(mLineTypeId), lineType,
         mLineTypeId, 0, 0},
        {"a sketch deactivated", kSketchDeactivated, tag(7), nullptr, {}, 0, 7},
        {"a sketch activated", kSketchActivated, tag(7), nullptr, {}, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The activation case has to start with tag 7 active, which replaying a deactivation
        // record brings about.
        if (c.activeBefore != 0) {
            ASSERT_EQ(replay(kSketchDeactivated, tag(c.activeBefore)), Tyrn::eOk);
        }
        ASSERT_EQ(manager().imp()->activeTag(), c.activeBefore);

        ASSERT_EQ(replay(c.opcode, c.payload), Tyrn::eOk);
        EXPECT_EQ(manager().imp()->activeTag(), c.activeReplayed);
        if (c.idField) {
            EXPECT_EQ(c.idField(manager()), c.replayedId);
        }

        ASSERT_EQ(mpDatabase->undoController()->undo(), Tyrn::eOk);
        EXPECT_EQ(manager().imp()->activeTag(), c.activeBefore);
        // No case starts with an id set, so undo has to bring back null.
        if (c.idField) {
            EXPECT_TRUE(c.idField(manager()).isNull());
        }
        ASSERT_EQ(mpDatabase->undoController()->redo(), Tyrn::eOk);
        EXPECT_EQ(manager().imp()->activeTag(), c.activeReplayed);
        if (c.idField) {
            EXPECT_EQ(c.idField(manager()), c.replayedId);
        }

        // Back to a manager outside sketch mode for the next case.
        replay(kSketchActivated, tag(7));
        // A null id replayed with the same opcode clears the field, so the next case starts
        // without it.
        if (c.idField)
            replay(c.opcode, hardId(TyDbObjectId()));
    }
}

// The manager answers only its own codes; the view passes any other over.
TEST_F(SketchManager, UnknownOpcodeIsRefusedByTheManagerAndPassedOverByTheView)
{
    for (const uint16_t opcode : {uint16_t(0), uint16_t(1000), uint16_t(1008)}) {
        SCOPED_TRACE(opcode);
        // The payload is a true flag. If either side took the record for a change of the dirty
        // flag, the last check would find the manager dirty.
        TyDbMemoryDwgFiler record(mpDatabase.get(), TyDb::kUndoFiler);
        record.writeUInt16(opcode);
        record.writeBool(true);
        record.rewind();
        EXPECT_EQ(manager().applyPartialUndo(&record, opcode), Tyrn::eUnknownUndoOpcode);
        // The record is not rewound for the view, which gets no opcode argument and so takes it
        // from the record: the manager's refusal must not have consumed anything.
        TyDbObjectPointer<TyDbViewRep> pView(mViewId, TyDb::kForWrite);
        EXPECT_EQ(pView->applyPartialUndo(&record, TyDbViewRep::desc()), Tyrn::eOk);
        EXPECT_FALSE(pView->getSketchManager()->isDirty());
    }
}

// Setting the flag and recording the change are separate: the status tells about the record, and
// the flag changes even when nothing could be recorded.
TEST_F(SketchManager, ARecordThatCannotBeWrittenIsAnsweredAndTheFlagStillSet)
{
    struct Case {
        const char* what;
        std::unique_ptr<TyRxSketchManager> pManager;
        Tyrn::ErrorStatus expected;
    };
    // A manager without a view has no object to file the undo record under. The second one has a
    // view, but no group is open when the flag is set.
    Case cases[] = {
        {"no owning view", std::make_unique<TyRxSketchManager>(), Tyrn::eNullObjectId},
        {"a drawing that records no undo outside an undo group",
         std::make_unique<TyRxSketchManager>(mViewId, mReferenceId), Tyrn::eNotApplicable},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.pManager->setIsDirty(true), c.expected);
        EXPECT_TRUE(c.pManager->isDirty());
    }
}
