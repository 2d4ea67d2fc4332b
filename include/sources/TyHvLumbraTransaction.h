#pragma once
// The scope of one user operation on drawing views in a cloud-design document: making it opens a
// transaction of the cloud service host, destroying it ends or aborts that transaction. Scopes
// nest per database and only the outermost level talks to the host; a committed outermost level
// leaves a change bulletin whose undo record lists the views changed inside it.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyString.h"
#include "sources/ModifiedViewData.h"

#include <cstdint>
#include <map>

class TyDbDatabase;

class TYHV_EXPORT TyHvLumbraTransaction {
public:
    using ModifiedViewMap = std::map<TyDbObjectId, ModifiedViewData>;

    // The destructor ends the transaction instead of aborting it.
    static constexpr uint32_t kEndOnDestruction = 0x1;
    // Ending commits, writing the change bulletin.
    static constexpr uint32_t kWriteBulletin = 0x2;
    // Set with the others for the interactive side; the transaction never reads it.
    static constexpr uint32_t kInteractiveMark = 0x4;

    // In a cloud-design document the flags become all three bits and the host transaction
    // begins (its answer is not kept); elsewhere the transaction does nothing at all.
    TyHvLumbraTransaction(TyString name, TyString text, TyDbDatabase* pDb);
    // Ends the transaction with the end flag set, else aborts it.
    ~TyHvLumbraTransaction();
    // A copy would end or abort the same host transaction a second time when it is destroyed,
    // and lower the nesting count of its database once more than it was raised.
    TyHvLumbraTransaction(const TyHvLumbraTransaction&) = delete;
    TyHvLumbraTransaction& operator=(const TyHvLumbraTransaction&) = delete;

    // In a cloud-design document, whether the host transaction is open.
    bool isTransactionStarted() const;

    void setFlag(uint32_t bits);
    void unsetFlag(uint32_t bits);
    // True when any of the bits is set.
    bool isFlagOn(uint32_t bits) const;

    // Keeps the first report of each view; later reports of the same view change nothing.
    void reportViewChange(const TyDbObjectId& viewId, const TyGePoint3d& firstPoint, const TyGePoint3d& secondPoint,
                          const TyGeVector3d& vector);

    // The nesting count of the transaction's database after raising or lowering it; -1 outside a
    // cloud-design document, and for lowering a database that has no open transaction.
    int incrementCount();
    int decrementCount();

protected:
    // Each answers false, doing nothing, outside a cloud-design document, while the host undoes
    // or without database; `start` also for an empty name. Nested levels only move the count.
    bool start(const TyString& name, TyDbDatabase* pDb);
    bool end();
    bool abort();

private:
    // Writes the views into the bulletin's undo record; the drawing's modification flag stays
    // as it was when it was clear.
    bool createBulletin();
    // The bulletin, added to the database on first need when `create` is set, unerased when an
    // undo erased it.
    TyDbObjectId createHalvornBulletinId(bool create);
    // Whether the transaction may talk to the host now: a cloud-design document, a database,
    // and the host not undoing.
    bool canTalkToHost() const;

    uint32_t mFlags = 0;
    TyDbDatabase* mpDb;
    TyDbObjectId mBulletinId;
    int64_t mTransactionId = -1;
    TyString mText;
    ModifiedViewMap mModifiedViews;
};
