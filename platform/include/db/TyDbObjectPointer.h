#pragma once
// Opening objects by id: tydbOpenObject as a given class, the scoped pointer that closes what it
// opened on every path, and the access guards that open, upgrade or downgrade an object and put
// back the state it had before when they end.
#include "TyHostExport.h"
#include "db/TyDb.h"
#include "db/TyDbObject.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

class TyRxClass;

// Opens the object of `id` as an object of `pClass` (or a class derived from it). Answers, in
// this order: eNullObjectId for the null id, eBrokenHandle for an id whose object was never
// read, the status of reading its fields for an object of a drawing being read that has not
// been read yet, eWasErased for an erased object unless openErased, eNotThatKindOfClass for another
// class, then the open-mode rules: for read, eWasOpenForWrite while open for write; for
// write, eWasOpenForWrite, eWasOpenForRead or eWasOpenForNotify while open so. Notify
// openings are always granted. A null class admits every class. `pObject` is null unless the
// answer is eOk.
TYHOST_EXPORT Tyrn::ErrorStatus tydbOpenTyDbObject(TyDbObject*& pObject, TyDbObjectId id, TyDb::OpenMode mode,
                                                   bool openErased, const TyRxClass* pClass);

template <class T>
Tyrn::ErrorStatus tydbOpenObject(T*& pObject, TyDbObjectId id, TyDb::OpenMode mode, bool openErased = false)
{
    pObject = nullptr;
    // A class that is not registered has no objects to open as it.
    if (!T::desc())
        return Tyrn::eNotThatKindOfClass;
    TyDbObject* pOpened = nullptr;
    const Tyrn::ErrorStatus es = tydbOpenTyDbObject(pOpened, id, mode, openErased, T::desc());
    if (es != Tyrn::eOk)
        return es;
    pObject = static_cast<T*>(pOpened);
    return Tyrn::eOk;
}

// Holds one object: opened by id (closed when the pointer lets go) or acquired (a new object
// not yet in a database is deleted when the pointer lets go; one in a database is closed).
template <class T>
class TyDbObjectPointer {
public:
    TyDbObjectPointer() = default;
    TyDbObjectPointer(TyDbObjectId id, TyDb::OpenMode mode, bool openErased = false) { open(id, mode, openErased); }
    // Lets no exception out: a close whose notification throws (a reactor ran out of memory)
    // has closed the object with what was written all the same, and only that notification is
    // lost. Close the pointer before it ends to hear of the failure.
    ~TyDbObjectPointer()
    {
        try {
            letGo();
        } catch (...) {
        }
    }
    TyDbObjectPointer(const TyDbObjectPointer&) = delete;
    TyDbObjectPointer& operator=(const TyDbObjectPointer&) = delete;

    Tyrn::ErrorStatus open(TyDbObjectId id, TyDb::OpenMode mode, bool openErased = false)
    {
        letGo();
        mStatus = tydbOpenObject(mpObject, id, mode, openErased);
        return mStatus;
    }
    // A new object of the class, held as an acquired one.
    Tyrn::ErrorStatus create()
    {
        letGo();
        mpObject = new T;
        mStatus = Tyrn::eOk;
        return mStatus;
    }
    // Takes over `pObject` (which is set to null), letting go of the object held before.
    Tyrn::ErrorStatus acquire(T*& pObject)
    {
        if (!pObject)
            return Tyrn::eNullObjectPointer;
        letGo();
        mpObject = pObject;
        pObject = nullptr;
        mStatus = Tyrn::eOk;
        return mStatus;
    }
    // Hands the object over without closing or deleting it.
    Tyrn::ErrorStatus release(T*& pObject)
    {
        if (!mpObject)
            return Tyrn::eNullObjectPointer;
        pObject = mpObject;
        mpObject = nullptr;
        mStatus = Tyrn::eNullObjectPointer;
        return Tyrn::eOk;
    }
    Tyrn::ErrorStatus close()
    {
        if (!mpObject)
            return Tyrn::eNullObjectPointer;
        letGo();
        return Tyrn::eOk;
    }

    Tyrn::ErrorStatus openStatus() const { return mStatus; }
    T* object() const { return mpObject; }
    T* operator->() const { return mpObject; }
    operator T*() const { return mpObject; }

private:
    // Holds nothing any more also when the close throws.
    void letGo()
    {
        T* pObject = mpObject;
        mpObject = nullptr;
        mStatus = Tyrn::eNullObjectPointer;
        if (!pObject)
            return;
        // The database's id of the object: a class of T may have an objectId of its own.
        if (static_cast<const TyDbObject*>(pObject)->objectId().isNull())
            delete pObject;
        else
            pObject->close();
    }

