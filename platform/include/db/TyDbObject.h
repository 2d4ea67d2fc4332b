#pragma once
// The base of every database object: its id, handle, owner and database, its open state, its
// erase state, its reactors, its extension dictionary and extended data, and the filing of that
// base data that every derived class calls before filing its own.
#include "TyHostExport.h"
#include "db/TyDb.h"
#include "db/TyDbHandle.h"
#include "db/TyDbObjectId.h"
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"
#include "rx/TyRxObject.h"

class TyDbAuditInfo;
class TyDbDatabase;
class TyDbDwgFiler;
class TyDbDxfFiler;
class TyDbIdMapping;
class TyDbObjectReactor;
class TyGeMatrix3d;
class TyRxClass;

// How the host's filing fails, the rule every reader of a filed object and every operation on a
// database follows: an operation that fails, by a status or by an allocation that fails, leaves
// the database as it was before it started (an open that fails leaves the database empty),
// leaves any file it was to replace intact, leaks nothing, and never answers success for work it
// did not finish. A reader of a filed object reads the whole record into locals and stores it
// only once all of it was read, the host part included (TyDbFiledHostPart below); a record an
// object accepts, it writes so that it reads back.

// The host part of one filed record (owner, persistent reactors, extension dictionary and
// extended data; an entity's common properties too), read whole into this holder before any of
// it is stored. A class's reader reads the host part into one (dwgInHostPart, dxfInHostPart),
// then its own fields into locals, and stores the host part (storeHostPart) and its own fields
// only when all of it was read. Making one allocates; storing it cannot fail.
class TYHOST_EXPORT TyDbFiledHostPart {
public:
    TyDbFiledHostPart();
    ~TyDbFiledHostPart();
    TyDbFiledHostPart(const TyDbFiledHostPart&) = delete;
    TyDbFiledHostPart& operator=(const TyDbFiledHostPart&) = delete;

    // What was read, defined inside the database library only.
    struct Imp;
    Imp* imp() const { return mpImp; }

private:
    Imp* mpImp;
};

