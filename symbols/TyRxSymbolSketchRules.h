#pragma once
// What the section and detail sketch rules share: the curves of a definition polyline, its
// comparison with the last-evaluated copy, and the edges its persistent sub-entity protocol
// names.
#include "db/TyDbSubentId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"

class TyDbAssocPersSubentIdPE;
class TyDbEntity;
class TyDbPolyline;
class TyGeCurve3d;

// The curves of segments 0 to n - 2 of a polyline of n vertices in the polyline's plane (line
// segments, and arcs where a bulge is), appended (the caller owns them): the closing segment of a closed polyline is not among them, nor a segment whose
// vertices coincide.
void tyhvAppendSegmentCurves(const TyDbPolyline& polyline, TyArray<TyGeCurve3d*>& curves);
// Whether the two polylines differ: in vertex count, normal, or in a segment's end points (2D)
// or bulge; points, vectors and bulges within 1e-6.
bool tyhvPolylinesDiffer(const TyDbPolyline& definition, const TyDbPolyline& copy);
// The entity's edges in the order its protocol gives them: eNoGeometry without the protocol,
// eNotApplicable for an entity without edges, or the protocol's status.
Tyrn::ErrorStatus tyhvDefinitionEdges(const TyDbEntity& entity, TyDbAssocPersSubentIdPE*& pProtocol,
                                      TyArray<TyDbSubentId>& edges);
