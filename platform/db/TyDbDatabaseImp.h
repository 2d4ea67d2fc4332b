#pragma once
// The state behind TyDbDatabase: the handle table (one stub per handle, at stable addresses),
// the handle seed, the ids of the drawing's fixed objects, its settings, its object contexts,
// the objects of a drawing being read that wait for their fields, and what running take-back
// scopes noted.
#include "TyDbDatabaseReactorList.h"
#include "TyDbStub.h"
#include "TyDbUndoControllerImp.h"
#include "db/TyDb.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbObjectContextManager.h"
#include "db/TyDbObjectId.h"
#include "db/TyDbUndoController.h"
#include "pal/TyString.h"
#include "win/TyWinTypes.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct TyDbDatabase::Imp {
    explicit Imp(TyDbDatabase* pSelf) : mpSelf(pSelf), mContextManager(pSelf), mUndoController(pSelf) {}

    // The settings filed in a drawing's header.
    struct Settings {
        TyDb::MeasurementValue mMeasurement = TyDb::kEnglish;
        int16_t mLunits = 2;
        bool mHasDezirOzoViews = false;
    };
    using PendingRead = std::function<Tyrn::ErrorStatus()>;
    // LTSCALE, kept for the session, not filed.
    double mLtscale = 1.0;
    int16_t mLuprec = 4;

    // What the database was when a take-back scope began (TyDbTakeBackScope): how many rows the
    // handle table had, the seed, how many states were noted, where undo recording stood, and
    // the settings and current ids that operations change.
    struct TakeBackMark {
        size_t mStubCount;
        TyDbHandle mHandseed;
        size_t mNotedCount;
        TyDbUndoController::Imp::Mark mUndo;
        Settings mSettings;
        TyDbObjectId mClayer;
        TyDbObjectId mActiveLayout;
        int16_t mDbmod;
        TyDbObjectId mViewportTable;
        TyDbObjectId mViewTable;
    };
    // The state an object of the database had before its first change inside a take-back
    // scope: its filed fields (none when they could not be filed) and whether it was erased.
    struct NotedState {
        TyDbStub* mpStub;
        bool mErased;
        std::unique_ptr<TyDbMemoryDwgFiler> mpFields;
        // The place of the same object's state noted before this one, or kNoEarlierState.
        size_t mEarlier;
    };
    static constexpr size_t kNoEarlierState = SIZE_MAX;

    TyDbStub* stubOf(TyDbHandle handle) const;
    // Handles are given in order from the seed and never wrap: the last value of the 64-bit
    // range is no handle (a file naming it is refused), so that the seed after the largest
    // handle never wraps to the null handle; a seed at that value has no handle left to give.
    static bool leavesAHandleAfter(TyDbHandle handle);
    // A stub for a handle that has none, the seed raised past it; a failing allocation leaves
    // both tables as they were.
    TyDbStub* newStub(TyDbHandle handle);
    // Takes back the stub newStub made last for the handle at the seed, when the addition it
    // was made for fails: the tables and the seed are as before.
    void forgetNewestStub() noexcept;
    bool holdsObjects() const;
    // Deletes every object, forgets every handle and what undo recorded: the database is empty
    // again.
    void clear();
    // What a failed open leaves: the database empty, with the settings it had before.
    void emptyAfterFailedRead(const Settings& settings) noexcept;
    // The version GUID of a drawing file's content: one GUID per content, so that the same file
    // always reads with the same GUID and a save of other content gives another.
    static GUID versionGuidOfFile(const uint8_t* pBytes, size_t count) noexcept;
    // Finds the fixed ids (spaces, standard linetypes) again after a read.
    void findFixedIds();
    void findViewTable();
    // A take-back scope begins: its mark is kept until it ends.
    void beginTakeBack();
    // The innermost scope ends: kept, its changes stay (for the scope around it to take back,
    // when there is one); else everything since its mark is taken back.
    void endTakeBack(bool keep) noexcept;
    // Called before an object of the database changes: inside a take-back scope, the state of
    // an object the database held when the innermost scope began is noted once. A failing
    // allocation throws before anything changed.
    void noteBeforeChange(TyDbObject* pObject);
    // What a write check of an object does depends on the take-back scopes running, on where
    // undo records and on the drawing's modification value. Each change of the first two starts
    // a new write epoch, so that an object checked whole in the present one (and the drawing
    // still marked modified) needs no further step (TyDbObject::assertWriteEnabled).
    bool isWriteCheckedIn(uint32_t epoch) const { return epoch == mWriteEpoch && mDbmod == kTyDbDbmodObjects; }
    // A new epoch. It never becomes 0, which stands for none; when the count wraps, every
    // object forgets the epoch it was checked in, so that an old value can never match again.
    void newWriteEpoch() noexcept;
    // Makes the default drawing.
    void buildDefaultDrawing();
    void addStandardScales();
    // The visual-style dictionary in the named-objects dictionary, with the standard styles.
    void addStandardVisualStyles();

    // A drawing being read places every object first and reads the fields of each afterwards,
    // in file order, so that an object's reader may open any other object of the drawing: one
    // opened before its turn is read then, as the host pages objects in.
    void setPendingRead(const TyDbStub* pStub, PendingRead read);
    // Reads the fields of an object that waits for them; eOk when it waits for nothing. The
    // first failure is kept: the drawing reader answers it even when the opener did not.
    Tyrn::ErrorStatus readPending(const TyDbStub* pStub);
    // The first failure of the pending reads; nothing waits any more afterwards.
    Tyrn::ErrorStatus finishPendingReads();

    TyDbDatabase* mpSelf;
    std::deque<TyDbStub> mStubs;
    uint32_t mWriteEpoch = 1;
    std::unordered_map<uint64_t, TyDbStub*> mStubsByHandle;
    TyDbHandle mHandseed = TyDbHandle(1);

    TyDbObjectId mNamedObjectsDictionary;
    TyDbObjectId mBlockTable;
    TyDbObjectId mLayerTable;
    TyDbObjectId mLinetypeTable;
    TyDbObjectId mRegAppTable;
    // Made on first asking (TyDbDatabase::viewportTableId); found again by its class after a read.
    TyDbObjectId mViewportTable;
    // The view table: made on first asking (TyDbDatabase::viewTableId) and found again by its
    // class after a read, as the viewport table is.
    TyDbObjectId mViewTable;
    TyDbObjectId mModelSpace;
    TyDbObjectId mPaperSpace;
    TyDbObjectId mClayer;
    // The current section and detail view styles; not filed.
    TyDbObjectId mSectionViewStyle;
    TyDbObjectId mDetailViewStyle;
    TyDbObjectId mByLayer;
    TyDbObjectId mByBlock;
    TyDbObjectId mContinuous;
    Settings mSettings;
    // The modification value (DBMOD); the drawing is modified while it is not 0.
    int16_t mDbmod = 0;
    TyString mFileName;
    // Given anew to every new drawing; that of its file once read or saved (versionGuidOfFile).
    GUID mVersionGuid = {};
    TyDb::TyDbDwgVersion mOriginalVersion = TyDb::kDHL_CURRENT;
    TyDbObjectContextManager mContextManager;
    TyDbUndoController mUndoController;
    std::unordered_map<const TyDbStub*, PendingRead> mPendingReads;
    Tyrn::ErrorStatus mPendingStatus = Tyrn::eOk;
    TyDbDatabaseReactorList mReactors;
    // The layout the layout manager made active; null stands for the model layout.
    TyDbObjectId mActiveLayout;
    // The objects queued to be drawn again (tydbQueueForRegen), in the order queued.
    TyDbObjectIdArray mRegenQueue;
    // The marks of the take-back scopes that run, innermost last, the states noted in them in
    // the order noted, and the place of each object's last noted state.
    std::vector<TakeBackMark> mTakeBackMarks;
    std::vector<NotedState> mNotedStates;
    std::unordered_map<const TyDbStub*, size_t> mLastNotedState;

    // The block references of the drawing by the block each showed when it was indexed, erased
    // ones too, so that listing a block's references does not walk the whole handle table. Rows
    // added since are indexed on the next listing; the index is forgotten when a block reference
    // enters a row that was there before, changes the block it shows, or rows go, and every
    // listing checks each reference it takes from it.
    struct ReferenceIndex {
        bool mMade = false;
        size_t mStubCount = 0;
        std::unordered_map<const TyDbStub*, std::vector<TyDbStub*>> mByBlock;
    };
    ReferenceIndex mReferenceIndex;
    // Counts the forgettings, so that an index made while a reference changed is not kept.
    uint64_t mReferenceIndexEpoch = 0;
    void forgetReferenceIndex() noexcept
    {
        mReferenceIndex.mMade = false;
        mReferenceIndex.mByBlock.clear();
        ++mReferenceIndexEpoch;
    }

private:
    void putBackNotedStates(size_t notedCount) noexcept;
    void removeObjectsAddedSince(size_t stubCount) noexcept;
    void takeBackTo(const TakeBackMark& mark) noexcept;
};
