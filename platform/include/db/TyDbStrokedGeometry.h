#pragma once
// The geometry of a drawing context that turns what entities draw into strokes: every curve
// primitive becomes the polyline of its sample points and is handed on with the polylines, so
// that the plotter and the offscreen views draw circles and arcs through the same points.
#include "TyHostExport.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "gi/TyGiWorldDraw.h"

#include <cstdint>
#include <vector>

class TYHOST_EXPORT TyDbStrokedGeometry : public TyGiGeometry {
public:
    // Enough points that a quarter circle of the largest view reads as round.
    static constexpr int kCurveSamples = 97;

    // A polyline of two points or more goes on as it is; a circle, an arc or an elliptical arc as
    // kCurveSamples points from its start through its sweep. Each goes on.
    bool polyline(uint32_t pointCount, const TyGePoint3d* pPoints, const TyGeVector3d* pNormal,
                  TyGsMarker marker) override;
    bool circle(const TyGePoint3d& center, double radius, const TyGeVector3d& normal) override;
    bool circularArc(const TyGePoint3d& center, double radius, const TyGeVector3d& normal,
                     const TyGeVector3d& startVector, double sweepAngle) override;
    bool ellipticalArc(const TyGeEllipArc3d& arc) override;

protected:
    // One stroke through the points, in the coordinates the entity drew in.
    virtual void addStroke(std::vector<TyGePoint3d> points) = 0;
};
