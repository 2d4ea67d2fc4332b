/*
 * Keeps, for a block reference, the id of the viewport it belongs to, and does the work that
 * depends on that id: filing, auditing, copying and finding the reference's position. Writing and
 * auditing run the owner's TyDbBlockReference part first and then add the viewport. Reading takes
 * a callback for that base part and calls it only once the viewport id has been read, so a record
 * that fails here changes neither part. Reading can also mark the database as holding views.
 */
#include "TyDbImpViewRepBlockReference.h"

#include "output/TyDbViewRepBlockReferenceClasses.h"
#include "db/DbUtil.h"
#include "db/TyDbAuditInfo.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "db/TyResbuf.h"
#include "ge/TyGeMatrix3d.h"
#include "output/TyDbViewRepBlockReference.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyDbViewRepUtilSubentPaths.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyHvRecordReading.h"

namespace {

constexpr const char16_t* kSubclassName = u"TyDbViewRepBlockReference";

// The host's full id check: not null, resolvable, not erased.
constexpr int kValidateAll = 11;

bool isValidId(const TyDbObjectId& id)
{
    return DbUtil::validateId(id, nullptr, kValidateAll) == Tyrn::eOk;
}

}

TyDbImpViewRepBlockReference::TyDbImpViewRepBlockReference(TyDbViewRepBlockReference* pOwner) : mpOwner(pOwner) {}

TyDbObjectId TyDbImpViewRepBlockReference::ownerViewportId() const
{
    return mOwnerViewportId;
}

// The id is taken unchecked, null included; one that does not resolve is reported by audit.
void TyDbImpViewRepBlockReference::setOwnerViewportId(const TyDbObjectId& viewportId)
{
    mOwnerViewportId = viewportId;
}

// Turns a path ending in a holder into one path per view curve behind the picked subentity. With
// curves c1 and c2, {reference, holder} appends {reference, c1} and {reference, c2}; what `paths`
// already holds stays.
void TyDbImpViewRepBlockReference::getAllSubentPathToHighlight(const TyDbFullSubentPath& path,
                                                               TyArray<TyDbFullSubentPath>& paths) const
{
    const TyDbObjectIdArray& objectIds = path.objectIds();
    if (objectIds.length() < 2)
        return;
    const TyDbObjectId holderId = objectIds.last();
    const TyRxClass* pHolderClass = tyhvProjectedEntityHolderClass();
    if (!pHolderClass || !holderId.isValid() || !holderId.objectClass()->isDerivedFrom(pHolderClass))
        return;
    TyDbObjectIdArray curveIds;
    TyDbViewRepUtil::getViewCurvesOfHolderSubent(holderId, path.subentId(), curveIds);
    for (const TyDbObjectId& curveId : curveIds) {
        TyDbFullSubentPath curvePath = path;
        curvePath.objectIds().last() = curveId;
        paths.append(curvePath);
    }
}

Tyrn::ErrorStatus TyDbImpViewRepBlockReference::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // The qualified call runs the base class's filing itself; an unqualified one would dispatch to
    // the owner's override.
    if (const Tyrn::ErrorStatus es = mpOwner->TyDbBlockReference::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // Written even when null, because dwgInFields reads an id unconditionally.
    pFiler->writeSoftPointerId(mOwnerViewportId);
    return pFiler->filerStatus();
}

