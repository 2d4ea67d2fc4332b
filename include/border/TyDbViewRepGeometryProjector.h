#pragma once
// Projects model geometry into one drawing view: onto the plane through the view camera's target,
// normal along the camera's direction.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"

class TYHV_EXPORT TyDbViewRepGeometryProjector {
public:
    // A projector of no view.
    TyDbViewRepGeometryProjector();
    virtual ~TyDbViewRepGeometryProjector();
    TyDbViewRepGeometryProjector(const TyDbViewRepGeometryProjector&) = delete;
    TyDbViewRepGeometryProjector& operator=(const TyDbViewRepGeometryProjector&) = delete;

    // The view projected into.
    TyDbObjectId viewRepId() const { return mViewRepId; }
    void setViewRepId(const TyDbObjectId& viewRepId) { mViewRepId = viewRepId; }

    // Not built yet: the host projector base, the camera viewport that holds the view id, and the
    // projection of curves and points.

private:
    TyDbObjectId mViewRepId;
};
