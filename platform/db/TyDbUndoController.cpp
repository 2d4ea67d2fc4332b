/*
 * Records changes to database objects in groups and replays a group backwards to undo it. While a
 * group is open or a replay runs, the record methods append to whichever group recordingGroup
 * picks. Closing the outermost group moves it onto the undo stack and empties the redo stack. Undo
 * and redo share one replay routine, which takes the last group from one stack, applies its
 * records and puts the opposite changes, gathered in a separate group, onto the other stack.
 */
#include "db/TyDbUndoController.h"

#include "TyDbDatabaseImp.h"
#include "TyDbObjectImp.h"
#include "TyDbUndoControllerImp.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObject.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

namespace {

// The class a partial record starts with: the address of its descriptor, or its name. Null when
// the record starts with neither; the object then refuses the record as foreign.
TyRxClass* readRecordClass(TyDbMemoryDwgFiler& filer)
{
    void* pAddress = nullptr;
    if (filer.readAddress(&pAddress) == Tyrn::eOk)
        return static_cast<TyRxClass*>(pAddress);
    // The same first value is now tried as a string, so the failed read's status and position must
    // be put back first.
    filer.resetFilerStatus();
    filer.rewind();
    TyString className;
    if (filer.readString(className) == Tyrn::eOk)
        return tyrxFindTyRxClass(className.constPtr());
    filer.resetFilerStatus();
    filer.rewind();
    return nullptr;
}

// Marks an object as being undone while one of its records is applied.
class UndoingScope {
public:
    // The earlier flag is kept so that a scope nested on the same object leaves the mark set when
    // it ends.
    explicit UndoingScope(TyDbObject* pObject) : mpImp(pObject->imp()), mWasUndoing(mpImp->mUndoing)
    {
        mpImp->mUndoing = true;
    }
    ~UndoingScope() { mpImp->mUndoing = mWasUndoing; }
    UndoingScope(const UndoingScope&) = delete;
    UndoingScope& operator=(const UndoingScope&) = delete;

private:
    // Must stay declared before mWasUndoing, whose initializer reads through it: members are
    // initialized in declaration order.
    TyDbObject::Imp* mpImp;
    bool mWasUndoing;
};

}

// ----- Recording

TyDbUndoController::Imp::Group* TyDbUndoController::Imp::recordingGroup()
{
    // A replay takes precedence even while recording is disabled, since the opposite replay
    // depends on what it records.
    if (mReplay != Replay::kNone)
        return &mReplayGroup;
    if (mDepth > 0 && !mDisabled)
        return &mOpenGroup;
    return nullptr;
}

void TyDbUndoController::Imp::recordWholeState(TyDbObject* pObject)
{
    Group* pGroup = recordingGroup();
    // The insert tests and sets the mark in one step: a second change to the same object finds its
    // id present and adds nothing, because the state before the first change is the one to
    // restore.
    if (!pGroup || !pGroup->mStateTaken.insert(pObject->objectId()).second)
        return;
    auto pFiler = std::make_unique<TyDbMemoryDwgFiler>(mpDatabase, TyDb::kUndoFiler);
    // A state that cannot be filed cannot be put back: no record rather than a broken one.
    if (pObject->dwgOutFields(pFiler.get()) != Tyrn::eOk)
        return;
    pGroup->mRecords.push_back(Record{Record::kWholeState, pObject->objectId(), false, std::move(pFiler), TyDbObjectId()});
}

// Does not consult mStateTaken, so each call made while recording adds a record. The group owns
// the filer; the caller only writes through the returned pointer.
TyDbDwgFiler* TyDbUndoController::Imp::newPartialRecord(TyDbObject* pObject)
{
    Group* pGroup = recordingGroup();
    if (!pGroup)
        return nullptr;
    auto pFiler = std::make_unique<TyDbMemoryDwgFiler>(mpDatabase, TyDb::kUndoFiler);
    // Taken before ownership moves into the record. The filer stays at its address when mRecords
    // grows, so the pointer holds as long as the record does.
    TyDbDwgFiler* pAnswer = pFiler.get();
    pGroup->mRecords.push_back(Record{Record::kPartial, pObject->objectId(), false, std::move(pFiler), TyDbObjectId()});
    return pAnswer;
}

void TyDbUndoController::Imp::recordCreation(TyDbObject* pObject)
{
    Group* pGroup = recordingGroup();
    if (!pGroup)
        return;
    // Both or neither: the record goes again when the object's state cannot be marked taken.
    pGroup->mRecords.push_back(Record{Record::kCreation, pObject->objectId(), false, nullptr, TyDbObjectId()});
    try {
        pGroup->mStateTaken.insert(pObject->objectId());
    } catch (...) {
        pGroup->mRecords.pop_back();
        throw;
    }
}

void TyDbUndoController::Imp::recordErasure(TyDbObject* pObject, bool erasing)
{
    Group* pGroup = recordingGroup();
    if (!pGroup)
        return;
    pGroup->mRecords.push_back(Record{Record::kErasure, pObject->objectId(), erasing, nullptr, TyDbObjectId()});
}