// The base fields come first in the record, so the caller must have read them from the filer
// before this call; `storeHostPart` then only has to keep them.
Tyrn::ErrorStatus TyDbImpViewRepBlockReference::dwgInFields(TyDbDwgFiler* pFiler,
                                                            const std::function<void()>& storeHostPart)
{
    TyDbSoftPointerId viewportId;
    if (const Tyrn::ErrorStatus es = pFiler->readSoftPointerId(&viewportId); es != Tyrn::eOk)
        return es;
    storeHostPart();
    mOwnerViewportId = viewportId;
    // Filers of other types leave the database's mark as it is.
    if (pFiler->filerType() == TyDb::kFileFiler)
        markDatabaseHoldsViews(mpOwner->database());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRepBlockReference::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = mpOwner->TyDbBlockReference::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(kSubclassName);
    if (!mOwnerViewportId.isNull())
        pFiler->writeObjectId(TyDb::kDxfSoftPointerId, mOwnerViewportId);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbImpViewRepBlockReference::dxfInFields(TyDbDxfFiler* pFiler,
                                                            const std::function<void()>& storeHostPart)
{
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, kSubclassName); es != Tyrn::eOk)
        return es;
    // The owner viewport group is written only for a reference that has one: a record that
    // ends here, or goes on with a group of another code (left for the caller), has none.
    TyDbObjectId viewportId;
    if (!pFiler->atEOF()) {
        const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, viewportId);
        // A bad sequence is passed over only while the filer itself is still in order; otherwise
        // reading ends with nothing stored.
        if (es != Tyrn::eOk && (es != Tyrn::eBadDxfSequence || pFiler->filerStatus() != Tyrn::eOk))
            return es;
    }
    storeHostPart();
    // Assigned even when no group was found, so that an id held from before does not outlive the
    // read.
    mOwnerViewportId = viewportId;
    markDatabaseHoldsViews(pFiler->database());
    return Tyrn::eOk;
}

// Without a database of its own the reference marks the working one; with neither, nothing
// happens.
void TyDbImpViewRepBlockReference::markDatabaseHoldsViews(TyDbDatabase* pDatabase) const
{
    if (!pDatabase)
        pDatabase = tydbHostApplicationServices()->workingDatabase();
    if (pDatabase && !tydbiHasDezirOzoViews(pDatabase))
        tydbiSetHasDezirOzoViews(pDatabase);
}

Tyrn::ErrorStatus TyDbImpViewRepBlockReference::audit(TyDbAuditInfo* pAuditInfo)
{
    const Tyrn::ErrorStatus baseStatus = mpOwner->TyDbBlockReference::audit(pAuditInfo);
    if (!mpOwner->database() || !pAuditInfo)
        return baseStatus;
    const bool fixing = pAuditInfo->fixErrors();
    TyDbObjectAccess access;
    if (fixing)
        access.forWrite(mpOwner, nullptr);
    else
        access.forRead(mpOwner->objectId(), true, nullptr);
    // The viewport is left unjudged in pass 1; only the base audit counts there.
    if (pAuditInfo->auditPass() == 1)
        return baseStatus;
    if (isValidId(mOwnerViewportId))
        return baseStatus;
    pAuditInfo->errorsFound(1);
    // The error is already counted here, so a reference that cannot be opened for write is
    // reported but not fixed.
    if (!fixing || access.status() != Tyrn::eOk)
        return Tyrn::eAuditErrorsFound;
    // A reference that no viewport shows any more cannot be seen: it goes.
    if (!mpOwner->isErased())
        mpOwner->erase();
    pAuditInfo->errorsFixed(1);
    return Tyrn::eAuditFixedAll;
}

// Maps the viewport's paper space centre back to model space. If model to paper only halves
// lengths, a centre of (10, 5) gives (20, 10). The origin also stands for a viewport that cannot
// be opened, so a caller cannot tell the two apart.
TyGePoint3d TyDbImpViewRepBlockReference::position() const
{
    TyDbObjectPointer<TyDbViewport> pViewport(mOwnerViewportId, TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return TyGePoint3d::kOrigin;
    TyGePoint3d center = pViewport->centerPoint();
    // The centre is copied out first, since the viewport cannot be reached through the pointer
    // once closed.
    pViewport.close();
    return center.transformBy(TyDbViewRepUtil::modelSpaceToPaperSpaceXform(mOwnerViewportId).inverse());
}

// Copies the viewport id alone; an object of another class is refused and the id held stays.
Tyrn::ErrorStatus TyDbImpViewRepBlockReference::copyFrom(const TyRxObject* pOther)
{
    const TyDbViewRepBlockReference* pReference = TyDbViewRepBlockReference::cast(pOther);
    if (!pReference)
        return Tyrn::eInvalidInput;
    mOwnerViewportId = pReference->mpImp->mOwnerViewportId;
    return Tyrn::eOk;
}
