#pragma once
// The drawing contexts an entity draws itself into: the geometry that takes the nested entities
// and the primitives handed to it, and the context of a drawing made once for every viewport.
// The stand-in host has no display; a context decides what drawing an entity means (a test
// context records it).
#include "gi/TyGiHighlight.h"

#include <cstdint>

class TyDbEntity;
class TyGePoint3d;
class TyGeVector3d;

class TyGiGeometry {
public:
    virtual ~TyGiGeometry() = default;
    // Draws a nested entity (one of the block a block reference shows) in this context: the
    // context makes the entity draw itself. False when the context stopped the drawing.
    virtual bool draw(TyDbEntity* pEntity) = 0;
    // polyline(count, points, normal, marker): straight segments through `count` points in
    // order, in the coordinates of the entity drawing, the normal of their plane given or null,
    // every segment carrying the graphics marker (-1 for none). True when the context stopped
    // the drawing. A context that shows no primitives lets them pass.
    virtual bool polyline(uint32_t, const TyGePoint3d*, const TyGeVector3d*, TyGsMarker) { return false; }
};

class TyGiCommonDraw {
public:
    virtual ~TyGiCommonDraw() = default;
    virtual TyGiGeometry& geometry() = 0;
};

// A drawing that holds for every viewport: what an entity draws here it draws everywhere.
class TyGiWorldDraw : public TyGiCommonDraw {};
