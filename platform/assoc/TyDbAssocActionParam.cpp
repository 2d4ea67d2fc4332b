/*
 * Keeps a parameter's name and status, and finds its action by climbing the chain of owners. A
 * status change can travel down into the parameters a compound one holds, and up to the action,
 * which is then marked as changed directly. The name is filed in every format, the status only for
 * undo. Reading collects everything in a FiledPart, and storeParamPart moves it into the object
 * after the last read has succeeded; the compound parameter builds on both steps.
 */
#include "assoc/TyDbAssocActionParam.h"

#include "TyDbAssocFiling.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocCompoundActionParam.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocActionParam, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYASSOCACTIONPARAM", u"TyAssoc");

namespace {

constexpr char16_t kSubclass[] = u"TyDbAssocActionParam";
constexpr int kNameGroup = 1;
// Compound parameters nest; a chain of owners longer than this is a damaged drawing.
constexpr int kMaxNesting = 64;

bool isOfClass(TyDbObjectId id, const TyRxClass* pClass)
{
    // An id may have no class to offer; it then counts as being of no class, which ends the climb
    // in parentAction.
    return id.objectClass() && id.objectClass()->isDerivedFrom(pClass);
}

}

TyDbAssocActionParam::TyDbAssocActionParam() = default;

TyDbAssocActionParam::~TyDbAssocActionParam() = default;

const TyString& TyDbAssocActionParam::name() const
{
    assertReadEnabled();
    return mName;
}

Tyrn::ErrorStatus TyDbAssocActionParam::setName(const TyString& name)
{
    assertWriteEnabled();
    mName = name;
    return Tyrn::eOk;
}

// The owners above a compound parameter are read from their ids, without opening them.
TyDbObjectId TyDbAssocActionParam::parentAction() const
{
    // Each turn replaces a parameter by its owner. For a parameter inside two nested compounds,
    // the first turn leads to the outer compound, the second to the action, and the loop stops
    // there. Up to 64 compounds can be climbed; with a 65th the loop ends on a parameter, and the
    // last test returns null.
    TyDbObjectId ownerOfParam = ownerId();
    for (int depth = 0; depth < kMaxNesting && isOfClass(ownerOfParam, TyDbAssocActionParam::desc()); ++depth) {
        TyDbObject* pOwner = nullptr;
        if (tydbOpenTyDbObject(pOwner, ownerOfParam, TyDb::kForRead, true, nullptr) != Tyrn::eOk)
            return TyDbObjectId::kNull;
        // The owner id is taken before the close, as the pointer must not be used after it.
        const TyDbObjectId next = pOwner->ownerId();
        pOwner->close();
        ownerOfParam = next;
    }
    return isOfClass(ownerOfParam, TyDbAssocAction::desc()) ? ownerOfParam : TyDbObjectId::kNull;
}

TyDbAssocStatus TyDbAssocActionParam::status() const
{
    assertReadEnabled();
    return mStatus;
}

Tyrn::ErrorStatus TyDbAssocActionParam::setStatus(TyDbAssocStatus status, bool notifyOwningAction,
                                                  bool setInOwnedParams)
{
    // This test relies on these two values being the lowest and highest of the enumeration.
    if (status < kIsUpToDateAssocStatus || status > kUnresolvedAssocStatus)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mStatus = status;
    if (setInOwnedParams) {
        if (const TyDbAssocCompoundActionParam* pCompound = TyDbAssocCompoundActionParam::cast(this)) {
            // The owned parameters get the same status with notification off, so the action hears
            // once from the outermost call rather than once for each parameter. Passing true lets
            // nested compounds carry the status further down. A parameter that cannot be opened is
            // skipped.
            for (const TyDbObjectId& ownedId : pCompound->ownedParams()) {
                TyDbObjectPointer<TyDbAssocActionParam> pOwned(ownedId, TyDb::kForWrite);
                if (pOwned.openStatus() == Tyrn::eOk)
                    pOwned->setStatus(status, false, true);
            }
        }
    }
    if (!notifyOwningAction || !tyassocIsToBeEvaluatedStatus(status))
        return Tyrn::eOk;
    // The status is already stored here and in the owned parameters, so an error from opening the
    // action does not mean that nothing changed.
    TyDbObjectPointer<TyDbAssocAction> pAction(parentAction(), TyDb::kForWrite);
    if (pAction.openStatus() != Tyrn::eOk)
        return pAction.openStatus();
    return pAction->setStatus(kChangedDirectlyAssocStatus);
}

// The base parameter has no dependencies to report: the array stays as the caller passed it, and
// both flags are ignored.
Tyrn::ErrorStatus TyDbAssocActionParam::getDependencies(bool, bool, TyDbObjectIdArray&) const
{
    assertReadEnabled();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocActionParam::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDwgOutVersion(pFiler);
    // The status sits between the version and the name, and only in undo records, so
    // dwgInParamPart has to test the filer type in the same way to stay in step.
    if (pFiler->filerType() == TyDb::kUndoFiler)
        pFiler->writeInt32(int32_t(mStatus));
    return pFiler->writeString(mName);
}

Tyrn::ErrorStatus TyDbAssocActionParam::dwgInParamPart(TyDbDwgFiler* pFiler, FiledPart& part)
{
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part.host); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDwgInVersion(pFiler); es != Tyrn::eOk)
        return es;
    // Starting from the present status means that a read from anything but an undo record leaves
    // it unchanged.
    int32_t status = mStatus;
    if (pFiler->filerType() == TyDb::kUndoFiler) {
        if (const Tyrn::ErrorStatus es = pFiler->readInt32(&status); es != Tyrn::eOk)
            return es;
        // The number is checked before it is cast to the enumeration below, so a value out of
        // range fails the read instead of reaching mStatus.
        if (status < kIsUpToDateAssocStatus || status > kUnresolvedAssocStatus)
            return Tyrn::eInvalidInput;
    }
    if (const Tyrn::ErrorStatus es = pFiler->readString(part.name); es != Tyrn::eOk)
        return es;
    part.status = TyDbAssocStatus(status);
    return Tyrn::eOk;
}

// Must be called only after a complete read. The swap leaves the old name in the part, which the
// caller then discards.
void TyDbAssocActionParam::storeParamPart(FiledPart& part) noexcept
{
    storeHostPart(part.host);
    mStatus = part.status;
    std::swap(mName, part.name);
}

Tyrn::ErrorStatus TyDbAssocActionParam::dwgInFields(TyDbDwgFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dwgInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeParamPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocActionParam::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDxfOutVersion(pFiler, kSubclass);
    return pFiler->writeString(kNameGroup, mName);
}

Tyrn::ErrorStatus TyDbAssocActionParam::dxfInParamPart(TyDbDxfFiler* pFiler, FiledPart& part)
{
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part.host); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDxfInVersion(pFiler, kSubclass); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInString(pFiler, kNameGroup, part.name); es != Tyrn::eOk)
        return es;
    // DXF carries no status, so the object's own is put in the part for storeParamPart to write
    // back unchanged.
    part.status = mStatus;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocActionParam::dxfInFields(TyDbDxfFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dxfInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeParamPart(part);
    return Tyrn::eOk;
}
