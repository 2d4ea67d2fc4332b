#pragma once
// Internal to the module: shared between its folders, not exported.
// The check that straight segments in the drawing plane form one simple chain, the shape of a
// section line: each segment added may meet the earlier ones only at shared end points, never
// cross or overlap them, and at the end the segments must link into one chain, open unless the
// checker allows a closed one. Neighbours are linked as segments are added (a link is mutual),
// and the chain comes back as a list of points.
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeTol.h"
#include "pal/TyArray.h"
#include "symbols/TyRxSketchObject.h"

#include <memory>

class TyDbObject;
class TyDb2dPolyline;
class TyDbPolyline;

class TyDbViewSymbolGeomChecker {
public:
    struct Segment {
        std::unique_ptr<TyGeLineSeg3d> pCurve;
        TyGePoint3d startPoint;
        TyGePoint3d endPoint;
        Segment* pStartLink = nullptr;   // the segment joined at the start point
        Segment* pEndLink = nullptr;     // the segment joined at the end point
    };

    explicit TyDbViewSymbolGeomChecker(bool closedAllowed);
    ~TyDbViewSymbolGeomChecker();
    TyDbViewSymbolGeomChecker(const TyDbViewSymbolGeomChecker&) = delete;
    TyDbViewSymbolGeomChecker& operator=(const TyDbViewSymbolGeomChecker&) = delete;

    // Adds the segment from `start` to `end` unless it crosses (kSketchSelfIntersecting) or
    // overlaps (kSketchOverlapping) an earlier one; kSketchValid when it was added. A segment
    // of zero length is linked to a neighbour at its point without an intersection test.
    TyRxSketchObject::TyHvSketchObjValidateStatus addSegment(const TyGePoint3d& start, const TyGePoint3d& end);
    // The straight segments of a line (kSketchWrongGeometry when an end leaves the plane z = 0),
    // a lightweight or a 2D polyline (kSketchWrongGeometry for a normal that is not the z axis,
    // a 2D polyline off elevation 0 or a vertex off the plane or unreadable; kSketchHasArc,
    // which prevails, for an arc segment; kSketchNotOpenChain for a closed one the checker does
    // not allow); any other object adds nothing and is kSketchValid. A polyline answers its
    // first refused segment, else its vertices' mark. Whatever an object is refused for, the
    // checker stays as it was before it.
    TyRxSketchObject::TyHvSketchObjValidateStatus addSegment(const TyDbObject* pObject);
    // The segments between consecutive points, each point within 1e-6 of z = 0; false at the
    // first point or segment refused.
    bool addSegments(const TyArray<TyGePoint3d>& points);
    // Each object's segments in order; false at the first object refused.
    bool addSegments(const TyArray<TyDbObject*>& objects);
    // Appends the chain's points from one free end to the other; false when the segments do
    // not form one chain, or form a closed one the checker does not allow.
    bool getPolyline(TyArray<TyGePoint3d>& points) const;

    const TyArray<Segment*>& segments() const { return mSegments; }

private:
    TyRxSketchObject::TyHvSketchObjValidateStatus addPolyline(const TyDbPolyline& polyline);
    TyRxSketchObject::TyHvSketchObjValidateStatus add2dPolyline(const TyDb2dPolyline& polyline);
    // Removes the segments added after the first `count`, and their links from the others.
    void dropSegmentsFrom(int count);

    TyArray<Segment*> mSegments;   // owned, in order of addition
    bool mClosedAllowed;
    TyGeTol mTol;
};
