// Auditing: the audit information, the base audit that every object starts from, and the audit
// of a whole drawing in its two passes.
#include "TyDbDatabaseImp.h"
#include "TyDbObjectImp.h"
#include "db/TyDbAuditInfo.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObject.h"
#include "db/TyDbObjectPointer.h"

#include <algorithm>
#include <vector>

namespace {

// The answer of an audit that found `errors` and fixed `fixes` of them.
Tyrn::ErrorStatus auditStatus(const TyDbAuditInfo& info, int errors, int fixes)
{
    if (errors == 0)
        return Tyrn::eOk;
    if (!info.fixErrors())
        return Tyrn::eAuditErrorsFound;
    // With 3 errors, 3 fixes give eAuditFixedAll and 2 give eAuditFixedSome; so do 0 fixes when
    // fixing was asked for but could not be done.
    return fixes >= errors ? Tyrn::eAuditFixedAll : Tyrn::eAuditFixedSome;
}

// An id the object holds that names nothing: non-null, but no object was ever read for it.
bool isBroken(TyDbObjectId id)
{
    return !id.isNull() && !id.isValid();
}

}

// ----- TyDbAuditInfo

TyDbAuditInfo::TyDbAuditInfo(bool fixErrors) : mFixErrors(fixErrors) {}

void TyDbAuditInfo::setAuditPass(int pass)
{
    // Any other number is ignored and the current pass stays.
    if (pass == 1 || pass == 2)
        mPass = pass;
}

void TyDbAuditInfo::errorsFound(int count)
{
    // Counts of zero or less are ignored, so the totals never fall and the differences taken by
    // the database audit cannot be negative.
    if (count > 0)
        mErrors += count;
}

void TyDbAuditInfo::errorsFixed(int count)
{
    if (count > 0)
        mFixes += count;
}

// ----- TyDbObject

Tyrn::ErrorStatus TyDbObject::audit(TyDbAuditInfo* pAuditInfo)
{
    assertReadEnabled();
    // The checks run in the first pass only, otherwise a whole-drawing audit would count each
    // unfixed error twice.
    if (!pAuditInfo || pAuditInfo->auditPass() != 1)
        return Tyrn::eOk;
    // Broken ids are gathered first and removed later, so that the list of reactors does not
    // change while it is walked.
    TyDbObjectIdArray broken;
    for (const TyDbObjectId& reactorId : getPersistentReactors()) {
        if (isBroken(reactorId))
            broken.append(reactorId);
    }
    const bool brokenExtension = isBroken(extensionDictionary());
    const int errors = broken.length() + (brokenExtension ? 1 : 0);
    if (errors == 0)
        return Tyrn::eOk;
    pAuditInfo->errorsFound(errors);
    if (!pAuditInfo->fixErrors())
        return auditStatus(*pAuditInfo, errors, 0);
    accessTyDbObjectForWrite<TyDbObject> pWritable(this);
    // When write access is refused, the errors stay counted with no fix against them.
    if (!pWritable.object())
        return auditStatus(*pAuditInfo, errors, 0);
    for (const TyDbObjectId& reactorId : broken)
        removePersistentReactor(reactorId);
    if (brokenExtension) {
        assertWriteEnabled();
        // A null id no longer counts as broken, so the next audit finds nothing here.
        mpImp->mExtensionDictionary.setNull();
    }
    pAuditInfo->errorsFixed(errors);
    return auditStatus(*pAuditInfo, errors, errors);
}

// ----- TyDbDatabase

Tyrn::ErrorStatus TyDbDatabase::audit(TyDbAuditInfo* pAuditInfo)
{
    if (!pAuditInfo)
        return Tyrn::eNullObjectPointer;
    // The information may already hold counts from earlier audits. With 5 errors before and 7
    // after, this audit answers for 2.
    const int errorsBefore = pAuditInfo->numErrors();
    const int fixesBefore = pAuditInfo->numFixes();
    std::vector<TyDbObjectId> ids;
    for (TyDbStub& stub : mpImp->mStubs) {
        if (stub.mpObject && !stub.mErased)
            ids.push_back(TyDbObjectId(&stub));
    }
    // Handle order makes the sequence of visits independent of how the table stores its rows.
    // Objects added during the audit are not in the list.
    std::sort(ids.begin(), ids.end(), [](const TyDbObjectId& a, const TyDbObjectId& b) {
        return a.handle().value() < b.handle().value();
    });
    const TyDb::OpenMode mode = pAuditInfo->fixErrors() ? TyDb::kForWrite : TyDb::kForRead;
    // Every listed object is offered the first pass before any gets the second.
    for (const int pass : {1, 2}) {
        pAuditInfo->setAuditPass(pass);
        for (const TyDbObjectId& id : ids) {
            TyDbObjectPointer<TyDbObject> pObject(id, mode);
            // An object that cannot be opened in this mode is passed over without being counted as
            // an error.
            if (pObject.object())
                pObject->audit(pAuditInfo);
        }
    }
    return auditStatus(*pAuditInfo, pAuditInfo->numErrors() - errorsBefore, pAuditInfo->numFixes() - fixesBefore);
}