class TYHOST_EXPORT TyDbObject : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbObject);
    ~TyDbObject() override;
    TyDbObject(const TyDbObject&) = delete;
    TyDbObject& operator=(const TyDbObject&) = delete;

    TyDbObjectId objectId() const;
    TyDbObjectId ownerId() const;
    // Needs the object write-enabled when it is in a database.
    virtual Tyrn::ErrorStatus setOwnerId(TyDbObjectId ownerId);
    TyDbDatabase* database() const;
    TyDbHandle handle() const;
    void getTyDbHandle(TyDbHandle& handle) const { handle = this->handle(); }

    // Ends one opening. The last close of a write opening that changed the object notifies its
    // reactors (transient first, then persistent ones opened for notify).
    Tyrn::ErrorStatus close();
    // Read to write in place: eWasOpenForWrite when already so, eHadMultipleReaders while
    // another reader holds it, eWasOpenForNotify while it is being notified.
    Tyrn::ErrorStatus upgradeOpen();
    // Write to read in place; closing a write opening that changed the object notifies as
    // close does. eWasNotOpenForWrite when not open for write.
    Tyrn::ErrorStatus downgradeOpen();

    // An object outside a database counts as open for write.
    bool isReadEnabled() const;
    bool isWriteEnabled() const;
    bool isNotifyEnabled() const;
    // A violated open mode is a programming error: it prints what was asked and stops the
    // process.
    void assertReadEnabled() const;
    // With autoUndo on, the first call inside an undo group records the object's whole state
    // (its binary filing) for undo; the first call of a write opening tells the reactors the
    // object is about to change; with recordModified on, the object and its database are
    // marked modified.
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
    void assertNotifyEnabled() const;

    // Whether the current write opening changed the object.
    bool isModified() const;
    // Whether the object was added to its database during its current opening.
    bool isNewObject() const;
    bool isErased() const;

    // Erases (or unerases) through subErase; needs write-enabled. eWasErased when already
    // erased, eWasNotErased when unerasing an object that is not erased. The object keeps its
    // id; its extension dictionary follows it.
    Tyrn::ErrorStatus erase(bool erasing = true);
    // Exchanges the ids of this object and the other object of the same database, so that every
    // reference to either id reaches the other object; each object keeps its data, erase state,
    // extended data and extension dictionary. Undone like any change. Needs write-enabled;
    // eNotInDatabase outside a database, eInvalidInput for a null id, the object's own id or
    // one of another database; the status of opening the other object.
    Tyrn::ErrorStatus swapIdWith(TyDbObjectId otherId);

    // Whether an undo or a redo is applying one of the object's records right now.
    bool isUndoing() const;
    // A new partial-undo record of the object, written by the object itself: first its class
    // (writeAddress of its descriptor, or its class name as a string), then its own data. Each
    // call starts a record of its own. Null when its database records no undo.
    TyDbDwgFiler* undoFiler();
    // Applies a partial-undo record: the filer is positioned after the class the record starts
    // with. A class derived from TyDbObject handles the records of its own class and passes the
    // others to its base. The base takes records of TyDbObject (it has none to apply) and
    // answers eWrongObjectType for any other class.
    virtual Tyrn::ErrorStatus applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass* pClass);

    // Called by a save at a format version older than the current one, before the object is
    // written, with the object read- and write-enabled: the object may put what the older format
    // cannot hold into round-trip sections. A replacement object or id would be written in its
    // place; the stand-in writes every object itself, so a save whose object answers one stops
    // with eNotApplicable (a replacement object outside the database is deleted). The base
    // answers eOk with no replacement and exchangeXData false.
    virtual Tyrn::ErrorStatus decomposeForSave(TyDb::TyDbDwgVersion version, TyDbObject*& pReplaceObject,
                                               TyDbObjectId& replaceId, bool& exchangeXData);

    // Clones the object (open for read) into the owner, a database object of the same
    // database, through subDeepClone; the clone is left open for write and the caller closes
    // it. An object the map holds already (cloned, or standing for another) answers eOk with
    // no clone. eNullObjectPointer for no owner, eNotInDatabase for an object outside a
    // database, eWrongDatabase for an owner or a map destination in another database. Ids in
    // the clone are not translated here: TyDbDatabase::deepCloneObjects does that once every
    // clone is made.
    Tyrn::ErrorStatus deepClone(TyDbObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                bool isPrimary = true) const;
    // The same into the map's destination database through subWblockClone; the owner is a
    // database object of the destination, or the destination database itself for a clone
    // without owner. eNoDatabase when the map has no destination.
    Tyrn::ErrorStatus wblockClone(TyRxObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                  bool isPrimary = true) const;

    // Checks the object (and fixes what it found when the audit fixes errors). The base checks,
    // in pass 1, that the extension dictionary and the persistent reactors are ids whose objects
    // exist; a fix drops those that are not. Answers eOk when it found nothing (or was given no
    // audit information), else eAuditErrorsFound when not fixing and eAuditFixedAll when
    // fixing (after reporting what it found and fixed to the audit information).
    virtual Tyrn::ErrorStatus audit(TyDbAuditInfo* pAuditInfo);

    // Transient reactors: any open state; not filed.
    void addReactor(TyDbObjectReactor* pReactor) const;
    void removeReactor(TyDbObjectReactor* pReactor) const;
    // Persistent reactors: ids of database objects that are opened for notify and called on
    // events; filed with the object; need write-enabled.
    void addPersistentReactor(TyDbObjectId reactorId);
    Tyrn::ErrorStatus removePersistentReactor(TyDbObjectId reactorId);
    bool hasPersistentReactor(TyDbObjectId reactorId) const;
    TyDbObjectIdArray getPersistentReactors() const;

    // Creates the object's extension dictionary (hard-owned by it) when it has none; needs the
    // object write-enabled and in a database. eAlreadyInDb when it has one.
    Tyrn::ErrorStatus createExtensionDictionary();
    TyDbObjectId extensionDictionary() const;

    // The extended data of one registered application (its 1001 group first), or of all of them
    // for a null or empty name; null when there is none. The caller frees it with tyutRelRb.
    resbuf* xData(const char16_t* appName = nullptr) const;
    // The leading 32-bit integers (1071) of one application's extended data, read in place
    // without copying the data: up to `capacity` of them into pValues, up to its first item of
    // another kind; how many were read, -1 when the application (named ignoring case) has no
    // data or the name is null. Needs read-enabled.
    int xDataIntegers(const char16_t* appName, int32_t* pValues, int capacity) const;
    // Replaces the data of every application named (1001) in the chain; an application whose
    // part holds only its 1001 group is removed. Needs write-enabled. eRegappNotFound when a
    // name is not registered in the object's database, eInvalidInput for a chain that does not
    // start with 1001 or holds codes outside 1000-1071; the stored data is then unchanged.
    Tyrn::ErrorStatus setXData(const resbuf* pXData);
    // Whether setXData with the chain would leave the stored data exactly as it is, so that a
    // caller tagging many objects again can leave alone those already tagged.
    bool holdsXData(const resbuf* pXData) const;

    // The filing of the base data: handle, owner, persistent reactors, extension dictionary and
    // extended data. Derived classes write theirs after the base's; they read the base data
    // with dwgInHostPart or dxfInHostPart first, then their own, and store it all at the end.
    // A read that fails answers the filer's status (or the first damage found) and leaves the
    // object as it was; an allocation that fails throws, with the object as it was.
    virtual Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler);
    virtual Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    virtual Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler);
    virtual Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;

    // Notifications this object receives as a persistent reactor of another object.
    virtual void openedForModify(const TyDbObject* pObject);
    virtual void modified(const TyDbObject* pObject);
    virtual void erased(const TyDbObject* pObject, bool erasing);
    virtual void copied(const TyDbObject* pObject, const TyDbObject* pCopy);

    // Opening for notify, and what a reactor learns when an object closes. A write opening
    // that changed the object, once it has ended, calls objectClosed with the object's id on
    // its reactors (transient, then persistent ones opened for notify); the closed object can
    // then be opened again. isModifiedForRecompute tells whether the object's last write
    // opening changed its data; an opening that only added or removed persistent reactors
    // changed the object (it is filed, undone and its reactors hear it modified) but not its
    // data, and sends no objectClosed.
    virtual void objectClosed(TyDbObjectId closedObjectId);
    bool isModifiedForRecompute() const;
    // A reactor opened for notify turns its notify opening into a write opening for the length
    // of its own change: wasWritable tells whether it was write-enabled already (nothing then
    // changes). eInvalidOpenState when not open for notify, eWasOpenForRead while a reader
    // holds it. downgradeToNotify with the flag upgradeFromNotify gave ends that write opening
    // (notifying as close does) and makes it a notify opening again; with wasWritable true it
    // does nothing.
    Tyrn::ErrorStatus upgradeFromNotify(bool& wasWritable);
    Tyrn::ErrorStatus downgradeToNotify(bool wasWritable);
    // Moves the world points (1011), displacements (1012) and directions (1013, kept unit
    // length) of every application's extended data by the matrix, and scales the distances
    // (1041) and scale factors (1042) by its scale. Needs write-enabled; eOk without
    // extended data.
    Tyrn::ErrorStatus xDataTransformBy(const TyGeMatrix3d& transform);
    // A copy outside any database: an object of the same class whose data is filed over through
    // a copy filer; it has no owner, persistent reactors or extension dictionary, and keeps the
    // extended data. Null when the class makes no object or the data does not file over. The
    // caller owns the copy.
    TyDbObject* clone() const;

    // The state behind the object, defined inside the database library only.
    struct Imp;
    Imp* imp() const { return mpImp; }

