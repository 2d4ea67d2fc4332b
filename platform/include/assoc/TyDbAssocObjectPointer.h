#pragma once
// Opening an object for the action being evaluated: the running evaluation's callback is asked
// first, and an object it hands out (a drag copy, say) stands in for the one of the id; the
// pointer tells whether one did. Outside an evaluation it opens the object as a plain pointer.
#include "TyHostExport.h"
#include "db/TyDbObjectPointer.h"

// The substitute the current evaluation callback hands out for the object, null when none; the
// callbacks are told that the action being evaluated begins using the object.
TYHOST_EXPORT TyDbObject* tyassocBeginUsingObject(TyDbObjectId id, bool isGoingToBeModified);
// The callbacks are told that the action being evaluated stopped using the object.
TYHOST_EXPORT void tyassocEndUsingObject(TyDbObjectId id, TyDbObject* pObject);

template <class T>
class TyDbAssocObjectPointer {
public:
    TyDbAssocObjectPointer(TyDbObjectId id, TyDb::OpenMode mode, bool openErased = false) : mId(id)
    {
        mpSubstitute = T::cast(tyassocBeginUsingObject(id, mode == TyDb::kForWrite));
        if (mpSubstitute) {
            mStatus = Tyrn::eOk;
            return;
        }
        mStatus = mPointer.open(id, mode, openErased);
    }
    ~TyDbAssocObjectPointer() { tyassocEndUsingObject(mId, object()); }
    TyDbAssocObjectPointer(const TyDbAssocObjectPointer&) = delete;
    TyDbAssocObjectPointer& operator=(const TyDbAssocObjectPointer&) = delete;

    Tyrn::ErrorStatus openStatus() const { return mStatus; }
    // A substitute stands in for the object of the id.
    bool isSubstitute() const { return mpSubstitute != nullptr; }
    T* object() const { return mpSubstitute ? mpSubstitute : mPointer.object(); }
    T* operator->() const { return object(); }
    operator T*() const { return object(); }

private:
    TyDbObjectId mId;
    T* mpSubstitute = nullptr;
    TyDbObjectPointer<T> mPointer;
    Tyrn::ErrorStatus mStatus = Tyrn::eNullObjectPointer;
};
