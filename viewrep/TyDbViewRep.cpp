#include "viewrep/TyDbViewRep.h"

#include "rx/TyRxClass.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyHvPersistentClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRep, TyDbObject, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYDBVIEWREP", kTyHvClassAppName);

TyDbViewRep::TyDbViewRep() : mpImp(new TyDbImpViewRep(this))
{
}

TyDbViewRep::~TyDbViewRep()
{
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
