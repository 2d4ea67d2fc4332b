#pragma once
// The state behind TyDbUndoController: the groups to undo and to redo, the group being recorded
// and the group a running replay records, and the steps through which objects record themselves
// and records are replayed.
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbObjectId.h"
#include "db/TyDbUndoController.h"

#include <memory>
#include <unordered_set>
#include <vector>

class TyDbDwgFiler;

struct TyDbUndoController::Imp {
    // One step of a group. Whole-state and partial records keep what was written in a filer of
    // their own, so that a reader that reads only the head of its record cannot disturb the
    // records after it.
    struct Record {
        enum Kind { kWholeState, kPartial, kCreation, kErasure, kIdSwap };
        Kind mKind;
        TyDbObjectId mId;
        // For an erasure: the erase state the change set.
        bool mErasing = false;
        std::unique_ptr<TyDbMemoryDwgFiler> mpFiler;
        // For an id swap: the id the record's id was exchanged with.
        TyDbObjectId mOtherId;
    };
    struct Group {
        std::vector<Record> mRecords;
        // The objects whose earlier state the group holds already (whole state or creation):
        // their later changes in the group need no record of their own.
        std::unordered_set<TyDbObjectId> mStateTaken;
    };
    enum class Replay { kNone, kUndo, kRedo };
    // Where recording stands: how many groups there are to undo and how many records the open
    // group and the replay's group hold.
    struct Mark {
        size_t mUndoGroups;
        size_t mOpenRecords;
        size_t mReplayRecords;
    };

    explicit Imp(TyDbDatabase* pDatabase) : mpDatabase(pDatabase) {}

    // Where records go now: the replay's group while one runs, the open group while recording
    // is enabled, else nowhere (null).
    Group* recordingGroup();
    // The object's state before its first change in the group.
    void recordWholeState(TyDbObject* pObject);
    // A new record that the object writes itself; null when nothing is recorded.
    TyDbDwgFiler* newPartialRecord(TyDbObject* pObject);
    void recordCreation(TyDbObject* pObject);
    void recordErasure(TyDbObject* pObject, bool erasing);
    void recordIdSwap(TyDbStub* pFirst, TyDbStub* pSecond);
    // Exchanges the ids back (recording the exchange for the opposite replay).
    Tyrn::ErrorStatus applyIdSwap(const Record& record);

    Mark mark() const;
    // Forgets what was recorded since the mark (changes that were taken back): the groups to
    // undo closed since and the records added to the open group and the replay's group.
    void dropRecordsSince(const Mark& mark) noexcept;

    // Replays the last group of `from` backwards; what the replay records becomes the last
    // group of `to`.
    Tyrn::ErrorStatus replay(std::vector<Group>& from, std::vector<Group>& to, Replay kind);
    Tyrn::ErrorStatus apply(Record& record);

    TyDbDatabase* mpDatabase;
    std::vector<Group> mUndoGroups;
    std::vector<Group> mRedoGroups;
    Group mOpenGroup;
    Group mReplayGroup;
    int mDepth = 0;
    bool mDisabled = false;
    Replay mReplay = Replay::kNone;
};
