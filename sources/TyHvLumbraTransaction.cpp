// Cloud-design transactions: the nesting count per database, the host transaction of the
// outermost level and the change bulletin written when it commits.
#include "sources/TyHvLumbraTransaction.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "imported/TyDbLumbraBulletin.h"
#include "pal/TyPal.h"
#include "sources/TyHvLumbraTransactionForTests.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyDbViewRepUtilLumbraServiceHost.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

namespace {

// Database -> number of its open levels; an entry exists only while its outermost level is
// open. Transactions run on the host's thread only.
std::map<TyDbDatabase*, int>& nestingCounts()
{
    // The counts are shared by all transaction objects, which is how nested objects on one
    // database find each other.
    static std::map<TyDbDatabase*, int> counts;
    return counts;
}

constexpr uint32_t kCloudDesignFlags =
    TyHvLumbraTransaction::kEndOnDestruction | TyHvLumbraTransaction::kWriteBulletin
    | TyHvLumbraTransaction::kInteractiveMark;

}

void tyhvResetLumbraTransactionCountsForTests()
{
    nestingCounts().clear();
}

// Outside a cloud-design document nothing is started and no count is taken. The text is stored
// before start() runs, because start() passes it to the host.
TyHvLumbraTransaction::TyHvLumbraTransaction(TyString name, TyString text, TyDbDatabase* pDb)
    : mpDb(pDb), mText(std::move(text))
{
    if (!tyIsLumbraDoc())
        return;
    mFlags = kCloudDesignFlags;
    start(name, pDb);
}

// Leaving the scope closes the level: clearing kEndOnDestruction beforehand makes it an abort
// instead of a commit.
TyHvLumbraTransaction::~TyHvLumbraTransaction()
{
    if (!tyIsLumbraDoc())
        return;
    if (isFlagOn(kEndOnDestruction))
        end();
    else
        abort();
}

bool TyHvLumbraTransaction::isTransactionStarted() const
{
    // Only the object that opened the outermost level passes its id to the host to be filled in; a
    // nested one does not get an id from start().
    return tyIsLumbraDoc() && mTransactionId != -1;
}

void TyHvLumbraTransaction::setFlag(uint32_t bits)
{
    mFlags |= bits;
}

void TyHvLumbraTransaction::unsetFlag(uint32_t bits)
{
    mFlags &= ~bits;
}

bool TyHvLumbraTransaction::isFlagOn(uint32_t bits) const
{
    // True when at least one of the given bits is set, not necessarily all of them.
    return (mFlags & bits) != 0;
}

void TyHvLumbraTransaction::reportViewChange(const TyDbObjectId& viewId, const TyGePoint3d& firstPoint,
                                             const TyGePoint3d& secondPoint, const TyGeVector3d& vector)
{
    // try_emplace keeps the first report for a view; later reports for the same view are ignored.
    mModifiedViews.try_emplace(viewId, ModifiedViewData{viewId, firstPoint, secondPoint, vector});
}

int TyHvLumbraTransaction::incrementCount()
{
    if (!tyIsLumbraDoc())
        return -1;
    // A database without an entry starts from 0, so its outermost level gets 1 and the next nested
    // one 2.
    return ++nestingCounts()[mpDb];
}

int TyHvLumbraTransaction::decrementCount()
{
    if (!tyIsLumbraDoc())
        return -1;
    auto& counts = nestingCounts();
    const auto found = counts.find(mpDb);
    // The -1 for a database with no open level is not 0, so end() and abort() return without
    // calling the host.
    if (found == counts.end())
        return -1;
    // Erasing the entry at 0 keeps the rule that an entry exists only while a level is open, and
    // no database pointer stays behind.
    const int count = --found->second;
    if (count == 0)
        counts.erase(found);
    return count;
}

bool TyHvLumbraTransaction::canTalkToHost() const
{
    return tyIsLumbraDoc() && mpDb && !mpDb->isCurrentlyUndoing();
}

