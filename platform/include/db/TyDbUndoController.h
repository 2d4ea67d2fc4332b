#pragma once
// The undo recorder of one database: it groups work into undo groups, keeps what the objects of
// the database record inside a group (their whole state when first write-enabled, the
// partial-undo records they write themselves, their creation and their erasure), and replays
// the last group backwards on undo, recording as it goes what redo replays forwards.
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"

class TyDbDatabase;
class TyDbObject;

class TYHOST_EXPORT TyDbUndoController {
public:
    explicit TyDbUndoController(TyDbDatabase* pDatabase);
    ~TyDbUndoController();
    TyDbUndoController(const TyDbUndoController&) = delete;
    TyDbUndoController& operator=(const TyDbUndoController&) = delete;

    // Groups nest: only the outermost end closes the group. A closed group that recorded
    // nothing is dropped; one that recorded something becomes the last group to undo and makes
    // what could be redone unreachable.
    void startUndoGroup();
    // eNotApplicable when no group is open.
    Tyrn::ErrorStatus endUndoGroup();
    bool isGroupOpen() const;

    // While disabled, groups record nothing; replays still record what reverses them.
    void disableUndoRecording(bool disable);
    bool isUndoRecordingDisabled() const;
    // Whether objects that change now are recorded: inside a group with recording enabled,
    // or during an undo or a redo.
    bool isRecording() const;

    int numUndoGroups() const;
    int numRedoGroups() const;
    // Replays the last group backwards (undo) or the last undone group (redo). eNotApplicable
    // when there is nothing to replay, eInvalidOpenState while a group is open or a replay runs.
    // A record that cannot be applied (its object cannot be opened for write, or refuses) is
    // passed over; the first such failure is answered after the rest of the group was replayed.
    Tyrn::ErrorStatus undo();
    Tyrn::ErrorStatus redo();
    // True while an undo or a redo replays its records.
    bool isCurrentlyUndoing() const;

    // Forgets every group, the open one included.
    void clear();

    // Whether a change of the object would be recorded now: it is in a database whose
    // recorder is recording. False for no object.
    static bool isUndoRecordingForObjectAllowed(const TyDbObject* pObject);

    // The recording steps the database objects drive, defined inside the database library only.
    struct Imp;
    Imp* imp() const { return mpImp; }

private:
    Imp* mpImp;
};

// An undo group for the lifetime of a scope: started on construction, ended on every path.
// No database, no group.
class TYHOST_EXPORT TyDbUndoGroup {
public:
    explicit TyDbUndoGroup(TyDbDatabase* pDatabase);
    ~TyDbUndoGroup();
    TyDbUndoGroup(const TyDbUndoGroup&) = delete;
    TyDbUndoGroup& operator=(const TyDbUndoGroup&) = delete;

private:
    TyDbUndoController* mpController;
};
