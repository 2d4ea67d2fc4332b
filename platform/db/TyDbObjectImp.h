#pragma once
// The state behind TyDbObject: where the object lives, how it is open, its reactors, extension
// dictionary and extended data; and the open, close and notification steps the database and
// the opening functions drive.
#include "TyDbBlockReferenceImp.h"
#include "TyDbEntityProperties.h"
#include "TyDbPlotSettingsImp.h"
#include "TyDbStub.h"
#include "TyDbXData.h"
#include "db/TyDbObject.h"
#include "db/TyDbObjectId.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TyDbObject::Imp {
    explicit Imp(TyDbObject* pSelf) : mpSelf(pSelf) {}

    bool isResident() const { return mpStub != nullptr; }
    TyDbObjectId id() const { return TyDbObjectId(mpStub); }

    // Applies the open-mode rules and the object's subOpen; the erased and class rules are the
    // caller's.
    Tyrn::ErrorStatus open(TyDb::OpenMode mode);
    Tyrn::ErrorStatus close();
    Tyrn::ErrorStatus upgrade();
    Tyrn::ErrorStatus downgrade();

    // A new object entering its database, open for write and marked new; a failing allocation
    // leaves it outside.
    void attach(TyDbStub* pStub);
    // Takes back an attach whose addition failed afterwards: the object is outside again.
    void detach() noexcept;
    // While its database reads or writes it as part of a whole drawing, an object is read- and
    // write-enabled without being opened and without notifications.
    void beginFiling() { mFiling = true; }
    void endFiling() { mFiling = false; }

    void notifyOpenedForModify();
    void notifyModified();
    void notifyErased(bool erasing);
    void notifyCopied(const TyDbObject* pCopy);
    void notifyClosed();
    // Notify opening turned into a write opening and back (TyDbObject::upgradeFromNotify).
    Tyrn::ErrorStatus upgradeFromNotify(bool& wasWritable);
    Tyrn::ErrorStatus downgradeToNotify(bool wasWritable);

    // The two objects exchange their ids (handles and rows of the handle table); each keeps its
    // data and erase state. Recorded for undo, which exchanges them back.
    static void swapIds(TyDbObject* pFirst, TyDbObject* pSecond);

    TyDbObject* mpSelf;
    TyDbStub* mpStub = nullptr;
    TyDbObjectId mOwnerId;
    std::vector<TyDb::OpenMode> mOpenings;
    int mReaders = 0;
    int mNotifiers = 0;
    // The database's write epoch (TyDbDatabase::Imp::mWriteEpoch) in which the present write
    // opening went through every step of a write check: noted for the take-back scope,
    // recorded for undo, announced and marked modified. While the database is still in that
    // epoch a further write check has nothing left to do. 0 for none.
    uint32_t mWriteEpoch = 0;
    // One bit each, so that the epoch costs the object no room.
    bool mWriter : 1 = false;
    bool mFiling : 1 = false;
    bool mModified : 1 = false;
    bool mWriteAnnounced : 1 = false;
    bool mNew : 1 = false;
    // Whether the present write opening changed more than the object's lists of reactors: what
    // depends on the object's data must then be computed again.
    bool mDataModified : 1 = false;
    // Whether the last write opening that ended had changed the object's data.
    bool mModifiedForRecompute : 1 = false;
    bool mUndoing : 1 = false;
    std::vector<TyDbObjectReactor*> mReactors;
    TyDbObjectIdArray mPersistentReactors;
    TyDbObjectId mExtensionDictionary;
    // Swapped whole with a read's, which moves its storage and allocates nothing.
    TyDbXData mXData;

private:
    // The object becomes write-open: nothing changed yet in this opening.
    void beginWriteOpening();
    // The last opening, of the mode given, ends.
    void endOpening(TyDb::OpenMode mode) noexcept;
    void endWriteOpening();
    template <class Notify> void notify(Notify notification);
};

// An object filed by its database as part of a whole drawing for the life of the scope: the
// filing ends on every path, an exception's too.
class TyDbFilingScope {
public:
    explicit TyDbFilingScope(TyDbObject* pObject) : mpImp(pObject->imp()) { mpImp->beginFiling(); }
    ~TyDbFilingScope() { mpImp->endFiling(); }
    TyDbFilingScope(const TyDbFilingScope&) = delete;
    TyDbFilingScope& operator=(const TyDbFilingScope&) = delete;

private:
    TyDbObject::Imp* mpImp;
};

struct TyDbFiledHostPart::Imp {
    TyDbObjectId mOwnerId;
    TyDbObjectIdArray mReactors;
    TyDbObjectId mExtensionDictionary;
    TyDbXData mXData;
    // An entity's common properties; none for an object that is no entity.
    std::unique_ptr<TyDbEntity::Properties> mpProperties;
    // A block reference's block and placement; none for any other object.
    std::unique_ptr<TyDbBlockReference::Imp> mpBlockReference;
    // Plot settings' paper units and scale (a layout's too); none for any other object.
    std::unique_ptr<TyDbPlotSettings::Imp> mpPlotSettings;
    // A symbol-table record's name and check exemption; empty for any other object.
    TyString mRecordName;
    bool mRecordExemptFromChecks = false;
};
