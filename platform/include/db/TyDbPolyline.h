#pragma once
// A lightweight polyline entity: 2D vertices in a plane of its own (a normal and an elevation
// along it), each with the bulge of the segment that starts there (the tangent of a quarter of
// the segment's included angle: 0 straight, positive turning counter-clockwise about the normal)
// and the widths at its start and end, closed back to the first vertex when its closed flag is
// set. Vertex i is at parameter i, as on the geometry library's composite curve of its segments.
// It holds its vertices itself, so it serves as well embedded in another object (never added to
// a database) as in a block. Graphics marker k (from 1) names segment k - 1: an edge with index
// k, and the vertex with index k at its start.
#include "TyHostExport.h"
#include "db/TyDbCurve.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGeVector3d.h"

class TYHOST_EXPORT TyDbPolyline : public TyDbCurve {
public:
    TYRX_DECLARE_MEMBERS(TyDbPolyline);

    // What lies between vertex i and the next one.
    enum SegType : int {
        kLine = 0,
        kArc = 1,
        // The two vertices coincide.
        kCoincident = 2,
        // The polyline has a single vertex.
        kPoint = 3,
        // No segment starts at i: no such vertex, or the last one of an open polyline.
        kEmpty = 4,
    };

    // Open, without vertices, in the xy plane at elevation 0.
    TyDbPolyline();
    ~TyDbPolyline() override;

    unsigned int numVerts() const;
    // Inserts a vertex before `index` (numVerts() appends). A negative width is taken as 0.
    // eInvalidIndex beyond numVerts(); eInvalidInput for a point, bulge or width that is not
    // finite. Needs write-enabled.
    Tyrn::ErrorStatus addVertexAt(unsigned int index, const TyGePoint2d& point, double bulge = 0.0,
                                  double startWidth = -1.0, double endWidth = -1.0);
    // eInvalidIndex for no such vertex. Needs write-enabled.
    Tyrn::ErrorStatus removeVertexAt(unsigned int index);

    // The vertex in the polyline's plane, and in world coordinates. eInvalidIndex for no such
    // vertex; the point is then left as it was.
    Tyrn::ErrorStatus getPointAt(unsigned int index, TyGePoint2d& point) const;
    Tyrn::ErrorStatus getPointAt(unsigned int index, TyGePoint3d& point) const;
    // eInvalidIndex; eInvalidInput for a point that is not finite. Needs write-enabled.
    Tyrn::ErrorStatus setPointAt(unsigned int index, const TyGePoint2d& point);
    Tyrn::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
    Tyrn::ErrorStatus setBulgeAt(unsigned int index, double bulge);
    Tyrn::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
    // eInvalidInput also for a negative width.
    Tyrn::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
    SegType segType(unsigned int index) const;

    // The closed flag.
    bool isClosed() const override;
    // Needs write-enabled.
    void setClosed(bool closed);
    // The unit normal of the polyline's plane.
    TyGeVector3d normal() const;
    // eInvalidInput for a zero or non-finite normal. Needs write-enabled.
    Tyrn::ErrorStatus setNormal(const TyGeVector3d& normal);
    // The distance of the plane from the origin along the normal.
    double elevation() const;
    // eInvalidInput for a value that is not finite. Needs write-enabled.
    Tyrn::ErrorStatus setElevation(double elevation);

    // A composite curve of line segments and circular arcs, one per segment (a single vertex: a
    // segment of zero length); eNotApplicable for a polyline without vertices.
    Tyrn::ErrorStatus getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol& tol = TyGeContext::gTol) const override;

    // Also takes the other polyline's vertices, flag, normal and elevation.
    Tyrn::ErrorStatus copyFrom(const TyRxObject* pOther) override;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

protected:
    // A rigid motion, mirror or uniform scaling (widths scale with it); eInvalidInput for any
    // other matrix, the polyline then left as it was.
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;
    // Each segment as one polyline primitive carrying its marker, arcs as short chords.
    bool subWorldDraw(TyGiWorldDraw* pWorldDraw) override;
    // An edge with index k, or a vertex with index k, of a segment k - 1 that exists: marker k
    // (the last vertex of an open polyline: the marker of the segment ending there).
    // eInvalidInput otherwise.
    Tyrn::ErrorStatus subGetGsMarkersAtSubentPath(const TyDbFullSubentPath& path,
                                                  TyArray<TyGsMarker>& markers) const override;
    // For an edge or a vertex and the marker of a segment: one path, the ids of the stack (this
    // entity's id when the stack is empty) and the sub-entity (edge or vertex, marker).
    // eInvalidInput otherwise.
    Tyrn::ErrorStatus subGetSubentPathsAtGsMarker(TyDb::SubentType type, TyGsMarker marker,
                                                  const TyGePoint3d& pickPoint, const TyGeMatrix3d& viewTransform,
                                                  TyArray<TyDbFullSubentPath>& paths,
                                                  const TyDbObjectIdArray& entityAndInsertStack) const override;

private:
    Imp* mpImp;
};