protected:
    TyDbObject();

    // What the derived class does when erased or unerased; a failure stops the erase.
    virtual Tyrn::ErrorStatus subErase(bool erasing);
    // Called before an opening takes effect; a failure refuses the opening.
    virtual Tyrn::ErrorStatus subOpen(TyDb::OpenMode mode);
    // Called when an opening ends, before its notifications.
    virtual Tyrn::ErrorStatus subClose();

    // Reads the base data of a record into `part`, storing nothing; needs write-enabled. The
    // statuses are those of dwgInFields and dxfInFields.
    Tyrn::ErrorStatus dwgInHostPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part);
    Tyrn::ErrorStatus dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part);
    // Stores the base data read into `part` (which holds what the object held afterwards).
    void storeHostPart(TyDbFiledHostPart& part) noexcept;

    // What cloning does; a class that clones more calls the base first and adds its part when
    // the base answered eOk and made a clone. The base makes the clone (a new object of the
    // same class whose data is copied through a deep-clone or wblock-clone filer), adds it to
    // the owner (appended when the owner is a block table record and the clone an entity,
    // entered under the original's key when the owner is a dictionary, otherwise given the
    // owner), records the pair in the map, tells the original's reactors, and clones what the
    // original hard-owns into the clone; a wblock clone also clones what the original
    // hard-points to, into the destination's counterpart of that object's owner. An owner that
    // is itself a clone of the same cloning gets its contents through the id translation
    // instead. eNotApplicable for a class without a pseudo-constructor.
    virtual Tyrn::ErrorStatus subDeepClone(TyDbObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                           bool isPrimary) const;
    virtual Tyrn::ErrorStatus subWblockClone(TyRxObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                             bool isPrimary) const;

private:
    Imp* mpImp;
};
