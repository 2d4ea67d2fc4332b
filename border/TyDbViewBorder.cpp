#include "border/TyDbViewBorder.h"

#include "border/TyDbImpViewBorder.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"

// A border is an entity whose proxies are not kept.
TYRX_DXF_DEFINE_MEMBERS(TyDbViewBorder, TyDbEntity, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvEntityClassProxyFlags, u"DRAWINGVIEW", kTyHvClassAppName);

TyDbViewBorder::TyDbViewBorder() : mpImp(new TyDbImpViewBorder)
{
}

TyDbViewBorder::~TyDbViewBorder()
{
    delete mpImp;
}

double TyDbViewBorder::rotationAngle() const
{
    // Not built yet: the direction kept by the implementation; a border without one is not turned.
    return 0.0;
}

double TyDbViewBorder::scale() const
{
    // Not built yet: the direction kept by the implementation; a border without one is at 1:1.
    return 1.0;
}

Tyrn::ErrorStatus TyDbViewBorder::getSize(TyGePoint3d&, TyGePoint3d&) const
{
    // Not built yet: the outline kept by the implementation; a border without one has no four
    // vertices.
    return Tyrn::eNotApplicable;
}