void TyDbUndoController::Imp::recordIdSwap(TyDbStub* pFirst, TyDbStub* pSecond)
{
    Group* pGroup = recordingGroup();
    if (!pGroup)
        return;
    pGroup->mRecords.push_back(Record{Record::kIdSwap, TyDbObjectId(pFirst), false, nullptr, TyDbObjectId(pSecond)});
}

Tyrn::ErrorStatus TyDbUndoController::Imp::applyIdSwap(const Record& record)
{
    // Both objects are opened before anything is exchanged, so a failure on either leaves the ids
    // as they were.
    TyDbObjectPointer<TyDbObject> pFirst(record.mId, TyDb::kForRead, true);
    if (pFirst.openStatus() != Tyrn::eOk)
        return pFirst.openStatus();
    TyDbObjectPointer<TyDbObject> pSecond(record.mOtherId, TyDb::kForRead, true);
    if (pSecond.openStatus() != Tyrn::eOk)
        return pSecond.openStatus();
    // An exchange is its own inverse, so the same call serves undo and redo.
    TyDbObject::Imp::swapIds(pFirst, pSecond);
    return Tyrn::eOk;
}

namespace {

// The group's records after the first `count` go, and with them the marks of the states they
// held.
void dropRecordsAfter(TyDbUndoController::Imp::Group& group, size_t count) noexcept
{
    using Record = TyDbUndoController::Imp::Record;
    while (group.mRecords.size() > count) {
        const Record& last = group.mRecords.back();
        // Only these two kinds set a mark. Left behind, it would make recordWholeState skip the
        // object's next change in this group. The erase comes before pop_back because last refers
        // to the record being removed.
        if (last.mKind == Record::kWholeState || last.mKind == Record::kCreation)
            group.mStateTaken.erase(last.mId);
        group.mRecords.pop_back();
    }
}

}

TyDbUndoController::Imp::Mark TyDbUndoController::Imp::mark() const
{
    return Mark{mUndoGroups.size(), mOpenGroup.mRecords.size(), mReplayGroup.mRecords.size()};
}

void TyDbUndoController::Imp::dropRecordsSince(const Mark& mark) noexcept
{
    // Objects already checked for write may lose their records here, so they must record
    // themselves again on their next change.
    mpDatabase->imp()->newWriteEpoch();
    while (mUndoGroups.size() > mark.mUndoGroups)
        mUndoGroups.pop_back();
    dropRecordsAfter(mOpenGroup, mark.mOpenRecords);
    dropRecordsAfter(mReplayGroup, mark.mReplayRecords);
}

// ----- Replaying

Tyrn::ErrorStatus TyDbUndoController::Imp::replay(std::vector<Group>& from, std::vector<Group>& to, Replay kind)
{
    if (mDepth > 0 || mReplay != Replay::kNone)
        return Tyrn::eInvalidOpenState;
    if (from.empty())
        return Tyrn::eNotApplicable;
    // The group leaves its stack before any record is applied, so it is used up even when a record
    // fails.
    Group group = std::move(from.back());
    from.pop_back();
    mpDatabase->imp()->newWriteEpoch();
    mReplay = kind;
    Tyrn::ErrorStatus first = Tyrn::eOk;
    // Later changes are taken back first: for a creation followed by a partial change, the change
    // is reversed before the object is erased. A failing record does not stop the rest; the first
    // error is what the caller gets.
    for (auto record = group.mRecords.rbegin(); record != group.mRecords.rend(); ++record) {
        const Tyrn::ErrorStatus es = apply(*record);
        if (es != Tyrn::eOk && first == Tyrn::eOk)
            first = es;
    }
    mReplay = Replay::kNone;
    mpDatabase->imp()->newWriteEpoch();
    // A replay that recorded nothing adds no empty step to the other stack.
    if (!mReplayGroup.mRecords.empty())
        to.push_back(std::move(mReplayGroup));
    mReplayGroup = Group();
    return first;
}

