/*
 * Forwards the operations of a drawing entity to an implementation object that the entity owns and
 * that does the actual work. Accessors, definition, geometry, drawing and grip calls pass more or
 * less straight through, while filing, audit, close, erase, defaults and the closed notice run the
 * TyDbEntity part first. Reading keeps the host part aside until the implementation has read its
 * own fields. mpImp is used without a null check, so a symbol must be constructed with a real
 * object.
 */
#include "symbols/TyDbViewSymbol.h"

#include "TyDbImpViewSymbol.h"
#include "db/TyDbAuditInfo.h"
#include "db/TyResbuf.h"
#include "rx/TyRxClass.h"
#include "symbols/TyRxSketchClasses.h"

// An abstract class: the host makes only its concrete section and detail symbols.
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbViewSymbol, TyDbEntity)

namespace {

// Save types from this one on keep the symbol itself; older ones get its drawing.
constexpr int kFirstSaveTypeKeepingSymbols = 8;

}

// Takes ownership of pImp, which the destructor deletes, so the caller must neither free it nor
// give it to a second symbol.
TyDbViewSymbol::TyDbViewSymbol(TyDbImpViewSymbol* pImp) : mpImp(pImp) {}

TyDbViewSymbol::~TyDbViewSymbol()
{
    delete mpImp;
}

TyDbObjectId TyDbViewSymbol::symbolStyleId() const
{
    return mpImp->symbolStyleId();
}

void TyDbViewSymbol::setSymbolStyleId(const TyDbObjectId& styleId)
{
    mpImp->setSymbolStyleId(styleId);
}

TyDbObjectId TyDbViewSymbol::owningViewRep() const
{
    return mpImp->owningViewRep();
}

void TyDbViewSymbol::setOwningViewRep(const TyDbObjectId& viewId)
{
    mpImp->setOwningViewRep(viewId);
}

double TyDbViewSymbol::scale() const
{
    return mpImp->scale();
}

void TyDbViewSymbol::setScale(double scale)
{
    mpImp->setScale(scale);
}

Tyrn::ErrorStatus TyDbViewSymbol::createDefinition(TyRxSymbolSketch* pSketch)
{
    if (!pSketch)
        return Tyrn::eInvalidInput;
    // The tag is set first so that the implementation already has it while it builds the
    // definition. It stays set even if createDefinition then fails.
    mpImp->setSketchTag(pSketch->sketchTag());
    return mpImp->createDefinition(pSketch);
}

Tyrn::ErrorStatus TyDbViewSymbol::updateDefinition()
{
    return mpImp->updateDefinition();
}

Tyrn::ErrorStatus TyDbViewSymbol::setSymbolGeometry(const TyDbObjectIdArray& curveIds)
{
    return mpImp->setSymbolGeometry(curveIds);
}

Tyrn::ErrorStatus TyDbViewSymbol::setSymbolGeometry(const TyArray<TyDbObject*>& curves)
{
    return mpImp->setSymbolGeometry(curves);
}

Tyrn::ErrorStatus TyDbViewSymbol::exportSymbolGeometry(TyArray<TyGeCurve3d*>& curves, const TyDbObjectId& viewId)
{
    return mpImp->exportSymbolGeometry(curves, viewId);
}

Tyrn::ErrorStatus TyDbViewSymbol::getIdentifier(TyString& identifier) const
{
    return mpImp->getIdentifier(identifier);
}

Tyrn::ErrorStatus TyDbViewSymbol::getIdentifier(char16_t*& pIdentifier) const
{
    // Cleared before anything can fail, so the caller sees null on each error return.
    pIdentifier = nullptr;
    TyString identifier;
    if (const Tyrn::ErrorStatus es = mpImp->getIdentifier(identifier); es != Tyrn::eOk)
        return es;
    // The local string dies on return, so the caller is handed a separate copy. A null copy is
    // reported as out of memory.
    pIdentifier = tyutNewString(identifier.kwszPtr());
    return pIdentifier ? Tyrn::eOk : Tyrn::eOutOfMemory;
}

Tyrn::ErrorStatus TyDbViewSymbol::setIdentifier(const TyString& identifier)
{
    return mpImp->setIdentifier(identifier);
}

