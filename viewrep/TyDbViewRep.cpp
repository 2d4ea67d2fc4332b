/*
 * Gives the database object of a drawing view its public face, while the view's data and behaviour
 * live in the implementation object behind mpImp. Queries and setters go straight through to it.
 * The overrides for filing, undo, erasing and cloning combine it with the base class TyDbObject,
 * and there the order matters: filing and cloning handle the base part first, erasing tells the
 * implementation first. Reading must follow the sequence that writing produced, so a change to one
 * of the filing methods needs its counterpart changed too.
 */
#include "viewrep/TyDbViewRep.h"

#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

// Registers the class under its DXF record name and supplies desc(), which applyPartialUndo
// compares against. The name is stored in drawings, so changing it would stop existing records
// from being matched to this class.
TYRX_DXF_DEFINE_MEMBERS(TyDbViewRep, TyDbObject, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYDBVIEWREP", kTyHvClassAppName);

// The implementation gets a pointer back to this object, through which it reaches the database and
// the owner id.
TyDbViewRep::TyDbViewRep() : mpImp(new TyDbImpViewRep(this))
{
}

TyDbViewRep::~TyDbViewRep()
{
    // This object is the sole owner of the implementation, which lives exactly as long as it does.
    delete mpImp;
}

TyGePoint3d TyDbViewRep::center() const
{
    return mpImp->center();
}

TyGePoint2d TyDbViewRep::viewBasePoint() const
{
    return mpImp->viewBasePoint();
}

double TyDbViewRep::rotationAngle() const
{
    return mpImp->rotationAngle();
}

// The implementation's status is not passed on, so a caller cannot tell a failed read from the
// result and should give the arguments usable values first.
void TyDbViewRep::camera(TyGePoint3d& eye, TyGePoint3d& target, TyGeVector3d& upVector) const
{
    mpImp->camera(eye, target, upVector);
}

TyDbViewRep::ViewType TyDbViewRep::viewType() const
{
    return mpImp->viewType();
}

void TyDbViewRep::setViewType(ViewType type)
{
    mpImp->setViewType(type);
}

TyDbViewRep::ViewOrientType TyDbViewRep::viewOrientType() const
{
    return mpImp->viewOrientType();
}

TyDbViewRep::ViewStyleType TyDbViewRep::viewStyleType() const
{
    return mpImp->viewStyleType();
}

bool TyDbViewRep::isShaded() const
{
    return mpImp->isShaded();
}

double TyDbViewRep::scale() const
{
    return mpImp->scale(false);
}

bool TyDbViewRep::labelVisibility() const
{
    return mpImp->labelVisibility();
}

const TyString& TyDbViewRep::label() const
{
    return mpImp->label();
}

TyDbViewRep::SourceType TyDbViewRep::sourceType() const
{
    return mpImp->sourceType();
}

TyDbObjectId TyDbViewRep::viewportId() const
{
    return mpImp->viewportId();
}

TyDbObjectId TyDbViewRep::viewBorderId() const
{
    return mpImp->viewBorderId();
}

TyDbObjectId TyDbViewRep::blockReference() const
{
    return mpImp->blockReference();
}

TyDbObjectId TyDbViewRep::viewBlockReference() const
{
    return mpImp->viewBlockReference();
}

TyRxSketchManager* TyDbViewRep::getSketchManager()
{
    return mpImp->getSketchManager();
}

const TyRxSketchManager* TyDbViewRep::getSketchManager() const
{
    return mpImp->getSketchManager();
}

TyDbObjectId TyDbViewRep::layoutId() const
{
    return mpImp->layoutId();
}

uint64_t TyDbViewRep::brontuleDrawingViewId() const
{
    return mpImp->brontuleDrawingViewId();
}

void TyDbViewRep::setBrontuleDrawingViewId(uint64_t id)
{
    mpImp->setBrontuleDrawingViewId(id);
}

uint32_t TyDbViewRep::viewIndex() const
{
    assertReadEnabled();
    return mpImp->viewIndex();
}

bool TyDbViewRep::isPartialMSView() const
{
    return mpImp->isPartialMSView();
}

TyDbObjectId TyDbViewRep::selSetObjId() const
{
    return mpImp->selSetObjId();
}

bool TyDbViewRep::isHiddenLineToggled() const
{
    return mpImp->isHiddenLineToggled();
}

Tyrn::ErrorStatus TyDbViewRep::roundTripOut()
{
    return mpImp->roundTripOut();
}

Tyrn::ErrorStatus TyDbViewRep::audit(TyDbAuditInfo* pAuditInfo)
{
    return mpImp->audit(pAuditInfo);
}

// This overload runs the base class audit alone, without the view's own, so calling it does not
// lead back into the implementation.
Tyrn::ErrorStatus TyDbViewRep::audit(TyDbAuditInfo* pAuditInfo, void*)
{
    return TyDbObject::audit(pAuditInfo);
}

// Reads the base class part into a local first and does not apply it yet. The implementation
// receives a callable that stores it and so decides when that happens; if the host part cannot be
// read, neither part is touched.
Tyrn::ErrorStatus TyDbViewRep::dwgInFields(TyDbDwgFiler* pFiler)
{
    assertWriteEnabled();
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // The callable refers to the local part, so it may be used only during this call and must not
    // be kept.
    return mpImp->dwgInFields(pFiler, [&part, this] { storeHostPart(part); });
}

// The base fields go out first, matching the order in which dwgInFields reads them.
Tyrn::ErrorStatus TyDbViewRep::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    assertReadEnabled();
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return mpImp->dwgOutFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewRep::dxfInFields(TyDbDxfFiler* pFiler)
{
    assertWriteEnabled();
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // The subclass marker stands between the base fields and the view's own, where dxfOutFields
    // writes it. Both sides use className(), so they agree as long as neither is changed alone.
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, className()); es != Tyrn::eOk)
        return es;
    return mpImp->dxfInFields(pFiler, [&part, this] { storeHostPart(part); });
}

