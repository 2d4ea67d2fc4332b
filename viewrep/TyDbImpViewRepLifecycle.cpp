// What a drawing view adds when the host audits, erases, undoes in part or clones it.
#include "viewrep/TyDbImpViewRep.h"

#include "border/TyDbViewBorder.h"
#include "db/DbUtil.h"
#include "db/TyDbAuditInfo.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepImage.h"
#include "rx/TyRxClass.h"
#include "symbols/TyRxSketchManager.h"

namespace {

// The host's full id check: not null, resolvable, not erased.
constexpr int kValidateAll = 11;

bool isValidAs(const TyDbObjectId& id, const TyRxClass* pClass)
{
    return pClass && DbUtil::validateId(id, pClass, kValidateAll) == Tyrn::eOk;
}

bool isValidId(const TyDbObjectId& id)
{
    return DbUtil::validateId(id, nullptr, kValidateAll) == Tyrn::eOk;
}

// What one audit of a view found and fixed.
struct AuditTally {
    int errors = 0;
    int fixes = 0;

    void found(bool fixed)
    {
        ++errors;
        if (fixed)
            ++fixes;
    }
};

}

Tyrn::ErrorStatus TyDbImpViewRep::audit(TyDbAuditInfo* pAuditInfo)
{
    const Tyrn::ErrorStatus baseStatus = mpOwner->TyDbObject::audit(pAuditInfo);
    if (!mpOwner->database() || !pAuditInfo)
        return baseStatus;
    if (pAuditInfo->auditPass() != 2)
        return baseStatus;
    const bool fixing = pAuditInfo->fixErrors();
    // A view that cannot be made writable is still checked; what it found then stays unfixed.
    TyDbObjectAccess access;
    if (fixing)
        access.forWrite(mpOwner, nullptr);
    else
        access.forRead(mpOwner->objectId(), true, nullptr);
    const bool canFix = fixing && access.status() == Tyrn::eOk;

    AuditTally tally;
    // A view without its block reference or its border cannot be shown or edited: it goes.
    if (!isValidAs(mViewBlockReferenceId, TyDbViewRepBlockReference::desc()))
        tally.found(canFix && eraseForAudit());
    if (!isValidAs(mViewBorderId, TyDbViewBorder::desc()))
        tally.found(canFix && eraseForAudit());
    // A shaded view without its image or the viewport that shows it becomes unshaded.
    if (hasFlag(kShaded)) {
        if (!isValidAs(mImageEntityId, TyDbViewRepImage::desc()))
            tally.found(canFix && unshadeForAudit(false));
        if (!isValidId(mImageViewportId))
            tally.found(canFix && unshadeForAudit(true));
    }

    if (tally.errors == 0)
        return baseStatus;
    pAuditInfo->errorsFound(tally.errors);
    if (!fixing)
        return Tyrn::eAuditErrorsFound;
    pAuditInfo->errorsFixed(tally.fixes);
    if (baseStatus != Tyrn::eOk)
        return baseStatus;
    return tally.fixes == tally.errors ? Tyrn::eAuditFixedAll : Tyrn::eAuditFixedSome;
}

bool TyDbImpViewRep::eraseForAudit()
{
    if (mpOwner->isErased())
        return true;
    return mpOwner->erase() == Tyrn::eOk;
}

bool TyDbImpViewRep::unshadeForAudit(bool dropImageViewport)
{
    assertWrite();
    mFlags &= ~kShaded;
    mImageEntityId.setNull();
    if (dropImageViewport)
        mImageViewportId.setNull();
    return true;
}

Tyrn::ErrorStatus TyDbImpViewRep::subErase(bool)
{
    // Not built yet: erasing the view's companions and telling the events interface (the view's
    // erase and cloning protocol); the view is erased alone.
    return Tyrn::eOk;
}

// The only records a view writes are its sketch manager's; a code outside theirs is passed over.
Tyrn::ErrorStatus TyDbImpViewRep::applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass*)
{
    uint16_t opcode = 0;
    if (const Tyrn::ErrorStatus es = pUndoFiler->readUInt16(&opcode); es != Tyrn::eOk)
        return es;
    if (opcode < kSketchCreated || opcode > kSketchConstructionLineTypeChanged || !mpSketchManager)
        return Tyrn::eOk;
    return mpSketchManager->applyPartialUndo(pUndoFiler, opcode);
}

Tyrn::ErrorStatus TyDbImpViewRep::subDeepClone(TyDbObject*, TyDbObject*&, TyDbIdMapping&, bool) const
{
    // Not built yet: cloning the sketch block, the viewport and the shaded image with the view;
    // the view is cloned alone.
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::subWblockClone(TyRxObject*, TyDbObject*&, TyDbIdMapping&, bool) const
{
    // Not built yet: cloning the sketch block reference and the shaded image with the view; a
    // view without a sketch manager clones nothing more.
    return Tyrn::eOk;
}