// The state the record replaces is recorded first (into the replay's group), so that the
// opposite replay can put it back.
Tyrn::ErrorStatus TyDbUndoController::Imp::apply(Record& record)
{
    // A swap concerns two objects, which applyIdSwap opens itself, so it is handled before the
    // single object is opened for write.
    if (record.mKind == Record::kIdSwap)
        return applyIdSwap(record);
    TyDbObjectAccess access;
    if (const Tyrn::ErrorStatus es = access.forWrite(record.mId, true, nullptr); es != Tyrn::eOk)
        return es;
    TyDbObject* pObject = access.object();
    const UndoingScope undoing(pObject);
    switch (record.mKind) {
    case Record::kWholeState: {
        recordWholeState(pObject);
        // The filer was last used for writing or an earlier read, so it must go back to its start
        // before the fields are read.
        record.mpFiler->resetFilerStatus();
        record.mpFiler->rewind();
        const Tyrn::ErrorStatus es = pObject->dwgInFields(record.mpFiler.get());
        pObject->assertWriteEnabled(false, true);
        return es;
    }
    case Record::kPartial: {
        record.mpFiler->resetFilerStatus();
        record.mpFiler->rewind();
        TyRxClass* pClass = readRecordClass(*record.mpFiler);
        return pObject->applyPartialUndo(record.mpFiler.get(), pClass);
    }
    case Record::kCreation:
        return pObject->isErased() ? Tyrn::eOk : pObject->erase(true);
    case Record::kErasure:
        // With mErasing true, an object still erased is brought back by erase(false); one that is
        // no longer erased already has the wanted state and counts as success.
        return pObject->isErased() != record.mErasing ? Tyrn::eOk : pObject->erase(!record.mErasing);
    case Record::kIdSwap:
        break;
    }
    return Tyrn::eNotApplicable;
}

// ----- TyDbUndoController

TyDbUndoController::TyDbUndoController(TyDbDatabase* pDatabase) : mpImp(new Imp(pDatabase)) {}

TyDbUndoController::~TyDbUndoController()
{
    delete mpImp;
}

// Where records go, and what they hold already, changes with a group's start and end, with
// recording turned off or on, with a replay and with clearing: each starts a new write epoch of
// the database, so that objects already checked for write record themselves again.
void TyDbUndoController::startUndoGroup()
{
    mpImp->mpDatabase->imp()->newWriteEpoch();
    ++mpImp->mDepth;
}

Tyrn::ErrorStatus TyDbUndoController::endUndoGroup()
{
    if (mpImp->mDepth == 0)
        return Tyrn::eNotApplicable;
    mpImp->mpDatabase->imp()->newWriteEpoch();
    // Nested groups merge into the outermost: after two starts, the first end takes mDepth from 2
    // to 1 and returns, and the second reaches 0 and closes the group.
    if (--mpImp->mDepth > 0)
        return Tyrn::eOk;
    // A group without records leaves no undo step and keeps the redo groups; one with records
    // makes them stale, since they assume the state before these changes.
    if (!mpImp->mOpenGroup.mRecords.empty()) {
        mpImp->mUndoGroups.push_back(std::move(mpImp->mOpenGroup));
        mpImp->mRedoGroups.clear();
    }
    // Gives the next group an empty record list and no state marks left from this one.
    mpImp->mOpenGroup = Imp::Group();
    return Tyrn::eOk;
}

bool TyDbUndoController::isGroupOpen() const
{
    return mpImp->mDepth > 0;
}

void TyDbUndoController::disableUndoRecording(bool disable)
{
    mpImp->mpDatabase->imp()->newWriteEpoch();
    // A plain flag, not a count: one call with false turns recording on again however many calls
    // turned it off.
    mpImp->mDisabled = disable;
}

bool TyDbUndoController::isUndoRecordingDisabled() const
{
    return mpImp->mDisabled;
}

bool TyDbUndoController::isRecording() const
{
    return mpImp->recordingGroup() != nullptr;
}

int TyDbUndoController::numUndoGroups() const
{
    return int(mpImp->mUndoGroups.size());
}

int TyDbUndoController::numRedoGroups() const
{
    return int(mpImp->mRedoGroups.size());
}

Tyrn::ErrorStatus TyDbUndoController::undo()
{
    return mpImp->replay(mpImp->mUndoGroups, mpImp->mRedoGroups, Imp::Replay::kUndo);
}

Tyrn::ErrorStatus TyDbUndoController::redo()
{
    return mpImp->replay(mpImp->mRedoGroups, mpImp->mUndoGroups, Imp::Replay::kRedo);
}

// True during a redo as well as an undo.
bool TyDbUndoController::isCurrentlyUndoing() const
{
    return mpImp->mReplay != Imp::Replay::kNone;
}

void TyDbUndoController::clear()
{
    mpImp->mpDatabase->imp()->newWriteEpoch();
    mpImp->mUndoGroups.clear();
    mpImp->mRedoGroups.clear();
    mpImp->mOpenGroup = Imp::Group();
    // An endUndoGroup still to come for a group open now finds zero and returns eNotApplicable.
    mpImp->mDepth = 0;
}

bool TyDbUndoController::isUndoRecordingForObjectAllowed(const TyDbObject* pObject)
{
    return pObject && pObject->database() && pObject->database()->undoController()->isRecording();
}

// ----- TyDbUndoGroup

TyDbUndoGroup::TyDbUndoGroup(TyDbDatabase* pDatabase)
    : mpController(pDatabase ? pDatabase->undoController() : nullptr)
{
    // With a null database there is no controller, and both ends of the scope do nothing.
    if (mpController)
        mpController->startUndoGroup();
}

TyDbUndoGroup::~TyDbUndoGroup()
{
    if (mpController)
        mpController->endUndoGroup();
}