    T* mpObject = nullptr;
    Tyrn::ErrorStatus mStatus = Tyrn::eNullObjectPointer;
};

// The state an access guard found and what it does when it ends: the non-template core of the
// guards below. A null class admits every class.
class TYHOST_EXPORT TyDbObjectAccess {
public:
    enum Restore { kNothing, kClose, kDowngrade, kUpgrade };

    TyDbObjectAccess() = default;
    // Lets no exception out, as the object pointer's destructor.
    ~TyDbObjectAccess()
    {
        try {
            restore();
        } catch (...) {
        }
    }
    TyDbObjectAccess(const TyDbObjectAccess&) = delete;
    TyDbObjectAccess& operator=(const TyDbObjectAccess&) = delete;

    // Readable access: an object already open (in any mode) is used as it is; a closed one is
    // opened for read and closed again at the end.
    Tyrn::ErrorStatus forRead(TyDbObjectId id, bool openErased, const TyRxClass* pClass);
    // Writable access: an object open for write is used as it is; one open for read (by one
    // reader) is upgraded and downgraded again at the end; a closed one is opened for write and
    // closed again at the end.
    Tyrn::ErrorStatus forWrite(TyDbObjectId id, bool openErased, const TyRxClass* pClass);
    Tyrn::ErrorStatus forWrite(TyDbObject* pObject, const TyRxClass* pClass);
    // Write access taken back for a while: an object open for write is downgraded and upgraded
    // again at the end; otherwise nothing changes.
    Tyrn::ErrorStatus revertFromWrite(TyDbObjectId id, const TyRxClass* pClass);
    Tyrn::ErrorStatus revertFromWrite(TyDbObject* pObject, const TyRxClass* pClass);

    // Puts the earlier state back now; the guard then holds nothing.
    void restore();

    TyDbObject* object() const { return mpObject; }
    Tyrn::ErrorStatus status() const { return mStatus; }

private:
    Tyrn::ErrorStatus take(TyDbObject* pObject, const TyRxClass* pClass);
    TyDbObject* mpObject = nullptr;
    Tyrn::ErrorStatus mStatus = Tyrn::eNullObjectPointer;
    Restore mRestore = kNothing;
};

template <class T>
class accessTyDbObjectForRead {
public:
    explicit accessTyDbObjectForRead(TyDbObjectId id, bool openErased = false)
    {
        if (T::desc())
            mAccess.forRead(id, openErased, T::desc());
    }
    Tyrn::ErrorStatus statusCode() const { return mAccess.status(); }
    Tyrn::ErrorStatus openStatus() const { return mAccess.status(); }
    T* object() const { return static_cast<T*>(mAccess.object()); }
    T* operator->() const { return object(); }
    operator T*() const { return object(); }

private:
    TyDbObjectAccess mAccess;
};

template <class T>
class accessTyDbObjectForWrite {
public:
    explicit accessTyDbObjectForWrite(TyDbObjectId id, bool openErased = false)
    {
        if (T::desc())
            mAccess.forWrite(id, openErased, T::desc());
    }
    explicit accessTyDbObjectForWrite(T* pObject) { mAccess.forWrite(pObject, nullptr); }
    Tyrn::ErrorStatus statusCode() const { return mAccess.status(); }
    Tyrn::ErrorStatus openStatus() const { return mAccess.status(); }
    T* object() const { return static_cast<T*>(mAccess.object()); }
    T* operator->() const { return object(); }
    operator T*() const { return object(); }

private:
    TyDbObjectAccess mAccess;
};

template <class T>
class revertTyDbObjectFromWrite {
public:
    explicit revertTyDbObjectFromWrite(TyDbObjectId id)
    {
        if (T::desc())
            mAccess.revertFromWrite(id, T::desc());
    }
    explicit revertTyDbObjectFromWrite(T* pObject) { mAccess.revertFromWrite(pObject, nullptr); }
    Tyrn::ErrorStatus statusCode() const { return mAccess.status(); }
    T* object() const { return static_cast<T*>(mAccess.object()); }
    T* operator->() const { return object(); }
    operator T*() const { return object(); }

private:
    TyDbObjectAccess mAccess;
};