Tyrn::ErrorStatus TyDbViewSymbol::audit(TyDbAuditInfo* pAuditInfo)
{
    const Tyrn::ErrorStatus es = TyDbEntity::audit(pAuditInfo);
    // Without a database or audit info only the base class check runs, and its status is the
    // result.
    if (!database() || !pAuditInfo)
        return es;
    return mpImp->audit(pAuditInfo);
}

Tyrn::ErrorStatus TyDbViewSymbol::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // The entity's fields go out before the implementation's, matching the order in which
    // dwgInFields reads them.
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return mpImp->dwgOutFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewSymbol::dwgInFields(TyDbDwgFiler* pFiler)
{
    // The host part is read first, as it comes first in the stream, but is only held here. It is
    // stored after the implementation has read its fields too, so a failed read returns before
    // storeHostPart.
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = mpImp->dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewSymbol::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return mpImp->dxfOutFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewSymbol::dxfInFields(TyDbDxfFiler* pFiler)
{
    // Same staging as in dwgInFields: both reads must succeed before the host part is stored.
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = mpImp->dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    return Tyrn::eOk;
}

void TyDbViewSymbol::objectClosed(TyDbObjectId closedObjectId)
{
    TyDbEntity::objectClosed(closedObjectId);
    // The closed id is passed on unfiltered; telling whether it concerns the symbol's style is
    // left to the implementation.
    mpImp->styleClosed(closedObjectId);
}

void TyDbViewSymbol::saveAs(TyGiWorldDraw* pWorldDraw, int saveType)
{
    // A save type of 7 draws the symbol into pWorldDraw, while 8 or higher draws nothing here.
    if (pWorldDraw && saveType < kFirstSaveTypeKeepingSymbols)
        worldDraw(pWorldDraw);
}

bool TyDbViewSymbol::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    return mpImp->subWorldDraw(pWorldDraw);
}

Tyrn::ErrorStatus TyDbViewSymbol::subClose()
{
    // If the base class cannot close, its error is returned and the implementation is not told of
    // a close.
    if (const Tyrn::ErrorStatus es = TyDbEntity::subClose(); es != Tyrn::eOk)
        return es;
    return mpImp->subClose();
}

Tyrn::ErrorStatus TyDbViewSymbol::subErase(bool erasing)
{
    // Both parts get the same flag, so taking back an erase (false) follows the same path as
    // erasing.
    TyDbEntity::subErase(erasing);
    return mpImp->subErase(erasing);
}

Tyrn::ErrorStatus TyDbViewSymbol::subGetClassID(GUID& classId) const
{
    return mpImp->subGetClassID(classId);
}

void TyDbViewSymbol::subSetDatabaseDefaults(TyDbDatabase* pDatabase)
{
    // The base defaults come first, so the implementation's can build on them or replace them.
    TyDbEntity::subSetDatabaseDefaults(pDatabase);
    mpImp->subSetDatabaseDefaults(pDatabase);
}

void TyDbViewSymbol::subList() const
{
    mpImp->subList();
}

Tyrn::ErrorStatus TyDbViewSymbol::subGetOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark,
                                                    const TyGePoint3d& pickPoint, const TyGePoint3d& lastPoint,
                                                    const TyGeMatrix3d& viewTransform, TyGePoint3dArray& snapPoints,
                                                    TyArray<int>& geomIds) const
{
    return mpImp->subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform, snapPoints,
                                    geomIds);
}

Tyrn::ErrorStatus TyDbViewSymbol::subTransformBy(const TyGeMatrix3d& transform)
{
    // The base class is not called here; the implementation alone carries out the transform.
    return mpImp->subTransformBy(transform);
}

Tyrn::ErrorStatus TyDbViewSymbol::subGetGripPoints(TyDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                                   const TyGeVector3d& curViewDir, int bitflags) const
{
    return mpImp->subGetGripPoints(grips, curViewUnitSize, gripSize, curViewDir, bitflags);
}

Tyrn::ErrorStatus TyDbViewSymbol::subMoveGripPointsAt(const TyDbVoidPtrArray& appData, const TyGeVector3d& offset,
                                                      int bitflags)
{
    return mpImp->subMoveGripPointsAt(appData, offset, bitflags);
}

Tyrn::ErrorStatus TyDbViewSymbol::subGetGeomExtents(TyDbExtents& extents) const
{
    return mpImp->subGetGeomExtents(extents);
}

void TyDbViewSymbol::subGripStatus(TyDb::GripStat status)
{
    mpImp->subGripStatus(status);
}
