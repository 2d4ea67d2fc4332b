#pragma once
// The drawing contexts an entity draws itself into: the geometry that takes the nested entities
// handed to it, and the context of a drawing made once for every viewport. The stand-in host has
// no display; a context decides what drawing an entity means (a test context records it).
class TyDbEntity;

class TyGiGeometry {
public:
    virtual ~TyGiGeometry() = default;
    // Draws a nested entity (one of the block a block reference shows) in this context: the
    // context makes the entity draw itself. False when the context stopped the drawing.
    virtual bool draw(TyDbEntity* pEntity) = 0;
};

class TyGiCommonDraw {
public:
    virtual ~TyGiCommonDraw() = default;
    virtual TyGiGeometry& geometry() = 0;
};

// A drawing that holds for every viewport: what an entity draws here it draws everywhere.
class TyGiWorldDraw : public TyGiCommonDraw {};