bool TyHvLumbraTransaction::start(const TyString& name, TyDbDatabase* pDb)
{
    // These refusals come before the count is raised, so a refused start leaves the nesting as it
    // was.
    if (!tyIsLumbraDoc() || name.isEmpty() || !pDb || pDb->isCurrentlyUndoing())
        return false;
    // Only the outermost level opens a host transaction; nested ones just count and run inside it.
    // Without a host the level is still counted and reported as started.
    if (incrementCount() != 1)
        return true;
    ITyLumbraServiceHost* pHost = TyDbViewRepUtil::getTyLumbraServiceHost();
    if (!pHost)
        return true;
    pHost->beginTransaction(name, mText, mTransactionId);
    if (ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor())
        pEvents->onLumbraTransactionStarted(mTransactionId, mText);
    return true;
}

bool TyHvLumbraTransaction::end()
{
    if (!canTalkToHost())
        return false;
    // With two levels open, the inner end() brings the count to 1 and stops here; the outer one
    // reaches 0 and goes on to the bulletin and the host.
    if (decrementCount() != 0)
        return true;
    // A bulletin that cannot be written turns the requested commit into an abort.
    const bool commit = isFlagOn(kWriteBulletin) && createBulletin();
    if (ITyLumbraServiceHost* pHost = TyDbViewRepUtil::getTyLumbraServiceHost()) {
        ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
        if (commit) {
            // The reactor is told after the host call, and the id is still needed for both, so it
            // is reset only at the end.
            pHost->commitTransaction(mTransactionId);
            if (pEvents)
                pEvents->onLumbraTransactionCommitted(mTransactionId);
        } else {
            pHost->abortTransaction(mTransactionId);
            if (pEvents)
                pEvents->onLumbraTransactionEnded(mTransactionId);
        }
    }
    mTransactionId = -1;
    return true;
}

bool TyHvLumbraTransaction::abort()
{
    if (!canTalkToHost())
        return false;
    if (decrementCount() != 0)
        return true;
    if (ITyLumbraServiceHost* pHost = TyDbViewRepUtil::getTyLumbraServiceHost())
        pHost->abortTransaction(mTransactionId);
    mTransactionId = -1;
    return true;
}

bool TyHvLumbraTransaction::createBulletin()
{
    if (!tyIsLumbraDoc() || !mpDb)
        return false;
    // Read before the bulletin is created or opened, since both can raise the modified state that
    // is put back below.
    const int16_t modified = tydbGetDbmod(mpDb);
    const TyDbObjectId bulletinId = createHalvornBulletinId(true);
    if (bulletinId.isNull())
        return false;
    // The write-open has to end before the modified flag is restored, hence the explicit close
    // below instead of leaving it to the destructor.
    TyDbObjectPointer<TyDbLumbraBulletin> pBulletin(bulletinId, TyDb::kForWrite);
    if (pBulletin.openStatus() != Tyrn::eOk)
        return false;
    for (const auto& [viewId, data] : mModifiedViews)
        pBulletin->reportViewChange(data);
    // Without undo recording there is no record to write; the commit goes ahead all the same.
    pBulletin->recordPartialUndo(TyDbLumbraBulletin::kUndoCode, mTransactionId, mText);
    pBulletin.close();
    // The bulletin alone must not mark the drawing modified.
    if (modified == 0)
        tydbSetDbmod(mpDb, 0);
    return true;
}

// The bulletin is made once and its id remembered. With create false a missing bulletin stays
// missing, but a known one that was erased is still brought back.
TyDbObjectId TyHvLumbraTransaction::createHalvornBulletinId(bool create)
{
    if (!tyIsLumbraDoc() || !mpDb)
        return mBulletinId;
    if (mBulletinId.isNull() && create) {
        auto* pNew = new TyDbLumbraBulletin;
        TyDbObjectId addedId;
        if (mpDb->addTyDbObject(addedId, pNew) != Tyrn::eOk) {
            // A failed add leaves ownership here, so the object is deleted. After a successful add
            // the database owns it, and it may only be closed.
            delete pNew;
            return mBulletinId;
        }
        pNew->close();
        mBulletinId = addedId;
    }
    // The last argument allows an erased object to be opened, so an erased bulletin can be
    // restored under its old id. A null id fails to open and is returned as it is.
    TyDbObjectPointer<TyDbLumbraBulletin> pBulletin(mBulletinId, TyDb::kForRead, true);
    if (pBulletin.openStatus() == Tyrn::eOk && pBulletin->isErased() && pBulletin->upgradeOpen() == Tyrn::eOk)
        pBulletin->erase(false);
    return mBulletinId;
}