Tyrn::ErrorStatus TyDbViewRep::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    assertReadEnabled();
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = pFiler->writeSubclassData(className()); es != Tyrn::eOk)
        return es;
    return mpImp->dxfOutFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewRep::applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass* pClass)
{
    // An undo record belongs to the class that wrote it. Nothing is read from the filer before
    // this test, so the base class finds its record from the start.
    if (pClass != desc())
        return TyDbObject::applyPartialUndo(pUndoFiler, pClass);
    return mpImp->applyPartialUndo(pUndoFiler, pClass);
}

Tyrn::ErrorStatus TyDbViewRep::subErase(bool erasing)
{
    // The implementation is told before the base class changes the erased state, and for both
    // directions: erasing is false when the view is brought back. The status comes from the base
    // class.
    mpImp->subErase(erasing);
    return TyDbObject::subErase(erasing);
}

Tyrn::ErrorStatus TyDbViewRep::subDeepClone(TyDbObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                            bool isPrimary) const
{
    assertReadEnabled();
    // The base class makes the clone; the implementation can add its part only after that has
    // succeeded.
    if (const Tyrn::ErrorStatus es = TyDbObject::subDeepClone(pOwner, pClone, idMap, isPrimary); es != Tyrn::eOk)
        return es;
    return mpImp->subDeepClone(pOwner, pClone, idMap, isPrimary);
}

Tyrn::ErrorStatus TyDbViewRep::subWblockClone(TyRxObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                              bool isPrimary) const
{
    assertReadEnabled();
    const Tyrn::ErrorStatus es = TyDbObject::subWblockClone(pOwner, pClone, idMap, isPrimary);
    // The base class can succeed without producing a clone, and then the implementation has
    // nothing to work on, so its status is returned as it is.
    if (es != Tyrn::eOk || !pClone)
        return es;
    return mpImp->subWblockClone(pOwner, pClone, idMap, isPrimary);
}
