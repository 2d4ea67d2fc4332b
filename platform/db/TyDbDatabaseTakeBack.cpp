// Take-back scopes: what an operation changed in a database, put back when it does not keep it.
#include "TyDbDatabaseImp.h"
#include "TyDbObjectImp.h"
#include "db/TyDbObject.h"
#include "rx/TyRxClass.h"

// ----- Marks and noted states

void TyDbDatabase::Imp::newWriteEpoch() noexcept
{
    if (++mWriteEpoch != 0)
        return;
    mWriteEpoch = 1;
    for (TyDbStub& stub : mStubs) {
        if (stub.mpObject)
            stub.mpObject->imp()->mWriteEpoch = 0;
    }
}

void TyDbDatabase::Imp::beginTakeBack()
{
    newWriteEpoch();
    mTakeBackMarks.push_back(TakeBackMark{mStubs.size(), mHandseed, mNotedStates.size(),
                                          mUndoController.imp()->mark(), mSettings, mClayer, mActiveLayout,
                                          mDbmod, mViewportTable, mViewTable});
}

void TyDbDatabase::Imp::endTakeBack(bool keep) noexcept
{
    newWriteEpoch();
    if (!keep)
        takeBackTo(mTakeBackMarks.back());
    mTakeBackMarks.pop_back();
    if (!mTakeBackMarks.empty())
        return;
    mNotedStates.clear();
    mLastNotedState.clear();
}

void TyDbDatabase::Imp::noteBeforeChange(TyDbObject* pObject)
{
    if (mTakeBackMarks.empty())
        return;
    const TakeBackMark& innermost = mTakeBackMarks.back();
    TyDbStub* pStub = pObject->imp()->mpStub;
    // An object given its handle since the mark goes whole when the scope takes back.
    if (pStub->mHandle >= innermost.mHandseed)
        return;
    const auto last = mLastNotedState.find(pStub);
    const size_t earlier = last == mLastNotedState.end() ? kNoEarlierState : last->second;
    if (earlier != kNoEarlierState && earlier >= innermost.mNotedCount)
        return;
    auto pFields = std::make_unique<TyDbMemoryDwgFiler>(mpSelf, TyDb::kUndoFiler);
    // Fields that cannot be filed cannot be read back: only the erase state is put back then.
    if (pObject->dwgOutFields(pFields.get()) != Tyrn::eOk)
        pFields.reset();
    mNotedStates.push_back(NotedState{pStub, pStub->mErased, std::move(pFields), earlier});
    try {
        mLastNotedState[pStub] = mNotedStates.size() - 1;
    } catch (...) {
        mNotedStates.pop_back();
        throw;
    }
}

// ----- Taking back

namespace {

// Reads a noted state back into its object as the database reads a drawing's object: without
// opening it, recording undo or notifying; the object takes it as it takes an undo's record.
void readBack(TyDbObject* pObject, TyDbMemoryDwgFiler& fields) noexcept
{
    TyDbObject::Imp* pImp = pObject->imp();
    const bool wasUndoing = pImp->mUndoing;
    pImp->mUndoing = true;
    {
        const TyDbFilingScope filing(pObject);
        fields.resetFilerStatus();
        fields.rewind();
        // Reading allocates; when that fails too, the object keeps what it was changed to.
        try {
            pObject->dwgInFields(&fields);
        } catch (...) {
        }
    }
    pImp->mUndoing = wasUndoing;
}

}

// Latest first, so that an object noted by nested scopes ends with the state noted first.
void TyDbDatabase::Imp::putBackNotedStates(size_t notedCount) noexcept
{
    while (mNotedStates.size() > notedCount) {
        NotedState& noted = mNotedStates.back();
        if (TyDbObject* pObject = noted.mpStub->mpObject) {
            if (noted.mpFields)
                readBack(pObject, *noted.mpFields);
            noted.mpStub->mErased = noted.mErased;
        }
        const auto last = mLastNotedState.find(noted.mpStub);
        if (noted.mEarlier == kNoEarlierState)
            mLastNotedState.erase(last);
        else
            last->second = noted.mEarlier;
        mNotedStates.pop_back();
    }
}

// The rows made since stay, naming nothing (no object, database or handle), for whoever still
// holds their ids; the walks of the handle table pass over rows without an object, and the
// handles are free again. A row taken back by an inner scope is met again unchanged.
void TyDbDatabase::Imp::removeObjectsAddedSince(size_t stubCount) noexcept
{
    forgetReferenceIndex();
    for (size_t i = mStubs.size(); i > stubCount; --i) {
        TyDbStub& stub = mStubs[i - 1];
        if (stub.mpObject && !stub.mpObject->imp()->mOpenings.empty())
            tyrx_abort(u"A take-back scope ended while an object added in it was still open");
        delete stub.mpObject;
        stub.mpObject = nullptr;
        const TyDbObjectId id(&stub);
        while (mRegenQueue.remove(id)) {
        }
        mPendingReads.erase(&stub);
        const auto row = mStubsByHandle.find(stub.mHandle.value());
        if (row != mStubsByHandle.end() && row->second == &stub)
            mStubsByHandle.erase(row);
        stub.mpDatabase = nullptr;
        stub.mHandle = TyDbHandle();
        stub.mErased = false;
    }
}

void TyDbDatabase::Imp::takeBackTo(const TakeBackMark& mark) noexcept
{
    putBackNotedStates(mark.mNotedCount);
    removeObjectsAddedSince(mark.mStubCount);
    mHandseed = mark.mHandseed;
    mUndoController.imp()->dropRecordsSince(mark.mUndo);
    mSettings = mark.mSettings;
    mClayer = mark.mClayer;
    mActiveLayout = mark.mActiveLayout;
    mViewportTable = mark.mViewportTable;
    mViewTable = mark.mViewTable;
    mDbmod = mark.mDbmod;
}

// ----- TyDbTakeBackScope

TyDbTakeBackScope::TyDbTakeBackScope(TyDbDatabase* pDatabase) : mpDatabase(pDatabase)
{
    if (mpDatabase)
        mpDatabase->imp()->beginTakeBack();
}

TyDbTakeBackScope::~TyDbTakeBackScope()
{
    if (mpDatabase)
        mpDatabase->imp()->endTakeBack(mKept);
}

void TyDbTakeBackScope::keep()
{
    mKept = true;
}
