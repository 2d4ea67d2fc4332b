#pragma once
// Entities of the plotter's tests: a block reference that, like a view's, draws its block in one
// viewport only, an entity that draws a raster and one that draws a line of text.
#include "db/TyDbBlockReference.h"
#include "db/TyDbEntity.h"
#include "gi/TyGiWorldDraw.h"

class OneViewportReference : public TyDbBlockReference {
public:
    TYRX_DECLARE_MEMBERS(OneViewportReference);
    TyDbObjectId mViewportId;

protected:
    bool subWorldDraw(TyGiWorldDraw*) override { return false; }
    void subViewportDraw(TyGiViewportDraw* pDraw) override;
};

// Draws a raster of two pixels side by side (the left one opaque red, the right one half
// transparent blue) over the rectangle from (0, 0) to (20, 10), and the line under it, with the
// transparency and selection-geometry traits it is given.
class RasterEntity : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(RasterEntity);
    TyGiGeometry::TransparencyMode mMode = TyGiGeometry::kTransparency8Bit;
    bool mSelectionOnly = false;
    TyCmTransparency mTransparency;

protected:
    bool subWorldDraw(TyGiWorldDraw* pDraw) override;
};

// Draws its text, 4 tall, with its top-left corner at the position, running along the direction
// in the xy plane.
class TextEntity : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TextEntity);
    TyGePoint3d mPosition;
    TyGeVector3d mDirection = TyGeVector3d::kXAxis;
    const char16_t* mpText = u"";

protected:
    bool subWorldDraw(TyGiWorldDraw* pDraw) override;
};
