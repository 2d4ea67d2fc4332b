#pragma once
// Projection of model geometry into a view of the drawing, and the protocol extension through
// which an object (a drawing view) hands out its projector.
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"
#include "rx/TyRxObject.h"

class TyDbObject;
class TyGeCurve3d;
class TyGePoint3d;
class TyGiViewport;

class TYHOST_EXPORT TyDbGeometryProjector : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbGeometryProjector);
    ~TyDbGeometryProjector() override;

    // The viewport whose camera the projection follows.
    virtual TyGiViewport* viewport() = 0;
    // A new curve (the caller deletes it) of `pCurve` as the view shows it; with `bProject`
    // false only whether the curve can be projected is asked. `pProjected` is null unless the
    // answer is eOk.
    virtual Tyrn::ErrorStatus projectCurve(const TyGeCurve3d* pCurve, bool bProject, TyGeCurve3d*& pProjected) = 0;
    // Whether projected curves keep their parameterisation.
    virtual bool isParameterPreserving() const = 0;
    // The point as the view shows it; `bProject` as for curves.
    virtual Tyrn::ErrorStatus projectPoint(const TyGePoint3d& point, bool bProject, TyGePoint3d& projected) = 0;
    // Whether projected points lie in the view's plane.
    virtual bool isPlanar() const = 0;

protected:
    TyDbGeometryProjector();
};

class TYHOST_EXPORT TyDbGeometryProjectorProviderPE : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbGeometryProjectorProviderPE);
    ~TyDbGeometryProjectorProviderPE() override;

    // The projector of the object, which keeps it; null when it has none.
    virtual TyDbGeometryProjector* getGeometryProjector(const TyDbObject* pObject) const = 0;

protected:
    TyDbGeometryProjectorProviderPE();
};
